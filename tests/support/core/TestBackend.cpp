#include "support/core/TestBackend.h"

#include <QByteArray>
#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace lw::test {

bool TestBackendIsPostgreSql()
{
    return qEnvironmentVariable("LW_TEST_BACKEND").compare(QLatin1String("pg"), Qt::CaseInsensitive) == 0;
}

QStringList EmbeddedOnlyTests()
{
    return {
        // tests/platform/db: the login store, database files, two processes on one file, a held
        // file, the connection list.
        QStringLiteral("ServerTest.*"),
        // tests/schema: creation stopped or killed half-way, folder modes, ATTACH refused.
        QStringLiteral("DatabaseCreationTest.*"),
        QStringLiteral("BackupProceduresTest.*"),
        QStringLiteral("SchemaTest.CreationRefusesWhatItCannotDoSafely"),    // no file left
        // The login store read; and the demo logins' passwords changed, which on PostgreSQL are
        // roles every test running beside it logs in with.
        QStringLiteral("UserProceduresTest.*"),
        QStringLiteral("LwdbTest.ReplaceOutdatedRemakesOnlyADemoDatabaseOfAnotherVersion"),   // the .bak file
        // The embedded server's check that keeps fractions out of money columns.
        QStringLiteral("LedgerRulesTest.AnEmbeddedMoneyColumnRefusesAFractionOfItsUnit"),
        // An embedded database made before the person views had their class name; no PostgreSQL
        // database ever lacked it.
        QStringLiteral("LedgerSchemaTest.AnEarlierPersonViewIsMadeAnewWithTheClassName"),
        // tests/masterdata: backup and restore files; the login store.
        QStringLiteral("BackupWindowTest.*"),
        QStringLiteral("EmployeeEditorTest.ANewEmployeeWithAnAddedLoginIsStoredUnderTheLoginsKey"),
        QStringLiteral("EmployeeEditorTest.CancelAfterAddLoginDropsTheLogin"),
        QStringLiteral("EmployeeEditorTest.TheOwnLoginIsKeptForLogOffWhichKeepsAnEmptyPasswordAndAppliesTheFlag"),
        QStringLiteral("EmployeeEditorTest.AnotherUsersEditWithoutAPasswordKeepsItAndChangesTheFlag"),
        // tests/shell/start: logins made in or read from the login store.
        QStringLiteral("ShellTest.APendingOwnLoginChangeIsStoredAtShutDown"),
        QStringLiteral("ShellTest.AFailedPendingLoginChangeIsShownAtShutDown"),
        // tests/notificator: scheduled backups write backup files.
        QStringLiteral("ScheduledBackupTest.*"),
    };
}

QStringList NotYetOnPostgreSqlTests()
{
    QFile file(QStringLiteral(LW_TEST_SUPPORT_DIR "/not-yet-on-postgresql.txt"));
    QStringList patterns;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return patterns;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString pattern = line.section(QLatin1Char('#'), 0, 0).trimmed();
        if (!pattern.isEmpty())
            patterns << pattern;
    }
    return patterns;
}

namespace {

class NoTestLeft : public ::testing::EmptyTestEventListener {
    void OnTestProgramStart(const ::testing::UnitTest& unit) override
    {
        if (unit.test_to_run_count() == 0 && unit.total_test_count() > 0) {
            std::printf("[  SKIPPED ] a test left out on PostgreSQL (embedded server only, or not yet on PostgreSQL)\n");
            std::fflush(stdout);
        }
    }
};

}  // namespace

void LeaveOutEmbeddedOnlyTests()
{
    if (!TestBackendIsPostgreSql() || GTEST_FLAG_GET(list_tests))
        return;
    std::string filter = GTEST_FLAG_GET(filter);
    filter += filter.find('-') == std::string::npos ? '-' : ':';
    filter += (EmbeddedOnlyTests() + NotYetOnPostgreSqlTests()).join(QLatin1Char(':')).toStdString();
    GTEST_FLAG_SET(filter, filter);
    ::testing::UnitTest::GetInstance()->listeners().Append(new NoTestLeft);
}

}  // namespace lw::test
