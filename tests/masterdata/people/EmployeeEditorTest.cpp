// The employee editor and the add-login dialog: their checks as tables, and the windows
// through the manager on the demo database with the server's logins.
#include "MasterDataFixture.h"

#include "masterdata/people/EmployeeRules.h"
#include "masterdata/people/frmEmployee.h"

#include "controls/combos/EZComboBoxEx.h"
#include "errorreport/dialogs/UIState.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "platform/db/Connection.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "schema/embedded/EmbeddedSchema.h"
#include "shell/manage/Manage.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <pugixml.hpp>
#include <sstream>

namespace {

using lw::db::embedded::EmbeddedServer;
using lw::test::Boxes;
using lw::test::Dialogs;

// Folder() turns this name into the server's folder, where the tests look up login states and
// verify passwords directly, past the editor.
const QString Server = QStringLiteral("masterdata");
// The password both demo logins are expected to have still after an edit that typed none.
const QString Password = QStringLiteral("master-data-pw");

// CheckEmployee is tested here without a window. Rows with two faults fix the order: a used login
// is reported before a blank first name, a blank first name before a missing company, and a
// missing company before a missing login.
TEST(EmployeeRules, TheEditorChecksItsValuesInOrder)
{
    // Members not set here keep the defaults of TEmployeeValues. The "valid" row proves that those
    // defaults pass, and rows such as "inactive company" rely on the flag they clear having
    // started as true.
    TEmployeeValues valid;
    valid.HasLogin = valid.LoginSelectable = valid.HasCompany = true;
    valid.FirstName = QStringLiteral("Ann");
    struct Case {
        const char* Name;
        std::function<void(TEmployeeValues&)> Change;
        const char* Text;
        const char* Focus;
        // The tab that has to be in front for Focus to be visible: 0 for the personal fields, 1
        // for the login fields. The -1 of accepted rows is never compared.
        int Page;
    };
    // Several checks have a gate. Uniqueness matters only when a login is chosen and may be
    // changed, so an existing employee keeps its own. The password checks wait for
    // PasswordModified, and the old password is asked for only when its edit is enabled. Two
    // blanks count as no password, yet "x" and "x " differ, so the comparison of the two entries
    // does not trim.
    const Case cases[] = {
        {"valid", [](auto&) {}, nullptr, nullptr, -1},
        {"used login", [](auto& v) { v.LoginUnique = false; v.FirstName.clear(); },
         "Selected login already used by existing employee!\r\nPlease select other login or create new one.", "cbLogin", 1},
        {"an existing employee keeps its login", [](auto& v) { v.LoginUnique = false; v.LoginSelectable = false; }, nullptr, nullptr, -1},
        {"old password", [](auto& v) { v.PasswordModified = v.OldPasswordEnabled = true; v.Password = v.Retyped = QStringLiteral("x"); },
         "You must enter old password!", "edtOldPasswd", 1},
        {"no old password for a new one", [](auto& v) { v.PasswordModified = true; v.Password = v.Retyped = QStringLiteral("x"); },
         nullptr, nullptr, -1},
        {"blank password", [](auto& v) { v.PasswordModified = true; v.Password = v.Retyped = QStringLiteral("  "); },
         "You must enter the password!", "edtPasswd", 1},
        {"retyped differs", [](auto& v) { v.PasswordModified = true; v.Password = QStringLiteral("x"); v.Retyped = QStringLiteral("x "); },
         "Password and retyped password don't match!", "edtPasswd2", 1},
        {"typed but not modified", [](auto& v) { v.Password = QStringLiteral("x"); }, nullptr, nullptr, -1},
        {"first name", [](auto& v) { v.FirstName = QStringLiteral(" "); v.HasCompany = false; }, "Employee First Name can't be blank!",
         "edtFirstName", 0},
        {"e-mail", [](auto& v) { v.EMail = QStringLiteral("ann@"); }, "Entered e-mail is invalid!", "edtEMail", 0},
        {"company", [](auto& v) { v.HasCompany = false; v.HasLogin = false; }, "You should choose a company!", "cbCompany", 0},
        {"inactive company", [](auto& v) { v.CompanyActive = false; }, "You can not choose inactive company!", "cbCompany", 0},
        {"no login", [](auto& v) { v.HasLogin = false; v.LoginUnique = false; }, "You must select login!", "cbLogin", 1},
    };
    for (const Case& c : cases) {
        TEmployeeValues v = valid;
        c.Change(v);
        const auto refusal = CheckEmployee(v);
        // A wrong verdict ends the test here, so the lines below run only for a refusal that the
        // table expects and has texts for.
        ASSERT_EQ(refusal.has_value(), c.Text != nullptr) << c.Name;
        if (!refusal)
            continue;
        EXPECT_EQ(refusal->Text, QString::fromLatin1(c.Text)) << c.Name;
        EXPECT_STREQ(refusal->Focus, c.Focus) << c.Name;
        EXPECT_EQ(refusal->Page, c.Page) << c.Name;
    }
}

// The second argument tells whether the login is a Windows one. The doubled backslash in the
// source is a single character in the login.
TEST(EmployeeRules, ANewLoginNeedsANameAndABackslashOnlyForAWindowsLogin)
{
    EXPECT_EQ(CheckNewLogin(QStringLiteral("  "), true)->Text, "You should enter the new login or press cancel!");
    EXPECT_EQ(CheckNewLogin(QStringLiteral("HARBOR\\ann"), false)->Text, "Login can't contain '\\' character, if it's not a windows login!");
    // The focus goes to the check box and not to the name, since ticking it makes the same text
    // acceptable, as the next line shows.
    EXPECT_STREQ(CheckNewLogin(QStringLiteral("HARBOR\\ann"), false)->Focus, "cbxWin");
    EXPECT_FALSE(CheckNewLogin(QStringLiteral("HARBOR\\ann"), true));
    EXPECT_FALSE(CheckNewLogin(QStringLiteral("ann"), false));
}

// Drives the employee editor through the manager, as the program does, and looks at the result
// from three sides: the tables, the embedded server's logins and the trace of called procedures.
class EmployeeEditorTest : public MasterDataTest {
protected:
    // Opens the editor for an existing employee, or for a new one when id is empty, and returns
    // the key that EditObject reports. The result starts out Null and stays so after a cancel or a
    // refusal of rights, which is what the tests check for.
    Variant Edit(const Variant& id, Script script)
    {
        std::unique_ptr<TEzAggregableObject> row;
        if (!id.IsEmptyOrNull()) {
            // Only the key is put on the object. For a new employee row stays null, and EditObject
            // receives a null pointer.
            row = TEzAggregableObject::Create(Manage().DataProvider(), QStringLiteral("CDEEmployee"));
            row->SetObjectID(id);
        }
        // An empty script queues nothing. The test without administrator rights needs this, as no
        // window opens there to use the script up.
        if (script)
            Dialogs().Queue(std::move(script));
        Variant result;
        Manage().EditObject(QStringLiteral("CDEEmployee"), row.get(), result);
        return result;
    }
    static QString Folder() { return EmbeddedServer::FolderOf(Server); }
    // A login name no other test process uses: the server's logins are shared.
    static QString UniqueLogin(const char* stem)
    {
        // The process id keeps test programs that run at the same time apart; within one process
        // the stem has to differ from test to test.
        return QStringLiteral("%1%2").arg(QLatin1String(stem)).arg(QCoreApplication::applicationPid());
    }
    // Gives the employee key stored with the login, or an empty value when there is no such login.
    // The key exists as soon as the login is added, before an employee is saved under it.
    Variant UserID(const QString& login)
    {
        return Scalar(QStringLiteral("SELECT EMPLOYEE_ID FROM AE_SE_LOGINS WHERE LOGIN_NAME = :L"), {login});
    }
    bool InAdminGroup(const Variant& employee)
    {
        // Exactly one membership counts, so a doubled group row would fail the test just as a
        // missing one does.
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_SE_EMPLOYEE_GROUPS eg JOIN AE_SE_GROUPS g ON g.ID = eg.GROUP_ID"
                                     " WHERE eg.EMPLOYEE_ID = :E AND g.NAME = 'Accounting Admins'"),
                      {employee})
                   .ToInt() == 1;
    }
    // Adds the login through "Add Login..." of the open editor.
    static void AddLogin(QDialog& editor, const QString& login)
    {
        // The script must be queued before the click, because the click opens the second dialog
        // and does not return until that dialog is closed.
        Dialogs().Queue([login](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Add Login Dialog");
            Type(dialog, "edtLogin", login);
            Click(dialog, "btnOK");
        });
        Click(editor, "btnAddLogin");
    }
    static int Page(QDialog& dialog) { return Control<QTabWidget>(dialog, "PageControl")->currentIndex(); }
    // The procedures the program called between StartTrace and StopTrace.
    const QStringList& Procedures() const { return FProcedures; }
    // Clearing first leaves out the calls made while the fixture was set up, so only procedures
    // called from here on are found.
    void StartTrace()
    {
        Manage().Connection()->ClearTrace();
        Manage().Connection()->SetTraceEnabled(true);
    }
    // Copies the names out before tracing is switched off. Procedures() therefore keeps the calls
    // of the last traced stretch, whatever the test runs afterwards.
    void StopTrace()
    {
        FProcedures.clear();
        for (const auto& entry : Manage().Connection()->Trace())
            FProcedures << entry.ProcName;
        Manage().Connection()->SetTraceEnabled(false);
    }

    QStringList FProcedures;
};

