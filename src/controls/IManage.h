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
class QPainter;
class QRect;
class QWidget;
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

    // The transaction windows' needs. The business gateway and the rights of the log-in
    // (nullptr before a log-in).
    virtual TAEDataProvider* Gateway() const { return nullptr; }
    virtual TAEApplicationSecurity* Security() const { return nullptr; }
    // Opens the source document, check or entry of a journal entry; inLedger: the
    // master transaction ledger at that entry instead.
    virtual void OpenOperationSource(const Variant& operationId, bool inLedger);
    // The modal "Adjustments" window of the entry, owned by the main window.
    virtual void ShowAdjustments(const Variant& operationId);
    // The "Apply Customer Agings" dialog; false when nothing is left to apply.
    virtual bool ShowApplyCustomerAgings(const QString& invoices, const QString& customers, lw::TDateTime date);
    // nullptr while the program has none.
    virtual IReportManager* ReportManager() const { return nullptr; }
};

// The installed manager (nullptr before the shell made it).
IManage* Manage();
// Not owned; answers the previous one.
IManage* SetManage(IManage* manage);
