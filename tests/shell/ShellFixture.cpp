/*
 * Sets up each shell test with its own database, an installation key naming it and a program
 * folder, and makes the manager that logs in to it. FreshDatabase does the building, for SetUp and
 * for tests that start over, and it first drops what the last round left. The manager is made only
 * when Manage is first called, so it takes its driver from the database open at that time. The
 * remaining helpers run SQL directly to grant rights, move the employee or read back registry
 * values.
 */
#include "ShellFixture.h"

#include "schema/embedded/EmbeddedSchema.h"

#include "platform/db/Connection.h"
#include "platform/db/ProcCatalog.h"
#include "platform/db/ProcContext.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "support/core/ListDefinitionXml.h"

using lw::db::FieldType;
using lw::db::InParam;
using lw::db::ProcContext;

namespace {

const QString ListDefinitions = QStringLiteral("<ENTITY Type=\"Object\">")
                                + lw::test::RepresentationsXml({{QStringLiteral("CDECompany"), QStringLiteral("%s")}})
                                + QStringLiteral("</ENTITY>");

// A class method of the tests' own that answers nothing.
void RegisterTestProcedures(lw::db::ProcCatalog& catalog)
{
    catalog.Register(QStringLiteral("test_answer_null"), {InParam("@employee_id", FieldType::Integer, Variant::Null())},
                     [](ProcContext& ctx) { ctx.SetReturnValue(Variant::Null()); });
}

// Numbers the databases within this process, so that no two calls of FreshDatabase open the same
// name.
int gDatabaseCounter = 0;

}  // namespace

void ShellTest::SetUp()
{
    FreshDatabase();
}

void ShellTest::FreshDatabase()
{
    // The manager goes before the folder and the database it worked with are replaced; the next
    // Manage call then makes one for the new database.
    FManage.reset();
    lw::ui::MainWindowRegistry::SetMainWindow(nullptr);
    FProgramDir.reset();
    OpenDatabase({.InMemory = false,
                  .Server = QStringLiteral("shelltest"),
                  .Database = QStringLiteral("Shell%1").arg(++gDatabaseCounter),
                  .Login = Login,
                  .LoginPassword = Password,
                  .ExtraProcedures = RegisterTestProcedures});

    // This first row is expected to get ID 1, the company both employees are put in below.
    Exec(QStringLiteral("INSERT INTO COMPANY (NAME) VALUES ('Harbor Lane Consulting')"));
    // Employee 1 holds every right: the test's login maps to employee 2, working in company 1.
    Exec(QStringLiteral("INSERT INTO V_EMPLOYEES (ID, NAME, LOGIN_NAME) VALUES (1, 'Admin', 'admin')"));
    Exec(QStringLiteral("UPDATE AE_PERSONS SET COMPANY_ID = 1 WHERE ID = 1"));
    Exec(QStringLiteral("INSERT INTO V_EMPLOYEES (ID, NAME, LOGIN_NAME, COMPANY_ID) VALUES (2, 'Clerk', :Login, 1)"), {Login});
    Exec(QStringLiteral("INSERT INTO AE_SE_LOGINS (LOGIN_NAME, EMPLOYEE_ID) VALUES (:Login, 2)"), {Login});

    lw::test::RegisterInstallation(TManage::InstallKey, Db().ServerName(), Db().DatabaseName(), Login);

    FProgramDir = std::make_unique<lw::test::TempProgramDir>();
    FProgramDir->WriteFile(QStringLiteral("ListDefinition.xml"), ListDefinitions.toUtf8());
}

void ShellTest::TearDown()
{
    FManage.reset();
    lw::ui::MainWindowRegistry::SetMainWindow(nullptr);
    FProgramDir.reset();
}

TManage& ShellTest::Manage()
{
    if (!FManage) {
        FManage = std::make_unique<TManage>();
        // The catalog is captured when the manager is made, so a manager kept across FreshDatabase
        // would still use the old one.
        FManage->SetDriverFactory([catalog = Db().Catalog()] { return lw::test::ProgramDriver(catalog); });
    }
    return *FManage;
}

void ShellTest::LogInWithArguments()
{
    // Run this once per database: the grant inserts the 'Clerks' group without looking for one.
    GrantAccounting();
    Manage().SetArguments({Login, Password});
    ASSERT_TRUE(Manage().LogIn());
}

Variant ShellTest::RegistryValue(const QString& root, const QString& path, const QString& name)
{
    return RegistryValue(Connection(), root, path, name);
}

Variant ShellTest::RegistryValue(lw::db::Connection& connection, const QString& root, const QString& path,
                                 const QString& name)
{
    auto Scalar = [&connection](const QString& sql, const QVector<Variant>& values) {
        return lw::test::Scalar(connection, sql, values);
    };
    // Walk the key names from the root; the values keep their written type through the procedure.
    Variant key = Scalar(QStringLiteral("SELECT ID FROM AE_RG_KEYS WHERE PARENT_ID IS NULL AND KEY_NAME = :Root"), {root});
    for (const QString& part : path.split(QLatin1Char('\\'))) {
        // For the path "A\B" the loop finds A under the root, then B under A. A missing key ends
        // the walk with Null, and the check after the loop covers the last part.
        if (key.IsEmptyOrNull())
            return Variant::Null();
        key = Scalar(QStringLiteral("SELECT ID FROM AE_RG_KEYS WHERE PARENT_ID = :Parent AND KEY_NAME = :Name"), {key, part});
    }
    if (key.IsEmptyOrNull())
        return Variant::Null();
    return Scalar(QStringLiteral("SELECT DATA_VALUE FROM AE_RG_VALUES WHERE KEY_ID = :Key AND NAME = :Name"), {key, name});
}

void ShellTest::SetEmployeeCompany(const Variant& companyId)
{
    Exec(QStringLiteral("UPDATE AE_PERSONS SET COMPANY_ID = :Company WHERE ID = 2"), {companyId});
}

void ShellTest::GrantAccounting()
{
    Exec(QStringLiteral("INSERT INTO AE_SE_GROUPS (NAME) VALUES ('Clerks')"));
    Exec(QStringLiteral("INSERT INTO AE_SE_EMPLOYEE_GROUPS (EMPLOYEE_ID, GROUP_ID) SELECT 2, ID FROM AE_SE_GROUPS WHERE NAME = 'Clerks'"));
    // The join pairs the group with the top-level 'Accounting' right; PARENT_ID IS NULL leaves out
    // a right of that name further down the tree.
    Exec(QStringLiteral("INSERT INTO AE_SE_GROUP_RIGHTS (GROUP_ID, RIGHT_ID) SELECT g.ID, r.ID FROM AE_SE_GROUPS g, AE_SE_RIGHTS r"
                        " WHERE g.NAME = 'Clerks' AND r.NAME = 'Accounting' AND r.PARENT_ID IS NULL"));
}
