/*
 * Carries one validation message from the document's current validator to the views of the
 * property it watches. Changed drives it through three kinds of change: one empties the stored
 * message, one fills it from the validator and one refreshes the views, so filling has to come
 * before refreshing. Bind takes over the parent's bound object.
 */
#include "documents/elements/DocumentValidatorElement.h"

#include "documents/model/Document.h"
#include "documents/validators/DocumentValidator.h"
#include "objmodel/collections/EzAggregableObject.h"

TDocumentValidatorElement::TDocumentValidatorElement(TDocument* document) : TDocumentElement(document)
{
    SetPersistent(false);
}

void TDocumentValidatorElement::Bind()
{
    if (Parent())
        SetBoundObject(Parent()->BoundObject());
}

void TDocumentValidatorElement::Changed(int kind)
{
    switch (kind) {
    case dckClearValidation:
        FMessageKind = 0;
        FMessageTitle.clear();
        FMessageText.clear();
        break;
    case dckCollectValidation:
        CollectMessage();
        break;
    case dckShowValidation:
        UpdateViews();
        break;
    default:
        break;
    }
}

void TDocumentValidatorElement::CollectMessage()
{
    TDocumentValidator* validator = Document()->CurrentValidator();
    if (!validator)
        return;
    FMessageKind = 0;
    TEzAggregableObject* shown = Parent() ? Parent()->BoundObject() : nullptr;
    // The loop does not stop at a match: of two messages for the watched property, the later one
    // is kept.
    for (int i = 0; i < validator->MessageCount(); ++i) {
        const TValidationMessage* m = validator->GetMessage(i);
        if (m->PropertyPath() != FWatchedProperty)
            continue;
        // A message about another object (another line) does not show here.
        if (m->ObjectReference() && shown && shown->GetReference() != m->ObjectReference())
            continue;
        FMessageKind = m->Kind();
        FMessageTitle = m->Title();
        FMessageText = m->Text();
    }
}
