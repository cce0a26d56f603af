#include "PendingWindows.h"
#include "ShellFixture.h"

#include "shell/start/AccountingLoader.h"
#include "shell/start/StartUp.h"
#include "shell/manage/LedgerwickCollectionProvider.h"
#include "shell/start/frmEmployeeLogin.h"
#include "shell/start/frmSplash.h"

#include "documents/elements/DocumentElementClasses.h"
#include "documents/validators/DocumentValidator.h"
#include "engine/operations/AEDataProvider.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "platform/db/Connection.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "platform/registry/Registry.h"
#include "support/ui/ScopedWindowFactory.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using lw::controls::WindowFactoryRegistry;
using lw::db::embedded::EmbeddedServer;
using lw::test::Boxes;
using lw::test::Dialogs;
using lw::test::TerminateCalled;
using lw::test::Terminations;

namespace {

// Expected for each refusal by the loader, whether the right, the employee or the IsAllowed answer
// is at fault.
const QString NoAccess = QStringLiteral("You have no access to accounting application! Contact your system administrator");

}  // namespace

TEST_F(ShellTest, MissingInstallKeyEndsAtOnceWithoutShutDownWrites)
{
    lw::registry::Registry(lw::registry::HKEY_LOCAL_MACHINE).DeleteKey(TManage::InstallKey);
    Manage().SetArguments({Login, Password});
    // In the tests a termination throws instead of ending the process, so control comes back here
    // and the recorded call can be examined.
    EXPECT_THROW(Manage().LogIn(), TerminateCalled);
    ASSERT_EQ(Terminations().Calls().size(), 1u);
    EXPECT_EQ(Terminations().Calls()[0].Message, QStringLiteral("Application is not properly installed. Exiting now."));
    EXPECT_NE(Terminations().Calls()[0].ExitCode, 0);
    FManage.reset();  // nothing of the log-in exists, so nothing is written
    // A null value means the user key was never given a name; ShutDownWritesTheUserKey checks the
    // opposite case.
    EXPECT_TRUE(RegistryValue(QStringLiteral("HKEY_CURRENT_USER"), TManage::InstallKey, QStringLiteral("User Name")).IsNull());
}

TEST_F(ShellTest, WrongPasswordShowsTheLoginFailedBox)
{
    // The right is granted so that the password is the only thing wrong.
    GrantAccounting();
    Manage().SetArguments({Login, QStringLiteral("wrong")});
    EXPECT_FALSE(Manage().LogIn());
    ASSERT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Accounting Login Failed."));
    EXPECT_EQ(Boxes().Last().Icon, mtWarning);
    EXPECT_FALSE(Boxes().Last().Text.isEmpty());
    EXPECT_FALSE(Manage().ShowSplash());  // the splash is tried once only
}

TEST_F(ShellTest, TwoArgumentsLogInWithoutTheDialogAndStoreTheValues)
{
    LogInWithArguments();
    EXPECT_TRUE(Dialogs().Shown().empty());
    EXPECT_TRUE(Boxes().Shown().empty());
    EXPECT_EQ(Manage().Gateway()->BranchID(), QStringLiteral("1"));
    EXPECT_EQ(Manage().Gateway()->LoginID(), QStringLiteral("2"));
    EXPECT_EQ(Manage().CurrentEmployee()->GetObjectID().ToString(), QStringLiteral("2"));
    EXPECT_NE(Manage().CollectionProvider(), nullptr);
    // Both have to be the same object, not merely two providers that are set.
    EXPECT_EQ(Manage().DataProvider()->CollectionProvider(), Manage().CollectionProvider());
    EXPECT_NE(Manage().SharedSettings(), nullptr);
    // The name is in the machine's key as soon as the log-in is done, without waiting for the
    // shut-down.
    lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
    machine.OpenKey(TManage::InstallKey, false);
    EXPECT_EQ(machine.ReadString(QStringLiteral("User Name"), QString()), Login);
}

