#pragma once

#include "platform/db/RecordSet.h"

#include <functional>

namespace lw::db {

enum class DataSetState { Browse, Insert, Edit };

// An in-memory table for the windows that edit rows before they are saved:
// typed fields (strings cut to their size, read-only fields refuse values),
// Insert/Append/Edit/Post/Cancel/Delete with hooks, and the record set's
// navigation, Filter, Sort, Locate and bookmarks.
class MemTable : public RecordSet {
public:
    using Hook = std::function<void(MemTable&)>;
    using InsertGuard = std::function<bool(MemTable&)>;   // false refuses the insert

    MemTable();
    explicit MemTable(QVector<FieldDef> fields);
    ~MemTable() override;

    DataSetState State() const { return FState; }
    // True while the pending insert goes to the end (Append, or Insert on an empty table).
    bool Appending() const { return FState == DataSetState::Insert && FTargetRow >= StorageCount(); }

    void Insert();     // a new row before the current one, posted in place
    void Append();     // a new row at the end
    void Edit();       // on an empty table: Insert
    void Post();       // raises "Field 'X' must have a value" for an empty required field
    void Cancel();     // drops the pending row or changes
    void Delete();     // in Insert: Cancel

    // Replaces the structure and rows by the source's fields and visible rows.
    void CopyFrom(const RecordSet& source);

    // Hooks; set an empty function to detach one. A hook may raise EAbort to stop the action.
    void SetBeforeInsert(Hook hook) { FBeforeInsert = std::move(hook); }
    void SetAfterInsert(Hook hook) { FAfterInsert = std::move(hook); }
    void SetOnNewRecord(Hook hook) { FOnNewRecord = std::move(hook); }
    void SetBeforeEdit(Hook hook) { FBeforeEdit = std::move(hook); }
    void SetBeforePost(Hook hook) { FBeforePost = std::move(hook); }
    void SetAfterPost(Hook hook) { FAfterPost = std::move(hook); }
    void SetBeforeDelete(Hook hook) { FBeforeDelete = std::move(hook); }
    void SetAfterDelete(Hook hook) { FAfterDelete = std::move(hook); }
    void SetAfterScroll(Hook hook) { FAfterScroll = std::move(hook); }
    const Hook& BeforeInsert() const { return FBeforeInsert; }
    const Hook& AfterInsert() const { return FAfterInsert; }
    const Hook& OnNewRecord() const { return FOnNewRecord; }
    const Hook& BeforeEdit() const { return FBeforeEdit; }
    const Hook& BeforePost() const { return FBeforePost; }
    const Hook& AfterPost() const { return FAfterPost; }
    const Hook& BeforeDelete() const { return FBeforeDelete; }
    const Hook& AfterDelete() const { return FAfterDelete; }
    const Hook& AfterScroll() const { return FAfterScroll; }

    // An integer the owner keeps with the table (a grid's title sorting keeps its state here).
    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }

    // Consulted before every Insert/Append; a refusal raises EAbort and nothing changes.
    void SetInsertGuard(InsertGuard guard) { FInsertGuard = std::move(guard); }
    const InsertGuard& GetInsertGuard() const { return FInsertGuard; }

protected:
    void CheckBrowseMode() override;
    void DoAfterScroll() override;
    void SetFieldValue(int index, const Variant& value) override;

private:
    void StartInsert(bool append);
    void EndEditing();
    void Fire(const Hook& hook);

    DataSetState FState = DataSetState::Browse;
    QVector<Variant> FBuffer;    // the row being inserted or edited
    int FTargetRow = -1;         // storage index: where an insert goes / the row being edited
    int FTag = 0;

    Hook FBeforeInsert, FAfterInsert, FOnNewRecord, FBeforeEdit, FBeforePost, FAfterPost;
    Hook FBeforeDelete, FAfterDelete, FAfterScroll;
    InsertGuard FInsertGuard;
};

}  // namespace lw::db
