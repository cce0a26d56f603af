#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

#include <QString>
#include <functional>
#include <memory>

class IReportManager;
class ISortGrid;
class TAEApplicationSecurity;
class TAEDataProvider;
class QMdiArea;
class QPainter;
class QRect;
class QWidget;
class TAECheck;
class TCollectionProvider;
class TEZDataProvider;
class TEzAggregableObject;
struct TGridTitle;
class TEzAggregableObjectCollection;

// The application manager's operations that windows of every subsystem call
// (numbering, date checks, opening editors and pages, window state). The shell
// implements it and installs the one instance at start; no subsystem includes
// the shell.
class IManage {
public:
    virtual ~IManage() = default;

    // Opens the editor of the class for the object (nullptr: a new one); result: the
    // saved object's id, Null when the editor was not closed with OK.
    virtual void EditObject(const QString& className, TEzAggregableObject* object, Variant& result) = 0;
    virtual void OpenPage(const QString& url, bool newWindow) = 0;
    // A collection with what keeps it alive: the collection itself, or for "CDECompanyLogo"
    // the company object whose list it is.
    using TOwnedCollection =
        std::unique_ptr<TEzAggregableObjectCollection, std::function<void(TEzAggregableObjectCollection*)>>;
    // A freshly built collection of that name, owned by the caller.
    virtual TOwnedCollection GetCollection(const QString& name) = 0;
    virtual TEzAggregableObject* CurrentEmployee() const = 0;
    // The log-in's object-model provider and the program's collection provider.
    virtual TEZDataProvider* DataProvider() const = 0;
    virtual TCollectionProvider* CollectionProvider() const = 0;
    // The main window and its MDI area; both nullptr without a main window.
    struct TMainWindow {
        QWidget* Window = nullptr;
        QMdiArea* MdiArea = nullptr;
    };
    virtual TMainWindow MainWindow() const { return {}; }
    // Runs the main window's refresh command, so the page it shows reloads.
    virtual void RefreshActivePage() = 0;

    virtual void NextNumber(const QString& className, int& number, QString& text) = 0;
    virtual void IncrementGenerator(const QString& className) = 0;
    virtual bool IsValidDate(lw::TDateTime date) = 0;
    virtual lw::TDateTime FiscalYearStart() = 0;
    virtual lw::TDateTime FiscalYearEnd() = 0;

    // Rewrites the main window's status panels (after the employee, company or fiscal
    // years changed).
    virtual void UpdateStatusBar() = 0;

    virtual void RestoreFormState(QWidget* form) = 0;
    virtual void SaveFormState(QWidget* form) = 0;
    virtual bool GetStayOpen(const QString& windowName) = 0;
    virtual bool SetStayOpen(const QString& windowName, bool stayOpen) = 0;

    // Sorting a grid by a click on a column title: ascending, a second click on the
    // same title descending, the sorted title drawn with its arrow. SetupGrid routes
    // the grid's title clicks and title painting to the other two (nothing for nullptr).
    virtual void SetupGrid(ISortGrid* grid) = 0;
    virtual void GridTitleClick(ISortGrid& grid, const QString& fieldName) = 0;
    virtual void DrawGridTitle(ISortGrid& grid, QPainter& canvas, bool& defaultDrawing, const QRect& rect,
                               const TGridTitle& title) = 0;

    // The current company shows its logo on the report of that name.
    virtual bool IsLogoShown(const QString& reportName) = 0;
    // What report fillers read: the current company's ObjectID (Null when none), the
    // gateway's branch id and whether reports take in the company's group.
    virtual Variant CurrentCompanyID() const { return Variant::Null(); }
    virtual QString BranchID() const { return QString(); }
    virtual bool ShowGroup() const { return false; }
    // The text form of the property at the end of a dotted path ("Customer.Terms.Code");
    // empty when a step on the way leads to no object.
    virtual void GetPathValue(TEzAggregableObject* object, const QString& path, QString& text) = 0;

    // The employee editor's change of the logged-in user's own log-in, stored at log off
    // (or at shut-down).
    struct TPendingLogin {
        QString LoginName;
        QString UserName;
        QString OldPassword;
        QString NewPassword;
        bool IsAdmin = false;
    };
    virtual void SetPendingLogin(const TPendingLogin& login) = 0;

    // The log-in: the user's login name, the server and the database.
    virtual const QString& UserName() const = 0;
    virtual const QString& ServerName() const = 0;
    virtual const QString& DatabaseName() const = 0;

