#pragma once

// The ledger benchmarks' books: the demo database with many more journal lines.

#include "BenchDatabase.h"
#include "platform/core/DateTime.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "schema/embedded/EmbeddedSchema.h"

#include <QString>
#include <sqlite3.h>

namespace bench {

// The demo database "Bench" on the server folder with `lines` more journal lines in the
// 25 days before today: two per entry, a debit on 5300 and a credit on 1010 of the same
// amount, the amounts 1.00 to 500.00 in turn. Answers the database file.
inline QString CreateLedgerDatabase(const QString& folder, int lines)
{
    lw::schema::CreateDatabase(folder, QStringLiteral("Bench"), {true, BenchSecret, {}});
    const QString file = lw::db::embedded::EmbeddedServer::DatabaseFile(folder, QStringLiteral("Bench"));
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    const int today = int(lw::Today());
    const QByteArray sql =
        QStringLiteral(
            "BEGIN;"
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1 - 1)"
            " INSERT INTO AE_GJ_HEADERS (BRANCH_ID, ENTRY_DATE, DESCRIPTION, SOURCE_NUMBER, OPERATION_TYPE, SUBACCOUNT_ID, SUBACCOUNT_TYPE)"
            " SELECT 1, %2 - 25 + i % 25, 'Bench entry', 'B-' || i, 'JR', (SELECT ID FROM AE_PERSONS WHERE CODE = 'V-OFFICE'), 'V' FROM n;"
            "INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT, EFFECTING_ACCOUNT_ID)"
            " SELECT ID, (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '5300'), (1 + ID % 500) * 10000,"
            " (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1010') FROM AE_GJ_HEADERS WHERE DESCRIPTION = 'Bench entry';"
            "INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, CREDIT, EFFECTING_ACCOUNT_ID)"
            " SELECT ID, (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1010'), (1 + ID % 500) * 10000,"
            " (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '5300') FROM AE_GJ_HEADERS WHERE DESCRIPTION = 'Bench entry';"
            "COMMIT;")
            .arg(lines / 2)
            .arg(today)
            .toUtf8();
    Exec(db, sql.constData());
    sqlite3_close(db);
    return file;
}

}  // namespace bench
