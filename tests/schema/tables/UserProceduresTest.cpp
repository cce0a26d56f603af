// The login procedures through the program's call path, as an administrator and as
// the demo's bookkeeper, on a demo database with its server's logins.
#include "schema/embedded/EmbeddedSchema.h"

#include "platform/db/StoredProc.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "support/core/Assertions.h"
#include "support/db/TestDatabase.h"

#include <gtest/gtest.h>

namespace lw::schema {
namespace {

using db::embedded::EmbeddedServer;

// The demo's logins all start with this password; tests that change one compare against it to see
// whether the old password still works.
constexpr const char* DemoPassword = "user-procedures-secret";

// Holds two connections to one demo database, so that the same procedures can be called as the
// administrator and as the bookkeeper.
class UserProceduresTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FDb = std::make_unique<test::TestDatabase>(test::TestDatabase::Options{
            .Demo = true, .InMemory = false, .Database = QStringLiteral("Users"), .LoginPassword = QString::fromLatin1(DemoPassword)});
        // A connection of its own is needed because the procedures decide by the login that calls
        // them.
        FBookkeeper = FDb->Connect(QString::fromLatin1(DemoBookkeeperLogin), QString::fromLatin1(DemoPassword));
    }

    Variant Call(db::Connection& on, const QString& proc, const QVector<std::pair<const char*, Variant>>& args)
    {
        return test::CallProc(on, proc, args);
    }
    Variant Admin(const QString& proc, const QVector<std::pair<const char*, Variant>>& args)
    {
        return Call(FDb->Connection(), proc, args);
    }
    Variant Scalar(const QString& sql, const QVector<Variant>& values = {}) { return FDb->Scalar(sql, values); }
    // Reads the flag from the membership in the administrators' group, not from the employee's
    // IS_ADMIN column. The count must be exactly 1, so a doubled membership would not pass as
    // true.
    bool IsAdmin(int employee)
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_SE_EMPLOYEE_GROUPS eg JOIN AE_SE_GROUPS g ON g.ID = eg.GROUP_ID"
                                     " WHERE eg.EMPLOYEE_ID = :E AND g.NAME = 'Accounting Admins'"),
                      {employee})
                   .ToInt() == 1;
    }
    // Checks the password against the logins in the folder, without using the fixture's open
    // connections; those stay open when a password changes.
    bool LogsIn(const char* login, const QString& password)
    {
        return EmbeddedServer::VerifyLogin(FDb->Folder(), QString::fromLatin1(login), password);
    }
    // The key is looked up by login name, so the tests do not depend on the number the demo gave
    // it.
    int Bookkeeper() { return Scalar(QStringLiteral("SELECT EMPLOYEE_ID FROM AE_SE_LOGINS WHERE LOGIN_NAME = 'bookkeeper'")).ToInt(); }

    std::unique_ptr<test::TestDatabase> FDb;
    // Declared after FDb, so it is destroyed first and the connection is gone before its database.
    std::unique_ptr<db::Connection> FBookkeeper;
};

TEST_F(UserProceduresTest, OnlyAnAdministratorManagesLoginsOrChangesTheFlagAndARefusalChangesNothing)
{
    const int bookkeeper = Bookkeeper();
    const QString refused = QStringLiteral("Only an administrator can manage logins.");
    struct Case {
        const char* Name;
        QString Proc;
        QVector<std::pair<const char*, Variant>> Args;
        QString Text;
    };
    // Each call would change something if it were let through. The "own flag" case even gives the
    // correct old password, so the refusal can come only from the changed flag.
    const Case cases[] = {
        {"add", QStringLiteral("ae_se_user_add_login"), {{"LoginName", QStringLiteral("sneaky")}}, refused},
        {"update", QStringLiteral("ae_se_user_update"), {{"UserID", bookkeeper}, {"IsAdmin", 1}}, refused},
        {"drop", QStringLiteral("ae_se_user_drop_login"), {{"UserID", 1}}, refused},
        {"own flag", QStringLiteral("de_employee_update"),
         {{"login_name", QStringLiteral("bookkeeper")}, {"password", QStringLiteral("n3w")},
          {"old_password", QString::fromLatin1(DemoPassword)}, {"is_admin", 1}},
         QStringLiteral("Only an administrator can change the administrator flag.")},
    };
    // Taken once before the loop and compared after each case, so a refusal that left something
    // behind is reported under the name of its case.
    const QString before = FDb->Digest();
    for (const Case& c : cases) {
        EXPECT_EQ(test::RaisedText([&] { Call(*FBookkeeper, c.Proc, c.Args); }), c.Text) << c.Name;
        EXPECT_EQ(FDb->Digest(), before) << c.Name;
    }
    // The "own flag" call also carried a new password; the old one still working shows that it was
    // refused together with the flag.
    EXPECT_TRUE(LogsIn(DemoBookkeeperLogin, QString::fromLatin1(DemoPassword)));
    EXPECT_FALSE(IsAdmin(bookkeeper));
    // Without a change of the flag the bookkeeper changes its own password.
    Call(*FBookkeeper, QStringLiteral("de_employee_update"),
         {{"login_name", QStringLiteral("bookkeeper")}, {"password", QStringLiteral("n3w")},
          {"old_password", QString::fromLatin1(DemoPassword)}, {"is_admin", 0}});
    EXPECT_TRUE(LogsIn(DemoBookkeeperLogin, QStringLiteral("n3w")));
}

