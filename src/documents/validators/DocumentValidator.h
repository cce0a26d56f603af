#pragma once

#include "documents/validators/ValidationMessage.h"

#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

class TEzAggregableObject;

// The base of the validators that examine a document's business object before
// it is saved or approved. A derived Validate starts with the base (which
// clears the messages), checks rule by rule, and for each failed rule adds a
// message, sets the invalid mark of the value and adds vfErrors or vfWarnings.
// Validators keep no provider: they read everything through the object.
class TDocumentValidator {
public:
    static constexpr int vfDone = 1;        // always set
    static constexpr int vfErrors = 2;      // at least one error: the save stops
    static constexpr int vfWarnings = 4;    // at least one warning: the user is asked first
    static constexpr int InvalidMark = 0x1000;   // bit of a property value's Flags

    TDocumentValidator() = default;
    virtual ~TDocumentValidator();
    TDocumentValidator(const TDocumentValidator&) = delete;
    TDocumentValidator& operator=(const TDocumentValidator&) = delete;

    virtual int Validate(TEzAggregableObject* object);

    const QString& DocumentClassName() const { return FDocumentClassName; }
    const QString& DocumentName() const { return FDocumentName; }

    void ClearMessages();
    TValidationMessage* AddMessage();
    int MessageCount() const { return int(FMessages.size()); }
    TValidationMessage* GetMessage(int index) const { return FMessages.at(size_t(index)).get(); }

    // Sets (clear false) or removes (clear true) the invalid mark of the value at
    // the dotted path; a path naming no property raises the object model's error.
    void MarkProperty(TEzAggregableObject* object, const QString& path, bool clear);

protected:
    void SetDocumentClassName(const QString& name) { FDocumentClassName = name; }
    void SetDocumentName(const QString& name) { FDocumentName = name; }

private:
    std::vector<std::unique_ptr<TValidationMessage>> FMessages;
    QString FDocumentClassName;
    QString FDocumentName;
};

// A registered validator class: its name and its constructor.
struct TDocumentValidatorClass {
    QString ClassName;
    std::function<std::unique_ptr<TDocumentValidator>()> Create;
};

// The process-wide registry of validator classes, in registration order, filled
// once at start-up. Registering a class name again replaces its constructor and
// keeps its place, so a start-up step may run twice.
void RegisterDocumentValidator(const QString& className, std::function<std::unique_ptr<TDocumentValidator>()> create);
template <class T>
void RegisterDocumentValidator(const QString& className)
{
    RegisterDocumentValidator(className, [] { return std::unique_ptr<TDocumentValidator>(new T()); });
}
const QVector<TDocumentValidatorClass>& DocumentValidatorClasses();
// Empties the registry (at program end, and between tests).
void UnregisterDocumentValidators();
