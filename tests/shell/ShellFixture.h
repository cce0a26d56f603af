#pragma once

#include "shell/manage/Manage.h"

#include "platform/core/Variant.h"
#include "platform/db/Connection.h"
#include "support/core/Assertions.h"
#include "support/core/TempProgramDir.h"
#include "support/core/TestBackend.h"
#include "support/db/TestDatabase.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QCoreApplication>
#include <QString>
#include <memory>

// A fresh database for every test with a company and two employees,
// the test's login mapped to employee 2. The installation key names it, and the
// program folder holds a list-definition file.
class ShellTest : public lw::test::DatabaseTest {
public:
    // A server's roles are shared by every test process: on PostgreSQL each process has a clerk
    // of its own, so a test that changes its password disturbs no other.
    static inline const QString Login = lw::test::TestBackendIsPostgreSql()
                                            ? QStringLiteral("clerk_%1").arg(QCoreApplication::applicationPid())
                                            : QStringLiteral("clerk");
    static inline const QString Password = QStringLiteral("s3cret;\"pw");

    void SetUp() override;
    void TearDown() override;
    // Drops the manager and starts over on a fresh database (for a row of a table of cases).
    void FreshDatabase();

    // The manager under test (made on first use with the test's driver).
    TManage& Manage();
    // Logs in with the two arguments and expects success.
    void LogInWithArguments();

    // A value of the database-held registry ("" root HKEY_CURRENT_USER of the login).
    Variant RegistryValue(const QString& root, const QString& path, const QString& name);
    static Variant RegistryValue(lw::db::Connection& connection, const QString& root, const QString& path,
                                 const QString& name);

    // The company the login's employee works in (Null for none).
    void SetEmployeeCompany(const Variant& companyId);
    void GrantAccounting();

    std::unique_ptr<lw::test::TempProgramDir> FProgramDir;
    std::unique_ptr<TManage> FManage;
};