TEST_F(ShellTest, TheDialogIsShownForOneArgumentAndOnLogOn)
{
    GrantAccounting();
    // One argument is not enough to log in, so LogIn asks. Two arguments would be enough for
    // LogIn, so the second round calls LogOn, which has to ask all the same.
    for (const QStringList& args : {QStringList{Login}, QStringList{Login, Password}}) {
        Manage().SetArguments(args);
        // The database name is captured by value and the dialog must already show it; only the
        // login and password are filled in here.
        Dialogs().Queue([database = Db().DatabaseName()](QDialog& dialog) {
            auto& login = dynamic_cast<TfrmEmployeeLogin&>(dialog);
            EXPECT_EQ(login.cbDb->currentText(), database);
            login.edtUserName->setText(ShellTest::Login);
            login.edtPassword->setText(ShellTest::Password);
            login.bOk->click();
        });
        EXPECT_TRUE(args.size() == 1 ? Manage().LogIn() : Manage().LogOn());
    }
    EXPECT_EQ(Dialogs().Shown().size(), 2u);
    // Once LogOn is done, the dialog must not stay forced for later log-ins.
    EXPECT_FALSE(Manage().ForceLoginDialog());
}

TEST_F(ShellTest, CancelledDialogEndsQuietly)
{
    // Closes the dialog with this result, with no function to fill in its fields.
    Dialogs().QueueResult(QDialog::Rejected);
    EXPECT_FALSE(Manage().LogIn());
    EXPECT_TRUE(Boxes().Shown().empty());
    EXPECT_EQ(Manage().Connection(), nullptr);
}

