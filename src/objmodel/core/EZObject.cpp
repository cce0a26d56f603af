/*
 * Binds a row to a class definition from the provider, fills its fields from the database and
 * writes them back with SQL built from that definition. SetClass sets up the field and link lists
 * and a chain of parent parts, whose items the row's own lists share by pointer, so a value read
 * by a part shows in the row too. Load fetches by key or takes the owning set's current record,
 * and ReadRow stores the values through a field-to-column map. Insert, Update and Delete report to
 * the journal before their SQL runs, and RestoreJournalSnapshot puts saved values back. A class
 * must be bound before a row is loaded or written.
 */
#include "objmodel/core/EZObject.h"

#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EZObjectSet.h"
#include "platform/core/Exception.h"
#include "platform/core/Strings.h"
#include "platform/db/RecordSet.h"

#include <QSet>

namespace {

// Unassigned (never set) and Null both count as no value here. Writable further down differs: it
// rejects only unassigned, so a field set to Null is still written.
bool HasValue(const Variant& v)
{
    return !v.IsUnassigned() && !v.IsNull();
}

// The field's name in the metadata, not its column; the column is that field's DbName and ends up
// in FKeyColumn.
const QString KeyFieldName = QStringLiteral("ObjectID");
const QString TextFieldType = QStringLiteral("T");

}  // namespace

TEZObject::TEZObject() : FFields(this), FMasterLinks(this), FDetailLinks(this) {}

std::unique_ptr<TEZObject> TEZObject::Create(TEZDataProvider* provider, const QString& className)
{
    // The constructor is private, so std::make_unique cannot be used here. The provider must be
    // set before SetClass, which looks the definition up through it.
    std::unique_ptr<TEZObject> row(new TEZObject());
    row->FProvider = provider;
    row->SetClass(className);
    return row;
}

std::unique_ptr<TEZObject> TEZObject::CreateInSet(TEZDataProvider* provider, const QString& className,
                                                  TEZObjectSet* set)
{
    std::unique_ptr<TEZObject> row(new TEZObject());
    row->FOwnerSet = set;
    row->FProvider = provider;
    row->SetClass(className);
    return row;
}

std::unique_ptr<TEZObject> TEZObject::CreateCopy(const TEZObject& source)
{
    std::unique_ptr<TEZObject> row(new TEZObject());
    row->CopyFrom(source);
    return row;
}

// FOwner has to be set before SetClass: it makes the part read prefixed columns, lets
// IsAncestorClass see the classes below, and keeps the part from using the per-class name index.
std::unique_ptr<TEZObject> TEZObject::CreateParentPart(TEZObject* owner, const QString& parentClassName)
{
    std::unique_ptr<TEZObject> part(new TEZObject());
    part->FProvider = owner->FProvider;
    part->FOwner = owner;
    part->FUseNameSpace = true;
    part->SetClass(parentClassName);
    return part;
}

TEZObject::~TEZObject()
{
    // Done while the row is still whole, so the journal drops its pointer before the fields and
    // parent part go.
    if (FJournal)
        FJournal->Forget(this);
    ResetClass();
}

void TEZObject::ResetClass()
{
    FClassName = QStringLiteral("Unknown");
    // The lists share the parent part's items: drop them before the part goes.
    FFields.Clear();
    FMasterLinks.Clear();
    FDetailLinks.Clear();
    FColumnMapSet = nullptr;
    FUnreadFieldsSet = nullptr;
    FUnreadFields.clear();
    FParentPart.reset();
}

// Starts with the object itself, then follows FOwner down to the top-level row. If A has parent B
// and B has parent A, row A gets a part B, and that part finds A among its owners and gets no part
// of its own.
bool TEZObject::IsAncestorClass(const QString& className) const
{
    for (const TEZObject* o = this; o; o = o->FOwner)
        if (o->FClassName == className)
            return true;
    return false;
}

