/*
 * Holds the objects of one log-in (connection, gateway, providers, settings, current employee,
 * report managers) and carries the program from start to shut-down. LogIn takes names and password
 * from the registry, the command line or a dialog, opens the connection and runs the loader; the
 * Set methods take ownership of the objects that make up the session. Many of these hold plain
 * pointers to one another, so users are freed before what they use, with the connection last in
 * FreeLogInObjects. Window and report calls give null or do nothing when there is no main window
 * or the user is logged off.
 */
#include "shell/manage/Manage.h"
#include "shell/manage/GeneratorReload.h"

#include "shell/start/AccountingLoader.h"
#include "shell/start/IPCConnector.h"
#include "shell/start/IPCMessage.h"
#include "shell/manage/LedgerwickCollectionProvider.h"
#include "shell/start/frmEmployeeLogin.h"
#include "shell/navigator/Navigator.h"
#include "shell/main/frmMain.h"
#include "shell/navigator/frmNavigator.h"
#include "shell/start/frmSplash.h"

#include "controls/manager/WindowFactoryRegistry.h"
#include "engine/security/AEApplicationSecurity.h"
#include "engine/operations/AEBusinessRule.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/tests/BalanceTest.h"
#include "engine/tests/TestRunner.h"
#include "errorreport/settings/EZERRegistryStorage.h"
#include "errorreport/reporter/EZOstrelErrorReporter.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/core/EZField.h"
#include "objmodel/core/EZObject.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/settings/EzRegistry.h"
#include "objmodel/settings/SettingKey.h"
#include "platform/core/Exception.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/Url.h"
#include "platform/db/Connection.h"
#include "platform/registry/Registry.h"
#include "platform/ui/actions/ActionManager.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/app/ModalRunner.h"
#include "reports/builders/PrintContextManager.h"
#include "reports/builders/ReportManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLockFile>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStandardPaths>
#include <cstring>

Q_LOGGING_CATEGORY(lcShell, "lw.shell")

using lw::controls::WindowFactoryRegistry;

namespace {

// Set at the start of the constructor and cleared by the destructor only while it still points to
// the object being destroyed, so a later manager is not lost when an earlier one goes.
TManage* gInstance = nullptr;

// The main window as a widget owner (nullptr before there is one).
QWidget* MainForm()
{
    return lw::ui::MainWindowRegistry::MainWindow();
}

}  // namespace

TManage::TManage()
{
    gInstance = this;
    FVersionText = GetVersionText();
    // The error reporter keeps its settings below the installation key and creates it
    // when it writes its defaults: whether the program is installed is known only now.
    FInstalled = lw::registry::Registry(lw::registry::HKEY_LOCAL_MACHINE).KeyExists(InstallKey);
    FErrorReporter = std::make_unique<TEZOstrelErrorReporter>(
        QStringLiteral("Accounting"), FVersionText, QString(),
        TEZERRegistryStorage::CreateOnKey(lw::registry::HKEY_LOCAL_MACHINE, QLatin1Char('\\') + InstallKey));
    // Done last, so whoever reaches the manager through Manage() finds the version text and the
    // error reporter already made.
    SetManage(this);
}

TManage::~TManage()
{
    FreeReportManagers();
    ResetGeneratorReload();
    // A change of the user's own log-in not yet stored at log off is stored now.
    if (FPendingLoginChange && FDataProvider) {
        // An exception must not leave a destructor, so a failed store is shown to the user and the
        // shut-down goes on.
        try {
            StorePendingLogin();
        } catch (const std::exception& e) {
            lw::ui::MessageBox::Show(QStringLiteral("Warning"), lw::ExceptionMessage(e), mtWarning, mbOK);
        }
    }
    try {
        FCollectionProvider.reset();
        if (FDataProvider) {
            // Must come before the provider and the gateway are released: the values are written
            // through the first and partly read from the second.
            WriteUserKey();
            FDataProvider.reset();
        }
        if (FGateway) {
            FSecurity.reset();
            FGateway.reset();
        }
        FConnection.reset();
        FCurrentEmployee.reset();
        FBusinessRule.reset();
        FTestRunner.reset();
    } catch (const std::exception& e) {
        qCWarning(lcShell).noquote() << "Shut-down step failed:" << lw::ExceptionMessage(e);
    }
    // Whatever the guard left is freed in dependency order.
    FTestRunner.reset();
    // After a clean pass most of these pointers are already empty and resetting them again does
    // nothing; after an exception this frees what the guarded block did not reach.
    FreeLogInObjects();
    FErrorReporter.reset();
    if (IManage* current = Manage(); current == this)
        SetManage(nullptr);
    if (gInstance == this)
        gInstance = nullptr;
}

