/*
 * Creates one validator per registered class, in registration order, when the factory is
 * constructed; a class registered later is absent from factories that already exist.
 */
#include "documents/validators/DocumentValidatorFactory.h"

TDocumentValidatorFactory::TDocumentValidatorFactory(TEZDataProvider*)
{
    for (const TDocumentValidatorClass& c : DocumentValidatorClasses())
        FValidators.push_back(c.Create());
}

TDocumentValidatorFactory::~TDocumentValidatorFactory() = default;

TDocumentValidator* TDocumentValidatorFactory::FindValidator(const QString& className) const
{
    for (const auto& validator : FValidators)
        if (validator->DocumentClassName() == className)
            return validator.get();
    return nullptr;
}
