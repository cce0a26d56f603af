/*
 * Gives an object a property that points at another object without owning it, with a fresh GUID as
 * the property's value. The target is a raw pointer paired with a weak liveness token; both are
 * set and copied together, so that asking for a destroyed target yields null. The free functions
 * at the end add such references to detail objects, pointing back to their master.
 */
#include "objmodel/EzAggregableObjectReference.h"

#include "objmodel/EzAggregableObject.h"
#include "objmodel/EzAggregableObjectCollection.h"

#include <QRandomGenerator>
#include <QUuid>

namespace {

// A new random (version 4) GUID. Only unique within the process, so from the
// process's fast generator rather than the system's entropy source that
// QUuid::createUuid reads: a document makes one per line and linked object.
QString NewKey()
{
    quint32 words[4];
    QRandomGenerator::global()->fillRange(words);
    // The low half of words[1] keeps 12 random bits below the version digit 4, so 0xABCD becomes
    // 0x4BCD. The top byte of words[2] gets the variant bits 10, so 0xFF becomes 0xBF.
    const QUuid id(words[0], quint16(words[1] >> 16), quint16((words[1] & 0x0FFF) | 0x4000),
                   uchar(((words[2] >> 24) & 0x3F) | 0x80), uchar(words[2] >> 16), uchar(words[2] >> 8), uchar(words[2]),
                   uchar(words[3] >> 24), uchar(words[3] >> 16), uchar(words[3] >> 8), uchar(words[3]));
    return QString::fromLatin1(id.toByteArray(QUuid::WithBraces).toUpper());
}

}  // namespace

TEzAggregableObjectReference::TEzAggregableObjectReference(TEzAggregableObject* owner) : TEzPropertyValue(owner)
{
    StoreValue(NewKey());
}

std::unique_ptr<TEzAggregableObjectReference> TEzAggregableObjectReference::CreateOwned(TEzAggregableObject* owner)
{
    return std::unique_ptr<TEzAggregableObjectReference>(new TEzAggregableObjectReference(owner));
}

void TEzAggregableObjectReference::Assign(const TEzPropertyValue& source)
{
    // The kind check is what makes the static_cast below valid; a source of another kind leaves
    // this reference unchanged.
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
    // An empty token counts as expired too, so a reference without a target also gives null.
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
