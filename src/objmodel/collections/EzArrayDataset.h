#pragma once

#include "platform/core/Exception.h"
#include "platform/db/MemTable.h"

#include <QByteArray>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The error of the array data set: "<data set name>: <message>" when raised for one.
class EEzArrayDatasetError : public lw::Exception {
public:
    explicit EEzArrayDatasetError(const QString& message) : lw::Exception(message) {}
    EEzArrayDatasetError(const QString& datasetName, const QString& message)
        : lw::Exception(datasetName.isEmpty() ? message : QStringLiteral("%1: %2").arg(datasetName, message))
    {
    }
    QString ClassName() const override { return QStringLiteral("EEzArrayDatasetError"); }
};

class TCustomEzArrayDataset;

enum class TBlobStreamMode { bmRead, bmWrite, bmReadWrite };

// The bytes of one blob or memo field of the current record. Freeing a written
// stream stores its contents back into the field (as a field write).
class TEzBlobStream {
public:
    TEzBlobStream(TCustomEzArrayDataset& dataSet, lw::db::Field& field, TBlobStreamMode mode);
    ~TEzBlobStream();
    TEzBlobStream(const TEzBlobStream&) = delete;
    TEzBlobStream& operator=(const TEzBlobStream&) = delete;

    qint64 Size() const { return FData.size(); }
    qint64 Position() const { return FPosition; }
    void Seek(qint64 position);
    QByteArray Read(qint64 count);    // from the position; answers fewer bytes at the end
    QByteArray ReadAll() { return Read(Size() - FPosition); }
    void Write(const QByteArray& bytes);   // at the position, overwriting and growing
    bool Modified() const { return FModified; }

private:
    TCustomEzArrayDataset& FDataSet;
    lw::db::Field& FField;
    QByteArray FData;
    qint64 FPosition = 0;
    bool FModified = false;
};

// A data set whose rows live with its owner: the owner answers the row count and
// the field values through events and takes posted and deleted rows through two
// more. It is a MemTable, so whatever binds a MemTable binds it; the rows it holds
// are the owner's, read again after every post and delete. The fields are the
// persistent ones given at construction (or added before opening).
class TCustomEzArrayDataset : public lw::db::MemTable {
public:
    using TGetRecordCountEvent = std::function<void(TCustomEzArrayDataset& sender, int& count)>;
    using TGetFieldValueEvent = std::function<void(TCustomEzArrayDataset& sender, lw::db::Field& field, int index, Variant& value)>;
    using TPostDataEvent = std::function<void(TCustomEzArrayDataset& sender, int index)>;
    using TDeleteRecordEvent = std::function<void(TCustomEzArrayDataset& sender, int index)>;
    using TFieldChangeEvent = std::function<void(TCustomEzArrayDataset& sender, lw::db::Field& field)>;

    explicit TCustomEzArrayDataset(QVector<lw::db::FieldDef> fields = {});
    ~TCustomEzArrayDataset() override;

    const QString& Name() const { return FName; }
    void SetName(const QString& name) { FName = name; }

    bool Active() const { return FActive; }
    void SetActive(bool active);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
    bool CanModify() const { return !FReadOnly; }

    void SetOnGetRecordCount(TGetRecordCountEvent event) { FOnGetRecordCount = std::move(event); }
    void SetOnGetFieldValue(TGetFieldValueEvent event) { FOnGetFieldValue = std::move(event); }
    void SetOnPostData(TPostDataEvent event) { FOnPostData = std::move(event); }
    void SetOnDeleteRecord(TDeleteRecordEvent event) { FOnDeleteRecord = std::move(event); }
    // Fires on every field write but those of the owner's reads.
    void SetOnFieldChange(TFieldChangeEvent event) { FOnFieldChange = std::move(event); }

    // The framework's hooks; the data set runs its own steps around them.
    void SetBeforeInsert(Hook hook) { FUserBeforeInsert = std::move(hook); }
    void SetOnNewRecord(Hook hook) { FUserOnNewRecord = std::move(hook); }
    void SetBeforeEdit(Hook hook) { FUserBeforeEdit = std::move(hook); }
    void SetBeforePost(Hook hook) { FUserBeforePost = std::move(hook); }
    void SetAfterPost(Hook hook) { FUserAfterPost = std::move(hook); }
    void SetBeforeDelete(Hook hook) { FUserBeforeDelete = std::move(hook); }
    void SetAfterDelete(Hook hook) { FUserAfterDelete = std::move(hook); }

    // The number of rows the owner answers; -1 without a handler.
    int GetRecordCount();
    // Reads every row again from the owner and stays on the same row index (clamped).
    void Resync();

    // Clamped to 1 .. record count; nothing happens on an empty data set.
    void SetRecNo(int recNo);

    // The 0-based row index of the current record, -1 on an empty or closed set.
    int CurrentIndex() const { return FActive ? CurrentStorageIndex() : -1; }

    // Old values: a field modified since Edit/Insert began answers its value from
    // before (Null for an inserted record); any other field its current value.
    Variant OldValue(const lw::db::Field& field) const;
    bool FieldModified(const lw::db::Field& field) const;

    // Bookmarks are row indexes.
    using lw::db::RecordSet::BookmarkValid;
    using lw::db::RecordSet::GotoBookmark;
    std::optional<int> GetRowBookmark() const;
    bool BookmarkValid(const std::optional<int>& bookmark);
    static int CompareBookmarks(const std::optional<int>& a, const std::optional<int>& b);
    void GotoBookmark(int index);

    // The data set whose current row drives this one (not owned); a link back to
    // this data set raises "Circular datalinks are not allowed".
    TCustomEzArrayDataset* MasterSource() const { return FMasterSource; }
    void SetMasterSource(TCustomEzArrayDataset* master);

    std::unique_ptr<TEzBlobStream> CreateBlobStream(lw::db::Field& field, TBlobStreamMode mode);

protected:
    virtual void DoDeleteRecord(int index);
    virtual void DoGetFieldValue(lw::db::Field& field, int index, Variant& value);
    virtual void DoPostData(int index);
    virtual void MasterChanged();
    virtual void MasterDisabled();

    void SetFieldValue(int index, const Variant& value) override;
    void DoAfterScroll() override;

private:
    friend class TEzBlobStream;

    void CheckActive() const;
    void CheckModify() const;
    void StartEditing();
    int PostIndex() const;
    void LoadRows(int count);
    void RemoveAllRows();
    void NotifyDetails(bool disabled);
    QVector<Variant> FetchRow(int index);
    void WriteField(lw::db::Field& field, const Variant& value);

    QString FName;
    bool FActive = false;
    bool FReadOnly = false;
    bool FReading = false;

    TGetRecordCountEvent FOnGetRecordCount;
    TGetFieldValueEvent FOnGetFieldValue;
    TPostDataEvent FOnPostData;
    TDeleteRecordEvent FOnDeleteRecord;
    TFieldChangeEvent FOnFieldChange;
    Hook FUserBeforeInsert, FUserOnNewRecord, FUserBeforeEdit, FUserBeforePost, FUserAfterPost, FUserBeforeDelete, FUserAfterDelete;

    // The edit buffer: the values modified fields had before the edit.
    QVector<Variant> FOldValues;
    std::vector<bool> FModified;

    TCustomEzArrayDataset* FMasterSource = nullptr;
    std::vector<TCustomEzArrayDataset*> FDetails;
};

class TEzArrayDataset : public TCustomEzArrayDataset {
public:
    using TCustomEzArrayDataset::TCustomEzArrayDataset;
};