TManage* TManage::Instance()
{
    return gInstance;
}

// Lets callers ask for a field that the row may not have: the row is checked first, and a missing
// row or field gives Null without the property being looked up.
Variant TManage::FieldOrNull(TEzAggregableObject& object, const QString& name)
{
    object.GetPropertyByName(QStringLiteral("ObjectID"));  // reads the row
    if (!object.Row() || !object.Row()->Fields().FindField(name))
        return Variant::Null();
    return object.GetPropertyByName(name)->GetValue();
}

// Picks the name of the field that holds the employee's branch: BranchID if the row has such a
// field, otherwise CompanyID, which is also the answer when there is no row.
QString TManage::BranchField(TEzAggregableObject& employee)
{
    employee.GetPropertyByName(QStringLiteral("ObjectID"));
    return employee.Row() && employee.Row()->Fields().FindField(QStringLiteral("BranchID")) ? QStringLiteral("BranchID")
                                                                                           : QStringLiteral("CompanyID");
}

// Needs a live data provider, as the registry object works through it. Without a gateway the
// branch is written as an empty string and the group flag as false.
void TManage::WriteUserKey()
{
    TEzRegistry registry(FDataProvider.get());
    registry.SetRootKey(QStringLiteral("HKEY_CURRENT_USER"));
    registry.OpenKey(InstallKey, true);
    registry.WriteValue(QStringLiteral("BranchID"), FGateway ? FGateway->BranchID() : QString());
    registry.WriteValue(QStringLiteral("ShowBranchesGroup"), FGateway ? FGateway->ShowGroup() : false);
    registry.WriteValue(QStringLiteral("User Name"), FUserName);
}

// Leaves out the program name, so the number of arguments tells their meaning later: one is a page
// address for ActivateRunningInstance, two are user name and password for LogIn. The password must
// be copied before its bytes are cleared, hence the loop comes first.
void TManage::SetCommandLine(int argc, char** argv)
{
    FArguments.clear();
    for (int i = 1; i < argc; ++i)
        FArguments << QString::fromLocal8Bit(argv[i]);
    // The password is kept in memory only: its bytes leave the argument memory (and so
    // the process list).
    if (argc == 3 && argv[2])
        std::memset(argv[2], 0, std::strlen(argv[2]));
}

void TManage::SetDriverFactory(std::function<std::shared_ptr<lw::db::Driver>()> factory)
{
    FDriverFactory = std::move(factory);
}

// The factory has to be set before LogIn, which calls this inside its try block; without one the
// exception ends up as the log-in failure message.
std::shared_ptr<lw::db::Driver> TManage::MakeDriver() const
{
    if (!FDriverFactory)
        throw lw::Exception(QStringLiteral("No database driver is installed."));
    return FDriverFactory();
}

// Puts the release before the build inside the brackets: version 3, 2, 1, 45 gives "3.2 (Build
// 1.45)".
QString TManage::GetVersionText()
{
    const lw::Version v = lw::ProgramVersion();
    return QStringLiteral("%1.%2 (Build %3.%4)").arg(v.Major).arg(v.Minor).arg(v.Release).arg(v.Build);
}

