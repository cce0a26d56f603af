#pragma once

#include "objmodel/core/EzPropertyValue.h"

#include <memory>

// A property that points at another business object without owning it. The
// target's liveness token tells when the target was freed: the reference then
// answers no target.
class TEzAggregableObjectReference : public TEzPropertyValue {
public:
    static std::unique_ptr<TEzAggregableObjectReference> CreateOwned(TEzAggregableObject* owner);

    TKind Kind() const override { return TKind::Reference; }
    QString PropertyClassName() const override { return QStringLiteral("TEzAggregableObjectReference"); }
    // Only from another reference: target, value and reverse-link flag.
    void Assign(const TEzPropertyValue& source) override;

    TEzAggregableObject* GetReferencedObject() const;
    void SetReferencedObject(TEzAggregableObject* object);
    TEzAggregableObject* Target() const { return GetReferencedObject(); }
    bool IsReverseLink() const { return FIsReverseLink; }
    void SetIsReverseLink(bool reverse) { FIsReverseLink = reverse; }

    TEzAggregableObject* GetAsObject() override { return GetReferencedObject(); }
    TEzAggregableObjectReference* GetAsReference() override { return this; }

private:
    explicit TEzAggregableObjectReference(TEzAggregableObject* owner);

    bool FIsReverseLink = false;
    TEzAggregableObject* FTarget = nullptr;
    std::weak_ptr<void> FTargetAlive;
};

// Adds to the object a reverse-link reference named reverseLinkName that points at master.
void SetReverseLink(TEzAggregableObject* object, TEzAggregableObject* master, const QString& reverseLinkName);
void SetReverseLinksOfItems(TEzAggregableObjectCollection* collection, TEzAggregableObject* master,
                            const QString& reverseLinkName);
