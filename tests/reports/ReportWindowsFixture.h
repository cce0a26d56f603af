#pragma once

// The report windows' tests: the demo database, a manager double that answers
// collections and the main window, the customer list's definition and layout
// with the real runtime, and the wiring the report manager does.

#include "support/ui/StubManage.h"
#include "objmodel/core/EZDataProvider.h"
#include "reports/builders/EzRDCReportFactory.h"
#include "reports/builders/ReportBuildingDirector.h"
#include "support/core/TempProgramDir.h"
#include "support/db/TestDatabase.h"

#include <QStringList>
#include <memory>

class TReportFrame;
class TReportContainer;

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

class ReportWindowsTest : public lw::test::DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    TEZDataProvider* Provider() { return FProvider.get(); }
    // The demo's customer list on the real runtime, its layout opened.
    std::shared_ptr<TEzRDCReportFactory> CustomerList(QObject* owner = nullptr);
    // As the report manager wires them: container, panel (may be null), factory, director.
    void Wire(TReportContainer& container, TReportFrame* panel, const std::shared_ptr<TEzRDCReportFactory>& factory);
    // Calls of the customer list's source procedure.
    int SourceCalls() const;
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