// The "acc" protocol: a per-user desktop entry for x-scheme-handler/acc, written when
// missing or different. A desktop that cannot take it is no reason to stop.
void TManage::RegisterUrlProtocol()
{
    const QString program = QCoreApplication::applicationFilePath();
    // Both %1 marks receive the program path from the single arg call. The %u is no place marker
    // for QString and stays in the text, where the desktop replaces it with the address being
    // opened.
    const QString entry = QStringLiteral(
                              "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=URL:Ledgerwick Protocol\n"
                              "Icon=%1\n"
                              "Exec=\"%1\" %u\n"
                              "NoDisplay=true\n"
                              "MimeType=x-scheme-handler/acc;\n")
                              .arg(program);
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    const QString path = dir + QStringLiteral("/ledgerwick-acc.desktop");
    QFile existing(path);
    // An entry that already matches byte for byte is left alone. A moved program has another path,
    // so its text differs and the file is written again.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == entry.toUtf8())
        return;
    existing.close();
    if (!QDir().mkpath(dir)) {
        qCWarning(lcShell).noquote() << "Cannot register the acc protocol: no folder" << dir;
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(entry.toUtf8()) < 0) {
        qCWarning(lcShell).noquote() << "Cannot register the acc protocol:" << file.errorString();
        return;
    }
}

bool TManage::IsOtherInstanceRunning()
{
    if (FInstanceLock)
        return false;  // this process holds it
    // Only the user's private folder: a lock in a shared one could be taken by another user.
    const QString dir = TIPCConnector::RuntimeFolder();
    if (dir.isEmpty()) {
        qCInfo(lcShell) << "No instance lock without a runtime folder: starting as the only instance.";
        return false;
    }
    // The lock carries the name of the executable file, so programs started under different file
    // names do not block one another.
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    auto lock = std::make_unique<QLockFile>(dir + QLatin1Char('/') + name + QStringLiteral(".lock"));
    // Zero means that age alone does not make the lock stale. With QLockFile's default of 30
    // seconds, the lock of an instance that has been running longer could be taken over.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return true;
    // Kept as a member because the lock is released when the QLockFile is destroyed; a local one
    // would free the name as soon as this method returned.
    FInstanceLock = std::move(lock);
    return false;
}

// Asking also takes the lock: after false this process is the running instance and should go on
// starting. After true the messages have been sent and the caller has nothing left to open itself.
bool TManage::ActivateRunningInstance()
{
    if (!IsOtherInstanceRunning())
        return false;
    TIPCConnector connector;
    TIPCMessage activate;
    activate.Sender = QStringLiteral("Accounting");
    activate.Name = QStringLiteral("activate");
    connector.SendXMLMessage(SocketName, activate.ToXml());
    // A single argument is taken as a page address and sent after the activation, encoded for its
    // place in the message. With two arguments, user name and password, only the activation is
    // sent.
    if (FArguments.size() == 1) {
        TIPCMessage show;
        show.Sender = QStringLiteral("Accounting");
        show.Name = QStringLiteral("Show");
        show.Instance = QStringLiteral("Page");
        show.Params.append({QStringLiteral("URL"), UrlEncode(FArguments.first())});
        connector.SendXMLMessage(SocketName, show.ToXml());
    }
    return true;
}

