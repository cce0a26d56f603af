#include "objmodel/EzAggregableObjectReference.h"

#include "objmodel/EzAggregableObject.h"
#include "objmodel/EzAggregableObjectCollection.h"

#include <QUuid>

TEzAggregableObjectReference::TEzAggregableObjectReference(TEzAggregableObject* owner) : TEzPropertyValue(owner)
{
    StoreValue(QUuid::createUuid().toString(QUuid::WithBraces).toUpper());
}

std::unique_ptr<TEzAggregableObjectReference> TEzAggregableObjectReference::CreateOwned(TEzAggregableObject* owner)
{
    return std::unique_ptr<TEzAggregableObjectReference>(new TEzAggregableObjectReference(owner));
}

void TEzAggregableObjectReference::Assign(const TEzPropertyValue& source)
{
    if (source.Kind() != TKind::Reference || &source == this)
        return;
    const auto& other = static_cast<const TEzAggregableObjectReference&>(source);
    FTarget = other.FTarget;
    FTargetAlive = other.FTargetAlive;
    StoreValue(other.Value());
    FIsReverseLink = other.FIsReverseLink;
}

TEzAggregableObject* TEzAggregableObjectReference::GetReferencedObject() const
{
    return FTargetAlive.expired() ? nullptr : FTarget;
}

void TEzAggregableObjectReference::SetReferencedObject(TEzAggregableObject* object)
{
    FTarget = object;
    FTargetAlive = object ? object->LivenessToken() : std::weak_ptr<void>();
}

void SetReverseLink(TEzAggregableObject* object, TEzAggregableObject* master, const QString& reverseLinkName)
{
    if (!object || !master)
        return;
    auto reference = TEzAggregableObjectReference::CreateOwned(object);
    reference->SetName(reverseLinkName);
    reference->SetIsReverseLink(true);
    reference->SetReferencedObject(master);
    object->AddProperty(std::move(reference));
}

void SetReverseLinksOfItems(TEzAggregableObjectCollection* collection, TEzAggregableObject* master,
                            const QString& reverseLinkName)
{
    if (!collection)
        return;
    for (int i = 0; i < collection->ItemCount(); ++i)
        SetReverseLink(collection->Item(i), master, reverseLinkName);
}