// Walks through two refusals before the save succeeds, in one and the same window, so it also
// shows that a refused OK leaves the editor usable.
TEST_F(EmployeeEditorTest, ANewEmployeeWithAnAddedLoginIsStoredUnderTheLoginsKey)
{
    const QString login = UniqueLogin("clerk");
    const Variant id = Edit(Variant::Null(), [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Add Employee");
        // A new employee starts on the login tab, since a login has to be chosen first; an
        // existing one opens on tab 0.
        EXPECT_EQ(Page(dialog), 1);
        EXPECT_TRUE(Control<QCheckBox>(dialog, "cbxActive")->isChecked());
        EXPECT_FALSE(Control<QLineEdit>(dialog, "edtOldPasswd")->isEnabled());
        // A login an employee already has is refused.
        SetComboValue(Control<TEZComboBoxEx>(dialog, "cbLogin"), UserID(QStringLiteral("bookkeeper")));
        Type(dialog, "edtFirstName", QStringLiteral("Ann"));
        Click(dialog, "btnOK");
        EXPECT_EQ(Boxes().Last().Text, "Selected login already used by existing employee!\r\nPlease select other login or create new one.");
        EXPECT_EQ(Focused(dialog), "cbLogin");

        AddLogin(dialog, login);
        // The new login is selected in the combo without further action, and the button is then
        // disabled, so one window adds at most this one login.
        EXPECT_TRUE(GetComboValue(Control<TEZComboBoxEx>(dialog, "cbLogin")).Equals(UserID(login)));
        EXPECT_FALSE(Control<QPushButton>(dialog, "btnAddLogin")->isEnabled());
        Type(dialog, "edtPasswd", QStringLiteral("s3cret"));
        Type(dialog, "edtPasswd2", QStringLiteral("s3cret!"));
        Click(dialog, "btnOK");
        EXPECT_EQ(Boxes().Last().Text, "Password and retyped password don't match!");
        Type(dialog, "edtPasswd2", QStringLiteral("s3cret"));
        Type(dialog, "edtLastName", QStringLiteral("Lee"));
        Check(dialog, "cbxAdmin", true);
        Click(dialog, "btnOK");
    });
    ASSERT_FALSE(id.IsEmptyOrNull()) << Boxes().Last().Text.toStdString();
    // The employee takes over the key that was created with the login, so both sides must give the
    // same id.
    EXPECT_TRUE(id.Equals(UserID(login)));
    // The login name also becomes the person's CODE. The inner join returns a row only if person
    // and employee share the key, so one query covers both tables.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT p.PERSON_TYPE || '|' || p.NAME || '|' || p.LAST_NAME || '|' || p.CODE || '|' || p.ACTIVE"
                                    " || '|' || e.ENABLED || '|' || e.STATUS || '|' || e.COMPANY_LEVEL_ID || '|' || e.IS_ADMIN"
                                    " FROM AE_PERSONS p JOIN AE_EMPLOYEES e ON e.ID = p.ID WHERE p.ID = :Id"),
                     {id})
                  .ToString(),
              QStringLiteral("E|Ann|Lee|%1|1|1|1|1|1").arg(login));
    EXPECT_TRUE(InAdminGroup(id));
    // Asks the server itself, since the password typed in the window has to work for a real login
    // and not just be present in a table.
    EXPECT_TRUE(EmbeddedServer::VerifyLogin(Folder(), login, QStringLiteral("s3cret")));
}