// Drops the old binding before looking up the new one, so an unknown name throws and leaves the
// row with empty lists and the class name "Unknown".
void TEZObject::SetClass(const QString& className)
{
    ResetClass();
    const TEZClassDefinition* def = FProvider ? FProvider->ClassDefinition(className) : nullptr;
    if (!def)
        throw lw::Exception(QStringLiteral("'%1' is not valid class name").arg(className));

    // Must be set before the parent part is made: the cycle check compares against the FClassName
    // of each owner.
    FClassName = className;
    FTableName = def->TableName;
    FDescription = def->Description;
    FClassType = def->ClassType;
    FUseNameSpace = FOwner != nullptr;   // parent parts always read their prefixed columns
    FParentClassName.clear();
    FParentTableName = Variant();
    if (HasValue(def->ParentClassID)) {
        FParentClassName = def->ParentClassName;
        FParentTableName = def->ParentTableName;
        // A parent with a table of its own makes this row's columns prefixed as well. A parent
        // without one still gives a parent part, but this row goes on reading plain column names.
        if (HasValue(FParentTableName))
            FUseNameSpace = true;
        // A parent id that names no class, or a cycle of parents, gets no parent part.
        if (!FParentClassName.isEmpty() && !IsAncestorClass(FParentClassName))
            FParentPart = CreateParentPart(this, FParentClassName);
    }
    // Only a provisional name for a class without a table: ReadRow replaces it when the record has
    // a DESC_CLASS@ column.
    FCodeName = FTableName.isEmpty() ? QStringLiteral("CEzUnknown") : FClassName;

    FKeyColumn.clear();
    // Every row of the class shares the class's definitions; a row keeps only its values.
    for (const TEZFieldDefinition& d : def->Fields) {
        // Keeps a pointer into the provider's definition, which therefore must stay in place while
        // rows share it.
        FFields.AddNew()->ShareDefinition(&d);
        // Looks at the class's own fields only, so a key field that comes from the parent leaves
        // FKeyColumn empty.
        if (d.Name == KeyFieldName)
            FKeyColumn = d.DbName;
    }
    auto addLinks = [](TEZLinkList& list, const QVector<TEZLinkDefinition>& defs) {
        for (const TEZLinkDefinition& d : defs)
            list.AddNew()->ShareDefinition(&d);
    };
    addLinks(FMasterLinks, def->MasterLinks);
    addLinks(FDetailLinks, def->DetailLinks);

    if (FParentPart) {
        auto share = [](TEZNamedList& own, const TEZNamedList& parent) {
            // Counted before anything is appended, so parent items are compared with the class's
            // own names only. Own fields ObjectID, Name and parent fields ObjectID, Code give
            // ObjectID, Name, Code: the parent's ObjectID is hidden, and Code is the same item in
            // both lists.
            const int ownCount = own.Count();
            for (int i = 0; i < parent.Count(); ++i) {
                TEZNamedListItem* item = parent.Item(i);
                bool present = false;
                for (int j = 0; j < ownCount && !present; ++j)
                    present = own.Item(j)->Name() == item->Name();
                if (!present)
                    own.Append(item);
            }
        };
        share(FFields, FParentPart->FFields);
        share(FMasterLinks, FParentPart->FMasterLinks);
        share(FDetailLinks, FParentPart->FDetailLinks);
    }
    // A top-level row's lists are the same for every row of the class: look names up
    // in one index per class. (A parent part's may differ where classes form a cycle.)
    if (!FOwner) {
        auto indexOf = [](TEZNamedList& list, std::shared_ptr<const TEZNamedList::TNameIndex>& index) {
            if (!index)
                index = list.BuildNameIndex();
            // The list gets a bare pointer; the index itself is held by the class definition,
            // where the first row bound to the class put it.
            list.SetNameIndex(index.get());
        };
        indexOf(FFields, def->FieldIndex);
        indexOf(FMasterLinks, def->MasterLinkIndex);
        indexOf(FDetailLinks, def->DetailLinkIndex);
    }
}

void TEZObject::Unload()
{
    // FObjectID is kept, so a later Load can read the same row again.
    FLoaded = false;
    FRest.reset();
    FHasUnread = false;
    FFields.ClearValues();
    if (FParentPart)
        FParentPart->Unload();
}

void TEZObject::SetObjectID(const Variant& value)
{
    FObjectID = value;
    // Load clears the values itself: clear them here only when nothing is loaded.
    FLoaded = false;
    // FLoaded was reset just above because Load returns at once on a loaded row and would keep the
    // values of the previous key.
    if (HasValue(value))
        Load();
    else
        Unload();
}

// Leaves the row unloaded under its new key; the read happens at the next Load, for example the
// one in CallMethod.
void TEZObject::SetObjectIDNoLoad(const Variant& value)
{
    Unload();
    FObjectID = value;
}

