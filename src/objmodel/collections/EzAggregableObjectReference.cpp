/*
 * Gives a business object a property that points at another object without owning it. Each
 * reference gets a random key as its stored value when constructed, and Assign replaces that key
 * with the source's. The target is kept as a raw pointer beside a weak liveness token, and reads
 * go through the token, so a freed target is answered as null. The free functions build a
 * reference marked as a reverse link and hand it over to the object that gets it.
 */
#include "objmodel/collections/EzAggregableObjectReference.h"

#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"

#include <QRandomGenerator>

namespace {

// A new random (version 4) GUID in braces, upper case. Only unique within the process,
// so from the process's fast generator rather than the system's entropy source; written
// straight into its text, since every object loaded with a master gets one.
QString NewKey()
{
    quint32 words[4];
    QRandomGenerator::global()->fillRange(words);
    // The version is the high digit of byte 6, which the loop below takes from bits 15 to 8 of
    // words[1]; hence the mask on bits 15 to 12.
    words[1] = (words[1] & 0xFFFF0FFFu) | 0x00004000u;   // version 4
    words[2] = (words[2] & 0x3FFFFFFFu) | 0x80000000u;   // RFC 4122 variant
    static const char digits[] = "0123456789ABCDEF";
    // 38 characters: 32 hex digits, 4 dashes and 2 braces. The text starts uninitialized, so the
    // code below must write every position.
    QString key(38, Qt::Uninitialized);
    QChar* out = key.data();
    *out++ = QLatin1Char('{');
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            *out++ = QLatin1Char('-');
        // Takes bytes from the high end of each word: i = 6 reads words[1] shifted right by 8.
        const quint32 byte = (words[i / 4] >> (24 - 8 * (i % 4))) & 0xFFu;
        *out++ = QLatin1Char(digits[byte >> 4]);
        *out++ = QLatin1Char(digits[byte & 0xFu]);
    }
    *out = QLatin1Char('}');
    return key;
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
    // The kind check makes the static_cast below valid; a source of another kind leaves this
    // reference unchanged.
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
    // The token is tested before the pointer is handed out, because FTarget keeps its old address
    // after the target is freed. With no target set the token is empty, which also counts as
    // expired.
    return FTargetAlive.expired() ? nullptr : FTarget;
}

void TEzAggregableObjectReference::SetReferencedObject(TEzAggregableObject* object)
{
    // Pointer and token must change together, or the token would vouch for the wrong object. The
    // stored key stays as it is.
    FTarget = object;
    FTargetAlive = object ? object->LivenessToken() : std::weak_ptr<void>();
}

void SetReverseLink(TEzAggregableObject* object, TEzAggregableObject* master, const QString& reverseLinkName)
{
    if (!object || !master)
        return;
    // The object is the owner of the reference and the master only its target. The reference is
    // filled in before AddProperty takes it over.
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