TEST_F(EmployeeEditorTest, CancelAfterAddLoginDropsTheLogin)
{
    const QString login = UniqueLogin("temp");
    const QString before = Digest();
    const Variant id = Edit(Variant::Null(), [&](QDialog& dialog) {
        // Adding a login writes it at once, before the editor's OK. Between the two it exists
        // without a password, and a cancel has to take it away again from the table and from the
        // server.
        AddLogin(dialog, login);
        EXPECT_FALSE(UserID(login).IsEmptyOrNull());
        EXPECT_EQ(EmbeddedServer::LoginState(Folder(), login), EmbeddedServer::TLoginState::NoPassword);
        dialog.reject();
    });
    EXPECT_TRUE(id.IsNull());
    EXPECT_TRUE(UserID(login).IsEmptyOrNull());
    EXPECT_EQ(EmbeddedServer::LoginState(Folder(), login), EmbeddedServer::TLoginState::Missing);
    // The digest was taken before the window opened, so equality means that the added login and
    // its removal leave no trace in the data it covers.
    EXPECT_EQ(Digest(), before);
}

TEST_F(EmployeeEditorTest, TheOwnLoginIsKeptForLogOffWhichKeepsAnEmptyPasswordAndAppliesTheFlag)
{
    StartTrace();
    // Employee 1 is the user the program is logged in as. A change to the own login is not applied
    // on OK but kept as pending until LogOff.
    const Variant id = Edit(1, [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Edit Employee");
        EXPECT_EQ(Page(dialog), 0);
        EXPECT_EQ(Text(dialog, "edtFirstName"), "Dana");
        EXPECT_TRUE(Control<QCheckBox>(dialog, "cbxAdmin")->isChecked());
        // An existing employee's login is shown but cannot be exchanged.
        EXPECT_FALSE(Control<TEZComboBoxEx>(dialog, "cbLogin")->isEnabled());
        EXPECT_TRUE(GetComboValue(Control<TEZComboBoxEx>(dialog, "cbLogin")).Equals(1));
        Check(dialog, "cbxAdmin", false);
        Click(dialog, "btnOK");
    });
    StopTrace();
    EXPECT_TRUE(id.Equals(1));
    EXPECT_EQ(Boxes().Last().Text, "You've changed active user. You must relogin to apply changes.");
    EXPECT_TRUE(Manage().PendingLoginChange());
    // The trace proves the delay: the update procedure has not been called, so the user is still
    // in the administrators' group although the box was cleared.
    EXPECT_FALSE(Procedures().contains(QStringLiteral("ae_se_user_update")));
    EXPECT_TRUE(InAdminGroup(1));

    // LogOff carries out the kept change: the pending mark goes, the group membership ends, and
    // the password edits that were left empty do not overwrite the password.
    Manage().LogOff();
    EXPECT_FALSE(Manage().PendingLoginChange());
    EXPECT_FALSE(InAdminGroup(1));
    EXPECT_TRUE(EmbeddedServer::VerifyLogin(Folder(), QString::fromLatin1(lw::schema::DemoLogin), Password));
}