void TEZObject::Load()
{
    if (FLoaded || !HasValue(FObjectID))
        return;
    // FObjectID is not used to find the record here: the owning set's data set must already stand
    // on the right one.
    if (FOwnerSet) {
        ReadOwnerSetRow(FOwnerSet->DataSet());
        return;
    }
    Unload();
    lw::db::RecordSetPtr source;
    Variant result;
    // The extra argument goes with prefixed columns: OwnColumnsIn looks for ClassName$FieldName
    // when FUseNameSpace is set.
    if (FUseNameSpace)
        FProvider->OpenProc(source, QStringLiteral("ae_bs_GetObjectData"),
                            QStringLiteral("ClassName; Object_id; UseNameSpace"), {FClassName, FObjectID, 1},
                            result);
    else
        FProvider->OpenProc(source, QStringLiteral("ae_bs_GetObjectData"), QStringLiteral("ClassName; Object_id"),
                            {FClassName, FObjectID}, result);
    // Passing false keeps the column map from being remembered. The record set dies at the end of
    // this method, and a later one at the same address would be taken for it.
    ReadRow(source.get(), false);
}

void TEZObject::ReadFromDataSet(lw::db::RecordSet* dataSet)
{
    ReadRow(dataSet, false);
}

// The array must hold at least FFields.Count() values, in list order, inherited fields included.
// Parent parts see the values of the fields they share.
void TEZObject::TakeRecord(const Variant& objectID, const Variant* values)
{
    FObjectID = objectID;
    for (int i = 0; i < FFields.Count(); ++i)
        FFields.Field(i)->SetStored(values[i]);
    FLoaded = true;
}

void TEZObject::TakeRecord(const Variant& objectID, const Variant* values, const std::vector<bool>& unread,
                           const std::weak_ptr<TEZRowRest>& rest, int record)
{
    TakeRecord(objectID, values);
    // Fields beyond the end of unread count as read: with three fields and unread {false, true},
    // only the second is marked. Marking comes after the values are stored, so the placeholder
    // values are in place first.
    for (int i = 0; i < FFields.Count(); ++i)
        if (size_t(i) < unread.size() && unread[size_t(i)]) {
            FFields.Field(i)->MarkUnread();
            FHasUnread = true;
        }
    if (FHasUnread) {
        // Held weakly, so a row does not keep the whole record store alive; ReadRest copes with a
        // store that has gone.
        FRest = rest;
        FRestRecord = record;
    }
}

void TEZObject::ReadRest()
{
    if (!FHasUnread)
        return;
    // The locked pointer keeps the store alive until its read has finished.
    if (std::shared_ptr<TEZRowRest> rest = FRest.lock()) {
        rest->ReadRest(*this, FRestRecord);
    } else if (HasValue(FObjectID)) {
        // The store is gone: this row alone, its read fields kept as they are.
        lw::db::RecordSetPtr source;
        Variant result;
        FProvider->OpenProc(source, QStringLiteral("ae_bs_GetObjectData"),
                            FUseNameSpace ? QStringLiteral("ClassName; Object_id; UseNameSpace")
                                          : QStringLiteral("ClassName; Object_id"),
                            {FClassName, FObjectID, 1}, result);
        if (source && !source->IsEmpty()) {
            source->First();
            // ColumnsIn rather than OwnColumnsIn, because inherited fields may sit in columns
            // prefixed with a parent's class name.
            const QVector<int> columns = ColumnsIn(*source);
            for (int i = 0; i < FFields.Count(); ++i)
                if (FFields.Field(i)->Unread() && columns[i] >= 0)
                    FFields.Field(i)->SetStored(source->Fields(columns[i]).Value());
        }
    }
    // Whatever the read did not fill has no value.
    for (int i = 0; i < FFields.Count(); ++i)
        if (FFields.Field(i)->Unread())
            FFields.Field(i)->ClearValue();
    FRest.reset();
    FHasUnread = false;
}

// A row of the owning set. Once the columns are mapped, only the fields no column
// holds are cleared: the others are overwritten by the read anyway.
void TEZObject::ReadOwnerSetRow(lw::db::RecordSet* dataSet)
{
    // The fast path below needs a current record and both caches built for this very data set.
    // Otherwise everything is cleared, the map is built by the read, and the list of unfilled
    // fields is made from it.
    if (!dataSet || FUnreadFieldsSet != dataSet || FColumnMapSet != dataSet || dataSet->IsEmpty() || dataSet->Eof()) {
        Unload();
        ReadRow(dataSet, true);
        CollectUnreadFields(dataSet);
        return;
    }
    // Without this, a field that no column fills would keep a value set while the row stood on the
    // previous record. Fields already unassigned are skipped.
    for (TEZField* field : FUnreadFields)
        if (!field->Value().IsUnassigned() || !field->StoredValue().IsUnassigned())
            field->SetStored(Variant());
    ReadRow(dataSet, true);
}