bool TManage::LogIn()
{
    lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
    if (!FInstalled || !machine.KeyExists(InstallKey))
        lw::Screen().Terminate(QStringLiteral("Application is not properly installed. Exiting now."), 1);
    machine.OpenKey(InstallKey, false);
    FDatabaseName = machine.ReadString(QStringLiteral("Database Name"), QString());
    FServerName = machine.ReadString(QStringLiteral("SQL Server Machine Name"), QString());
    FUserName = machine.ReadString(QStringLiteral("User Name"), QString());
    // The command line replaces only user name and password; server and database still come from
    // the registry. LogOn sets the flag so that the dialog appears even when two arguments were
    // given.
    if (FArguments.size() == 2 && !FForceLoginDialog) {
        FUserName = FArguments[0];
        FPassword = FArguments[1];
    } else {
        // Made only when it is shown: a log-in from the command line needs no window.
        TfrmEmployeeLogin dialog(MainForm());
        dialog.cbServer->setEditText(FServerName);
        dialog.cbDb->setEditText(FDatabaseName);
        dialog.edtUserName->setText(FUserName);
        // Cancelling returns before anything of an earlier log-in is freed, so that session's
        // objects stay as they were.
        if (lw::ui::ModalRunner::Exec(dialog) != QDialog::Accepted)
            return false;
        FPassword = dialog.edtPassword->text();
        FUserName = dialog.edtUserName->text();
        FServerName = dialog.cbServer->currentText();
        FDatabaseName = dialog.cbDb->currentText();
    }
    // Declared outside the try block so that it still exists in the handler, where the message box
    // takes it as its parent.
    std::unique_ptr<TfrmSplash> splash;
    try {
        if (FShowSplash) {
            splash = std::make_unique<TfrmSplash>();
            splash->show();
            splash->repaint();
        }
        // Cleared before connecting, so the splash window appears at the first attempt only, even
        // if that attempt fails.
        FShowSplash = false;
        // The objects of an earlier log-in go with their connection.
        FreeLogInObjects();
        // Held locally until Open succeeds. If Open throws, FConnection stays empty after the
        // clean-up above and no half-opened connection is left in it.
        auto connection = std::make_unique<lw::db::Connection>(MakeDriver());
        connection->SetCommandTimeout(120);
        lw::db::ConnectionParams params;
        params.Server = FServerName;
        params.Database = FDatabaseName;
        params.UserName = FUserName;
        params.Password = FPassword;
        connection->Open(params);
        FConnection = std::move(connection);
        if (FConnection->Connected()) {
            // The values only prefill the next log-in, so a machine key that cannot be written is
            // logged and does not stop this one.
            try {
                machine.WriteString(QStringLiteral("SQL Server Machine Name"), FServerName);
                machine.WriteString(QStringLiteral("Database Name"), FDatabaseName);
                machine.WriteString(QStringLiteral("User Name"), FUserName);
            } catch (const std::exception& e) {
                qCWarning(lcShell).noquote() << "Cannot store the log-in values:" << lw::ExceptionMessage(e);
            }
        }
        TAccountingLoader loader(*FConnection);
        // An open connection is not enough: the loader's answer decides whether the log-in counts.
        return loader.Load();
    } catch (const lw::EAbort&) {
        // Must stand before the general handler, otherwise an abort would be shown as a failed
        // log-in instead of going on to the caller.
        throw;
    } catch (const std::exception& e) {
        lw::ui::MessageBox::Show(QStringLiteral("Accounting Login Failed."), lw::ExceptionMessage(e), mtWarning, mbOK,
                                 std::nullopt, splash.get());
        return false;
    }
}

// Order matters: the collection provider goes before the data provider it was built on, security
// before the gateway, and the connection after everything that may use it. Calling it with nothing
// loaded is harmless, as each reset then does nothing.
void TManage::FreeLogInObjects()
{
    // The managers read through the provider.
    FreeReportManagers();
    ResetGeneratorReload();
    FBusinessRule.reset();
    FCollectionProvider.reset();
    FSharedSettings.reset();
    FUserSettings.reset();
    FCurrentEmployee.reset();
    FDataProvider.reset();
    FSecurity.reset();
    FGateway.reset();
    FConnection.reset();
}

// Closes the connection but keeps the object, which FreeLogInObjects or the destructor releases
// later.
void TManage::Disconnect()
{
    if (FConnection)
        FConnection->Close();
}

// The values must stand in the same order as the names in the parameter list. The pending flag is
// cleared only after the call has returned, so a change whose storing throws stays pending and the
// destructor tries it again.
void TManage::StorePendingLogin()
{
    Variant result;
    FDataProvider->ExecProc(QStringLiteral("de_employee_update"),
                            QStringLiteral("login_name;user_name;password;old_password;is_admin"),
                            {FPendingLogin.LoginName.trimmed(), FPendingLogin.UserName.trimmed(),
                             FPendingLogin.NewPassword.trimmed(), FPendingLogin.OldPassword.trimmed(),
                             FPendingLogin.IsAdmin ? 1 : 0},
                            result);
    FPendingLoginChange = false;
}

void TManage::LogOff()
{
    if (FPendingLoginChange && FDataProvider)
        StorePendingLogin();
    else
        Disconnect();
}

bool TManage::LogOn()
{
    FForceLoginDialog = true;
    const bool ok = LogIn();
    FForceLoginDialog = false;
    return ok;
}