    // --- Opening editors, documents and windows ---
    // The shell's manager implements them all; a stand-in manager that does not raises
    // "<operation> is not available.".
    // The editors: row nullptr is a new object; result the saved object's id on OK, else
    // Null. An editor no subsystem registered raises its name.
    virtual void EditVendor(TEzAggregableObject* row, Variant& result);
    virtual void EditCustomer(TEzAggregableObject* row, Variant& result);
    virtual void EditTaxJurisdiction(TEzAggregableObject* row, Variant& result);
    virtual void EditLocation(TEzAggregableObject* row, Variant& result);
    virtual void EditTerms(TEzAggregableObject* row, Variant& result);
    virtual void EditShipVia(TEzAggregableObject* row, Variant& result);
    virtual void EditPayee(TEzAggregableObject* row, Variant& result);
    virtual void EditCustomerClass(TEzAggregableObject* row, Variant& result);
    virtual void EditBranchItem(TEzAggregableObject* row, Variant& result);
    virtual void EditApprovedItem(TEzAggregableObject* row, Variant& result);
    virtual void EditSalesTaxCode(TEzAggregableObject* row, Variant& result);
    virtual void EditAccount(TEzAggregableObject* row, Variant& result);
    virtual void EditCountry(TEzAggregableObject* row, Variant& result);
    virtual void EditUom(TEzAggregableObject* row, Variant& result);
    virtual void EditCompany(TEzAggregableObject* row, Variant& result);
    virtual void EditEmployee(TEzAggregableObject* row, Variant& result);
    // The document window of the row (nullptr: a new document of the class), fronted when
    // open; result is left as it was.
    virtual void OpenDocument(TEzAggregableObject* row, const QString& className, Variant& result);
    // Asks, then deletes the object (or its master) or shows what holds it; true when deleted.
    virtual bool DeleteObject(TEzAggregableObject* object, const QString& caption, bool release);
    // The deletion window in view mode; false when it could not be shown.
    virtual bool ShowDependencies(TEzAggregableObject* object, const QString& caption);
    // The master deleted in place of a detail object; nullptr when none.
    virtual TEzAggregableObject* GetDeletionOwner(TEzAggregableObject* object);
    // The right to manage employees or companies; refusal is set for those two classes.
    virtual bool CanManage(const QString& className, QString& refusal);
    // Transaction windows, modal. A check is borrowed and loaded; nullptr: a new one.
    virtual void ShowWriteCheck(int checkId);
    virtual void ShowWriteCheckForCheck(TAECheck* check);
    // The check in the edit mode; the modal result.
    virtual int ShowWriteCheckByNumber(int checkId);
    virtual void ShowReceivePayments(int id);
    virtual void ShowReceivePaymentsForCheck(TAECheck* check);
    // The window of a written ("PY") or received ("PR") check; false when none was shown.
    virtual bool ShowCheckDetail(int checkId);
    // The deposits window's result flag.
    virtual bool ShowMakeDeposits(int depositId);
    virtual void ShowPostEntries();
    virtual void ShowBillDetails(int billId);
    virtual void ShowAdjustments(const Variant& operationId);
    // Lists of ";"-terminated ids or "ALL"; false (nothing shown) when nothing applies.
    virtual bool ShowApplyCustomerAgings(const QString& invoices, const QString& customers, lw::TDateTime date);
    // The single register windows, fronted (made when none is open).
    virtual QWidget* ShowCheckRegister();
    virtual QWidget* ShowMasterTransactionLedger();
    virtual QWidget* ShowARAgingSummary();
    virtual void ShowAdvancedSearch();
    // The ledger filtered to the entry, from the first day's start to the last moment.
    virtual void ShowLedgerAt(const Variant& operationId, lw::TDateTime firstDate, lw::TDateTime lastDate);
    // The window of the entry's source document or check (the ledger with ledgerOnly).
    virtual void OpenOperationSource(const Variant& operationId, bool ledgerOnly);
    // A web or mail address in the desktop's program; a refused web address is only warned about.
    virtual void OpenURL(const QString& address);
    virtual void OpenMailTo(const QString& address);
    // --- end of opening editors, documents and windows ---

    // The transaction windows' needs: the business gateway and the rights of the log-in
    // (nullptr before a log-in), and the report manager (nullptr while there is none,
    // as while logged off: callers then show nothing).
    virtual TAEDataProvider* Gateway() const { return nullptr; }
    virtual TAEApplicationSecurity* Security() const { return nullptr; }
    virtual IReportManager* ReportManager() const { return nullptr; }
};

// The installed manager (nullptr before the shell made it).
IManage* Manage();
// Not owned; answers the previous one.
IManage* SetManage(IManage* manage);
