#pragma once

#include "controls/manager/IManage.h"
#include "shell/manage/LedgerwickCollectionProvider.h"
#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <utility>

class QDialog;
class QLockFile;
class QWidget;
class TAEDataProvider;
class TEZDataProvider;
class TEZOstrelErrorReporter;
class TEzAggregableObject;
class TEzAggregableObjectCollection;
class TAEApplicationSecurity;
class TAEBusinessRule;
class TAECheck;
class TTestRunner;
class TSettingKey;
class IStateGrid;
class IStateComboFields;
class TEzRegistry;
class TfrmNavigator;
class TReportManager;
class TConstraintPrintContextManager;

namespace lw::controls {
struct WindowArgs;
}

namespace lw::db {
class Connection;
class Driver;
}  // namespace lw::db

// The application manager: one per process, made first after the application object
// and freed last. It logs the user in, holds the objects of the log-in, opens windows
// through the window-factory registry, and keeps window state, numbering and dates.
class TManage : public IManage {
public:
    static inline const QString InstallKey = QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick");
    static inline const QString WindowsKey = QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\Windows\\");
    static inline const QString SocketName = QStringLiteral("Ledgerwick");
    // The company class of the object model (the schema's name for the company).
    static inline const QString CompanyClass = QStringLiteral("CDECompany");

    // A field of the object's row, Null when its class has no such field.
    static Variant FieldOrNull(TEzAggregableObject& object, const QString& name);
    // The employee's field naming the company it works in: "BranchID" where the
    // employee class keeps one, else the person's own company ("CompanyID").
    static QString BranchField(TEzAggregableObject& employee);

    TManage();
    ~TManage() override;
    TManage(const TManage&) = delete;
    TManage& operator=(const TManage&) = delete;

    // The one instance (nullptr before it was made and after it was freed).
    static TManage* Instance();

    // The program's arguments (without the program). With exactly two, the second is
    // the password: it is taken and its bytes in argv are wiped.
    void SetCommandLine(int argc, char** argv);
    void SetArguments(const QStringList& arguments) { FArguments = arguments; }
    const QStringList& Arguments() const { return FArguments; }
    // The database driver of log-ins (the embedded server's with the schema's procedures).
    void SetDriverFactory(std::function<std::shared_ptr<lw::db::Driver>()> factory);
    std::shared_ptr<lw::db::Driver> MakeDriver() const;

    // The report manager of the main window and the print-context manager over the
    // provider, made after a successful log-in and freed at log off, log on and shut-down.
    void CreateReportManagers();
    void FreeReportManagers();
    IReportManager* ReportManager() const override;
    TConstraintPrintContextManager* PrintContextManager() const { return FPrintContextManager.get(); }
    // What tests watch to see the managers freed.
    std::weak_ptr<TReportManager> ReportManagerRef() const { return FReportManager; }
    std::weak_ptr<TConstraintPrintContextManager> PrintContextManagerRef() const { return FPrintContextManager; }

    // Start-up.
    void RegisterUrlProtocol();
    bool IsOtherInstanceRunning();
    bool ActivateRunningInstance();
    bool LogIn();
    void Disconnect();
    // The main window's log off: a pending change of the user's own log-in is stored
    // (the connection stays open), otherwise the connection is closed.
    void LogOff();
    // The log on of the main window: the dialog is always shown.
    bool LogOn();
    // Set by the main window between its log off and a successful log on; no page opens then.
    bool LoggedOff() const { return FLoggedOff; }
    void SetLoggedOff(bool loggedOff) { FLoggedOff = loggedOff; }
    // An instance message asked the program to close: the start ends before the main loop.
    bool CloseRequested() const { return FCloseRequested; }
    void SetCloseRequested(bool requested) { FCloseRequested = requested; }
    // The one guard of every path that opens a page or a navigator: true (and logged)
    // while logged off. The connection may still be open then, so nothing of the
    // company may show without a log-in.
    bool RefusedWhileLoggedOff(const QString& what) const;
    void RunSelfTest();
    static QString GetVersionText();