void TEZObject::CollectUnreadFields(const lw::db::RecordSet* dataSet)
{
    FUnreadFields.clear();
    FUnreadFieldsSet = nullptr;
    // The parts share items: a field is read when any part maps a column to it.
    QSet<const TEZField*> read;
    // Collected over the whole chain before anything is judged unread: the row may find no column
    // for an inherited field while its parent part does.
    for (const TEZObject* part = this; part; part = part->FParentPart.get()) {
        if (part->FColumnMapSet != dataSet)
            return;   // not mapped: every read clears everything first
        for (int i = 0; i < part->FColumnMap.size(); ++i)
            if (part->FColumnMap[i] >= 0)
                read.insert(part->FFields.Field(i));
    }
    // A field shared by several parts is added once for each; the repeat costs little, as
    // ReadOwnerSetRow skips a field it has already cleared.
    for (const TEZObject* part = this; part; part = part->FParentPart.get())
        for (int i = 0; i < part->FFields.Count(); ++i)
            if (!read.contains(part->FFields.Field(i)))
                FUnreadFields.append(part->FFields.Field(i));
    FUnreadFieldsSet = dataSet;
}

// Each part keeps a map of its own, so the whole chain is reset. The maps are matched by data set
// address alone, so a set that changed its columns in place would otherwise be read through old
// positions.
void TEZObject::ResetColumnMap()
{
    FColumnMapSet = nullptr;
    FUnreadFieldsSet = nullptr;
    if (FParentPart)
        FParentPart->ResetColumnMap();
}

// For class Person and field Name, a prefixed row looks for Person$Name and a plain one for the
// field's DbName. Inherited fields are tried under this row's class name too; the parent part
// tries them under its own.
QVector<int> TEZObject::OwnColumnsIn(const lw::db::RecordSet& dataSet) const
{
    QVector<int> columns(FFields.Count());
    for (int i = 0; i < FFields.Count(); ++i) {
        const TEZField* field = FFields.Field(i);
        const QString column = FUseNameSpace ? FClassName + QLatin1Char('$') + field->Name() : field->DbName();
        const lw::db::Field* f = dataSet.FindField(column);
        columns[i] = f ? f->Index() : -1;
    }
    return columns;
}

QVector<int> TEZObject::ColumnsIn(const lw::db::RecordSet& dataSet) const
{
    QVector<int> columns = OwnColumnsIn(dataSet);
    if (!FParentPart)
        return columns;
    // A part reads the fields it shares after this row does: its column wins.
    QHash<const TEZField*, int> indexOf;
    // Keyed by item pointer, not by name: a parent field hidden by an own field of the same name
    // is a different item and must not supply its column.
    for (int i = 0; i < FFields.Count(); ++i)
        indexOf.insert(FFields.Field(i), i);
    // Goes from the nearest parent to the farthest, in the order ReadRow recurses. If the row maps
    // a shared field to column 5 and a part maps it to 7, the result is 7.
    for (const TEZObject* part = FParentPart.get(); part; part = part->FParentPart.get()) {
        const QVector<int> own = part->OwnColumnsIn(dataSet);
        for (int i = 0; i < own.size(); ++i)
            if (own[i] >= 0)
                if (const auto found = indexOf.constFind(part->FFields.Field(i)); found != indexOf.constEnd())
                    columns[*found] = own[i];
    }
    return columns;
}

