#pragma once

#include "objmodel/core/EzPropertyValue.h"

#include <QAnyStringView>
#include <QString>
#include <memory>
#include <vector>

class TEZDataProvider;
class TEZObject;
class TEZLink;
class TEZRecordStore;
class TEZTransactionJournal;
class TEzAggregableObjectReference;

// A business object of one metadata class. Its properties are reached by name
// and materialise on first use: plain values for fields, nested objects for
// master links, collections for detail links, and references. Save runs the
// save state machine that stores linked objects, the own row, the detail
// collections, cascading deletes and referenced objects. A stored object still
// saves its linked objects and collections, so a change below it is never lost;
// with nothing changed anywhere below it nothing is sent.
class TEzAggregableObject : public TEzPropertyValue {
public:
    static inline const QString StateCreated = QStringLiteral("Created");
    static inline const QString StateModified = QStringLiteral("Modified");
    static inline const QString StateStored = QStringLiteral("Stored");
    static inline const QString StateDeleted = QStringLiteral("Deleted");

    static std::unique_ptr<TEzAggregableObject> Create(TEZDataProvider* provider, const QString& className);
    static std::unique_ptr<TEzAggregableObject> CreateOwned(TEzAggregableObject* owner);
    static std::unique_ptr<TEzAggregableObject> CreateFromRow(const TEZObject& row);
    // An object over a row made for it (a kept record's), taking the row.
    static std::unique_ptr<TEzAggregableObject> CreateWithRow(std::unique_ptr<TEZObject> row);
    ~TEzAggregableObject() override;

    TKind Kind() const override { return TKind::Object; }
    QString PropertyClassName() const override { return QStringLiteral("TEzAggregableObject"); }

    TEzPropertyValue* GetPropertyByName(const QString& name);
    // Typed reads of GetPropertyByName(name), which raises for an unknown name.
    // The property's text (Null and Unassigned read empty).
    QString Text(QAnyStringView name);
    using TEzPropertyValue::Value;
    Variant Value(QAnyStringView name);
    // True when the value is set (not Null or Unassigned) and true as a Boolean.
    bool Flag(QAnyStringView name);
    // The object of a master link; a link whose key is Null still answers an object
    // (with a Null ObjectID). nullptr for a plain field, or a link pointed at an
    // object that is gone.
    TEzAggregableObject* Linked(QAnyStringView name);
    // The value GetPropertyByName(name) would hold when name is a field (or a value
    // property), without making the property: lists read thousands of them once.
    // nullptr for links and unknown names. place: where a caller found the field in a row
    // of the same class, looked at first (-1: none).
    const Variant* PeekFieldValue(const QString& name, int place = -1);
    // The record the aggregator attached to a master link while the link's object is
    // not made and the owner's key still leads to it (see AttachRecord); no store when none.
    struct TLinkedRecord {
        TEZRecordStore* Store = nullptr;
        int Record = -1;
    };
    TLinkedRecord LinkedRecord(const QString& linkName);
    // The same as PeekFieldValue at the end of a path (a field, or "Link.Field"), read
    // from the linked record while there is one; nullptr when the path needs objects
    // (GetPropertyByName then).
    const Variant* PeekPathValue(const QStringList& names);
    int IndexOfProperty(const QString& name) const;
    void PropertyChanged(const QString& name, TEzPropertyValue& newValue);
    // Sets a value a collection computes (a balance): a field where the class has
    // one, else a value of the object alone (shown and read, never saved).
    void SetComputed(const QString& name, const Variant& value);

    Variant GetObjectID() const;
    void SetObjectID(const Variant& value);
    // Points this linked object at another row and writes the key into its owner's
    // master field through the owner's write path, so the owner becomes "Modified".
    void SetLinkedObjectID(const Variant& value);
    void SetExplicitObjectID(const Variant& value);
    void Refresh();
    void MarkDeleted();
    void Save(int mode);
    void Reload();
    void DoSave();
    TEzPropertyValue* CallMethod(const QString& methodName, const QString& paramNames,
                                 const QVector<Variant>& values);
    TEzAggregableObjectReference* GetReference() const;

    void Assign(const TEzPropertyValue& source) override;
    void CopyFrom(const TEzPropertyValue& source) override;

    TEzAggregableObject* AttachRow(const QString& masterLinkName, const TEZObject& row);
    // AttachRow of a kept record: the linked object is made from it when the link is
    // first used. Where the link is there already, it takes the record's values now.
    // Answers whether the link is attached.
    // keyPlace: where the link's key field sits in the row's fields, when known (-1 else).
    bool AttachRecord(const QString& masterLinkName, const std::shared_ptr<TEZRecordStore>& store, int record,
                      int keyPlace = -1);
    TEzPropertyValue* GetDetailCollectionNoLoad(const QString& detailLinkName);

    TEzAggregableObject* GetAsObject() override { return this; }
    TEzAggregableObjectReference* GetAsReference() override { return GetReference(); }

    TEzPropertyValue* ResultValue() const;
    TEZDataProvider* Provider() const { return FProvider; }
    TEZObject* Row() const { return FRow.get(); }
    const QString& State() const { return FState; }
    int PropertyCount() const { return int(FProperties.size()); }
    TEzPropertyValue* Property(int index) const { return FProperties.at(size_t(index)).get(); }
    // Appends a property value made by the caller (reverse links, copies).
    TEzPropertyValue* AddProperty(std::unique_ptr<TEzPropertyValue> value);

    // Liveness token: references to this object hold it weakly.
    std::weak_ptr<void> LivenessToken() const;

    // The transaction journal (see TEZTransactionJournal).
    void SetJournal(TEZTransactionJournal* journal) { FJournal = journal; }
    void RestoreJournalState(const QString& state) { FState = state; }

private:
    explicit TEzAggregableObject(TEzAggregableObject* owner);
    void Init();
    void FreeProperties();
    void RecordInJournal();
    // Saves the linked objects and writes the keys that changed.
    bool IsParentRowLink(const TEZLink& link) const;
    void TakeParentRow(TEzAggregableObject& part);
    void SaveLinkedObjects();
    void SaveCollections();
    // Steps after the own row: detail collections, cascading delete, references.
    void SaveDependents();
    // Writes a key into the property named by the master link's MasterFieldName.
    void WriteLinkKey(const QString& linkName, const Variant& key);
    std::unique_ptr<TEzAggregableObject> NewClassDispatch();
    // The object of a link attached as a record, while the owner's key still leads to it.
    std::unique_ptr<TEzAggregableObject> TakeWaitingLink(const QString& name, const Variant& key);

    // The result value, the self reference (with its generated key) and the liveness
    // token are made on first use: a loaded list has many objects that never need them.
    mutable std::unique_ptr<TEzPropertyValue> FResultValue;
    TEZDataProvider* FProvider = nullptr;
    std::unique_ptr<TEZObject> FRow;
    QString FState;
    mutable std::unique_ptr<TEzAggregableObjectReference> FSelfReference;
    std::vector<std::unique_ptr<TEzPropertyValue>> FProperties;
    mutable std::shared_ptr<int> FAlive;
    TEZTransactionJournal* FJournal = nullptr;
    // Master links attached as records and not used yet (see AttachRecord).
    struct TWaitingLink {
        QString Name;
        QString KeyField;   // the owner's field holding the linked key
        std::shared_ptr<TEZRecordStore> Store;
        int Record;
        int KeyPlace = -1;   // where KeyField sat in the row's fields (its name is checked before use)
    };
    std::unique_ptr<std::vector<TWaitingLink>> FWaitingLinks;
};
