#pragma once

#include <functional>

#include "objmodel/core/EZField.h"
#include "objmodel/core/EZLink.h"
#include "objmodel/core/EZTransactionJournal.h"
#include "platform/core/Variant.h"

#include <QString>
#include <QVector>
#include <memory>
#include <vector>

namespace lw::db {
class RecordSet;
}

class TEZDataProvider;
class TEZObject;
class TEZObjectSet;

// Where a row made from a record that holds only some of its fields (a list's
// columns) finds the others: the record's store, which reads them for all its records at once.
class TEZRowRest {
public:
    virtual ~TEZRowRest() = default;
    // Gives the row's unread fields their values of that record.
    virtual void ReadRest(TEZObject& row, int record) = 0;
};

// One row of one metadata class: its class binding (table, key, fields, links)
// from the provider's metadata cache, its values and ObjectID; loads itself
// through the class-metadata procedures and writes itself with generated SQL.
class TEZObject {
public:
    static std::unique_ptr<TEZObject> Create(TEZDataProvider* provider, const QString& className);
    static std::unique_ptr<TEZObject> CreateInSet(TEZDataProvider* provider, const QString& className,
                                                  TEZObjectSet* set);
    static std::unique_ptr<TEZObject> CreateCopy(const TEZObject& row);
    static std::unique_ptr<TEZObject> CreateParentPart(TEZObject* owner, const QString& parentClassName);
    ~TEZObject();
    TEZObject(const TEZObject&) = delete;
    TEZObject& operator=(const TEZObject&) = delete;

    void SetClass(const QString& className);
    void ResetClass();
    void Load();
    void ReadFromDataSet(lw::db::RecordSet* dataSet);
    // Takes a kept record as this row's loaded state: its key and one value per
    // field, in field order.
    void TakeRecord(const Variant& objectID, const Variant* values);
    // The same for a record without some fields (unread[i]): those are read from rest
    // when first asked, or with one read of this row when rest is gone by then.
    void TakeRecord(const Variant& objectID, const Variant* values, const std::vector<bool>& unread,
                    const std::weak_ptr<TEZRowRest>& rest, int record);
    // Reads the fields the row was made without (see TakeRecord); nothing when it has none.
    void ReadRest();
    void Unload();

    const Variant& ObjectID() const { return FObjectID; }
    void SetObjectID(const Variant& value);
    void SetObjectIDNoLoad(const Variant& value);
    const Variant& ExplicitObjectID() const { return FExplicitObjectID; }
    void SetExplicitObjectID(const Variant& value) { FExplicitObjectID = value; }

    Variant GetFieldValue(const QString& fieldName) const;
    void SetFieldValue(const QString& fieldName, const Variant& value);
    TEZLink* FindMasterLink(const QString& linkName) const;
    TEZLink* FindDetailLink(const QString& linkName) const;
    std::unique_ptr<TEZObjectSet> CreateDetailSet(const QString& detailLinkName);
    void CallMethod(const QString& methodName, const QString& paramNames, const QVector<Variant>& values,
                    Variant& result);

    void Insert();
    // Writes only the fields that differ from what was read or written last, so a
    // change another connection made to another field since stands.
    void Update();
    void Delete();

    void CopyFrom(const TEZObject& source);

    TEZObject* ParentPart() const { return FParentPart.get(); }
    TEZObject* Owner() const { return FOwner; }
    const QString& ParentClassName() const { return FParentClassName; }
    const Variant& ParentTableName() const { return FParentTableName; }
    bool Loaded() const { return FLoaded; }
    const QString& TableName() const { return FTableName; }
    const QString& Description() const { return FDescription; }
    const QString& ClassName() const { return FClassName; }
    const QString& ClassType() const { return FClassType; }
    const QString& CodeName() const { return FCodeName; }
    TEZFieldList& Fields() { return FFields; }
    const TEZFieldList& Fields() const { return FFields; }
    TEZLinkList& MasterLinks() { return FMasterLinks; }
    const TEZLinkList& MasterLinks() const { return FMasterLinks; }
    TEZLinkList& DetailLinks() { return FDetailLinks; }
    const TEZLinkList& DetailLinks() const { return FDetailLinks; }
    const QString& KeyColumn() const { return FKeyColumn; }
    // The column a data set read for this row holds its key in.
    QString KeyColumnInDataSet() const
    {
        return FUseNameSpace ? FClassName + QStringLiteral("$ObjectID") : FKeyColumn;
    }
    TEZObjectSet* OwnerSet() const { return FOwnerSet; }
    TEZDataProvider* Provider() const { return FProvider; }
    bool UseNameSpace() const { return FUseNameSpace; }

    // The transaction journal (see TEZTransactionJournal).
    TEZTransactionJournal::RowSnapshot JournalSnapshot() const;
    void RestoreJournalSnapshot(const TEZTransactionJournal::RowSnapshot& snapshot);
    void SetJournal(TEZTransactionJournal* journal) { FJournal = journal; }

    // The owning row set's data set changed: forget the column map built for it.
    void ResetColumnMap();
    // Per field, the data set's column a read takes its value from (-1: none).
    QVector<int> ColumnsIn(const lw::db::RecordSet& dataSet) const;

private:
    TEZObject();
    void ReadRow(lw::db::RecordSet* dataSet, bool fromOwnerSet);
    QVector<int> OwnColumnsIn(const lw::db::RecordSet& dataSet) const;
    void ReadOwnerSetRow(lw::db::RecordSet* dataSet);
    void CollectUnreadFields(const lw::db::RecordSet* dataSet);
    void RecordInJournal();
    void ForEachWrittenField(const std::function<void(const QString&, const QString&, const Variant&)>& add,
                             bool changedOnly) const;
    // The fields just written now hold what the database holds.
    void MarkWritten();
    bool IsAncestorClass(const QString& className) const;

    std::unique_ptr<TEZObject> FParentPart;
    TEZObject* FOwner = nullptr;
    QString FParentClassName;
    Variant FParentTableName;
    bool FLoaded = false;
    QString FTableName;
    QString FDescription;
    QString FClassName = QStringLiteral("Unknown");
    QString FClassType;
    QString FCodeName;
    TEZFieldList FFields;
    TEZLinkList FMasterLinks;
    TEZLinkList FDetailLinks;
    Variant FObjectID;
    Variant FExplicitObjectID;
    QString FKeyColumn;
    TEZObjectSet* FOwnerSet = nullptr;
    TEZDataProvider* FProvider = nullptr;
    bool FUseNameSpace = false;

    TEZTransactionJournal* FJournal = nullptr;
    // Column of each field (-1: none) in the owning set's data set, built on its first row.
    const lw::db::RecordSet* FColumnMapSet = nullptr;
    QVector<int> FColumnMap;
    int FDescClassColumn = -1;
    // The fields of every part that no column of that data set fills.
    const lw::db::RecordSet* FUnreadFieldsSet = nullptr;
    QVector<TEZField*> FUnreadFields;
    // The record store a row made without some fields reads them from (see TakeRecord).
    std::weak_ptr<TEZRowRest> FRest;
    int FRestRecord = -1;
    bool FHasUnread = false;
};
