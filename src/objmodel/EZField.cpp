/*
 * Copies fields and fills, searches and clears the field list of a row object. Fields added singly
 * are allocated one by one, while Assign places its copies in one block held by the list. Either
 * way the list sets itself as the field's owner.
 */
#include "objmodel/EZField.h"

#include "objmodel/EZObject.h"
#include "platform/core/Exception.h"

void TEZField::CopyFrom(const TEZNamedListItem& other)
{
    TEZNamedListItem::CopyFrom(other);
    // Another kind of item passes on only what the base class copies. The owner list is not
    // copied, so the field stays with its own list.
    if (auto* field = dynamic_cast<const TEZField*>(&other)) {
        FDbName = field->FDbName;
        FDescription = field->FDescription;
        FSystem = field->FSystem;
        FValue = field->FValue;
        FFieldType = field->FFieldType;
    }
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
    // The fields and their metadata stay; only the values return to Unassigned.
    for (TEZNamedListItem* item : FItems)
        static_cast<TEZField*>(item)->SetValue(Variant());
}

void TEZFieldList::Assign(const TEZFieldList& other)
{
    Clear();
    const int count = other.Count();
    FItems.reserve(count);
    TEZField* items = AllocateBlock<TEZField>(count);
    for (int i = 0; i < count; ++i) {
        items[i].SetOwnerFieldList(this);
        items[i].CopyFrom(*other.Field(i));
        Append(&items[i]);
    }
}
