#pragma once

#include "documents/validators/DocumentValidator.h"

#include <QString>
#include <memory>
#include <vector>

class TEZDataProvider;

// One instance of every registered validator class, made for one document and
// living as long as it.
class TDocumentValidatorFactory {
public:
    explicit TDocumentValidatorFactory(TEZDataProvider* provider);   // the provider is not kept
    ~TDocumentValidatorFactory();
    TDocumentValidatorFactory(const TDocumentValidatorFactory&) = delete;
    TDocumentValidatorFactory& operator=(const TDocumentValidatorFactory&) = delete;

    // The first validator whose DocumentClassName equals className exactly (case
    // counts), or nil.
    TDocumentValidator* FindValidator(const QString& className) const;
    int Count() const { return int(FValidators.size()); }
    TDocumentValidator* Validator(int index) const { return FValidators.at(size_t(index)).get(); }

private:
    std::vector<std::unique_ptr<TDocumentValidator>> FValidators;
};
