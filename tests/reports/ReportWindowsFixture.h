#pragma once

// The report windows' tests: the demo database, a manager double that answers
// collections and the main window, the customer list's definition and layout
// with the real runtime, and the wiring the report manager does.

#include "controls/IManage.h"
#include "objmodel/EZDataProvider.h"
#include "reports/EzRDCReportFactory.h"
#include "reports/ReportBuildingDirector.h"
#include "support/core/TempProgramDir.h"
#include "support/db/TestDatabase.h"

#include <QStringList>
#include <memory>

class TReportFrame;
class TReportContainer;

// Answers collections by class over the provider ("collections.ChartOfAccounts":
// the accounts) and the main window it is given; nothing else.
class TTestManage : public IManage {
public:
    explicit TTestManage(TEZDataProvider* provider) : FProvider(provider) {}
    TMainWindow Main;
    QStringList Collections;   // the names asked for

    TMainWindow MainWindow() const override { return Main; }
    TOwnedCollection GetCollection(const QString& name) override;
    TEZDataProvider* DataProvider() const override { return FProvider; }
    void EditObject(const QString&, TEzAggregableObject*, Variant&) override {}
    void OpenPage(const QString&, bool) override {}
    TEzAggregableObject* CurrentEmployee() const override { return nullptr; }
    TCollectionProvider* CollectionProvider() const override { return nullptr; }
    void RefreshActivePage() override {}
    void NextNumber(const QString&, int&, QString&) override {}
    void IncrementGenerator(const QString&) override {}
    bool IsValidDate(lw::TDateTime) override { return true; }
    lw::TDateTime FiscalYearStart() override { return 0; }
    lw::TDateTime FiscalYearEnd() override { return 0; }
    void UpdateStatusBar() override {}
    void RestoreFormState(QWidget*) override {}
    void SaveFormState(QWidget*) override {}
    bool GetStayOpen(const QString&) override { return false; }
    bool SetStayOpen(const QString&, bool) override { return false; }
    void SetupGrid(ISortGrid*) override {}
    void GridTitleClick(ISortGrid&, const QString&) override {}
    void DrawGridTitle(ISortGrid&, QPainter&, bool&, const QRect&, const TGridTitle&) override {}
    bool IsLogoShown(const QString&) override { return false; }
    void GetPathValue(TEzAggregableObject*, const QString&, QString& text) override { text.clear(); }
    void SetPendingLogin(const TPendingLogin&) override {}
    const QString& UserName() const override { return FNoName; }
    const QString& ServerName() const override { return FNoName; }
    const QString& DatabaseName() const override { return FNoName; }

private:
    TEZDataProvider* FProvider;
    QString FNoName;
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
