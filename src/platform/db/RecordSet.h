#pragma once

#include "platform/core/Variant.h"
#include "platform/db/DataSetError.h"
#include "platform/db/RowStore.h"

#include <QFlags>
#include <functional>
#include <QHash>
#include <QString>
#include <QVector>
#include <cstdint>
#include <memory>
#include <vector>

namespace lw::db {

// Column types as the server describes them; money and decimals are Currency.
// Decimal is a fixed-point number stored like Currency (four places) but read as a plain Double:
// quantities, which must not show as money.
enum class FieldType { Unknown, Boolean, Byte, SmallInt, Integer, BigInt, Double, Currency, DateTime, String, Memo, Binary, Guid, Decimal };

struct FieldDef {
    QString Name;
    FieldType Type = FieldType::Unknown;
    int Size = 0;          // characters for strings; 0 = unlimited
    bool ReadOnly = false;
    bool Required = false;
};

class RecordSet;
class RecordFilter;
struct ColumnIndex;

struct SortKey {
    int Column = 0;
    bool Descending = false;
};

// One column of a record set, read (and in a MemTable written) at the current row.
class Field {
public:
    Field(RecordSet* dataSet, int index) : FDataSet(dataSet), FIndex(index) {}
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    const FieldDef& Def() const;
    const QString& Name() const { return Def().Name; }
    FieldType Type() const { return Def().Type; }
    int Size() const { return Def().Size; }
    bool ReadOnly() const { return Def().ReadOnly; }
    bool Required() const { return Def().Required; }
    int Index() const { return FIndex; }

    // The typed value at the current row; Null on an empty set.
    const Variant& Value() const;
    bool IsNull() const { return Value().IsEmptyOrNull(); }
    // A Null reads as "", 0, false, 0 like the original's fields.
    QString AsString() const;
    int AsInteger() const;
    int64_t AsLargeInt() const;
    double AsFloat() const;
    Currency AsCurrency() const;
    bool AsBoolean() const;
    TDateTime AsDateTime() const;

    // Only a MemTable in Insert or Edit accepts values; a record set raises.
    void SetValue(const Variant& value);
    void SetAsString(const QString& value) { SetValue(Variant(value)); }
    void Clear() { SetValue(Variant::Null()); }

private:
    RecordSet* FDataSet;
    int FIndex;
};

// Opaque position of a row; stays valid across Sort and Filter changes.
class Bookmark {
public:
    Bookmark() = default;
    bool IsNull() const { return FId == 0; }
    friend bool operator==(const Bookmark& a, const Bookmark& b) { return a.FId == b.FId; }
    friend size_t qHash(const Bookmark& bookmark, size_t seed = 0) { return ::qHash(bookmark.FId, seed); }

private:
    friend class RecordSet;
    explicit Bookmark(uint64_t id) : FId(id) {}
    uint64_t FId = 0;
};

enum class LocateOption { CaseInsensitive = 1, PartialKey = 2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(LocateOptions)

// A client-side set of rows: navigation, bookmarks, Filter, Sort and Locate.
// Backends fill it with AppendRow; the rows stay in memory after the command ends.
class RecordSet {
public:
    RecordSet();
    explicit RecordSet(QVector<FieldDef> fields);
    virtual ~RecordSet();
    RecordSet(const RecordSet&) = delete;
    RecordSet& operator=(const RecordSet&) = delete;

    // Filling (backends, copies, in-memory tables)
    void AddField(const FieldDef& field);
    void AppendRow(QVector<Variant> values);   // one value per field, in field order
    // Takes rows a backend stored itself (FieldCount() values each) in place of no rows.
    void AdoptRows(RowStore rows);
    // Puts the rows in the order given (storage indices, each once), as if appended so:
    // for a producer ordering what it read, before anyone filters, sorts or keeps a bookmark.
    void ReorderRows(const std::vector<int>& order);

    // Fields
    int FieldCount() const { return int(FFieldDefs.size()); }
    const QVector<FieldDef>& FieldDefs() const { return FFieldDefs; }
    Field& Fields(int index) const;                  // raises out of range
    Field& FieldByName(const QString& name) const;   // case-insensitive; raises "Field 'X' not found"
    Field* FindField(const QString& name) const;     // nullptr when missing

    // Navigation over the visible rows (Filter and Sort applied).
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);          // answers the rows actually moved
    bool Eof() const;
    bool Bof() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    int RecordCount() const;           // visible rows
    int RecNo() const;                 // 1-based; 0 on an empty set
    void SetRecNo(int recNo);

    // Bookmarks
    Bookmark GetBookmark() const;      // null bookmark on an empty set
    bool BookmarkValid(const Bookmark& bookmark) const;   // row exists and is visible
    void GotoBookmark(const Bookmark& bookmark);          // raises "Record not found"

