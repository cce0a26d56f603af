/*
 * Signs several logins in to a demo database and checks which named rights each one holds. SetUp
 * adds the extra logins, right and group with SQL, and LogIn builds a security object on the
 * login's own gateway and ties it to an employee through SetLogin. Rights are then asked for by
 * name and parent through IsAllowed, or through the area tree, whose nodes supply both. Some tests
 * change the tables between questions, or read the connection's trace to see what was run.
 * SetLogin has to come before the questions, because an object without it refuses.
 */
#include "DemoDatabaseFixture.h"
#include "engine/security/AEApplicationSecurity.h"
#include "engine/security/ASLogicElementSecurity.h"
#include "platform/core/Exception.h"

namespace {

// The demo's rights: the admin login is employee 1 (administrators), the demo's "bookkeeper"
// is employee 2 (bookkeepers), "auditor" employee 3, whose only group grants a
// "Bank reconciliation" filed under "Check Register", and "stranger" has no employee.
class ApplicationSecurityTest : public DemoDatabaseTest {
protected:
    void SetUp() override
    {
        // The demo data must exist first: the statements below update and extend its rows.
        DemoDatabaseTest::SetUp();
        // Employee 3 (Priya) signs in as the auditor: the server login, and her own login renamed.
        AddLogin(QStringLiteral("auditor"), -1);
        // Employee 3 already has a login row, so the new server login is added without an employee
        // (-1) and the existing row takes its name.
        Exec(QStringLiteral("UPDATE AE_SE_LOGINS SET LOGIN_NAME = 'auditor' WHERE EMPLOYEE_ID = 3"));
        AddLogin(QStringLiteral("stranger"), -1);
        // Makes a second right with the same name under another parent, so the tests can tell
        // whether the parent is taken into account.
        Exec(QStringLiteral("INSERT INTO AE_SE_RIGHTS (PARENT_ID, NAME) SELECT ID, 'Bank reconciliation' FROM AE_SE_RIGHTS"
                            " WHERE NAME = 'Check Register'"));
        Exec(QStringLiteral("INSERT INTO AE_SE_GROUPS (NAME) VALUES ('Auditors')"));
        // The join to the parent row picks out the new right alone. By its name only, the group
        // would also get the one under "Bank and Checks".
        Exec(QStringLiteral("INSERT INTO AE_SE_GROUP_RIGHTS (GROUP_ID, RIGHT_ID) SELECT g.ID, r.ID FROM AE_SE_GROUPS g,"
                            " AE_SE_RIGHTS r JOIN AE_SE_RIGHTS p ON p.ID = r.PARENT_ID WHERE g.NAME = 'Auditors'"
                            " AND r.NAME = 'Bank reconciliation' AND p.NAME = 'Check Register'"));
        Exec(QStringLiteral("INSERT INTO AE_SE_EMPLOYEE_GROUPS (EMPLOYEE_ID, GROUP_ID) SELECT 3, ID FROM AE_SE_GROUPS"
                            " WHERE NAME = 'Auditors'"));
    }

