#pragma once

// The real manager logged in on a copy of the demo database, for the tests that drive
// the program as its user does: the log-in, the main window (the program's own or a
// stand-in) and a fixture that makes the copy and shows the program's main window.

#include "shell/main/frmMain.h"
#include "shell/manage/Manage.h"

#include "platform/db/Connection.h"
#include "platform/db/Backend.h"
#include "platform/db/ProcCatalog.h"
#include "support/db/TestDatabase.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class TAEDataProvider;

namespace lw::test {

using DriverFactory = std::function<std::shared_ptr<db::Driver>()>;

// Logs the manager in over the driver's databases as the login (the demo's administrator
// when empty) with the password; a failed log-in is a fatal failure.
void LogIn(TManage& manage, DriverFactory driver, const QString& login, const QString& password);
// The program's main window of the manager, registered and shown at that size, with the
// manager's report managers made.
std::unique_ptr<TfrmMain> ShowMainWindow(TManage& manage, QSize size);
// A registered stand-in main window; the program's exception handler adds each message to `errors`.
std::unique_ptr<QWidget> StandInMainWindow(QStringList& errors);
// Runs the event loop and the posted events a few rounds, so deferred work is done.
void Settle();

// Stands in for a watched procedure: gets the real one (to run, or not) and the call.
using ProcWatch = std::function<void(const db::ProcDef& real, db::ProcContext& ctx)>;
// The back end's schema procedures, those named in `watched` called through `watch`.
std::shared_ptr<db::ProcCatalog> WatchedCatalog(const QVector<const char*>& watched, const ProcWatch& watch);

// A fresh copy of the demo database per test, English (US) formats, the demo's data as
// the program folder and the real subsystems registered; SQL on the copy as its owner.
class DemoCopyTest : public ::testing::Test {
protected:
    // The next copy of the fixture's demo template, made when missing, as the installation's
    // database; its owner connected through a driver with `catalog` (the schema's when null).
    void OpenDemoCopy(DemoCopies& copies, std::shared_ptr<const db::ProcCatalog> catalog = {});

    int64_t Exec(const QString& sql, const QVector<Variant>& values = {});
    Variant Scalar(const QString& sql, const QVector<Variant>& values = {});
    // The person's id by its code.
    int Person(const char* code);

    // Logs the manager in (as LogIn) under a registered stand-in main window, whose
    // exception handler adds each message to FErrors.
    void StartUnderStandIn(TManage& manage, DriverFactory driver, const QString& login, const QString& password);
    // The stand-in main window down, then the manager (`releaseManage`) and the owner's connection.
    void EndSession(const std::function<void()>& releaseManage);
    // The manager StartUnderStandIn logged in.
    TManage& Manage() { return *FSession; }
    TAEDataProvider& Gateway();
    const QStringList& Errors() const { return FErrors; }

    std::unique_ptr<DemoCopy> FCopy;
    std::unique_ptr<db::Connection> FOwner;   // closed before the copy goes
    std::unique_ptr<QWidget> FMain;
    QStringList FErrors;

private:
    TManage* FSession = nullptr;
};

// A fresh copy of the demo database per test (the template made once on the fixture's
// own server), the real subsystems registered, the program folder the demo's data, and
// the real manager logged in as the demo's administrator under the shown main window.
class DemoSessionTest : public ::testing::Test {
protected:
    // `server` names the fixture's own embedded server, so parallel runs never share a template.
    DemoSessionTest(QString server, QString password)
        : FCopies{server, server + QStringLiteral("Demo"), std::move(password), server}
    {
    }

    void SetUp() override;
    void TearDown() override;
    // The copy before the log-in (a fixture's own rows).
    virtual void PrepareDatabase() {}
    // After the main window is gone, before the manager goes.
    virtual void MainWindowClosed() {}

    static void Settle() { lw::test::Settle(); }

    std::unique_ptr<DemoCopy> FCopy;
    std::unique_ptr<db::Connection> FOwner;   // closed before the copy goes
    std::unique_ptr<TManage> FManage;
    std::unique_ptr<TfrmMain> FMain;

private:
    DemoCopies FCopies;
    QString FPreviousProgramDir;
};

}  // namespace lw::test