TEST_F(ShellTest, TheLoaderRefusesLoginsWithoutAccess)
{
    // Arrange receives the fixture because the captureless lambdas in the table have no other way
    // to reach its members.
    struct Case {
        const char* Name;
        std::function<void(ShellTest&)> Arrange;
        bool Allowed;
    };
    // A status of 0 refuses the login, while 1 and Null let it in. A Null answer from IsAllowed
    // refuses it, so Null does not mean the same in the two places.
    const Case cases[] = {
        {"no right", [](ShellTest&) {}, false},
        {"right", [](ShellTest& t) { t.GrantAccounting(); }, true},
        {"no employee", [](ShellTest& t) { t.GrantAccounting(); t.Exec(QStringLiteral("DELETE FROM AE_PERSONS WHERE ID = 2")); }, false},
        {"enabled (1)", [](ShellTest& t) { t.GrantAccounting(); t.Exec(QStringLiteral("UPDATE AE_EMPLOYEES SET STATUS = 1 WHERE ID = 2")); }, true},
        {"disabled (0)", [](ShellTest& t) { t.GrantAccounting(); t.Exec(QStringLiteral("UPDATE AE_EMPLOYEES SET STATUS = 0 WHERE ID = 2")); }, false},
        {"status Null", [](ShellTest& t) { t.GrantAccounting(); t.Exec(QStringLiteral("UPDATE AE_EMPLOYEES SET STATUS = NULL WHERE ID = 2")); }, true},
        {"IsAllowed answers Null",
         [](ShellTest& t) {
             t.GrantAccounting();
             // The right stays granted; only the procedure behind the method is exchanged for one
             // that answers Null.
             t.Exec(QStringLiteral("UPDATE AE_BS_METHODS SET DB_NAME = 'test_answer_null' WHERE NAME = 'IsAllowed'"));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case changes rights or rows, so it starts from a new database and leaves nothing to
        // the next.
        FreshDatabase();
        c.Arrange(*this);
        Manage().SetArguments({Login, Password});
        EXPECT_EQ(Manage().LogIn(), c.Allowed);
        if (c.Allowed) {
            EXPECT_TRUE(Boxes().Shown().empty());
        } else {
            // Last needs at least one recorded box, hence an assertion and not an expectation.
            ASSERT_FALSE(Boxes().Shown().empty());
            EXPECT_EQ(Boxes().Last().Text, NoAccess);
            EXPECT_EQ(Boxes().Last().Icon, mtError);
        }
        // Empties the recorded boxes; otherwise a refused case would make the check for no boxes
        // fail in the next allowed one.
        lw::test::ResetTestDoubles();
    }
}

TEST_F(ShellTest, EmployeeOneNeedsNoRight)
{
    // Employee 1 is the administrator login's alone: log in as it.
    Db().SetLogin(QStringLiteral("admin"));
    // GrantAccounting is not called here, and the same lack gets employee 2 refused in the "no
    // right" case above.
    Manage().SetArguments({QStringLiteral("admin"), QString::fromLatin1(lw::test::TestPassword)});
    EXPECT_TRUE(Manage().LogIn());
    EXPECT_TRUE(Boxes().Shown().empty());
}

TEST_F(ShellTest, EmployeeOneStillNeedsItsIsAllowedAnswer)
{
    Db().SetLogin(QStringLiteral("admin"));
    // Being employee 1 makes up for the missing right only; a Null answer still refuses the login.
    Exec(QStringLiteral("UPDATE AE_BS_METHODS SET DB_NAME = 'test_answer_null' WHERE NAME = 'IsAllowed'"));
    Manage().SetArguments({QStringLiteral("admin"), QString::fromLatin1(lw::test::TestPassword)});
    EXPECT_FALSE(Manage().LogIn());
    EXPECT_EQ(Boxes().Last().Text, NoAccess);
}

TEST_F(ShellTest, NoCompanyAndNoneCreatedEndsTheProgram)
{
    GrantAccounting();
    // Cleared before the delete, so that no person still points at a company when the rows go.
    Exec(QStringLiteral("UPDATE AE_PERSONS SET COMPANY_ID = NULL"));
    Exec(QStringLiteral("DELETE FROM COMPANY"));
    {
        // Stands in for the company window while in scope. Null as its result means that the user
        // closed it without creating a company.
        const lw::test::ScopedModalFactory company(QStringLiteral("TfrmCompany"),
                                                   [](QWidget*, TEzAggregableObject*, int) { return Variant::Null(); });
        Manage().SetArguments({Login, Password});
        EXPECT_THROW(Manage().LogIn(), TerminateCalled);
    }
    // One box comes before the company window and one after it, and their order is checked too.
    ASSERT_EQ(Boxes().Shown().size(), 2u);
    EXPECT_EQ(Boxes().Shown()[0].Text, QStringLiteral("There are no companies. You should create at least one company."));
    EXPECT_EQ(Boxes().Shown()[1].Text, QStringLiteral("You should create at least one company. Program will be closed."));
    EXPECT_EQ(Boxes().Shown()[1].Title, QStringLiteral("Warning"));
    EXPECT_EQ(Terminations().Calls().size(), 1u);
}

TEST_F(ShellTest, TheEmployeesBranchAndGroupingSetTheGateway)
{
    Exec(QStringLiteral("INSERT INTO COMPANY (ID, NAME) VALUES (2, 'Second Co')"));
    // Confirms the starting value, so the 2 read from the gateway below can come only from the
    // update.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT BRANCH_ID FROM AE_EMPLOYEES WHERE ID = 2")).ToInt(), 1);  // its company
    Exec(QStringLiteral("UPDATE AE_EMPLOYEES SET BRANCH_ID = 2, SHOW_GROUPED = 1 WHERE ID = 2"));
    LogInWithArguments();
    EXPECT_EQ(Manage().Gateway()->BranchID(), QStringLiteral("2"));
    EXPECT_TRUE(Manage().Gateway()->ShowGroup());
}

TEST_F(ShellTest, TheNewCompanyBecomesTheEmployeesCompany)
{
    GrantAccounting();
    Exec(QStringLiteral("UPDATE AE_PERSONS SET COMPANY_ID = NULL"));
    Exec(QStringLiteral("DELETE FROM COMPANY"));
    {
        const lw::test::ScopedModalFactory company(QStringLiteral("TfrmCompany"), [this](QWidget*, TEzAggregableObject* object, int) {
            EXPECT_EQ(object, nullptr);
            Exec(QStringLiteral("INSERT INTO COMPANY (NAME) VALUES ('New Co')"));
            return Scalar(QStringLiteral("SELECT MAX(ID) FROM COMPANY"));
        });
        Manage().SetArguments({Login, Password});
        EXPECT_TRUE(Manage().LogIn());
    }
    // The table was emptied first, so the highest ID is the new company's. It has to reach three
    // places: the gateway, the person's company and the employee's branch.
    const Variant newId = Scalar(QStringLiteral("SELECT MAX(ID) FROM COMPANY"));
    EXPECT_EQ(Manage().Gateway()->BranchID(), newId.ToString());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COMPANY_ID FROM AE_PERSONS WHERE ID = 2")).ToString(), newId.ToString());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT BRANCH_ID FROM AE_EMPLOYEES WHERE ID = 2")).ToString(), newId.ToString());
}

