#pragma once

#include <QString>

// One sort key of a register: a result-set column and its direction. The registers'
// sorter records name their sortable columns by a small Kind; a kind outside a
// register's table gives an empty FieldName, which sorts nothing.
class TAESorterRecord {
public:
    TAESorterRecord(const QString& fieldName, bool descending) : FFieldName(fieldName), FDescending(descending) {}
    virtual ~TAESorterRecord() = default;

    const QString& FieldName() const { return FFieldName; }
    bool Descending() const { return FDescending; }
    void SetDescending(bool descending) { FDescending = descending; }
    void ToggleDirection() { FDescending = !FDescending; }
    int Kind() const { return FKind; }

protected:
    // kind -> column through a register's table (columns[kind - 1]); out of range gives "".
    template <size_t N>
    TAESorterRecord(int kind, bool descending, const char* const (&columns)[N])
        : FFieldName(kind >= 1 && size_t(kind) <= N ? QString::fromLatin1(columns[kind - 1]) : QString()),
          FDescending(descending), FKind(kind)
    {
    }

private:
    QString FFieldName;
    bool FDescending = false;
    int FKind = 0;
};
