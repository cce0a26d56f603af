/*
 * Holds one value of a business object and reports changes to the owner through PropertyChanged.
 * SetValue is the notifying path, while Assign and CopyFrom as written here change the value
 * silently. The linked kinds are subclasses, made by name through CreateByClassName.
 */
#include "objmodel/core/EzPropertyValue.h"

#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/collections/EzAggregableObjectReference.h"
#include "platform/core/Format.h"

std::unique_ptr<TEzPropertyValue> TEzPropertyValue::CreateOwned(TEzAggregableObject* owner)
{
    // The constructor is protected, so std::make_unique could not reach it.
    return std::unique_ptr<TEzPropertyValue>(new TEzPropertyValue(owner));
}

std::unique_ptr<TEzPropertyValue> TEzPropertyValue::CreateByClassName(const QString& className,
                                                                      TEzAggregableObject* owner)
{
    if (className == QLatin1String("TEzAggregableObject"))
        return TEzAggregableObject::CreateOwned(owner);
    if (className == QLatin1String("TEzAggregableObjectCollection"))
        return TEzAggregableObjectCollection::CreateOwned(owner);
    if (className == QLatin1String("TEzAggregableObjectReference"))
        return TEzAggregableObjectReference::CreateOwned(owner);
    // Any other name, even a misspelt one, gives a plain value and no error.
    return CreateOwned(owner);
}

TEzPropertyValue::~TEzPropertyValue() = default;

void TEzPropertyValue::Assign(const TEzPropertyValue& source)
{
    // Owner and flags stay those of the target.
    FName = source.FName;
    FValue = source.FValue;
}

void TEzPropertyValue::CopyFrom(const TEzPropertyValue& source)
{
    FValue = source.FValue;
}

void TEzPropertyValue::SetValue(const Variant& value)
{
    // Stored before the call, so the owner finds the new value in *this.
    FValue = value;
    if (FOwner)
        FOwner->PropertyChanged(FName, *this);
}

QString TEzPropertyValue::GetAsString() const
{
    return ValueText(FValue);
}

QString TEzPropertyValue::ValueText(const Variant& value)
{
    if (value.Type() == VarType::Currency)
        return lw::FormatMoney(value, 2);
    if (value.IsUnassigned() || value.IsNull())
        return QString();
    return value.ToString();
}

void TEzPropertyValue::SetAsString(const QString& text)
{
    SetValue(Variant(text));
}

void TEzPropertyValue::AssignObject(TEzPropertyValue& value)
{
    // Passes the new target, not *this as SetValue does; FValue is untouched here, and without an
    // owner nothing happens.
    if (FOwner)
        FOwner->PropertyChanged(FName, value);
}

TEzAggregableObject* TEzPropertyValue::GetAsObject()
{
    return nullptr;
}