TEST_F(ShellTest, AnEmployeeWithoutCompanyChoosesOneFirst)
{
    GrantAccounting();
    SetEmployeeCompany(Variant::Null());
    // No window is opened with -1 here, so the value would show that the options window never came
    // up.
    int shownMode = -1;
    {
        const lw::test::ScopedModalFactory options(QStringLiteral("TfrmOptions"), [&](QWidget*, TEzAggregableObject*, int mode) {
            shownMode = mode;
            // The current employee is already loaded while the window is open, and its branch is
            // set on that object, not in the database. The log-in must pick the value up from
            // there.
            TEzAggregableObject& employee = *TManage::Instance()->CurrentEmployee();
            employee.GetPropertyByName(TManage::BranchField(employee))->SetValue(1);
            return Variant(1);
        });
        Manage().SetArguments({Login, Password});
        EXPECT_TRUE(Manage().LogIn());
    }
    EXPECT_EQ(shownMode, 1);
    EXPECT_EQ(Manage().Gateway()->BranchID(), QStringLiteral("1"));
}

TEST_F(ShellTest, ListDefinitionsAreReadFromTheProgramFolder)
{
    GrantAccounting();
    // Removed before the log-in reads it. The folder named in the box shows where the file was
    // looked for.
    QFile::remove(FProgramDir->FilePath(QStringLiteral("ListDefinition.xml")));
    Manage().SetArguments({Login, Password});
    EXPECT_FALSE(Manage().LogIn());
    EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Accounting Login Failed."));
    EXPECT_TRUE(Boxes().Last().Text.contains(FProgramDir->Path()));
}

TEST_F(ShellTest, ShutDownWritesTheUserKey)
{
    LogInWithArguments();
    // Changed after the log-in, so the value found in the registry must come from the gateway's
    // state at shut-down.
    Manage().Gateway()->SetShowGroup(true);
    FManage.reset();
    const QString key = TManage::InstallKey;
    EXPECT_EQ(RegistryValue(QStringLiteral("HKEY_CURRENT_USER"), key, QStringLiteral("BranchID")).ToString(), QStringLiteral("1"));
    EXPECT_TRUE(RegistryValue(QStringLiteral("HKEY_CURRENT_USER"), key, QStringLiteral("ShowBranchesGroup")).ToBool());
    EXPECT_EQ(RegistryValue(QStringLiteral("HKEY_CURRENT_USER"), key, QStringLiteral("User Name")).ToString(), Login);
}

TEST_F(ShellTest, APendingOwnLoginChangeIsStoredAtShutDown)
{
    LogInWithArguments();
    // The login name stays the same; the third value is the old password and the fourth the new
    // one. The blanks around the new one must be dropped, so " n3w-pass " is stored as "n3w-pass".
    Manage().SetPendingLogin({Login, Login, Password, QStringLiteral(" n3w-pass "), false});
    FManage.reset();
    EXPECT_TRUE(Boxes().Shown().empty());
    // The manager and its connection are gone by now, so the password is checked against the
    // server folder directly.
    EXPECT_TRUE(EmbeddedServer::VerifyLogin(Db().Folder(), Login, QStringLiteral("n3w-pass")));
}

TEST_F(ShellTest, AFailedPendingLoginChangeIsShownAtShutDown)
{
    LogInWithArguments();
    // The old password given is wrong, so the change has to fail and the current password must
    // still be valid afterwards.
    Manage().SetPendingLogin({Login, Login, QStringLiteral("not the old one"), QStringLiteral("n3w"), false});
    FManage.reset();
    ASSERT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Warning"));
    EXPECT_TRUE(Boxes().Last().Text.contains(QStringLiteral("old password")));
    EXPECT_TRUE(EmbeddedServer::VerifyLogin(Db().Folder(), Login, Password));
}