void TEZObject::ReadRow(lw::db::RecordSet* dataSet, bool fromOwnerSet)
{
    // An empty result (no such row) reads nothing: the fields stay unassigned.
    if (dataSet && !dataSet->IsEmpty() && !dataSet->Eof()) {
        // A read from the owning set reuses the map while the data set is the same; another read
        // builds it afresh, since its record set is used just once.
        if (!fromOwnerSet || FColumnMapSet != dataSet) {
            FColumnMap = OwnColumnsIn(*dataSet);
            const lw::db::Field* desc = dataSet->FindField(QStringLiteral("DESC_CLASS@"));
            FDescClassColumn = desc ? desc->Index() : -1;
            FColumnMapSet = fromOwnerSet ? dataSet : nullptr;
        }
        for (int i = 0; i < FColumnMap.size(); ++i)
            if (FColumnMap[i] >= 0)
                FFields.Field(i)->SetStored(dataSet->Fields(FColumnMap[i]).Value());
        if (FTableName.isEmpty() && FDescClassColumn >= 0)
            FCodeName = dataSet->Fields(FDescClassColumn).Value().ToString();
    }
    // Runs after the row's own fields are stored, so for a shared field the part's column
    // overwrites the row's. ColumnsIn depends on this order.
    if (FParentPart)
        FParentPart->ReadRow(dataSet, fromOwnerSet);
    // Set even when there was no record, so a missing row is not queried again until it is
    // unloaded or given a new key.
    FLoaded = true;
}

Variant TEZObject::GetFieldValue(const QString& fieldName) const
{
    return FFields.FieldByName(fieldName)->Value();
}

void TEZObject::SetFieldValue(const QString& fieldName, const Variant& value)
{
    FFields.FieldByName(fieldName)->SetValue(value);
}

TEZLink* TEZObject::FindMasterLink(const QString& linkName) const
{
    return FMasterLinks.FindLink(linkName);
}

TEZLink* TEZObject::FindDetailLink(const QString& linkName) const
{
    return FDetailLinks.FindLink(linkName);
}

std::unique_ptr<TEZObjectSet> TEZObject::CreateDetailSet(const QString& detailLinkName)
{
    return TEZObjectSet::CreateDetail(this, detailLinkName);
}

// Looks up the method's id and procedure name, then its parameters, and builds the argument list
// in the order the metadata gives them. Caller names the method does not have are ignored.
void TEZObject::CallMethod(const QString& methodName, const QString& paramNames, const QVector<Variant>& values,
                           Variant& result)
{
    // Parameters bound to object fields take their values from this row, so it has to be loaded
    // first.
    if (!FLoaded)
        Load();
    lw::db::RecordSetPtr set;
    Variant ignored;
    FProvider->OpenProc(set, QStringLiteral("ae_bs_get_class_method"), QStringLiteral("class_name; method_name"),
                        {FClassName, methodName}, ignored);
    if (!set || set->IsEmpty())
        throw lw::Exception(QStringLiteral("Method '%1.%2' not found").arg(FClassName, methodName));
    set->First();
    const int methodId = set->FieldByName(QStringLiteral("ID")).AsInteger();
    const QString procName = set->FieldByName(QStringLiteral("DB_NAME")).AsString();
    // The id and name were copied out above because the record set is released here and reused for
    // the parameters.
    set.reset();

    FProvider->OpenProc(set, QStringLiteral("ae_bs_get_method_params"), QStringLiteral("method_id"), {methodId},
                        ignored);
    const QStringList callerNames = lw::SplitNameList(paramNames);
    QString names;
    QVector<Variant> args;
    args.reserve(set->RecordCount());
    // These references follow the current record as the loop advances, and must not be used once
    // the set is released.
    lw::db::Field& dbName = set->FieldByName(QStringLiteral("DB_NAME"));
    lw::db::Field& name = set->FieldByName(QStringLiteral("NAME"));
    lw::db::Field& objectField = set->FieldByName(QStringLiteral("OBJECT_FIELD"));
    for (set->First(); !set->Eof(); set->Next()) {
        names += dbName.AsString() + QLatin1Char(';');
        // No object field means the caller supplies the value, matched by name without regard to
        // case. With names year, month and the single value 2020, Year gets 2020 and Month gets
        // Null, as does a parameter the caller never named. A parameter bound to an object field
        // takes the row's value whatever the caller passed.
        if (objectField.IsNull()) {
            Variant value = Variant::Null();
            const QString wanted = name.AsString();
            for (int k = 0; k < callerNames.size(); ++k)
                if (lw::SameText(callerNames[k], wanted)) {
                    value = k < values.size() ? values[k] : Variant::Null();
                    break;
                }
            args.append(value);
        } else {
            args.append(GetFieldValue(objectField.AsString()));
        }
    }
    set.reset();
    FProvider->ExecProc(procName, names, args, result);
}

