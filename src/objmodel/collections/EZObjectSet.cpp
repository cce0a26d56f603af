/*
 * Opens a class's rows, or only those whose field holds a given value, through stored procedures
 * and moves a single row object over them. The row object is made before the read, because its
 * namespace mode decides the procedure's parameters. First, Next and a successful Locate move the
 * data set's cursor and then call Position, which gives the current row's key to the row object,
 * or Unassigned past the end. A pointer from Row() therefore stays the same while the row behind
 * it changes with every move.
 */
#include "objmodel/collections/EZObjectSet.h"

#include "objmodel/core/EZDataProvider.h"
#include "objmodel/core/EZObject.h"
#include "platform/core/Exception.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcObjectSet, "lw.objmodel")

std::unique_ptr<TEZObjectSet> TEZObjectSet::Create(TEZDataProvider* provider, const QString& className,
                                                   lw::db::RowSink* sink, const QStringList& fields)
{
    std::unique_ptr<TEZObjectSet> set(new TEZObjectSet());
    set->FProvider = provider;
    // The row object is given the set's address, which stays valid after the return because the
    // set lives on the heap and only its owning pointer moves.
    set->FRow = TEZObject::CreateInSet(provider, className, set.get());
    Variant result;
    QString names = QStringLiteral("Class_Name");
    QVector<Variant> values{className};
    // Names and values run in parallel, so an optional name is added together with its value:
    // fields Name and City add "Fields" to the names and "Name;City" as one value.
    if (set->FRow->UseNameSpace()) {
        names += QStringLiteral(";UseNameSpace");
        values << 1;
    }
    if (!fields.isEmpty()) {
        names += QStringLiteral(";Fields");
        values << fields.join(QLatin1Char(';'));
    }
    provider->OpenProc(set->FDataSet, QStringLiteral("ae_bs_GetObjectDataSet"), names, values, result, sink);
    set->PositionFirst();
    return set;
}

std::unique_ptr<TEZObjectSet> TEZObjectSet::CreateDetail(TEZObject* master, const QString& detailLinkName)
{
    std::unique_ptr<TEZObjectSet> set(new TEZObjectSet());
    set->FMaster = master;
    set->FProvider = master->Provider();
    TEZLink* link = master->FindDetailLink(detailLinkName);
    if (!link)
        return set;   // no row object and no data set: an empty set
    set->FRow = TEZObject::CreateInSet(set->FProvider, link->DetailClassName(), set.get());
    const Variant masterKey = master->GetFieldValue(link->MasterFieldName());
    const int useNameSpace = set->FRow->UseNameSpace() ? 1 : 0;
    Variant result;
    if (!link->MasterClassFieldName().isEmpty())
        set->FProvider->OpenProc(
            set->FDataSet, QStringLiteral("ae_bs_GetDetailObjectDataSet"),
            QStringLiteral("ClassName;Detail_name;Master_object_id;Class_Code_Name;Master_class_name;UseNameSpace"),
            {link->DetailClassName(), link->DetailFieldName(), masterKey, link->MasterClassFieldName(),
             master->CodeName(), useNameSpace},
            result);
    else
        set->OpenWhere(link->DetailClassName(), link->DetailFieldName(), masterKey);
    set->FDataSet->First();
    // FOpen has to be set before Position, which would otherwise take the set for closed and clear
    // the key. An error while reading the first row reaches the caller here, unlike in
    // PositionFirst.
    set->FOpen = true;
    set->Position();
    return set;
}

std::unique_ptr<TEZObjectSet> TEZObjectSet::CreateWhere(TEZDataProvider* provider, const QString& className,
                                                       const QString& fieldName, const Variant& value)
{
    std::unique_ptr<TEZObjectSet> set(new TEZObjectSet());
    set->FProvider = provider;
    set->FRow = TEZObject::CreateInSet(provider, className, set.get());
    set->OpenWhere(className, fieldName, value);
    set->PositionFirst();
    return set;
}

void TEZObjectSet::OpenWhere(const QString& className, const QString& fieldName, const Variant& value)
{
    Variant result;
    FProvider->OpenProc(FDataSet, QStringLiteral("ae_bs_GetDetailObjectDataSet"),
                        QStringLiteral("ClassName;Detail_name;Master_object_id;UseNameSpace"),
                        {className, fieldName, value, FRow->UseNameSpace() ? 1 : 0}, result);
}

TEZObjectSet::~TEZObjectSet()
{
    Close();
}

void TEZObjectSet::PositionFirst()
{
    // Without a data set FOpen stays false, so First and Next do nothing and Eof answers true at
    // once.
    if (!FDataSet)
        return;
    FOpen = true;
    FDataSet->First();
    // A row that cannot be read leaves the row object without a loaded row;
    // walking the set goes on.
    try {
        Position();
    } catch (const std::exception& e) {
        qCWarning(lcObjectSet, "Row set of class %s: first row not read: %s",
                  qUtf8Printable(FRow->ClassName()), e.what());
    }
}

void TEZObjectSet::First()
{
    if (!FRow || !FOpen)
        return;
    FDataSet->First();
    Position();
}

void TEZObjectSet::Next()
{
    if (!FRow || !FOpen)
        return;
    FDataSet->Next();
    Position();
}

bool TEZObjectSet::Eof() const
{
    return !FOpen || !FDataSet || FDataSet->Eof();
}

bool TEZObjectSet::Locate(const QString& fieldName, const Variant& value)
{
    if (!FRow || !FOpen)
        return false;
    TEZField* field = FRow->Fields().FieldByName(fieldName);
    // The column the row reads the field from: in namespace mode the class
    // (or the parent class that defines it) prefixes the field's name.
    QString column = field->DbName();
    if (FRow->UseNameSpace()) {
        // The search goes from the class up through its parents and stops at the first column
        // present: for Customer with parent Party, Customer$Name is tried before Party$Name. If
        // neither exists, the field's DbName is kept.
        for (TEZObject* part = FRow.get(); part; part = part->ParentPart())
            if (FDataSet->FindField(part->ClassName() + QLatin1Char('$') + fieldName)) {
                column = part->ClassName() + QLatin1Char('$') + fieldName;
                break;
            }
    }
    const bool found = FDataSet->Locate(column, value);
    if (found)
        Position();
    else
        FRow->SetObjectID(Variant());
    return found;
}

void TEZObjectSet::Position()
{
    if (!FRow)
        return;
    if (!FOpen || !FDataSet || FDataSet->Eof() || FDataSet->IsEmpty()) {
        FRow->SetObjectID(Variant());
        return;
    }
    FRow->SetObjectID(FDataSet->Fields(KeyColumn()).Value());
}

int TEZObjectSet::KeyColumn()
{
    // Looked up on the first call and kept, so later moves read the key by index. A failed lookup
    // throws before the assignment, so the next call searches again.
    if (FKeyColumn == -2) {
        const QString keyName = FRow->KeyColumnInDataSet();
        lw::db::Field* key = FDataSet->FindField(keyName);
        if (!key)
            key = &FDataSet->FieldByName(keyName);   // raises the layer's missing-field error
        FKeyColumn = key->Index();
    }
    return FKeyColumn;
}

void TEZObjectSet::Close()
{
    // The data set and the row object live on until the set is destroyed; clearing FOpen alone
    // stops First, Next and Locate.
    FOpen = false;
    if (FRow)
        FRow->SetObjectID(Variant());
}