// Nothing reaches the database yet; the change waits for LogOff or the destructor. Only one is
// held, so a second call before then replaces the first.
void TManage::SetPendingLogin(const TPendingLogin& login)
{
    FPendingLogin = login;
    FPendingLogin.LoginName = login.LoginName.trimmed();
    FPendingLogin.UserName = login.UserName.trimmed();
    FPendingLogin.OldPassword = login.OldPassword.trimmed();
    FPendingLogin.NewPassword = login.NewPassword.trimmed();
    FPendingLoginChange = true;
}

// Call it only with a gateway set, since the balance test is made on a reference to it. The runner
// is created at the first call and kept.
void TManage::RunSelfTest()
{
    if (!FTestRunner)
        FTestRunner = std::make_unique<TTestRunner>();
    FTestRunner->AddTest(TBalanceTest::Create(*FGateway));
    FTestRunner->Run();
}

// The collection provider holds a pointer to the old data provider and is dropped first. A new one
// must therefore be set after this call, not before it; until then GetCollection throws.
void TManage::SetDataProvider(std::unique_ptr<TEZDataProvider> provider)
{
    ResetGeneratorReload();
    FCollectionProvider.reset();
    FDataProvider = std::move(provider);
}

void TManage::SetCollectionProvider(std::unique_ptr<TLedgerwickCollectionProvider> provider)
{
    FCollectionProvider = std::move(provider);
}

// Security is dropped together with the gateway it goes with, so SetSecurity has to follow
// SetGateway. In between, CanManage refuses employees and companies.
void TManage::SetGateway(std::unique_ptr<TAEDataProvider> gateway)
{
    FSecurity.reset();
    FGateway = std::move(gateway);
}

void TManage::SetSecurity(std::unique_ptr<TAEApplicationSecurity> security)
{
    FSecurity = std::move(security);
}

void TManage::SetBusinessRule(std::unique_ptr<TAEBusinessRule> rule)
{
    FBusinessRule = std::move(rule);
}

void TManage::SetCurrentEmployee(std::unique_ptr<TEzAggregableObject> employee)
{
    FCurrentEmployee = std::move(employee);
}

void TManage::SetSettings(std::unique_ptr<TSettingKey> shared, std::unique_ptr<TSettingKey> user)
{
    FSharedSettings = std::move(shared);
    FUserSettings = std::move(user);
}

IManage::TOwnedCollection TManage::GetCollection(const QString& name)
{
    if (!FCollectionProvider)
        throw lw::Exception(QStringLiteral("Unknown collection name: %1").arg(name));
    if (name == QLatin1String("CDECompanyLogo")) {
        // The logo list belongs to its company object, so deleting the list itself would free it
        // twice. The deleter instead holds a share of the company, keeping the list alive while
        // the caller has it, and lets the company go at the end.
        TEzAggregableObjectCollection* logos = nullptr;
        std::shared_ptr<TEzAggregableObject> company = FCollectionProvider->CompanyLogos(logos);
        return TOwnedCollection(logos, [company](TEzAggregableObjectCollection*) mutable { company.reset(); });
    }
    return TOwnedCollection(FCollectionProvider->GetCollection(name), std::default_delete<TEzAggregableObjectCollection>());
}

// Null means that no options window has been registered; otherwise the result is whatever the
// window's factory returns for the mode.
Variant TManage::ShowOptions(int mode)
{
    const auto factory = WindowFactoryRegistry::Modal(QStringLiteral("TfrmOptions"));
    if (!factory)
        return Variant::Null();
    return factory(nullptr, nullptr, mode);
}

// Only the two classes named here need a right; others pass without a security object. For those
// two the refusal text is filled in before the check, so it is meaningful only when the answer is
// false, which is also the answer when no security object is set.
bool TManage::CanManage(const QString& className, QString& refusal)
{
    QString right;
    if (className == QLatin1String("CDEEmployee")) {
        right = QStringLiteral("Access to Employees List");
        refusal = QStringLiteral("You have not rights to manage employees.");
    } else if (className == QLatin1String("CDECompany")) {
        right = QStringLiteral("Company Management");
        refusal = QStringLiteral("You have not rights to manage Companies List.");
    } else {
        return true;
    }
    return FSecurity && FSecurity->IsAllowed(right, QString());
}

