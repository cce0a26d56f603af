/*
 * Ties a message to its object without keeping that object alive: a weak token stored beside the
 * raw pointer tells the getter when to return nil.
 */
#include "documents/validators/ValidationMessage.h"

#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectReference.h"

TEzAggregableObjectReference* TValidationMessage::ObjectReference() const
{
    return FObjectAlive.expired() ? nullptr : FObjectReference;
}

void TValidationMessage::SetObjectReference(TEzAggregableObjectReference* reference)
{
    // Reset first, so the early returns leave no earlier reference.
    FObjectReference = nullptr;
    FObjectAlive.reset();
    if (!reference)
        return;
    // A self-reference lives as long as the object it points at.
    TEzAggregableObject* object = reference->GetReferencedObject();
    if (!object)
        return;
    FObjectReference = reference;
    FObjectAlive = object->LivenessToken();
}