TEST_F(UserProceduresTest, AnAddedLoginReservesAKeyNoPersonTakesUntilItsEmployeeIsStored)
{
    // The name reaches the database as a value, quote and all.
    const QString name = QStringLiteral("o'neil");
    // The blanks around the name are cut off: the view below shows it without them.
    const int key = Admin(QStringLiteral("ae_se_user_add_login"), {{"LoginName", QStringLiteral(" o'neil ")}, {"IsLoginNTUser", 0}}).ToInt();
    // The new key lies above every stored person's, although no person has been stored for it yet.
    EXPECT_GT(key, Scalar(QStringLiteral("SELECT MAX(ID) FROM AE_PERSONS")).ToInt());
    // Joins four columns into one text to compare them at once. COALESCE turns a missing group
    // into "-", since a null would make the whole joined text null.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT LOGIN_NAME || '|' || USER_NAME || '|' || IS_NT_USER || '|' || COALESCE(CAST(GROUP_ID AS VARCHAR(20)), '-')"
                                    " FROM V_USERS WHERE USER_ID = :K"),
                     {key})
                  .ToString(),
              "o'neil|o'neil|0|-");
    // A login added without a password is marked as such, and an empty password does not open it.
    EXPECT_EQ(EmbeddedServer::LoginState(FDb->Folder(), name), EmbeddedServer::TLoginState::NoPassword);
    EXPECT_FALSE(LogsIn("o'neil", QString()));
    // Names are compared without regard to case, and the message repeats the name as the caller
    // wrote it.
    EXPECT_EQ(test::RaisedText([&] { Admin(QStringLiteral("ae_se_user_add_login"), {{"LoginName", QStringLiteral("O'NEIL")}}); }),
              "The login 'O'NEIL' already exists.");

    // A person stored in the meantime gets a higher key, so the reserved one is still free for the
    // employee inserted below.
    FDb->Exec(QStringLiteral("INSERT INTO V_PAYEES (COMPANY_ID, NAME) VALUES (1, 'After the login')"));
    EXPECT_GT(Scalar(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE NAME = 'After the login'")).ToInt(), key);
    // Answers 1 as long as no employee stands behind the login; login 1 already has one and gives
    // 0.
    EXPECT_EQ(Admin(QStringLiteral("ae_se_login_is_unique"), {{"LoginID", key}}).ToInt(), 1);
    EXPECT_EQ(Admin(QStringLiteral("ae_se_login_is_unique"), {{"LoginID", 1}}).ToInt(), 0);
    // The employee is stored under the reserved key, which turns the answer for the same login
    // from 1 to 0.
    FDb->Exec(QStringLiteral("INSERT INTO V_EMPLOYEES (ID, COMPANY_ID, NAME) VALUES (:K, 1, 'Pat')"), {key});
    EXPECT_EQ(Admin(QStringLiteral("ae_se_login_is_unique"), {{"LoginID", key}}).ToInt(), 0);
    // Once the employee is stored, its key can no longer be released (-1) and its login can no
    // longer be dropped.
    EXPECT_EQ(Admin(QStringLiteral("ae_se_employee_release"), {{"employee_id", key}}).ToInt(), -1);
    EXPECT_EQ(test::RaisedText([&] { Admin(QStringLiteral("ae_se_user_drop_login"), {{"UserID", key}}); }),
              "The login 'o'neil' is used by an employee.");

    // The counterpart to the refusal above: this login can be dropped, and it then disappears from
    // the view.
    const int unused = Scalar(QStringLiteral("SELECT EMPLOYEE_ID FROM AE_SE_LOGINS WHERE LOGIN_NAME = :L"),
                              {QString::fromLatin1(DemoNewLogin)}).ToInt();
    Admin(QStringLiteral("ae_se_user_drop_login"), {{"UserID", unused}});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM V_USERS WHERE USER_ID = :K"), {unused}).ToInt(), 0);
}

TEST_F(UserProceduresTest, AnotherUsersUpdateSetsTheFlagAndOnlyWithAPasswordTheHash)
{
    const int bookkeeper = Bookkeeper();
    const QString secret = QString::fromLatin1(DemoPassword);
    // With an empty password only the flag is applied: the old password, also empty here, is not
    // held against the stored one.
    Admin(QStringLiteral("ae_se_user_update"), {{"UserID", bookkeeper}, {"Password", QString()}, {"OldPassword", QString()}, {"IsAdmin", 1}});
    EXPECT_TRUE(IsAdmin(bookkeeper));
    // The flag is kept in two places, the group membership and the employee's column, and both
    // must change together here and when it is taken away below.
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT IS_ADMIN FROM AE_EMPLOYEES WHERE ID = :E"), {bookkeeper}).ToBool());
    EXPECT_TRUE(LogsIn(DemoBookkeeperLogin, secret));

    // A wrong old password refuses the whole update: IsAdmin 0 is sent too, but the unchanged
    // digest shows that it was not applied either.
    const QString before = FDb->Digest();
    EXPECT_EQ(test::RaisedText([&] {
                  Admin(QStringLiteral("ae_se_user_update"),
                        {{"UserID", bookkeeper}, {"Password", QStringLiteral("x2")}, {"OldPassword", QStringLiteral("wrong")}, {"IsAdmin", 0}});
              }),
              "The old password is not correct.");
    EXPECT_EQ(FDb->Digest(), before);
    EXPECT_TRUE(LogsIn(DemoBookkeeperLogin, secret));

    // Even an administrator has to give the user's old password to set a new one; with it,
    // password and flag change in one call.
    Admin(QStringLiteral("ae_se_user_update"), {{"UserID", bookkeeper}, {"Password", QStringLiteral("x2")}, {"OldPassword", secret}, {"IsAdmin", 0}});
    EXPECT_FALSE(IsAdmin(bookkeeper));
    EXPECT_FALSE(Scalar(QStringLiteral("SELECT IS_ADMIN FROM AE_EMPLOYEES WHERE ID = :E"), {bookkeeper}).ToBool());
    EXPECT_TRUE(LogsIn(DemoBookkeeperLogin, QStringLiteral("x2")));
    // The new password replaces the old one and does not work beside it.
    EXPECT_FALSE(LogsIn(DemoBookkeeperLogin, secret));
}

TEST_F(UserProceduresTest, TheOwnLogInWithAnEmptyNewPasswordKeepsItAndAppliesOnlyTheFlag)
{
    const QString secret = QString::fromLatin1(DemoPassword);
    // The old password is wrong on purpose: with an empty new password it is not looked at, so the
    // call passes and takes the flag away.
    Admin(QStringLiteral("de_employee_update"),
          {{"login_name", QStringLiteral("admin")}, {"password", QString()}, {"old_password", QStringLiteral("not checked")}, {"is_admin", 0}});
    EXPECT_TRUE(LogsIn(DemoLogin, secret));
    EXPECT_FALSE(IsAdmin(1));
    // The same kind of wrong password counts as soon as a new one is given, and the flag sent
    // along stays as it was.
    EXPECT_EQ(test::RaisedText([&] {
                  Admin(QStringLiteral("de_employee_update"),
                        {{"login_name", QStringLiteral("admin")}, {"password", QStringLiteral("n3w")}, {"old_password", QStringLiteral("bad")},
                         {"is_admin", 1}});
              }),
              "The old password is not correct.");
    EXPECT_FALSE(IsAdmin(1));
    // Employee 1 stays an administrator by its key: it may take the flag back.
    Admin(QStringLiteral("de_employee_update"),
          {{"login_name", QStringLiteral("admin")}, {"password", QStringLiteral("n3w")}, {"old_password", secret}, {"is_admin", 1}});
    EXPECT_TRUE(IsAdmin(1));
    EXPECT_TRUE(LogsIn(DemoLogin, QStringLiteral("n3w")));
}

}  // namespace
}  // namespace lw::schema
