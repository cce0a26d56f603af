#pragma once

// The demo writers' common steps: rows through plain SQL, ledger work through the
// ledger's own procedures (as the program writes it), so a demo the ledger refuses
// is never half written.

#include "schema/tables/SchemaHelpers.h"

#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace lw::db {
class Connection;
}

namespace lw::schema {

class DemoLedgerWriter {
public:
    // `refusal` is raised when a procedure answers -1; its "%1" is the procedure's name.
    DemoLedgerWriter(db::Connection& connection, QString refusal);

    // The procedure's answer, or the output parameter named.
    Variant Call(const QString& procedure, const NamedValues& values, const char* output = nullptr);
    // The first column of the first row; Null when there is none.
    Variant Scalar(const QString& sql, const QVector<Variant>& values = {}) const;
    void Run(const QString& sql, const QVector<Variant>& values = {}) const;
    // Inserts one row of the columns given and answers its key.
    Variant Insert(const QString& table, const QStringList& columns, const QVector<Variant>& values) const;
    Variant Account(const char* number) const;
    Variant Person(const char* code) const;
    // Posts one entry of the demo company.
    void Post(const Variant& entry);
    // The entry of a check register row.
    Variant EntryOfCheck(const Variant& check) const;
    // An unposted entry of one debit and one credit line (the person, when given, on the
    // debit line; the lines described as the entry unless told); its id.
    Variant JournalEntry(TDateTime date, const char* type, const char* description, const char* debit, const char* credit,
                         Currency amount, const Variant& person = Variant::Null(), const char* personType = nullptr,
                         const char* lineDescription = nullptr);
    // An unposted bill of a vendor or payee on the payable account 2100 with one expense
    // line; its entry.
    Variant Bill(TDateTime date, const char* person, const char* kind, const char* number, const char* expense, Currency amount,
                 const char* description, const Variant& terms, const Variant& task);

protected:
    db::Connection& FConnection;

private:
    QString FRefusal;
};

}  // namespace lw::schema