// Call it after SetDataProvider: both managers are given the plain pointer, so they must be freed
// before that provider is replaced. Managers from an earlier call are released first.
void TManage::CreateReportManagers()
{
    FreeReportManagers();
    FReportManager = std::make_shared<TReportManager>(MainWindow().Window, FDataProvider.get());
    FPrintContextManager = std::make_shared<TConstraintPrintContextManager>(FDataProvider.get());
}

void TManage::FreeReportManagers()
{
    FPrintContextManager.reset();
    FReportManager.reset();
}

// Null while logged off, even if the manager still exists, so callers have to test the result each
// time.
IReportManager* TManage::ReportManager() const
{
    return FLoggedOff ? nullptr : FReportManager.get();
}

// Null both when nobody is logged in and when the employee has no company, so the two cases look
// the same to the caller.
Variant TManage::CurrentCompanyID() const
{
    TEzAggregableObject* company =
        FCurrentEmployee ? FCurrentEmployee->GetPropertyByName(QStringLiteral("Company"))->GetAsObject() : nullptr;
    return company ? company->GetPropertyByName(QStringLiteral("ObjectID"))->GetValue() : Variant::Null();
}

QString TManage::BranchID() const
{
    return FGateway ? FGateway->BranchID() : QString();
}

bool TManage::ShowGroup() const
{
    return FGateway && FGateway->ShowGroup();
}

// The cast gives null for a missing main window as well as for one of another class; the result
// then has empty members and callers must check them.
IManage::TMainWindow TManage::MainWindow() const
{
    auto* main = qobject_cast<TfrmMain*>(MainForm());
    return main ? TMainWindow{main, main->MdiArea()} : TMainWindow{};
}

void TManage::UpdateStatusBar()
{
    if (auto* main = qobject_cast<TfrmMain*>(MainForm()))
        main->UpdateStatusBar();
}

// Returns the logged-off state itself, so a caller can leave on true; the text only names the
// thing refused in the log.
bool TManage::RefusedWhileLoggedOff(const QString& what) const
{
    if (FLoggedOff)
        qCInfo(lcShell).noquote() << "logged off:" << what << "is not opened";
    return FLoggedOff;
}

// Null when there is no main window or the user is logged off, which OpenPage relies on to stop
// quietly.
TfrmNavigator* TManage::NewNavigatorWindow()
{
    auto* main = qobject_cast<TfrmMain*>(MainForm());
    if (!main || RefusedWhileLoggedOff(QStringLiteral("a new navigator")))
        return nullptr;
    auto* window = new TfrmNavigator(main);
    if (QMdiSubWindow* frame = window->SubWindow())
        main->MdiArea()->setActiveSubWindow(frame);
    window->raise();
    return window;
}

void TManage::OpenPage(const QString& url, bool newWindow)
{
    qCInfo(lcShell).noquote() << "open page" << url;
    if (RefusedWhileLoggedOff(url))
        return;
    auto* main = qobject_cast<TfrmMain*>(MainForm());
    if (!main)
        return;
    TfrmNavigator* window = nullptr;
    // Unless a new window is asked for, an open navigator is reused. If none is found, or the
    // child of that name is of another class, the pointer stays null and a window is made below.
    if (!newWindow)
        window = qobject_cast<TfrmNavigator*>(main->FindMDIChild(QStringLiteral("frmNavigator")));
    if (!window)
        window = NewNavigatorWindow();
    if (!window)
        return;
    window->Navigator()->PendingURL = url;
    window->Navigator()->Navigate(url);
    if (QMdiSubWindow* frame = window->SubWindow())
        main->MdiArea()->setActiveSubWindow(frame);
    window->raise();
    window->show();
}

// Runs the main window's own refresh action, so this does the same as choosing it there. Without a
// window, action manager or action of that name nothing happens.
void TManage::RefreshActivePage()
{
    auto* main = qobject_cast<TfrmMain*>(MainForm());
    if (main && main->ActionManager())
        if (lw::ui::Action* refresh = main->ActionManager()->FindAction(QStringLiteral("aRefresh")))
            refresh->Execute();
}
