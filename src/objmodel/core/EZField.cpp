#include "objmodel/core/EZField.h"

#include "objmodel/core/EZObject.h"
#include "platform/core/Exception.h"

void TEZField::ShareDefinition(const TEZFieldDefinition* definition)
{
    FDef.Share(definition);
    ShareName(&definition->Name);
}

bool TEZField::Changed() const
{
    if (FValue.IsUnassigned())
        return false;
    if (FStored.IsUnassigned())
        return true;
    // A number equals its stored value whatever its type (a money edit gives a Double
    // for the Currency read); text equals text only, exactly.
    const bool text = FValue.Type() == lw::VarType::String, storedText = FStored.Type() == lw::VarType::String;
    return text != storedText || !FValue.Equals(FStored);
}

void TEZField::CopyFrom(const TEZNamedListItem& other)
{
    if (auto* field = dynamic_cast<const TEZField*>(&other))
        CopyField(*field);
    else
        TEZNamedListItem::CopyFrom(other);
}

void TEZField::ReadRest() const
{
    // The row that holds the rest is the top one: a parent part's field is read with it.
    TEZObject* row = FOwnerFieldList ? FOwnerFieldList->OwnerObject() : nullptr;
    while (row && row->Owner())
        row = row->Owner();
    if (row)
        row->ReadRest();
    const_cast<TEZField*>(this)->FUnread = false;   // a row that could not say leaves it empty
}

void TEZField::CopyField(const TEZField& field)
{
    TEZNamedListItem::CopyFrom(field);
    FDef.CopyFrom(field.FDef);
    FValue = field.Value();   // a copy has no row to read the rest from: the source reads it now
    FStored = field.FStored;
    FUnread = false;
}

TEZField* TEZFieldList::AddNew()
{
    auto field = std::make_unique<TEZField>();
    field->SetOwnerFieldList(this);
    return static_cast<TEZField*>(Add(std::move(field)));
}

TEZField* TEZFieldList::FieldByName(const QString& name) const
{
    if (TEZField* field = FindField(name))
        return field;
    throw lw::Exception(QStringLiteral("Object property '%1' not found in Class '%2' ")
                            .arg(name, FOwnerObject ? FOwnerObject->ClassName() : QString()));
}

void TEZFieldList::ClearValues()
{
    for (TEZNamedListItem* item : FItems) {
        auto* field = static_cast<TEZField*>(item);
        if (field->Unread() || !field->FValue.IsUnassigned() || !field->FStored.IsUnassigned())
            field->ClearValue();
    }
}

void TEZFieldList::Assign(const TEZFieldList& other)
{
    Clear();
    const int count = other.Count();
    FItems.reserve(count);
    TEZField* items = AllocateBlock<TEZField>(count);
    for (int i = 0; i < count; ++i) {
        items[i].SetOwnerFieldList(this);
        items[i].CopyField(*other.Field(i));
        Append(&items[i]);
    }
    FNameIndex = other.FNameIndex;   // the same items in the same order
}