// To be called before the SQL and before MarkWritten, while the row still holds its state from
// before the write. Outside a transaction nothing is recorded.
void TEZObject::RecordInJournal()
{
    if (FProvider->InTransaction())
        FProvider->Journal().RecordRow(this, FProvider->TransactionLevel());
}

void TEZObject::Insert()
{
    if (FTableName.isEmpty())
        return;
    QString columns;
    QString params;
    QVector<Variant> values;
    // An empty values list marks the first column, which takes no comma. Columns use the DbName
    // and parameters the field name, so NAME_COL and AGE_COL go with :Name and :Age, and values
    // keeps the same order.
    auto add = [&](const QString& column, const QString& param, const Variant& value) {
        if (!values.isEmpty()) {
            columns += QStringLiteral(", ");
            params += QStringLiteral(", ");
        }
        columns += QLatin1Char(' ') + column;
        params += QStringLiteral(" :") + param;
        values.append(value);
    };
    ForEachWrittenField(add, false);
    const bool explicitKey = !FExplicitObjectID.IsUnassigned();
    // With no field set and no explicit key there is nothing to insert, and the row is left as it
    // was. An explicit key alone is enough for an insert.
    if (values.isEmpty())
        return;

    // The SELECT travels in the same batch as the INSERT, because @@identity reports the last
    // identity value generated on the connection.
    const QString sql = QStringLiteral("INSERT ") + FTableName + QStringLiteral(" ") + QStringLiteral(" ( ") + columns
                        + QStringLiteral(") ") + QStringLiteral(" VALUES ( ") + params + QStringLiteral(") ")
                        + QStringLiteral(" SELECT cast(@@identity as int) AS 'IDENTITY'");
    RecordInJournal();
    Variant identity;
    FProvider->ExecSQL(sql, values, identity);
    MarkWritten();
    // The key must be known before Load, which does nothing without one. Load also returns at once
    // if the row already counts as loaded.
    FObjectID = explicitKey ? FExplicitObjectID : identity;
    Load();
    // The explicit key serves one insert; left in place, it would be written again by the next
    // Update.
    FExplicitObjectID = Variant();
}

namespace {

// Text fields are the database's own and the key is written only when given.
bool Writable(const TEZField& field)
{
    return field.FieldType() != TextFieldType && field.Name() != KeyFieldName && !field.Value().IsUnassigned();
}

}  // namespace

// The columns a generated INSERT or UPDATE writes: every field that was set (only
// those that differ from the stored values when `changedOnly`), then the explicit
// key when one is given.
void TEZObject::ForEachWrittenField(const std::function<void(const QString&, const QString&, const Variant&)>& add,
                                    bool changedOnly) const
{
    // FFields includes the items shared from parent parts, so inherited fields are offered as
    // well.
    for (int i = 0; i < FFields.Count(); ++i) {
        const TEZField* field = FFields.Field(i);
        if (Writable(*field) && (!changedOnly || field->Changed()))
            add(field->DbName(), field->Name(), field->Value());
    }
    // Not subject to changedOnly: a given key is written by Update even when no field has changed.
    // Its column comes from the class's ObjectID field.
    if (!FExplicitObjectID.IsUnassigned())
        add(FFields.FieldByName(KeyFieldName)->DbName(), KeyFieldName, FExplicitObjectID);
}

void TEZObject::Update()
{
    if (FTableName.isEmpty() || !HasValue(FObjectID))
        return;
    QString sql = QStringLiteral("UPDATE ") + FTableName + QStringLiteral(" SET ");
    QVector<Variant> values;
    // Two changed fields give "NAME_COL=:Name ,AGE_COL=:Age ", and the trailing space separates
    // the last one from WHERE.
    auto add = [&](const QString& column, const QString& param, const Variant& value) {
        if (!values.isEmpty())
            sql += QLatin1Char(',');
        sql += column + QStringLiteral("=:") + param + QLatin1Char(' ');
        values.append(value);
    };
    // Fields never set (never read either) are left alone: writing them would
    // blank columns this object knows nothing about. Fields as read are left alone
    // too: another user may have changed them since, and that change must stand.
    ForEachWrittenField(add, true);
    const bool explicitKey = !FExplicitObjectID.IsUnassigned();
    if (values.isEmpty())
        return;
    sql += QStringLiteral("WHERE ") + FKeyColumn + QStringLiteral("=:ObjectID");
    // The current key goes last, matching the place of the WHERE parameter after those of the SET
    // list.
    values.append(FObjectID);
    RecordInJournal();
    Variant result;
    FProvider->ExecSQL(sql, values, result);
    MarkWritten();
    // The database row now has the new key, so later reads and writes must look for it under that
    // one.
    if (explicitKey)
        FObjectID = FExplicitObjectID;
}