    // The login is used twice: to choose the connection the questions run over, and to find the
    // employee.
    std::unique_ptr<TAEApplicationSecurity> LogIn(const QString& login)
    {
        auto security = std::make_unique<TAEApplicationSecurity>(GatewayOf(login));
        security->SetLogin(login);
        return security;
    }
};

TEST_F(ApplicationSecurityTest, EachLoginHasItsEmployee)
{
    // A login without an employee gives -1 and raises nothing. That differs from the 0 of an
    // object that has never had SetLogin called.
    const struct { const char* login; int employee; } cases[] = {
        {"admin", 1}, {"bookkeeper", 2}, {"auditor", 3}, {"stranger", -1}};
    for (const auto& c : cases) {
        auto security = LogIn(QLatin1String(c.login));
        EXPECT_EQ(security->EmployeeID(), c.employee) << c.login;
        EXPECT_EQ(security->Login(), QLatin1String(c.login));
    }
}

TEST_F(ApplicationSecurityTest, RightsByNameAndParent)
{
    // An empty parent matches a right under whatever parent it has: the auditor's "Bank
    // reconciliation" is found with "" and with "Check Register", but not with "Bank and Checks".
    // A given parent must match in full, so "Bank" does not find "Bank and Checks"; only upper and
    // lower case are ignored.
    const struct { const char* login; const char* name; const char* parent; bool allowed; } cases[] = {
        {"admin", "Backup / Restore Database", "", true},
        {"admin", "Company Management", "", true},
        {"admin", "Bank reconciliation", "Bank and Checks", true},
        {"bookkeeper", "Backup / Restore Database", "", false},
        {"bookkeeper", "Company Management", "", false},
        {"bookkeeper", "Bank reconciliation", "Bank and Checks", true},
        {"bookkeeper", "BANK RECONCILIATION", "bank and checks", true},   // texts compare as the data layer's filter does
        {"bookkeeper", "View check details", "Bank reconciliation", true},
        {"bookkeeper", "View check details", "Payment and Charges Adjustment", false},
        {"bookkeeper", "View check details", "", true},
        {"bookkeeper", "Bank reconciliation", "Bank", false},
        {"bookkeeper", "Accounting' OR NAME<>'", "", false},               // a name is a value, never filter text
        {"auditor", "Bank reconciliation", "Bank and Checks", false},  // its only row has another parent
        {"auditor", "Bank reconciliation", "", true},
        {"auditor", "Bank reconciliation", "Check Register", true},
        {"stranger", "Accounting", "", false},
    };
    for (const auto& c : cases) {
        auto security = LogIn(QLatin1String(c.login));
        EXPECT_EQ(security->IsAllowed(QString::fromUtf8(c.name), QString::fromUtf8(c.parent)), c.allowed)
            << c.login << " / " << c.name << " / " << c.parent;
    }
}

TEST_F(ApplicationSecurityTest, EmployeeOneHoldsEveryRightWithoutRows)
{
    // Takes the administrator out of all groups, so a yes below can't come from a granted row.
    // Even a right that no table lists is allowed.
    Exec(QStringLiteral("DELETE FROM AE_SE_EMPLOYEE_GROUPS WHERE EMPLOYEE_ID = 1"));
    auto security = LogIn(QStringLiteral("admin"));
    EXPECT_TRUE(security->IsAllowed(QStringLiteral("Company Management")));
    EXPECT_TRUE(security->IsAllowed(QStringLiteral("No such right"), QStringLiteral("Anywhere")));
    EXPECT_TRUE(security->AccountingArea()->IsAllowed());
}

TEST_F(ApplicationSecurityTest, TheAreaTreeAsksItsNamesAndParents)
{
    auto security = LogIn(QStringLiteral("bookkeeper"));
    TASAccounting* accounting = security->AccountingArea();
    TASBankReconciliation* reconciliation = accounting->BankAndChecks()->BankReconciliation();
    // A right does not pass down from its parent: the bookkeeper may use the reconciliation and
    // view its details, yet is refused ChangeAccountPostDifferenceTo beneath it. In the same way,
    // access to accounting does not open SecurityManagement.
    const struct { TASLogicElementSecurity* area; bool allowed; } cases[] = {
        {accounting, true},
        {accounting->BankAndChecks(), true},
        {accounting->SecurityManagement(), false},
        {reconciliation, true},
        {reconciliation->ChangeAccountPostDifferenceTo(), false},
        {reconciliation->ViewDepositDetails(), true},
        {reconciliation->ViewCheckDetails(), true},
        {reconciliation->ReconcileNow(), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.area->IsAllowed(), c.allowed) << typeid(*c.area).name();

    // What each area asks, as the database lists it.
    GatewayOf(QStringLiteral("bookkeeper")).Connection().SetTraceEnabled(true);
    // Tracing was switched on after the loop, so only this question is counted. One entry means
    // that an area asks about itself and does not check its parents one by one.
    reconciliation->ViewDepositDetails()->IsAllowed();
    EXPECT_EQ(GatewayOf(QStringLiteral("bookkeeper")).Connection().Trace().size(), 1);
    // Name and parent name belong to the area's class and can be read without an object. The root
    // has an empty parent, so its question goes by name alone.
    EXPECT_EQ(TASViewDepositDetails::RightName(), QStringLiteral("View deposit details"));
    EXPECT_EQ(TASViewDepositDetails::RightParentName(), QStringLiteral("Bank reconciliation"));
    EXPECT_EQ(TASBankAndChecks::RightParentName(), QStringLiteral("Accounting"));
    EXPECT_TRUE(TASAccounting::RightParentName().isEmpty());
}

TEST_F(ApplicationSecurityTest, ARightGrantedAfterLogInIsSeenAtTheNextQuestion)
{
    auto security = LogIn(QStringLiteral("bookkeeper"));
    // The same security object is asked before and after the grant. The second answer can only be
    // yes if rights are read again for each question and not kept from log-in.
    EXPECT_FALSE(security->IsAllowed(QStringLiteral("Company Management")));
    Exec(QStringLiteral("INSERT INTO AE_SE_GROUP_RIGHTS (GROUP_ID, RIGHT_ID) SELECT g.ID, r.ID FROM AE_SE_GROUPS g,"
                        " AE_SE_RIGHTS r WHERE g.NAME = 'Bookkeepers' AND r.NAME = 'Company Management'"));
    EXPECT_TRUE(security->IsAllowed(QStringLiteral("Company Management")));
}

TEST_F(ApplicationSecurityTest, EachQuestionRunsTheRightsProcedureOnce)
{
    auto security = LogIn(QStringLiteral("bookkeeper"));
    lw::db::Connection& connection = GatewayOf(QStringLiteral("bookkeeper")).Connection();
    // Switched on after LogIn, so whatever SetLogin runs is not counted. Two questions must then
    // leave exactly two entries.
    connection.SetTraceEnabled(true);
    security->IsAllowed(QStringLiteral("Accounting"));
    security->IsAllowed(QStringLiteral("Bank reconciliation"), QStringLiteral("Bank and Checks"));
    ASSERT_EQ(connection.Trace().size(), 2);
    for (const lw::db::TraceEntry& entry : connection.Trace())
        EXPECT_EQ(entry.ProcName.toLower(), QStringLiteral("ae_se_get_user_group_effective_rights"));
}

TEST_F(ApplicationSecurityTest, WithoutAnEmployeeNothingIsAskedAndNothingAllowed)
{
    auto security = LogIn(QStringLiteral("stranger"));
    lw::db::Connection& connection = GatewayOf(QStringLiteral("stranger")).Connection();
    connection.SetTraceEnabled(true);
    // With employee -1 the answer is no before the database is reached, both by name and through
    // the tree. The empty trace proves it.
    EXPECT_FALSE(security->IsAllowed(QStringLiteral("Accounting")));
    EXPECT_FALSE(security->AccountingArea()->IsAllowed());
    EXPECT_TRUE(connection.Trace().isEmpty());

    // After Clear nobody is logged in, whoever was before.
    auto admin = LogIn(QStringLiteral("admin"));
    // Starts from the administrator, who is allowed everything, so a right left over from before
    // Clear would show up as a yes.
    admin->Clear();
    EXPECT_EQ(admin->EmployeeID(), -1);
    EXPECT_TRUE(admin->Login().isEmpty());
    EXPECT_FALSE(admin->IsAllowed(QStringLiteral("Accounting")));
}

TEST_F(ApplicationSecurityTest, AFailedReadRaisesAndGrantsNothing)
{
    auto security = LogIn(QStringLiteral("admin"));
    Exec(QStringLiteral("DROP TABLE AE_SE_GROUP_RIGHTS"));
    // The administrator needs no rows, yet the question still raises when the table is gone. The
    // read therefore takes place for employee 1 too, and callers must be ready for an exception
    // instead of a no.
    EXPECT_THROW(security->IsAllowed(QStringLiteral("Company Management")), lw::Exception);
    EXPECT_THROW(security->AccountingArea()->IsAllowed(), lw::Exception);
}

TEST_F(ApplicationSecurityTest, OnlyTheAdministratorLoginIsEmployeeOne)
{
    // Four attempts that must all be refused: a new login for employee 1, moving the bookkeeper to
    // employee 1, moving admin away from it, and a second row for employee 2, who already has the
    // bookkeeper login.
    EXPECT_THROW(AddLogin(QStringLiteral("intruder"), 1), lw::Exception);
    EXPECT_THROW(Exec(QStringLiteral("UPDATE AE_SE_LOGINS SET EMPLOYEE_ID = 1 WHERE LOGIN_NAME = 'bookkeeper'")), lw::Exception);
    EXPECT_THROW(Exec(QStringLiteral("UPDATE AE_SE_LOGINS SET EMPLOYEE_ID = 7 WHERE LOGIN_NAME = 'admin'")), lw::Exception);
    EXPECT_THROW(Exec(QStringLiteral("INSERT INTO AE_SE_LOGINS (LOGIN_NAME, EMPLOYEE_ID) VALUES ('second', 2)")), lw::Exception);
    // Checks that the refused statements left nothing behind: employee 1 still has one login and
    // the bookkeeper is still employee 2.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_SE_LOGINS WHERE EMPLOYEE_ID = 1")).ToInt(), 1);
    EXPECT_EQ(LogIn(QStringLiteral("bookkeeper"))->EmployeeID(), 2);
}

TEST_F(ApplicationSecurityTest, CloneIsAbstract)
{
    // Built directly rather than through LogIn, so SetLogin is never called and the employee is
    // still 0.
    TAEApplicationSecurity security(Gateway());
    EXPECT_EQ(security.EmployeeID(), 0);
    EXPECT_FALSE(security.IsAllowed(QStringLiteral("Accounting")));   // no rights set before SetLogin
    EXPECT_THROW(security.Clone(), lw::Exception);
}

}  // namespace
