/*
 * Gives the business objects a shared base: an id, a kind, a loaded flag and a route to stored
 * procedures through a gateway the object does not own. A derived constructor sets its kind; a
 * caller then sets an id, and Load finds the row with the fill procedure and hands it to the
 * kind's own LoadFromDataSet. Clear is virtual and is reached from SetObjectID and Assign, so a
 * new id also drops whatever the derived class clears.
 */
#include "engine/operations/AEObject.h"

#include "engine/operations/AEDataProvider.h"

void RaiseAbstractError()
{
    throw lw::Exception(QStringLiteral("Abstract Error"));
}

TAEObject::TAEObject(TAEDataProvider* provider) : FProvider(provider) {}

TAEObject::~TAEObject() = default;

void TAEObject::SetKind(const QString& typeCode, const QString& displayName, const QString& fillProcedure)
{
    FTypeCode = typeCode;
    FDisplayName = displayName;
    FFillProcedure = fillProcedure;
}

void TAEObject::SetObjectID(const QString& id)
{
    Clear();
    FObjectID = id;
}

TAEDataProvider& TAEObject::Gateway() const
{
    if (!FProvider)
        throw lw::Exception(QStringLiteral("%1: the business gateway is not properly initialized.").arg(FDisplayName));
    return *FProvider;
}

Variant TAEObject::Exec(const QString& procName, const QString& paramNames, const QVector<Variant>& values) const
{
    Variant result;
    Gateway().ExecProc(procName, paramNames, values, result);
    return result;
}

Variant TAEObject::ExecOrRaise(const QString& operation, const QString& procName, const QString& paramNames,
                               const QVector<Variant>& values, const QString& refusal) const
{
    const Variant result = Exec(procName, paramNames, values);
    // Null and -1 both count as failure, while 0 and other numbers go back to the caller.
    if (result.IsEmptyOrNull() || result.ToInt() == -1) {
        if (!refusal.isEmpty())
            throw lw::Exception(refusal);
        const QString text = QStringLiteral("stored procedure '%1' error.").arg(procName);
        throw lw::Exception(operation.isEmpty() ? text : operation + QStringLiteral(": ") + text);
    }
    return result;
}

lw::db::RecordSetPtr TAEObject::Open(const QString& procName, const QString& paramNames, const QVector<Variant>& values) const
{
    lw::db::RecordSetPtr set;
    Variant result;
    Gateway().OpenProc(set, procName, paramNames, values, result);
    return set;
}

Variant TAEObject::Column(const lw::db::RecordSet& dataSet, const char* name)
{
    return dataSet.FieldByName(QLatin1String(name)).Value();
}

QString TAEObject::ColumnText(const lw::db::RecordSet& dataSet, const char* name)
{
    return dataSet.FieldByName(QLatin1String(name)).AsString();
}

void TAEObject::Load()
{
    if (FFillProcedure.isEmpty())
        throw lw::Exception(QStringLiteral("AEObject: Cannot fill object with data. Fill procedure not specified.\r\nClass: ")
                            + FDisplayName);
    if (!FObjectID.isEmpty()) {
        const lw::db::RecordSetPtr set = Gateway().OpenById(FObjectID, FFillProcedure);
        set->First();
        // A stored object that is gone must not pass for a loaded one with stale fields.
        if (set->Eof())
            throw lw::Exception(QStringLiteral("AEObject: Cannot fill object with data. Object not found.\r\nClass: ")
                                + FDisplayName + QStringLiteral("\r\nID: ") + FObjectID);
        LoadFromDataSet(*set);
    }
    // Set after LoadFromDataSet because some kinds clear the object there, which drops the flag.
    // An empty id also ends here: nothing is read, yet the object counts as loaded.
    FLoaded = true;
}

void TAEObject::Assign(const TAEObject& other)
{
    Clear();
    SetObjectID(other.FObjectID);
    FTypeCode = other.FTypeCode;
    // Copied after SetObjectID, whose Clear would reset it.
    FLoaded = other.FLoaded;
}

// The id, kind and branch stay, so a LoadFromDataSet that begins with Clear keeps the id it was
// loaded by.
void TAEObject::Clear()
{
    FLoaded = false;
}

void TAEObject::LoadFromDataSet(const lw::db::RecordSet&)
{
    RaiseAbstractError();
}

std::unique_ptr<TAEObject> TAEObject::Clone() const
{
    RaiseAbstractError();
}

void TAESourceItem::Assign(const TAEObject& other)
{
    const auto* item = dynamic_cast<const TAESourceItem*>(&other);
    if (!item)
        return;
    // Taken before the base call, which runs Clear: when other is this same object, its number
    // would be gone by the time it is copied back.
    const QString number = item->FNumber;
    TAEObject::Assign(other);
    FNumber = number;
}

void TAESourceItem::Clear()
{
    FNumber.clear();
    TAEObject::Clear();
}

void TAESourceItem::GetHeaderRecordID(Variant& id) const
{
    if (ObjectID().isEmpty())
        throw lw::Exception(QStringLiteral("TAESourceItem: GetHeaderRecordID: ObjectID not set."));
    id = Exec(QStringLiteral("ae_get_header_record_ID"), QStringLiteral("Source_ID; Source_Type;"), {ObjectID(), TypeCode()});
}
