#pragma once

// The report windows' tests: the demo database, a manager double that answers
// collections and the main window, the customer list's definition and layout
// with the real runtime, and the wiring the report manager does.

#include "support/ui/ScriptedDialogs.h"
#include "support/ui/StubManage.h"
#include "controls/manager/IReportControl.h"
#include "controls/manager/Pseudobserver.h"
#include "controls/manager/ReportParameters.h"
#include "objmodel/core/EZDataProvider.h"
#include "reports/builders/EzRDCReportFactory.h"
#include "reports/builders/ReportBuilderRegistry.h"
#include "reports/builders/ReportBuildingDirector.h"
#include "support/core/TempProgramDir.h"
#include "platform/db/RecordSet.h"
#include "support/db/TestDatabase.h"

#include <QStringList>
#include <QWidget>
#include <memory>

class TReportFrame;
class TReportContainer;
class TReportManager;

// Answers collections by class over the provider ("collections.ChartOfAccounts":
// the accounts) and the main window it is given; nothing else.
class TTestManage : public lw::test::StubManage {
public:
    explicit TTestManage(TEZDataProvider* provider) : FProvider(provider) {}
    TMainWindow Main;
    QStringList Collections;   // the names asked for

    TMainWindow MainWindow() const override { return Main; }
    TOwnedCollection GetCollection(const QString& name) override;
    TEZDataProvider* DataProvider() const override { return FProvider; }

private:
    TEZDataProvider* FProvider;
};

// Records the codes it receives.
class TMessageRecorder : public TUncountedObserver {
public:
    TMessageRecorder() : TUncountedObserver(QStringLiteral("Recorder")) {}
    void Update(const TReportMessage& message) override { Codes.push_back(message.Code); }
    int Count(int32_t code) const { return int(std::count(Codes.begin(), Codes.end(), code)); }
    std::vector<int32_t> Codes;
};

// A panel that answers fixed values.
class TFixedPanel : public IReportControl {
public:
    TReportParameters Values;
    void SetSortFields(const TSortFieldList&) override {}
    IReportWindow* GetWindow() override { return nullptr; }
    void Dispose() override {}
    void Refresh() override {}
    IReportParameters* GetParameters() override { return &Values; }
    std::weak_ptr<const void> LivenessToken() const override { return FAlive; }

private:
    std::shared_ptr<const int> FAlive = std::make_shared<const int>(0);
};

// The export dialog's answer: into that file.
lw::test::ScriptedDialogs::Script ExportTo(const QString& path);

class ReportWindowsTest : public lw::test::DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    TEZDataProvider* Provider() { return FProvider.get(); }
    // The demo's customer list on the real runtime, its layout opened.
    std::shared_ptr<TEzRDCReportFactory> CustomerList(QObject* owner = nullptr);
    // As the report manager wires them: container, panel (may be null), factory, director.
    void Wire(TReportContainer& container, TReportFrame* panel, const std::shared_ptr<TEzRDCReportFactory>& factory);
    // A catalogue report of the demo's layouts, its layout not yet opened.
    std::shared_ptr<TEzRDCReportFactory> DemoReport(const QString& package, const QString& report);
    // Builds an opened report with that filler, as a preview does.
    static void Preview(TEzRDCReportFactory& factory, const TParameterFiller& filler);
    // Copies the demo's layout of a report into the program folder.
    void CopyLayout(const QString& report);
    // The row of the person in a panel's person combo; -1 when it is not offered.
    static int PersonIndex(TReportFrame& panel, int person);
    // A report shown in a pane of the test's, and the navigator's relay linked to it.
    struct TShownReport {
        QWidget Pane;
        TObserverPtr Report;
        std::unique_ptr<TPseudobserver> Relay;
    };
    // As a user runs a panel report: shown in the pane through the manager, the person picked
    // in its panel, refreshed; then the relay linked.
    static void ShowForOnePerson(TReportManager& manager, const QString& package, const QString& report, int person,
                                 TShownReport& shown);
    // The navigator's relay, linked to the report both ways.
    static std::unique_ptr<TPseudobserver> Relay(const TObserverPtr& report);
    // Closes the report through its relay, as the navigator does, and lets it go.
    static void CloseThroughRelay(TObserverPtr& report, std::unique_ptr<TPseudobserver>& relay);
    // Calls of the customer list's source procedure.
    int SourceCalls() const;
    // The PERSON_NAME values of the rows, each once, in the order they first come.
    static QStringList PersonNames(lw::db::RecordSet& rows);
    // Runs the event loop until nothing is left to do.
    static void Settle();
    // The screen cursor's id as the widget screen services hold it.
    static int CursorId();

    std::unique_ptr<lw::test::TempProgramDir> FProgramDir;
    std::unique_ptr<TEZDataProvider> FProvider;
    std::unique_ptr<TTestManage> FManage;
    IManage* FPreviousManage = nullptr;
    TReportBuildingDirector FDirector;
};

// The report windows registered and run under a manager of the test's own kind, made over the
// provider; the fixture's manager is put back after the test.
template <class Manage>
class ReportWindowsUnderOwnManageTest : public ReportWindowsTest {
protected:
    void SetUp() override
    {
        ReportWindowsTest::SetUp();
        RegisterReportWindows();
        FOwnManage = std::make_unique<Manage>(Provider());
        SetManage(FOwnManage.get());
    }
    void TearDown() override
    {
        Settle();
        SetManage(FManage.get());
        ReportWindowsTest::TearDown();
    }

    std::unique_ptr<Manage> FOwnManage;
};
