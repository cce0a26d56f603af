/*
 * Keeps the messages and property marks that derived validators produce, and the process-wide list
 * from which validators are created. A derived Validate runs the base version first, so messages
 * from an earlier run never mix with the new ones.
 */
#include "documents/validators/DocumentValidator.h"

#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/core/EzPropertyPath.h"

namespace {

// Built on first call, so registration does not depend on the order in which static objects are
// constructed.
QVector<TDocumentValidatorClass>& Registry()
{
    static QVector<TDocumentValidatorClass> classes;
    return classes;
}

}  // namespace

TDocumentValidator::~TDocumentValidator() = default;

int TDocumentValidator::Validate(TEzAggregableObject*)
{
    ClearMessages();
    return vfDone;
}

void TDocumentValidator::ClearMessages()
{
    FMessages.clear();
}

// The list keeps ownership; the pointer stays good while more messages are added, until
// ClearMessages.
TValidationMessage* TDocumentValidator::AddMessage()
{
    FMessages.push_back(std::make_unique<TValidationMessage>());
    return FMessages.back().get();
}

void TDocumentValidator::MarkProperty(TEzAggregableObject* object, const QString& path, bool clear)
{
    TEzPropertyValue* value = GetPropertyByPath(object, path);
    if (!value)   // an empty link on the way: nothing to mark
        return;
    // Only the InvalidMark bit changes; the other flags survive.
    value->SetFlags(clear ? value->Flags() & ~InvalidMark : value->Flags() | InvalidMark);
}

void RegisterDocumentValidator(const QString& className, std::function<std::unique_ptr<TDocumentValidator>()> create)
{
    for (TDocumentValidatorClass& c : Registry()) {
        if (c.ClassName == className) {
            c.Create = std::move(create);
            return;
        }
    }
    Registry().append({className, std::move(create)});
}

const QVector<TDocumentValidatorClass>& DocumentValidatorClasses()
{
    return Registry();
}

void UnregisterDocumentValidators()
{
    Registry().clear();
}
