/*
 * Models the fields of a row object, each with its value, its metadata and a pointer back to its
 * list, which in turn points to the row object. These back pointers own nothing. Lookups by
 * position or name go through the base list and are cast without a check, so a field list must
 * hold nothing but TEZField items.
 */
#pragma once

#include "objmodel/EZNamedList.h"
#include "platform/core/Variant.h"

class TEZObject;
class TEZFieldList;

// One field of a row object: its metadata and its value (Unassigned = never set).
class TEZField : public TEZNamedListItem {
public:
    const Variant& Value() const { return FValue; }
    void SetValue(const Variant& value) { FValue = value; }
    TEZFieldList* OwnerFieldList() const { return FOwnerFieldList; }
    void SetOwnerFieldList(TEZFieldList* list) { FOwnerFieldList = list; }
    const QString& FieldType() const { return FFieldType; }
    void SetFieldType(const QString& type) { FFieldType = type; }
    const QString& DbName() const { return FDbName; }
    void SetDbName(const QString& name) { FDbName = name; }
    const QString& Description() const { return FDescription; }
    void SetDescription(const QString& text) { FDescription = text; }
    bool System() const { return FSystem; }
    void SetSystem(bool system) { FSystem = system; }

    void CopyFrom(const TEZNamedListItem& other) override;

private:
    Variant FValue;
    // Set by the list in AddNew and Assign; null for a field that was created on its own.
    TEZFieldList* FOwnerFieldList = nullptr;
    QString FFieldType;
    QString FDbName;
    QString FDescription;
    bool FSystem = false;
};

// The fields of one row object.
class TEZFieldList : public TEZNamedList {
public:
    explicit TEZFieldList(TEZObject* owner) : FOwnerObject(owner) {}

    TEZObject* OwnerObject() const { return FOwnerObject; }
    TEZField* AddNew();
    TEZField* Field(int index) const { return static_cast<TEZField*>(Item(index)); }
    // Answers null when no field has the name; FieldByName is the variant that raises.
    TEZField* FindField(const QString& name) const { return static_cast<TEZField*>(FindByName(name)); }
    // Raises "Object property '%s' not found in Class '%s' " when missing.
    TEZField* FieldByName(const QString& name) const;
    void ClearValues();
    void Assign(const TEZFieldList& other);

private:
    // May be null, in which case FieldByName reports an empty class name.
    TEZObject* FOwnerObject;
};
