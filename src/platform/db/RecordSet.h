#pragma once

#include "platform/core/Variant.h"

#include <QString>
#include <QVector>
#include <memory>

namespace lw::db {

// Column types as the server describes them; money and decimals are Currency.
enum class FieldType { Unknown, Boolean, Byte, SmallInt, Integer, BigInt, Double, Currency, DateTime, String, Memo, Binary, Guid };

struct FieldDef {
    QString Name;
    FieldType Type = FieldType::Unknown;
    int Size = 0;          // characters for strings; 0 = unlimited
    bool ReadOnly = false;
    bool Required = false;
};

// A client-side set of rows: navigation, bookmarks, Filter, Sort and Locate.
// Backends fill it with AppendRow; the rows stay in memory after the command ends.
class RecordSet {
public:
    RecordSet();
    explicit RecordSet(QVector<FieldDef> fields);
    virtual ~RecordSet();

    // Filling (backends, copies, in-memory tables)
    void AddField(const FieldDef& field);
    void AppendRow(QVector<Variant> values);   // one value per field, in field order

    // The remaining API (navigation, Fields, Filter, Sort, Locate, bookmarks)
    // is declared by the record-set implementation.
};

using RecordSetPtr = std::shared_ptr<RecordSet>;

}  // namespace lw::db
