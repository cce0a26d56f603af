/*
 * Holds a parameter's name, type and value as plain data, with a link back to the action that
 * created it; as a VariantObject it can travel inside a Variant.
 */
#pragma once

#include "platform/core/Variant.h"

#include <QString>

// Declared only, since DynaMethod.h includes this header.
class TDynaMethod;

// One parameter of a list menu action, as the definition file gives it.
class TDynaParam : public lw::VariantObject {
public:
    explicit TDynaParam(TDynaMethod* owner) : FOwner(owner) {}

    TDynaMethod* Owner() const { return FOwner; }
    const QString& ParamName() const { return FParamName; }
    void SetParamName(const QString& value) { FParamName = value; }
    const QString& ParamType() const { return FParamType; }
    void SetParamType(const QString& value) { FParamType = value; }
    const Variant& ParamValue() const { return FParamValue; }
    void SetParamValue(const Variant& value) { FParamValue = value; }

private:
    // Not owned: the action owns its parameters.
    TDynaMethod* FOwner;
    QString FParamName;
    QString FParamType;
    Variant FParamValue;
};
