#pragma once

#include "objmodel/core/EZObject.h"
#include "platform/core/Variant.h"
#include "platform/db/RowSink.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <vector>

class TEZDataProvider;
class TEZObject;
class TEZObjectSet;
namespace lw::db {
class RecordSet;
}

// The rows of one class as read for a list, kept as their values column by column
// with one row object as the class binding: a list reads values from here and a row
// object is made only for a record used. A column holding one value in every record
// so far (a Null extra field, the company) keeps that value once.
// A store read with only some fields (a list's columns, see TEZRecordStoreSink) reads
// the others for every record with one read of the class when one of them is first asked,
// through a record or through an object made from one.
class TEZRecordStore : public TEZRowRest, public std::enable_shared_from_this<TEZRecordStore> {
public:
    // The binding is taken from the first row; nullptr when rows of that kind cannot
    // be kept as records (a row whose binding depends on its values).
    static std::unique_ptr<TEZRecordStore> CreateFor(const TEZObject& first);
    // Every row of an object set's data set, the set left on its first row; nullptr
    // when it has none or they cannot be records.
    static std::unique_ptr<TEZRecordStore> CreateFromSet(TEZObjectSet& set);
    // The same from a row of the class not read yet, for rows that come as values.
    static std::unique_ptr<TEZRecordStore> CreateForClass(const TEZObject& row);
    ~TEZRecordStore();

    // Whether a row has this store's binding (same class, same fields).
    bool Fits(const TEZObject& row) const;
    // Appends the row's key and values; answers the record number.
    int Add(const TEZObject& row);
    // Appends every visible row of a data set read for this class: per field the
    // column it reads (-1: none, the field stays unassigned) and the key's column.
    void AddRows(const lw::db::RecordSet& rows, const QVector<int>& columns, int keyColumn);
    // Appends one row of such a read given as its values.
    void AddValues(const Variant* values, const QVector<int>& columns, int keyColumn);
    // A field and the column of the read that answers it.
    struct TRead {
        int Field;
        int Source;
        bool Last = false;   // no later field reads this column: its value may be taken
    };
    // Appends a later row of the same read: only the fields it answers, the others
    // holding one unread value for every record since the first row. The values a
    // field reads last are taken from the row, not copied.
    void AddRead(Variant* values, const std::vector<TRead>& read, int keyColumn);
    // The reads of a row given per field as the column it reads (-1: none).
    static std::vector<TRead> ReadsOf(const QVector<int>& columns);
    int Count() const { return int(FKeys.size()); }

    // The column of a field or of a computed value by name, -1 when neither.
    int FieldColumn(const QString& name) const;
    int ComputedColumn(const QString& name) const;
    // The value a made object would answer for the name as a plain value, nullptr
    // when the name is no field (a link, say): computed values win over fields.
    const Variant* Peek(int record, const QString& name);
    // The columns Peek reads for a name, found once for many records; valid until a
    // computed value of a new name is set.
    struct TPeekAt {
        int Computed;
        int Field;
    };
    TPeekAt PeekAt(const QString& name) const { return {ComputedColumn(name), FieldColumn(name)}; }
    const Variant* Peek(int record, TPeekAt at);
    const Variant& Key(int record) const { return FKeys[size_t(record)]; }

    // A value the collection computes for one record (a balance): its column is made
    // on first use; records never given one hold Unassigned.
    void SetComputed(int record, const QString& name, const Variant& value);
    const QStringList& ComputedNames() const { return FComputedNames; }
    const Variant& Computed(int record, int column) const { return FComputed[size_t(column)][size_t(record)]; }

    // A loaded row object of the record, as the row it was read from.
    std::unique_ptr<TEZObject> MakeRow(int record);

    // Whether some fields are not read yet (see the class comment).
    bool Partial() const { return FPartial; }
    // Reads the fields not read yet for every record at once.
    void ReadRest();
    void ReadRest(TEZObject& row, int record) override;

private:
    TEZRecordStore() = default;
    friend class TEZRecordStoreSink;

    // One field's values: Values is empty while every record holds Same.
    struct TColumn {
        Variant Same;
        std::vector<Variant> Values;
        bool SameAsKey = false;   // every record so far holds its own key (a class's and its parent's key)
    };
    // Sets the column's value of a record appended after the others; `expected`
    // records are room enough once the column holds values of its own.
    // The record's key is appended first.
    template <typename V>
    void Append(TColumn& column, size_t record, V&& value, size_t expected);
    const Variant& Value(int record, int column) const
    {
        const TColumn& c = FColumns[size_t(column)];
        if (!c.Values.empty())
            return c.Values[size_t(record)];
        return c.SameAsKey ? FKeys[size_t(record)] : c.Same;
    }

    std::unique_ptr<TEZObject> FBinding;
    int FWidth = 0;
    std::vector<TColumn> FColumns;
    std::vector<Variant> FKeys;
    QStringList FComputedNames;
    std::vector<std::vector<Variant>> FComputed;   // per computed name, per record
    bool FPartial = false;
    std::vector<bool> FUnread;   // per field: not read yet
};

// Takes a class read's rows into a new store as the statement steps: the rows are
// never held whole in a record set first. A class whose rows cannot be records
// leaves them to the record set. With fields named, the read asks for those (and the
// key) only, and the store reads the rest when first asked.
class TEZRecordStoreSink : public lw::db::RowSink {
public:
    TEZRecordStoreSink(TEZDataProvider* provider, const QString& className, const QStringList& fields = {});
    ~TEZRecordStoreSink() override;

    const QStringList& Fields() const { return FFields; }
    bool Begin(const QVector<lw::db::FieldDef>& fields) override;
    void Row(Variant* values) override;
    // The store the rows went to; nullptr when they did not come here.
    std::unique_ptr<TEZRecordStore> TakeStore() { return std::move(FStore); }

private:
    TEZDataProvider* FProvider;
    QString FClassName;
    QStringList FFields;
    std::unique_ptr<TEZRecordStore> FStore;
    QVector<int> FColumns;
    std::vector<TEZRecordStore::TRead> FRead;
    int FKeyColumn = -1;
};