// Makes the current values the stored ones, so the next Update finds these fields unchanged.
// Fields that Update left out already hold equal values and are not altered by this.
void TEZObject::MarkWritten()
{
    for (int i = 0; i < FFields.Count(); ++i)
        if (TEZField* field = FFields.Field(i); Writable(*field))
            field->SetStored(field->Value());
}

// Removes the database row only; the object keeps its key and values.
void TEZObject::Delete()
{
    if (FTableName.isEmpty() || FKeyColumn.isEmpty() || !HasValue(FObjectID))
        return;
    const QString sql = QStringLiteral("DELETE ") + FTableName + QStringLiteral(" WHERE ") + FKeyColumn
                        + QStringLiteral("=:ObjectID");
    RecordInJournal();
    Variant result;
    FProvider->ExecSQL(sql, {FObjectID}, result);
}

void TEZObject::CopyFrom(const TEZObject& source)
{
    FObjectID = source.FObjectID;
    FExplicitObjectID = source.FExplicitObjectID;
    FTableName = source.FTableName;
    FDescription = source.FDescription;
    FClassName = source.FClassName;
    FClassType = source.FClassType;
    FCodeName = source.FCodeName;
    FProvider = source.FProvider;
    FFields.Assign(source.FFields);
    FKeyColumn = source.FKeyColumn;
    FMasterLinks.Assign(source.FMasterLinks);
    FDetailLinks.Assign(source.FDetailLinks);
    FLoaded = source.FLoaded;
    // The column map and the list of unfilled fields belong to the fields and data set this object
    // had before, so the next read has to build them again.
    FColumnMapSet = nullptr;
    FUnreadFieldsSet = nullptr;
    FUnreadFields.clear();
}

// Parts[0] is the object itself and Parts[k] the parent part k levels up; RestoreJournalSnapshot
// relies on this order. Both the current and the stored value are kept, so that unsaved changes
// can be told apart after a restore.
TEZTransactionJournal::RowSnapshot TEZObject::JournalSnapshot() const
{
    TEZTransactionJournal::RowSnapshot snapshot;
    snapshot.ObjectID = FObjectID;
    snapshot.ExplicitObjectID = FExplicitObjectID;
    for (const TEZObject* part = this; part; part = part->FParentPart.get()) {
        TEZTransactionJournal::RowPart p;
        p.Part = const_cast<TEZObject*>(part);
        p.Loaded = part->FLoaded;
        p.Values.reserve(part->FFields.Count());
        p.Stored.reserve(part->FFields.Count());
        for (int i = 0; i < part->FFields.Count(); ++i) {
            p.Values.append(part->FFields.Field(i)->Value());
            p.Stored.append(part->FFields.Field(i)->StoredValue());
        }
        snapshot.Parts.append(std::move(p));
    }
    return snapshot;
}

void TEZObject::RestoreJournalSnapshot(const TEZTransactionJournal::RowSnapshot& snapshot)
{
    FObjectID = snapshot.ObjectID;
    FExplicitObjectID = snapshot.ExplicitObjectID;
    // Parent parts first, so the values of the object's own list win for shared fields.
    for (int k = snapshot.Parts.size() - 1; k >= 0; --k) {
        const TEZTransactionJournal::RowPart& p = snapshot.Parts[k];
        TEZObject* part = this;
        // Walks up k levels to the part this entry was taken from: for k = 2, the parent of the
        // parent part.
        for (int depth = 0; depth < k && part; ++depth)
            part = part->FParentPart.get();
        if (!part || part->FFields.Count() != p.Values.size())
            continue;   // rebound since: nothing sensible to restore
        part->FLoaded = p.Loaded;
        for (int i = 0; i < p.Values.size(); ++i) {
            // SetStored replaces the current value too, so it has to come first. With stored A and
            // current B, the field first becomes A and then B again, and still counts as changed
            // for Update; the other order would lose B.
            part->FFields.Field(i)->SetStored(p.Stored[i]);
            part->FFields.Field(i)->SetValue(p.Values[i]);
        }
    }
}
