/*
 * Writes demo rows and ledger entries over one borrowed connection. Call runs a ledger procedure
 * with the refusal text, while Scalar, Run and Insert pass plain SQL to the schema helpers.
 * JournalEntry and Bill chain several Calls: the id answered by the header call ties the line
 * calls to it, and the entry they return stays unposted until it is given to Post. Account and
 * Person turn readable codes into keys, so the chart of accounts and the persons must be in the
 * database first.
 */
#include "schema/demo/DemoLedgerWriter.h"

namespace lw::schema {

// The connection is kept by reference and must outlive the writer.
DemoLedgerWriter::DemoLedgerWriter(db::Connection& connection, QString refusal) : FConnection(connection), FRefusal(std::move(refusal))
{
}

Variant DemoLedgerWriter::Call(const QString& procedure, const NamedValues& values, const char* output)
{
    return CallProcedure(FConnection, procedure, values, output, FRefusal);
}

Variant DemoLedgerWriter::Scalar(const QString& sql, const QVector<Variant>& values) const
{
    // The schema:: qualifier reaches the free function; without it the name would find this
    // member, which hides it.
    return schema::Scalar(FConnection, sql, values);
}

void DemoLedgerWriter::Run(const QString& sql, const QVector<Variant>& values) const
{
    schema::Run(FConnection, sql, values);
}

Variant DemoLedgerWriter::Insert(const QString& table, const QStringList& columns, const QVector<Variant>& values) const
{
    QStringList marks;
    // Each column name doubles as its parameter mark: columns A and B give "(A, B) VALUES (:A,
    // :B)". The values therefore have to come in the order of the columns.
    for (const QString& c : columns)
        marks << QLatin1Char(':') + c;
    Run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
        values);
    // The key is read back as the table's highest ID, which requires ids that grow and no other
    // insert into the table in between.
    return Scalar(QStringLiteral("SELECT MAX(ID) FROM %1").arg(table));
}

Variant DemoLedgerWriter::Account(const char* number) const
{
    return Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = :A"), {QString::fromLatin1(number)});
}

Variant DemoLedgerWriter::Person(const char* code) const
{
    return Scalar(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = :C"), {QString::fromLatin1(code)});
}

void DemoLedgerWriter::Post(const Variant& entry)
{
    Call(QStringLiteral("ae_br_post_entries"), {{"branch_id", 1}, {"login_id", 1}, {"type", 0}, {"operation_id", entry}});
}

Variant DemoLedgerWriter::EntryOfCheck(const Variant& check) const
{
    return Scalar(QStringLiteral("SELECT OPERATION_ID FROM AE_CHECK_REGISTER WHERE ID = :ID"), {check});
}

Variant DemoLedgerWriter::JournalEntry(TDateTime date, const char* type, const char* description, const char* debit, const char* credit,
                                       Currency amount, const Variant& person, const char* personType, const char* lineDescription)
{
    const char* lines = lineDescription ? lineDescription : description;
    const Variant op = Call(QStringLiteral("ae_gjh_add"), {{"BRANCH_ID", 1}, {"ENTRY_DATE", Variant::FromDate(date)},
                                                           {"DESCRIPTION", description}, {"OPERATION_TYPE", type}, {"LOGIN_ID", 1},
                                                           {"PROC_NAME", "ae_gjh_add"}});
    const Variant subaccountType = personType ? Variant(personType) : Variant::Null();
    // The person and its type go on this debit line alone. Each line names the other's account as
    // its effecting account.
    Call(QStringLiteral("ae_gjd_add"), {{"OPERATION_ID", op}, {"ACCT_ID", Account(debit)}, {"DESCRIPTION", lines},
                                        {"DEBIT_AMT", amount}, {"SUBACCOUNT_ID", person}, {"SUBACCOUNT_TYPE", subaccountType},
                                        {"EFFECTING_ACCT", Account(credit)}, {"LOGIN_ID", 1}, {"PROC_NAME", "ae_gjd_add"}});
    // The same amount on the credit side keeps the entry balanced.
    Call(QStringLiteral("ae_gjd_add"), {{"OPERATION_ID", op}, {"ACCT_ID", Account(credit)}, {"DESCRIPTION", lines},
                                        {"CREDIT_AMT", amount}, {"EFFECTING_ACCT", Account(debit)}, {"LOGIN_ID", 1},
                                        {"PROC_NAME", "ae_gjd_add"}});
    return op;
}

Variant DemoLedgerWriter::Bill(TDateTime date, const char* person, const char* kind, const char* number, const char* expense,
                               Currency amount, const char* description, const Variant& terms, const Variant& task)
{
    const Variant who = Person(person);
    const Variant day = Variant::FromDate(date);
    const Variant bill = Call(QStringLiteral("ae_bill_header_add"),
                              {{"BRANCH_ID", 1}, {"NUMBER", number}, {"ENTRY_DATE", day}, {"PERSON_ID", who}, {"PERSON_TYPE", kind},
                               {"PERSON_ACCOUNT_ID", Account("2100")}, {"TERM_ID", terms}, {"AMOUNT", amount},
                               {"DESCRIPTION", description}, {"TASK_ID", task}});
    // The expense item belongs to the bill, the detail calls further down to its ledger entry, so
    // the expense and its amount are given to both.
    Call(QStringLiteral("ae_bill_expense_item_add"),
         {{"BILL_ID", bill}, {"ACCOUNT_ID", Account(expense)}, {"AMOUNT", amount}, {"DESCRIPTION", description}});
    // This entry id, not the bill's id, is what the method returns, since Post and the adjustments
    // work on entries.
    const Variant entry = Call(QStringLiteral("ae_br_bill_open"), {{"branch_id", 1}, {"login_id", 1}, {"bill_id", bill},
                                                                   {"bill_number", number}, {"person_id", who}, {"person_type", kind},
                                                                   {"entry_date", day}, {"amount", amount}, {"memo", description}});
    // Side "C" credits payable 2100 and carries the person; side "D" below debits the expense for
    // the same amount.
    Call(QStringLiteral("ae_br_bill_detail"), {{"branch_id", 1}, {"login_id", 1}, {"operation_id", entry}, {"person_id", who},
                                               {"person_type", kind}, {"plus_side", "C"}, {"account_id", Account("2100")},
                                               {"amount", amount}, {"description", description}});
    Call(QStringLiteral("ae_br_bill_detail"), {{"branch_id", 1}, {"login_id", 1}, {"operation_id", entry}, {"plus_side", "D"},
                                               {"account_id", Account(expense)}, {"eff_account_id", Account("2100")},
                                               {"amount", amount}, {"description", description}});
    return entry;
}

}  // namespace lw::schema