    // "[COL]=5", "COL='x' AND COL2<>'y'", OR, LIKE 'a*', parentheses; "" shows all.
    // A bad text raises and keeps the previous filter.
    // Setting a text switches filtering on; switching it off keeps the text.
    const QString& Filter() const { return FFilterText; }
    void SetFilter(const QString& filter);
    bool Filtered() const { return FFiltered; }
    void SetFiltered(bool filtered);   // moves to the first row when it changes
    // "F1 ASC , F2 DESC"; "" restores the original order. A bad text raises and keeps the previous sort.
    const QString& Sort() const { return FSortText; }
    void SetSort(const QString& sort);

    // Finds the first visible row whose "A;B" fields equal the value (one field)
    // or the array of values; moves there and answers true, else stays and answers false.
    bool Locate(const QString& keyFields, const Variant& keyValues, LocateOptions options = {});

    // The stored value of a visible row (0-based position) without moving the
    // cursor; Null outside the rows. A pending edit is read through Fields().
    const Variant& VisibleValue(int position, int field) const;

    // Views of the set (a data-aware grid) hear after rows, order, filter or (in
    // a MemTable) the edit state or a pending value changed. Answers a handle.
    int AddChangeListener(std::function<void()> listener);
    void RemoveChangeListener(int handle);
    // Hear after the cursor moved (or was set again by a Filter, Sort or Locate).
    int AddScrollListener(std::function<void()> listener);
    void RemoveScrollListener(int handle);

protected:
    // Row storage for MemTable: storage indices are in the original (insertion) order.
    int StorageCount() const { return int(FRowIds.size()); }
    int CurrentStorageIndex() const;   // -1 on an empty set
    QVector<Variant> StorageRow(int index) const;
    void InsertStorageRow(int index, QVector<Variant> values);   // positions the cursor on the new row
    void ReplaceStorageRow(int index, QVector<Variant> values);  // keeps the cursor on the row
    void RemoveStorageRow(int index);                            // cursor to the following row
    void ClearAll();                                             // fields, rows, filter and sort
    void CopyRowsFrom(const RecordSet& source);                  // its fields and visible rows, in its order

    // Insert/Edit state of a MemTable: reads come from this buffer while set.
    void SetEditBuffer(QVector<Variant>* buffer) { FEditBuffer = buffer; }

    // Hooks for MemTable: post a pending edit before moving; after every move.
    virtual void CheckBrowseMode() {}
    virtual void DoAfterScroll() {}
    virtual void SetFieldValue(int index, const Variant& value);
    void NotifyChanged() const;

private:
    void Scrolled();   // DoAfterScroll, then the scroll listeners
    friend class Field;
    const Variant& ValueAt(int field) const;
    void RowsChanged();
    void EnsureView() const;
    void RebuildView() const;
    void EnsureSortOrder() const;
    const Variant* RowAt(int storage) const { return FStore.Row(size_t(storage)); }
    int ViewCount() const { return FIdentityView ? int(FRowIds.size()) : int(FView.size()); }
    int ViewToStorage(int position) const { return FIdentityView ? position : FView[size_t(position)]; }
    int StorageToView(int storage) const;    // -1 when hidden
    int StorageOfId(uint64_t id) const;      // -1 when gone
    void PositionOnStorage(int storage);     // on the row when visible, else on the first row
    void SetCursor(int position);
    const ColumnIndex& IndexOf(int column) const;

    QVector<FieldDef> FFieldDefs;
    std::vector<std::unique_ptr<Field>> FFields;
    QHash<QString, int> FFieldByName;   // case-folded names

    RowStore FStore;                    // FieldCount() values per row
    std::vector<uint64_t> FRowIds;      // per row: the id its bookmarks hold
    uint64_t FNextId = 1;
    bool FIdsInOrder = true;            // row at storage index i has id i + 1
    mutable QHash<uint64_t, int> FIdMap;
    mutable bool FIdMapDirty = false;

    QString FFilterText;
    std::shared_ptr<const RecordFilter> FFilter;
    bool FFiltered = true;
    QString FSortText;
    std::vector<SortKey> FSortKeys;

    // The visible rows: identity (every row in storage order) or an explicit list.
    mutable std::vector<int> FView;
    mutable bool FIdentityView = true;
    mutable bool FViewDirty = false;
    mutable std::vector<int> FSortOrder;   // storage indices in Sort order
    mutable std::vector<int> FSortRank;    // storage index -> position in FSortOrder
    mutable bool FSortDirty = false;
    mutable QHash<int, std::shared_ptr<ColumnIndex>> FColumnIndexes;   // built once per column, dropped when rows change

    int FCursor = 0;
    bool FBof = true;
    bool FEof = false;
    QVector<Variant>* FEditBuffer = nullptr;
    std::vector<std::pair<int, std::function<void()>>> FChangeListeners;
    std::vector<std::pair<int, std::function<void()>>> FScrollListeners;
    int FNextListener = 1;
};

using RecordSetPtr = std::shared_ptr<RecordSet>;

}  // namespace lw::db
