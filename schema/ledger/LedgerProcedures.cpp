/*
 * Builds the SQL that turns live journal lines into a balance per person, and registers the
 * ledger's procedure families; the balance query is a SELECT list put in front of the shared FROM
 * and WHERE text.
 */
#include "schema/ledger/Ledger.h"
#include "codes/LedgerCodes.h"
#include "schema/ledger/LedgerSupport.h"

namespace lw::schema {

// A line's own person wins over the header's. ?2 to ?4 may be null, which drops that filter; ?4
// counts to the end of its day.
QString PersonLinesSql()
{
    return QStringLiteral(
               "FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
               " JOIN AE_PERSONS p ON p.ID = COALESCE(l.SUBACCOUNT_ID, h.SUBACCOUNT_ID)"
               " JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = l.ACCOUNT_ID"
               " WHERE h.STATUS = 1 AND p.PERSON_TYPE = ?1 AND (?2 IS NULL OR h.BRANCH_ID = ?2) AND (?3 IS NULL OR p.ID = ?3)"
               " AND (?4 IS NULL OR h.ENTRY_DATE < ?4 + 1)"
               " AND ((p.PERSON_TYPE = '%1' AND a.TYPE = '%2') OR (p.PERSON_TYPE IN ('%3', '%4') AND a.TYPE = '%5'))")
        .arg(QLatin1String(codes::Customer), QLatin1String(codes::Receivable), QLatin1String(codes::Vendor),
             QLatin1String(codes::Payee), QLatin1String(codes::Payable));
}

// A customer debited 100 and credited 30 shows 70, as does a vendor with the sides swapped. The
// placeholders are those of PersonLinesSql.
QString PersonBalanceSql()
{
    return QStringLiteral("SELECT p.ID AS PERSON_ID, SUM(CASE WHEN p.PERSON_TYPE = '%1' THEN COALESCE(l.DEBIT, 0) - COALESCE(l.CREDIT, 0)"
                          " ELSE COALESCE(l.CREDIT, 0) - COALESCE(l.DEBIT, 0) END) AS BALANCE ")
               .arg(QLatin1String(codes::Customer))
           + PersonLinesSql() + QStringLiteral(" GROUP BY p.ID");
}

// Every procedure family of the ledger; see README.md.
void RegisterLedgerProcedures(db::ProcCatalog& catalog)
{
    ledger::RegisterAccountProcedures(catalog);
    ledger::RegisterJournalProcedures(catalog);
    ledger::RegisterCheckProcedures(catalog);
    ledger::RegisterBillProcedures(catalog);
    ledger::RegisterAgingProcedures(catalog);
}

}  // namespace lw::schema