    // Log-in values and objects.
    const QString& ServerName() const override { return FServerName; }
    const QString& DatabaseName() const override { return FDatabaseName; }
    const QString& UserName() const override { return FUserName; }
    const QString& VersionText() const { return FVersionText; }
    bool ShowSplash() const { return FShowSplash; }
    bool ForceLoginDialog() const { return FForceLoginDialog; }
    void SetForceLoginDialog(bool force) { FForceLoginDialog = force; }
    bool PendingLoginChange() const { return FPendingLoginChange; }
    const TPendingLogin& PendingLogin() const { return FPendingLogin; }
    void SetPendingLogin(const TPendingLogin& login) override;
    lw::db::Connection* Connection() const { return FConnection.get(); }
    TEZDataProvider* DataProvider() const override { return FDataProvider.get(); }
    TMainWindow MainWindow() const override;
    TAEDataProvider* Gateway() const override { return FGateway.get(); }
    TAEApplicationSecurity* Security() const override { return FSecurity.get(); }
    TAEBusinessRule* BusinessRule() const { return FBusinessRule.get(); }
    TTestRunner* TestRunner() const { return FTestRunner.get(); }
    TLedgerwickCollectionProvider* CollectionProvider() const override { return FCollectionProvider.get(); }
    TEzAggregableObject* CurrentEmployee() const override { return FCurrentEmployee.get(); }
    TSettingKey* SharedSettings() const { return FSharedSettings.get(); }
    TSettingKey* UserSettings() const { return FUserSettings.get(); }
    TEZOstrelErrorReporter* ErrorReporter() const { return FErrorReporter.get(); }

    // What the loader leaves behind (each replaces, and frees, the earlier log-in's).
    void SetDataProvider(std::unique_ptr<TEZDataProvider> provider);
    void SetCollectionProvider(std::unique_ptr<TLedgerwickCollectionProvider> provider);
    void SetGateway(std::unique_ptr<TAEDataProvider> gateway);
    void SetSecurity(std::unique_ptr<TAEApplicationSecurity> security);
    void SetBusinessRule(std::unique_ptr<TAEBusinessRule> rule);
    void SetCurrentEmployee(std::unique_ptr<TEzAggregableObject> employee);
    void SetSettings(std::unique_ptr<TSettingKey> shared, std::unique_ptr<TSettingKey> user);

    // Opening windows.
    void EditObject(const QString& className, TEzAggregableObject* object, Variant& result) override;
    // Navigates the top-most navigator window to the URL (a new one when there is none or
    // newWindow is set) and brings it to the front; raises the navigation's error.
    void OpenPage(const QString& url, bool newWindow) override;
    // Triggers the main window's "aRefresh" action; nothing without a main window.
    void RefreshActivePage() override;
    // A new navigator window in the main window, in front (nullptr without a main window
    // or while logged off).
    TfrmNavigator* NewNavigatorWindow();
    TOwnedCollection GetCollection(const QString& name) override;
    // The options window; mode 1 is the company choice of the log-in.
    Variant ShowOptions(int mode);
    // Every window class name the manager opens through the window registry.
    static QStringList WindowNames();