// The counterpart of the own login: for another user the update procedure runs on OK, and nothing
// stays pending.
TEST_F(EmployeeEditorTest, AnotherUsersEditWithoutAPasswordKeepsItAndChangesTheFlag)
{
    const Variant bookkeeper = UserID(QStringLiteral("bookkeeper"));
    StartTrace();
    const Variant id = Edit(bookkeeper, [&](QDialog& dialog) {
        EXPECT_FALSE(Control<QCheckBox>(dialog, "cbxAdmin")->isChecked());
        // The old password edit is enabled here, yet leaving it empty is no fault, because the
        // password checks start only once a password has been modified.
        EXPECT_TRUE(Control<QLineEdit>(dialog, "edtOldPasswd")->isEnabled());
        Check(dialog, "cbxAdmin", true);
        Click(dialog, "btnOK");
    });
    StopTrace();
    EXPECT_TRUE(id.Equals(bookkeeper));
    EXPECT_TRUE(Procedures().contains(QStringLiteral("ae_se_user_update")));
    EXPECT_FALSE(Manage().PendingLoginChange());
    // The flag is kept in two places, the group membership and IS_ADMIN on the employee row, and
    // both must follow the check box.
    EXPECT_TRUE(InAdminGroup(bookkeeper));
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT IS_ADMIN FROM AE_EMPLOYEES WHERE ID = :E"), {bookkeeper}).ToBool());
    EXPECT_TRUE(EmbeddedServer::VerifyLogin(Folder(), QStringLiteral("bookkeeper"), Password));
}

