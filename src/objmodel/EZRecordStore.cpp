/*
 * Keeps rows of one shape as bare values instead of objects. The binding object holds the
 * metadata, FValues the field values record after record, and FKeys one object ID per record.
 * CreateFor takes the shape from a first row, Fits tells whether another row matches, and MakeRow
 * turns a record back into an object. Computed columns lie beside the fields and are looked up
 * first.
 */
#include "objmodel/EZRecordStore.h"

#include "objmodel/EZObject.h"

std::unique_ptr<TEZRecordStore> TEZRecordStore::CreateFor(const TEZObject& first)
{
    // A row without a table takes its code name from its values, and one with an
    // explicit key is on its way to be written: both stay objects.
    if (first.TableName().isEmpty() || !first.ExplicitObjectID().IsUnassigned() || !first.Loaded())
        return nullptr;
    std::unique_ptr<TEZRecordStore> store(new TEZRecordStore());
    store->FBinding = TEZObject::CreateCopy(first);
    // The binding serves as a template only. The first row is not stored by this call; it needs an
    // Add like the others.
    store->FBinding->Fields().ClearValues();
    store->FWidth = first.Fields().Count();
    return store;
}

TEZRecordStore::~TEZRecordStore() = default;

bool TEZRecordStore::Fits(const TEZObject& row) const
{
    // Values are stored by position alone, so a row must match in all of these; Add itself does
    // not test it.
    return row.Loaded() && row.ExplicitObjectID().IsUnassigned() && row.Fields().Count() == FWidth
           && row.ClassName() == FBinding->ClassName() && row.TableName() == FBinding->TableName()
           && row.CodeName() == FBinding->CodeName();
}

int TEZRecordStore::Add(const TEZObject& row)
{
    const TEZFieldList& fields = row.Fields();
    // With a width of 3, record 2 occupies FValues 6 to 8.
    for (int i = 0; i < FWidth; ++i)
        FValues.push_back(fields.Field(i)->Value());
    FKeys.push_back(row.ObjectID());
    // Each computed column grows by an unassigned entry, so that a record number stays a valid
    // index in all of them.
    for (auto& column : FComputed)
        column.emplace_back();
    return int(FKeys.size()) - 1;
}

int TEZRecordStore::FieldColumn(const QString& name) const
{
    const TEZFieldList& fields = FBinding->Fields();
    if (const TEZNamedList::TNameIndex* index = fields.NameIndex()) {
        const auto found = index->find(name);
        return found == index->end() ? -1 : found->second;
    }
    // Without a name index the field is found by name first and its position then by identity.
    const TEZField* field = fields.FindField(name);
    for (int i = FWidth - 1; field && i >= 0; --i)
        if (fields.Field(i) == field)
            return i;
    return -1;
}

int TEZRecordStore::ComputedColumn(const QString& name) const
{
    return int(FComputedNames.indexOf(name));
}

const Variant* TEZRecordStore::Peek(int record, const QString& name) const
{
    const int computed = ComputedColumn(name);
    // An unassigned computed value falls through to the stored field. The pointer leads into the
    // store, so a later Add or SetComputed may invalidate it.
    if (computed >= 0 && !FComputed[size_t(computed)][size_t(record)].IsUnassigned())
        return &FComputed[size_t(computed)][size_t(record)];
    const int column = FieldColumn(name);
    return column < 0 ? nullptr : &FValues[size_t(record) * size_t(FWidth) + size_t(column)];
}

void TEZRecordStore::SetComputed(int record, const QString& name, const Variant& value)
{
    int column = ComputedColumn(name);
    if (column < 0) {
        FComputedNames << name;
        // A new column starts with one unassigned entry for each record stored so far.
        FComputed.emplace_back(FKeys.size());
        column = int(FComputed.size()) - 1;
    }
    FComputed[size_t(column)][size_t(record)] = value;
}

std::unique_ptr<TEZObject> TEZRecordStore::MakeRow(int record) const
{
    std::unique_ptr<TEZObject> row = TEZObject::CreateCopy(*FBinding);
    row->TakeRecord(FKeys[size_t(record)], &FValues[size_t(record) * size_t(FWidth)]);
    return row;
}