    // --- Opening editors, documents and windows (ManageWindows.cpp, ManageBanking.cpp) ---
    void EditVendor(TEzAggregableObject* row, Variant& result) override;
    void EditCustomer(TEzAggregableObject* row, Variant& result) override;
    void EditTaxJurisdiction(TEzAggregableObject* row, Variant& result) override;
    void EditLocation(TEzAggregableObject* row, Variant& result) override;
    void EditTerms(TEzAggregableObject* row, Variant& result) override;
    void EditShipVia(TEzAggregableObject* row, Variant& result) override;
    void EditPayee(TEzAggregableObject* row, Variant& result) override;
    void EditCustomerClass(TEzAggregableObject* row, Variant& result) override;
    void EditBranchItem(TEzAggregableObject* row, Variant& result) override;
    void EditApprovedItem(TEzAggregableObject* row, Variant& result) override;
    void EditSalesTaxCode(TEzAggregableObject* row, Variant& result) override;
    void EditAccount(TEzAggregableObject* row, Variant& result) override;
    void EditCountry(TEzAggregableObject* row, Variant& result) override;
    void EditUom(TEzAggregableObject* row, Variant& result) override;
    void EditCompany(TEzAggregableObject* row, Variant& result) override;
    void EditEmployee(TEzAggregableObject* row, Variant& result) override;
    void OpenDocument(TEzAggregableObject* row, const QString& className, Variant& result) override;
    // The live document windows this manager made.
    QList<QWidget*> DocumentWindows() const;
    bool DeleteObject(TEzAggregableObject* object, const QString& caption, bool release) override;
    bool ShowDependencies(TEzAggregableObject* object, const QString& caption) override;
    TEzAggregableObject* GetDeletionOwner(TEzAggregableObject* object) override;
    bool CanManage(const QString& className, QString& refusal) override;
    void ShowWriteCheck(int checkId) override;
    void ShowWriteCheckForCheck(TAECheck* check) override;
    int ShowWriteCheckByNumber(int checkId) override;
    void ShowReceivePayments(int id) override;
    void ShowReceivePaymentsForCheck(TAECheck* check) override;
    bool ShowCheckDetail(int checkId) override;
    bool ShowMakeDeposits(int depositId) override;
    void ShowPostEntries() override;
    void ShowBillDetails(int billId) override;
    void ShowAdjustments(const Variant& operationId) override;
    bool ShowApplyCustomerAgings(const QString& invoices, const QString& customers, lw::TDateTime date) override;
    QWidget* ShowCheckRegister() override;
    QWidget* ShowMasterTransactionLedger() override;
    QWidget* ShowARAgingSummary() override;
    void ShowAdvancedSearch() override;
    void ShowLedgerAt(const Variant& operationId, lw::TDateTime firstDate, lw::TDateTime lastDate) override;
    void OpenOperationSource(const Variant& operationId, bool ledgerOnly) override;
    void OpenURL(const QString& address) override;
    void OpenMailTo(const QString& address) override;
    // The address a web-address text opens: trimmed, "http://" put in front unless it
    // starts with "http://" or "https://" (any case), scheme and host lower-cased. Invalid
    // for another scheme or without a host: such text opens nothing.
    static QUrl WebAddress(const QString& text);
    // "mailto:" with the address as its path: no header field can be added.
    static QUrl MailToAddress(const QString& address);
    // The maker's web site: the machine value "Web Site" of the installation key, empty when unset.
    static QString WebSite();
    // The about box, modal over the main window.
    void ShowAbout();
    // The colour legend: the one open, fronted, or a new one owned by the main window.
    QWidget* ShowColorLegend();
    // The time OpenOperationSource shows the ledger up to (tests set a fixed one).
    void SetNow(std::function<lw::TDateTime()> now) { FNow = std::move(now); }
    // --- end of opening editors, documents and windows ---

    void UpdateStatusBar() override;

    // Window state, kept per user in the database-held registry.
    void RestoreFormState(QWidget* form) override;
    void SaveFormState(QWidget* form) override;
    void RestoreGridLayout(IStateGrid& grid, QWidget* form);
    void SaveGridLayout(IStateGrid& grid, QWidget* form);
    void RestoreComboFields(TEzRegistry& registry, IStateComboFields& combo, const QString& key);
    void SaveComboFields(TEzRegistry& registry, IStateComboFields& combo, const QString& key);
    bool GetStayOpen(const QString& windowName) override;
    bool SetStayOpen(const QString& windowName, bool stayOpen) override;
    void SetupGrid(ISortGrid* grid) override;
    void GridTitleClick(ISortGrid& grid, const QString& fieldName) override;
    void DrawGridTitle(ISortGrid& grid, QPainter& canvas, bool& defaultDrawing, const QRect& rect,
                       const TGridTitle& title) override;
    // The field a title click sorted last.
    const QString& LastSortField() const { return FLastSortField; }

