#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;
class TEzAggregableObject;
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
};

// The installed manager (nullptr before the shell made it).
IManage* Manage();
// Not owned; answers the previous one.
IManage* SetManage(IManage* manage);
