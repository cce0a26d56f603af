#pragma once

// The books of a business with many customers: the demo database with more customers,
// each with the same number of posted journal lines, written in bulk with SQL.

#include "BenchDatabase.h"
#include "platform/core/DateTime.h"

#include <QString>
#include <sqlite3.h>

namespace bench {

// Adds `customers` customers (ids from 100001, codes "B1", "B2", ...) to the demo database
// open on `db` (in the caller's transaction), each with `linesPerCustomer` journal lines (rounded down to whole entries):
// posted charges in the 25 days before today, each debiting 1200 as the customer's and
// crediting 4000, the amounts 1.00 to 500.00 in turn. 20 lines per customer on 10,000
// customers are 200,000 lines; 200 are 2,000,000.
inline void AddCustomerLedger(sqlite3* db, int customers, int linesPerCustomer)
{
    const int entries = customers * (linesPerCustomer / 2);
    const QByteArray sql =
        QStringLiteral(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1)"
            " INSERT INTO V_CUSTOMERS (ID, COMPANY_ID, CODE, NAME, STATUS) SELECT 100000 + x, 1, 'B' || x, 'Bench customer ' || x, 1 FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %2 - 1)"
            " INSERT INTO AE_GJ_HEADERS (BRANCH_ID, ENTRY_DATE, POSTED_DATE, DESCRIPTION, SOURCE_NUMBER, OPERATION_TYPE,"
            " SUBACCOUNT_ID, SUBACCOUNT_TYPE)"
            " SELECT 1, %3 - 25 + i % 25, %3, 'Bench charge', 'B-' || i, 'JR', 100001 + i % %1, 'C' FROM n;"
            // An entry's two lines one after the other, as posting writes them.
            "INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT, CREDIT, SUBACCOUNT_ID, SUBACCOUNT_TYPE)"
            " SELECT H.ID, CASE S.SIDE WHEN 0 THEN R.ACCOUNT_ID ELSE I.ACCOUNT_ID END,"
            " CASE S.SIDE WHEN 0 THEN (1 + H.ID % 500) * 10000 END, CASE S.SIDE WHEN 1 THEN (1 + H.ID % 500) * 10000 END,"
            " CASE S.SIDE WHEN 0 THEN H.SUBACCOUNT_ID END, CASE S.SIDE WHEN 0 THEN 'C' END"
            " FROM AE_GJ_HEADERS H, (SELECT 0 AS SIDE UNION ALL SELECT 1) S,"
            " CHART_OF_ACCOUNTS R, CHART_OF_ACCOUNTS I WHERE H.DESCRIPTION = 'Bench charge' AND R.ACCOUNT = '1200' AND I.ACCOUNT = '4000'"
            " ORDER BY H.ID, S.SIDE;")
            .arg(customers)
            .arg(entries)
            .arg(int(lw::Today()))
            .toUtf8();
    Exec(db, sql.constData());
}

}  // namespace bench