TEST_F(ShellTest, LogOffStoresThePendingChangeAndKeepsTheConnection)
{
    LogInWithArguments();
    Manage().SetPendingLogin({Login, Login, Password, QStringLiteral("n3w"), false});
    // With a change pending, LogOff stores it, clears it and stays connected. With none left, the
    // second call disconnects.
    Manage().LogOff();
    EXPECT_FALSE(Manage().PendingLoginChange());
    EXPECT_TRUE(Manage().Connection()->Connected());
    Manage().LogOff();
    EXPECT_FALSE(Manage().Connection()->Connected());
}

TEST(ShellCommandLine, ThePasswordLeavesTheArgumentMemory)
{
    // Writable arrays and not pointers to literals, because SetCommandLine overwrites the password
    // where it lies.
    char program[] = "Accounting";
    char user[] = "clerk";
    char password[] = "top-secret";
    char* argv[] = {program, user, password, nullptr};
    TManage manage;
    manage.SetCommandLine(3, argv);
    // The program's name is left out, and the password is still here because it was copied before
    // being overwritten.
    EXPECT_EQ(manage.Arguments(), (QStringList{QStringLiteral("clerk"), QStringLiteral("top-secret")}));
    // sizeof counts the closing zero, so all 11 bytes of the ten-letter password are compared.
    EXPECT_EQ(std::string(password, sizeof password), std::string(sizeof password, '\0'));
    EXPECT_STREQ(user, "clerk");
}

TEST(StartUpRegistration, RegistersDocumentClassesAndValidatorsOnceInOrder)
{
    RegisterSubsystems();
    // The second call must add nothing; a doubled entry would make the lists below too long.
    RegisterSubsystems();
    QStringList validators;
    for (const TDocumentValidatorClass& c : DocumentValidatorClasses())
        validators << c.ClassName;
    // Order and spelling both count: these are the class names as registered, including
    // "TPurcahseOrderValidator".
    EXPECT_EQ(validators, (QStringList{"TPurcahseOrderValidator", "TInvoiceValidator", "TSalesOrderValidator",
                                       "TReceiptValidator", "TReturnPOValidator", "TJournalEntryValidator",
                                       "TReturnPOReceiptValidator", "TReturnSOValidator", "TCreditMemoValidator",
                                       "TBillValidator"}));
    EXPECT_EQ(DocumentElementClassNames().size(), 8);
    // The validator list outlives the test, so it is emptied again for the tests that follow.
    UnregisterDocumentValidators();
}

TEST(StartUpRegistration, EveryWindowTheManagerOpensIsRegisteredUnlessPending)
{
    RegisterSubsystems();
    const QStringList pending = PendingWindows();
    const QStringList names = TManage::WindowNames();
    for (const QString& name : names) {
        const bool registered = WindowFactoryRegistry::IsRegistered(name);
        // Fails both ways: for a window that nothing registers and is not listed as pending, and
        // for one that is registered but still listed.
        EXPECT_EQ(registered, !pending.contains(name)) << name.toStdString();
    }
    // A pending window is one the manager opens or a page's form, and nothing builds it yet.
    for (const QString& name : pending) {
        EXPECT_TRUE(names.contains(name) || name.startsWith(QLatin1String("Tfrm"))) << name.toStdString();
        // Repeated here because a pending page form need not be among the manager's names, and the
        // loop above would then miss it.
        EXPECT_FALSE(WindowFactoryRegistry::IsRegistered(name)) << "registered, take it off the list: " << name.toStdString();
    }
    UnregisterDocumentValidators();
}

TEST(Splash, ThePictureIsCompiledIntoTheProgram)
{
    TfrmSplash splash;
    // An assertion, since the size checks below mean nothing without a picture.
    ASSERT_FALSE(splash.imgSplash->pixmap().isNull());
    EXPECT_EQ(splash.imgSplash->pixmap().size(), QSize(265, 129));
    // The window has to be exactly as large as its picture, with no border left around it.
    EXPECT_EQ(splash.size(), splash.imgSplash->pixmap().size());
}
