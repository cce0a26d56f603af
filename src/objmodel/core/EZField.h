#pragma once

#include "objmodel/core/EZClassDefinition.h"
#include "objmodel/core/EZNamedList.h"
#include "objmodel/core/EZSharedDefinition.h"
#include "platform/core/Variant.h"

class TEZObject;
class TEZFieldList;

// One field of a row object: its value (Unassigned = never set) and its metadata,
// which is the class's definition shared by every row of the class; a setter gives
// the field its own copy first.
class TEZField : public TEZNamedListItem {
public:
    // A field its row was made without is read (with the rest of the row) on first ask.
    const Variant& Value() const { return Read().FValue; }
    void SetValue(const Variant& value)
    {
        FUnread = false;
        FValue = value;
    }
    // The value as the database holds it, read or written last (Unassigned: not known).
    const Variant& StoredValue() const { return Read().FStored; }
    // A value read from or written to the database: the value and the stored value.
    void SetStored(const Variant& value)
    {
        FUnread = false;
        FValue = FStored = value;
    }
    // Not read with its row: the row reads it when it is first asked (see TEZObject::TakeRecord).
    bool Unread() const { return FUnread; }
    void MarkUnread() { FUnread = true; }
    // Forgets the value and the stored value without reading an unread one.
    void ClearValue()
    {
        FUnread = false;
        FValue = FStored = Variant();
    }
    // Differs from the stored value, so a save must write it; an unset field never does.
    bool Changed() const;
    TEZFieldList* OwnerFieldList() const { return FOwnerFieldList; }
    void SetOwnerFieldList(TEZFieldList* list) { FOwnerFieldList = list; }
    const QString& FieldType() const { return FDef.Get().FieldType; }
    void SetFieldType(const QString& type) { FDef.Own().FieldType = type; }
    const QString& DbName() const { return FDef.Get().DbName; }
    void SetDbName(const QString& name) { FDef.Own().DbName = name; }
    const QString& Description() const { return FDef.Get().Description; }
    void SetDescription(const QString& text) { FDef.Own().Description = text; }
    bool System() const { return FDef.Get().System; }
    void SetSystem(bool system) { FDef.Own().System = system; }

    // Takes its name and metadata from a class's definition (kept by the provider).
    void ShareDefinition(const TEZFieldDefinition* definition);
    void CopyFrom(const TEZNamedListItem& other) override;
    // CopyFrom for a field known to be one (a whole list copied at once).
    void CopyField(const TEZField& field);

private:
    friend class TEZFieldList;
    const TEZField& Read() const
    {
        if (FUnread)
            ReadRest();
        return *this;
    }
    void ReadRest() const;

    Variant FValue;
    Variant FStored;
    TEZFieldList* FOwnerFieldList = nullptr;
    bool FUnread = false;
    TEZSharedDefinition<TEZFieldDefinition> FDef;
};

// The fields of one row object.
class TEZFieldList : public TEZNamedList {
public:
    explicit TEZFieldList(TEZObject* owner) : FOwnerObject(owner) {}

    TEZObject* OwnerObject() const { return FOwnerObject; }
    TEZField* AddNew();
    TEZField* Field(int index) const { return static_cast<TEZField*>(Item(index)); }
    TEZField* FindField(const QString& name) const { return static_cast<TEZField*>(FindByName(name)); }
    // Raises "Object property '%s' not found in Class '%s' " when missing.
    TEZField* FieldByName(const QString& name) const;
    void ClearValues();
    void Assign(const TEZFieldList& other);

private:
    TEZObject* FOwnerObject;
};
