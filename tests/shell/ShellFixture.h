#pragma once

#include "shell/Manage.h"

#include "platform/core/Variant.h"
#include "platform/db/Connection.h"
#include "support/core/TempProgramDir.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace lw::db {
class Connection;
}

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

// A fresh embedded server database for every test with a company and two employees,
// the test's login mapped to employee 2. The installation key names it, and the
// program folder holds a list-definition file.
class ShellTest : public ::testing::Test {
public:
    static inline const QString Login = QStringLiteral("clerk");
    static inline const QString Password = QStringLiteral("s3cret;\"pw");

    void SetUp() override;
    void TearDown() override;

    // The manager under test (made on first use with the test's driver).
    TManage& Manage();
    // Logs in with the two arguments and expects success.
    void LogInWithArguments();

    // SQL on the test database, as its owner.
    int64_t Exec(const QString& sql, const QVector<Variant>& values = {});
    Variant Scalar(const QString& sql, const QVector<Variant>& values = {});
    static Variant Scalar(lw::db::Connection& connection, const QString& sql, const QVector<Variant>& values = {});
    // A value of the database-held registry ("" root HKEY_CURRENT_USER of the login).
    Variant RegistryValue(const QString& root, const QString& path, const QString& name);
    static Variant RegistryValue(lw::db::Connection& connection, const QString& root, const QString& path,
                                 const QString& name);

    // The company the login's employee works in (Null for none).
    void SetEmployeeCompany(const Variant& companyId);
    void GrantAccounting();

    QString FServerFolder;
    QString FDatabase;
    std::unique_ptr<lw::test::TempProgramDir> FProgramDir;
    std::unique_ptr<TManage> FManage;
    std::unique_ptr<lw::db::Connection> FOwner;
};
