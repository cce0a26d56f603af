#pragma once

#include "shell/manage/Manage.h"

#include "platform/core/Variant.h"
#include "platform/db/Connection.h"
#include "support/core/Assertions.h"
#include "support/core/TempProgramDir.h"
#include "support/db/TestDatabase.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QString>
#include <memory>

// A fresh embedded server database for every test with a company and two employees,
// the test's login mapped to employee 2. The installation key names it, and the
// program folder holds a list-definition file.
class ShellTest : public lw::test::DatabaseTest {
public:
    static inline const QString Login = QStringLiteral("clerk");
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
