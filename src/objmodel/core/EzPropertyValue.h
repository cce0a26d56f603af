#pragma once

#include "platform/core/Variant.h"

#include <QString>
#include <memory>

class TEzAggregableObject;
class TEzAggregableObjectCollection;
class TEzAggregableObjectReference;

// A property of a business object: a plain value (one field of the owner's
// row), and, in the subclasses, a linked object, a collection of detail
// objects or a reference to another object. The four kinds are told apart by
// their exact class (Kind()); copies are made from the class name of the source.
class TEzPropertyValue {
public:
    enum class TKind { Value, Object, Collection, Reference };

    static std::unique_ptr<TEzPropertyValue> CreateOwned(TEzAggregableObject* owner);
    // A new property value of the kind named (one of the four class names), owned by owner.
    static std::unique_ptr<TEzPropertyValue> CreateByClassName(const QString& className, TEzAggregableObject* owner);

    virtual ~TEzPropertyValue();
    TEzPropertyValue(const TEzPropertyValue&) = delete;
    TEzPropertyValue& operator=(const TEzPropertyValue&) = delete;

    virtual TKind Kind() const { return TKind::Value; }
    virtual QString PropertyClassName() const { return QStringLiteral("TEzPropertyValue"); }

    // Name and Value from the source.
    virtual void Assign(const TEzPropertyValue& source);
    // Value from the source, without notifying the owner.
    virtual void CopyFrom(const TEzPropertyValue& source);

    TEzAggregableObject* Owner() const { return FOwner; }
    void SetOwner(TEzAggregableObject* owner) { FOwner = owner; }
    const QString& Name() const { return FName; }
    void SetName(const QString& name) { FName = name; }
    int Flags() const { return FFlags; }
    void SetFlags(int flags) { FFlags = flags; }

    Variant GetValue() const { return FValue; }
    const Variant& Value() const { return FValue; }
    // Sets the value and tells the owner (which writes it through to its row).
    void SetValue(const Variant& value);
    QString GetAsString() const;
    // A value's text as GetAsString gives it (money with two decimals, Null empty).
    static QString ValueText(const Variant& value);
    void SetAsString(const QString& text);
    // Points a link property at another object (an object or a reference).
    void AssignObject(TEzPropertyValue& value);

    virtual TEzAggregableObject* GetAsObject();
    virtual TEzAggregableObjectCollection* GetAsCollection() { return nullptr; }
    virtual TEzAggregableObjectReference* GetAsReference() { return nullptr; }

protected:
    explicit TEzPropertyValue(TEzAggregableObject* owner) : FOwner(owner) {}
    // The value without notification (the owner's write path).
    void StoreValue(const Variant& value) { FValue = value; }
    friend class TEzAggregableObject;

private:
    TEzAggregableObject* FOwner = nullptr;
    Variant FValue;
    int FFlags = 0;
    QString FName;
};