TEST_F(EmployeeEditorTest, AnErrorReportOfTheOpenEditorMasksThePasswordEdits)
{
    Edit(UserID(QStringLiteral("bookkeeper")), [&](QDialog& dialog) {
        // The three typed texts share one word, so a single search of the report covers all of
        // them.
        Type(dialog, "edtOldPasswd", QStringLiteral("old-Secret-1"));
        Type(dialog, "edtPasswd", QStringLiteral("new-Secret-2"));
        Type(dialog, "edtPasswd2", QStringLiteral("new-Secret-2"));
        pugi::xml_document document;
        TUIState().Write(&dialog, document.append_child("UIState"));
        std::ostringstream xml;
        document.save(xml);
        EXPECT_EQ(xml.str().find("Secret"), std::string::npos);
        // Finding the edit's name shows that the report did describe these controls; without it,
        // the missing text could simply mean that they were left out.
        EXPECT_NE(xml.str().find("edtPasswd2"), std::string::npos);
        dialog.reject();
    });
}

// The kind's row refuses the write: the person and address rows written before it go
// with the rollback, and OK again saves under the same key.
TEST_F(EmployeeEditorTest, AFailedNewEmployeeSaveLeavesEverythingAsItWasAndIsReleased)
{
    const QString login = UniqueLogin("retry");
    const Variant id = Edit(Variant::Null(), [&](QDialog& dialog) {
        AddLogin(dialog, login);
        Type(dialog, "edtFirstName", QStringLiteral("Robin"));
        // The writes are blocked after the login has been added, and the digest is taken after
        // that. It thus describes the state to which the failed save has to return, with the added
        // login still there for the second try.
        FailWrites("AE_EMPLOYEES");
        const QString before = Digest();
        StartTrace();
        Click(dialog, "btnOK");
        StopTrace();
        EXPECT_EQ(Boxes().Last().Title, "Warning");
        EXPECT_TRUE(Boxes().Last().Text.contains(QStringLiteral("The test refuses the write."))) << Boxes().Last().Text.toStdString();
        // Level 0 means that the rollback is complete and no transaction is left open that the
        // second OK would run inside.
        EXPECT_EQ(Manage().DataProvider()->TransactionLevel(), 0);
        EXPECT_EQ(Digest(), before);
        EXPECT_TRUE(Procedures().contains(QStringLiteral("ae_se_employee_release")));
        EXPECT_EQ(Text(dialog, "edtFirstName"), "Robin");
        // Inserts and updates are released separately; the second OK needs the table free for
        // both.
        AllowWrites("AE_EMPLOYEES", "INSERT");
        AllowWrites("AE_EMPLOYEES", "UPDATE");
        Click(dialog, "btnOK");
    });
    ASSERT_FALSE(id.IsEmptyOrNull());
    EXPECT_TRUE(id.Equals(UserID(login)));
    // One row and not two: the person row of the first try is gone, and the second try wrote it
    // again under the login's key.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_PERSONS WHERE NAME = 'Robin'")).ToInt(), 1);
}

class NonAdministratorEmployeeEditorTest : public EmployeeEditorTest {
protected:
    // The name is set in the constructor because GoogleTest calls SetUp only after it, so the
    // fixture can pick the name up there.
    NonAdministratorEmployeeEditorTest() { FLoginName = QString::fromLatin1(lw::schema::DemoBookkeeperLogin); }
};

TEST_F(NonAdministratorEmployeeEditorTest, ANonAdministratorGetsTheRefusalAndNoWindow)
{
    // No script is passed because no window may open. One left in the queue would never be used.
    const Variant id = Edit(1, nullptr);
    EXPECT_TRUE(id.IsNull());
    EXPECT_TRUE(Dialogs().Shown().empty());
    EXPECT_EQ(Boxes().Last().Title, "Warning");
    EXPECT_EQ(Boxes().Last().Text, "You haven't got enough rights for this operation!");
}

}  // namespace