    // Numbering and dates.
    void NextNumber(const QString& className, int& number, QString& text) override;
    void IncrementGenerator(const QString& className) override;
    static void ApplyMask(const QString& digits, const QString& mask, QString& text);
    bool IsValidDate(lw::TDateTime date) override;
    lw::TDateTime FiscalYearStart() override;
    lw::TDateTime FiscalYearEnd() override;
    // The active fiscal year's dates; false when fiscal years are not used or none is active.
    bool ActiveFiscalYear(lw::TDateTime& start, lw::TDateTime& end);

    // Small shared operations.
    static bool VariantIsTrue(const Variant& value);
    static void StrToVariant(const QString& text, Variant& value);
    static void BoolToVariant(bool flag, Variant& value);
    static bool IsValidEMail(const QString& text);
    static int PeriodDayCount(const QString& code, QStringList* list);
    bool IsLogoShown(const QString& reportName) override;
    Variant CurrentCompanyID() const override;
    QString BranchID() const override;
    bool ShowGroup() const override;
    void GetPathValue(TEzAggregableObject* object, const QString& path, QString& text) override;

private:
    QString CompanyName();
    // The key path of the current company below the shared tree's root key.
    QString CompanyKey();
    bool FiscalYearsUsed();
    // The start and end answered by "GetDatesForActiveFiscalYear" (Null when none is active).
    std::pair<Variant, Variant> ActiveFiscalYearDates();
    // The database-held registry key id of the company's generator for the class; Null when none.
    Variant FindGenerator(TEzRegistry& registry, const QString& className, QString* path);
    void StorePendingLogin();
    void FreeLogInObjects();
    // Drops the pending generator reload (while the provider and its connection still stand).
    void ResetGeneratorReload();
    // Reads the settings key of that full path again (nothing when the tree lacks it).
    void ReloadSharedKey(const QString& path);
    class TGeneratorReload;
    std::unique_ptr<TGeneratorReload> FGeneratorReload;
    void WriteUserKey();

    QStringList FArguments;
    QString FPassword;
    QString FServerName;
    QString FDatabaseName;
    QString FUserName;
    QString FVersionText;
    QString FLastSortField;
    bool FInstalled = false;
    bool FShowSplash = true;
    bool FForceLoginDialog = false;
    bool FPendingLoginChange = false;
    bool FLoggedOff = false;
    bool FCloseRequested = false;
    TPendingLogin FPendingLogin;
    std::function<std::shared_ptr<lw::db::Driver>()> FDriverFactory;

    std::unique_ptr<TEZOstrelErrorReporter> FErrorReporter;
    std::unique_ptr<QLockFile> FInstanceLock;
    std::unique_ptr<lw::db::Connection> FConnection;
    std::unique_ptr<TEZDataProvider> FDataProvider;
    std::unique_ptr<TAEDataProvider> FGateway;
    std::unique_ptr<TAEApplicationSecurity> FSecurity;
    std::unique_ptr<TAEBusinessRule> FBusinessRule;
    std::unique_ptr<TTestRunner> FTestRunner;
    std::unique_ptr<TEzAggregableObject> FCurrentEmployee;
    std::unique_ptr<TLedgerwickCollectionProvider> FCollectionProvider;
    std::unique_ptr<TSettingKey> FSharedSettings;
    std::unique_ptr<TSettingKey> FUserSettings;
    std::shared_ptr<TReportManager> FReportManager;
    std::shared_ptr<TConstraintPrintContextManager> FPrintContextManager;

    // Opening editors, documents and windows.
    void RunEditor(const QString& window, int mode, TEzAggregableObject* row, Variant& result);
    // A modal window of the record kind, destroyed after its exec(); its modal result, or
    // mrNone when prepare answered false and it was not shown. after runs before it goes.
    int RunModal(const QString& className, lw::controls::WindowArgs args,
                 const std::function<bool(QDialog&)>& prepare = nullptr,
                 const std::function<void(QDialog&, int)>& after = nullptr);
    // The single MDI child of that name, or a new one of the class; fronted.
    QWidget* ShowSingleWindow(const QString& name, const QString& className);
    std::function<lw::TDateTime()> FNow;
    QList<QPointer<QWidget>> FDocumentWindows;
    QPointer<QWidget> FLegend;
};
