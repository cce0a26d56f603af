// The classes the report panels' lookups read: journal entries, the check
// register's checks, deposits and received payments. The last two are read-only
// views over the journal.
#include "schema/ledger/Ledger.h"
#include "codes/LedgerCodes.h"

#include "platform/db/Command.h"

namespace lw::schema {

// Each entry fills a ClassSpec by position: name, table or view, description, type, parent,
// fields, master links, detail links, so leaving out an empty item shifts all that follow it.
// ObjectID is flagged as system and is therefore not copied by a deep copy. The two classes over
// views mark their other fields "T", which keeps the generated SQL from writing to them.
QVector<ClassSpec> ReportLookupClasses()
{
    return {
        {"CAEOperation", "AE_GJ_HEADERS", "Journal entry", "B", "",
         {{"ObjectID", "ID", "", true},
          {"EntryDate", "ENTRY_DATE"},
          {"PostedDate", "POSTED_DATE"},
          {"Description", "DESCRIPTION"},
          {"SourceNumber", "SOURCE_NUMBER"},
          {"OperationType", "OPERATION_TYPE"},
          {"PersonID", "SUBACCOUNT_ID"},
          {"BranchID", "BRANCH_ID"},
          {"ReversedByID", "REVERSED_BY"},
          {"ReversalOfID", "REVERSAL_OF"}},
         {{"Person", "CDEPerson", "PersonID", "ObjectID", "", "R", ""}},
         {}},
        {"CAECheck", "AE_CHECK_REGISTER", "Check", "B", "",
         {{"ObjectID", "ID", "", true},
          {"Number", "CHECK_NUMBER"},
          {"RefNumber", "REFERENCE_NO"},
          {"Kind", "KIND"},
          {"EntryDate", "ENTRY_DATE"},
          {"Amount", "AMOUNT"},
          {"BankAccountID", "BANK_ACCOUNT"},
          {"OperationID", "OPERATION_ID"},
          {"PersonID", "SUBACCOUNT_ID"},
          {"EffectingAccountID", "EFFECTING_ACCOUNT"},
          {"BranchID", "BRANCH_ID"}},
         {{"Operation", "CAEOperation", "OperationID", "ObjectID", "", "R", ""}},
         {}},
        // A deposit is its journal entry: the same id.
        {"CDEDeposit", "V_DEPOSITS", "Deposit", "B", "",
         {{"ObjectID", "ID", "", true}, {"OperationDescription", "OPERATION_DESCRIPTION", "T"}},
         {{"Operation", "CAEOperation", "ObjectID", "ObjectID", "", "R", ""}},
         {}},
        // A received payment is known by its journal entry's id.
        {"CDEReceiptPayment", "V_RECEIPT_PAYMENTS", "Received payment", "B", "",
         {{"ObjectID", "ID", "", true},
          {"CustomerNumber", "CUSTOMER_NUMBER", "T"},
          {"Number", "NUMBER", "T"},
          {"Amount", "AMOUNT", "T"},
          {"EntryDate", "ENTRY_DATE", "T"}},
         {},
         {}},
    };
}

// The base tables hold the data; these views only select from it. The statements are plain CREATE
// VIEW, so a database that already has a view of the name rejects them.
void CreateReportLookupViews(db::Connection& connection)
{
    // The operation codes are put into the text with arg() because a stored view definition cannot
    // hold bound parameters. A payment takes its number from the check register and falls back to
    // the entry's source number. The left joins keep payments without a person or check. The
    // amount adds up the debit side alone: debit lines of 60 and 40 give 100, while counting the
    // credits too would double it.
    const QString views[] = {
        QStringLiteral("CREATE VIEW V_DEPOSITS AS SELECT ID, DESCRIPTION AS OPERATION_DESCRIPTION FROM AE_GJ_HEADERS"
                       " WHERE OPERATION_TYPE = '%1' AND STATUS = 1")
            .arg(QLatin1String(codes::Deposit)),
        QStringLiteral("CREATE VIEW V_RECEIPT_PAYMENTS AS SELECT H.ID AS ID, P.CODE AS CUSTOMER_NUMBER,"
                       " COALESCE(R.CHECK_NUMBER, H.SOURCE_NUMBER) AS NUMBER,"
                       " (SELECT SUM(L.DEBIT) FROM AE_GJ_LINES L WHERE L.OPERATION_ID = H.ID) AS AMOUNT, H.ENTRY_DATE AS ENTRY_DATE"
                       " FROM AE_GJ_HEADERS H LEFT JOIN AE_PERSONS P ON P.ID = H.SUBACCOUNT_ID"
                       " LEFT JOIN AE_CHECK_REGISTER R ON R.OPERATION_ID = H.ID"
                       " WHERE H.OPERATION_TYPE = '%1' AND H.STATUS = 1")
            .arg(QLatin1String(codes::PaymentReceived)),
    };
    db::Command command(connection);
    for (const QString& sql : views) {
        command.SetCommandText(sql);
        command.Execute();
    }
}

}  // namespace lw::schema
