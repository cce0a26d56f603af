/*
 * Runs real report factories, panels and containers against the demo database, with a test manager
 * installed globally while a test lasts. SetUp builds the program folder, database, provider and
 * manager in that order, and TearDown takes them down after letting pending deletions finish.
 * Tests get a factory, opened or not, then either drive it with messages or link it to its
 * observers through Wire or Relay. Because windows finish work through posted events, the helpers
 * that show or close a report call Settle before going on.
 */
#include "ReportWindowsFixture.h"

#include "controls/combos/EZComboBoxEx.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "platform/ui/app/WidgetScreenServices.h"
#include "reports/builders/ReportContainer.h"
#include "reports/builders/ReportManager.h"
#include "reports/windows/ReportFrame.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QLineEdit>

IManage::TOwnedCollection TTestManage::GetCollection(const QString& name)
{
    // Noted before the lookup, so a request that fails to load is recorded too.
    Collections << name;
    const QString className = name == QLatin1String("collections.ChartOfAccounts") ? QStringLiteral("CAEAccount") : name;
    auto collection = TEzAggregableObjectCollection::Create(FProvider, className);
    collection->Load();
    // The deleter is named for the concrete type, so the collection is destroyed as what it was
    // created as.
    return TOwnedCollection(collection.release(), std::default_delete<TEzAggregableObjectCollection>());
}

lw::test::ScriptedDialogs::Script ExportTo(const QString& path)
{
    // The path is captured by value because the script runs after this function has returned.
    return [path](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("file"))->setText(path);
        dialog.accept();
    };
}

void ReportWindowsTest::SetUp()
{
    FProgramDir = std::make_unique<lw::test::TempProgramDir>();
    QFile layout(QStringLiteral(LW_DATA_DIR "/Reports/de_customers_list.rpt"));
    ASSERT_TRUE(layout.open(QIODevice::ReadOnly));
    FProgramDir->WriteFile(QStringLiteral("Reports/de_customers_list.rpt"), layout.readAll());
    OpenDatabase({.Demo = true, .InMemory = false, .Database = QStringLiteral("Demo")});
    FProvider = std::make_unique<TEZDataProvider>(Connection());
    FProvider->LoadMetadata();
    FManage = std::make_unique<TTestManage>(FProvider.get());
    // SetManage returns the manager it replaces, which TearDown needs to put back.
    FPreviousManage = SetManage(FManage.get());
    // Switched on last, so loading the metadata does not appear in the trace that SourceCalls
    // counts.
    Connection().SetTraceEnabled(true);
}

void ReportWindowsTest::TearDown()
{
    // Deferred deletions must run while the manager and provider still exist.
    Settle();
    // The global pointer is restored before FManage goes, or it would dangle. The manager holds a
    // raw pointer to the provider, so it goes before the provider.
    SetManage(FPreviousManage);
    FManage.reset();
    FProvider.reset();
    FProgramDir.reset();
}

std::shared_ptr<TEzRDCReportFactory> ReportWindowsTest::CustomerList(QObject* owner)
{
    auto factory = std::make_shared<TEzRDCReportFactory>(owner, FProvider.get());
    factory->LoadDefinition(QStringLiteral("Lists"), QStringLiteral("de_customers_list"));
    // The demo company (the catalogue filler's value).
    factory->FindParamByName(QStringLiteral("company_id"))->Value = 1;
    factory->SetApplication(TRDCReportFactory::CreateApplication());
    factory->SetReportFolder(lw::report::ReportFolder());
    factory->OpenReport();
    return factory;
}

std::shared_ptr<TEzRDCReportFactory> ReportWindowsTest::DemoReport(const QString& package, const QString& report)
{
    auto factory = std::make_shared<TEzRDCReportFactory>(nullptr, FProvider.get());
    factory->LoadDefinition(package, report);
    factory->SetApplication(TRDCReportFactory::CreateApplication());
    // Reads straight from the data directory, so the layout need not be copied into the program
    // folder first.
    factory->SetReportFolder(QStringLiteral(LW_DATA_DIR "/Reports/"));
    return factory;
}

// Both messages go directly to the factory's Update, so it needs no relay or container. The filler
// must be in place before the preview message.
void ReportWindowsTest::Preview(TEzRDCReportFactory& factory, const TParameterFiller& filler)
{
    factory.SetParameterFiller(filler);
    factory.Update(MakeReportMessage(rmPreviewReport));
    factory.Update(MakeReportMessage(rmDownloadFinished));
}

void ReportWindowsTest::CopyLayout(const QString& report)
{
    QFile layout(QStringLiteral(LW_DATA_DIR "/Reports/") + report + QStringLiteral(".rpt"));
    // Ends only this helper; a caller that must stop as well has to check for the fatal failure.
    ASSERT_TRUE(layout.open(QIODevice::ReadOnly));
    FProgramDir->WriteFile(QStringLiteral("Reports/") + report + QStringLiteral(".rpt"), layout.readAll());
}

int ReportWindowsTest::PersonIndex(TReportFrame& panel, int person)
{
    int index = -1;
    for (int i = 0; i < panel.cbPerson->ItemRecordCount(); ++i) {
        const TEZItemEx& item = panel.cbPerson->GetItemRecord(i);
        // Rows without an object are passed over. The search runs to the end, so the last match
        // wins if a person is listed twice.
        if (item.Item && item.Item->GetObjectID().ToInt() == person)
            index = i;
    }
    return index;
}

void ReportWindowsTest::ShowForOnePerson(TReportManager& manager, const QString& package, const QString& report, int person,
                                         TShownReport& shown)
{
    shown.Pane.resize(900, 600);
    shown.Pane.show();
    manager.ShowReport(package, report, shown.Report, nullptr, true, &shown.Pane);
    ASSERT_TRUE(shown.Report);
    Settle();
    auto* panel = shown.Pane.findChild<TReportFrame*>();
    ASSERT_TRUE(panel);
    const int index = PersonIndex(*panel, person);
    ASSERT_GE(index, 0);
    panel->cbPerson->setCurrentIndex(index);
    panel->btnRefresh->click();
    Settle();
    // Linked last, so the relay receives nothing from the first showing or the refresh.
    shown.Relay = Relay(shown.Report);
}

std::unique_ptr<TPseudobserver> ReportWindowsTest::Relay(const TObserverPtr& report)
{
    auto relay = std::make_unique<TPseudobserver>();
    relay->Attach(report);
    report->Attach(relay->Self());
    return relay;
}

void ReportWindowsTest::CloseThroughRelay(TObserverPtr& report, std::unique_ptr<TPseudobserver>& relay)
{
    // Empties the caller's own pointer, so the test does not keep the report alive through the
    // close. The relay must survive both messages because it sends them.
    report = TObserverPtr();
    relay->Notify(MakeReportMessage(rmCloseQuery), nullptr);
    relay->Notify(MakeReportMessage(rmDetach), nullptr);
    relay.reset();
    Settle();
}

// With a panel this makes seven links, without one four. Factory and container, factory and panel,
// and factory and director observe each other; the container also has the panel attached, but not
// the reverse.
void ReportWindowsTest::Wire(TReportContainer& container, TReportFrame* panel, const std::shared_ptr<TEzRDCReportFactory>& factory)
{
    container.SetFactory(factory);
    container.SetCaption(factory->Caption());
    container.SetReportControl(panel);
    container.Attach(factory->Self());
    if (panel) {
        container.Attach(panel->Self());
        factory->Attach(panel->Self());
        panel->Attach(factory->Self());
    }
    factory->Attach(container.Self());
    factory->Attach(FDirector.Self());
    FDirector.Attach(factory->Self());
    if (panel)
        factory->SetReportControl(panel);
}

QStringList ReportWindowsTest::PersonNames(lw::db::RecordSet& rows)
{
    QStringList names;
    // Moves the caller's cursor and leaves it past the last row. Names A, B, A give A, B.
    for (rows.First(); !rows.Eof(); rows.Next())
        if (const QString name = rows.FieldByName(QStringLiteral("PERSON_NAME")).AsString(); !names.contains(name))
            names << name;
    return names;
}

int ReportWindowsTest::SourceCalls() const
{
    int calls = 0;
    for (const auto& entry : Connection().Trace())
        calls += entry.ProcName.compare(QLatin1String("de_report_customers_list"), Qt::CaseInsensitive) == 0 ? 1 : 0;
    return calls;
}

// Makes a fixed five rounds, since handling one event or deletion can post another. Deletions are
// sent explicitly because processEvents can leave them pending outside a running event loop.
void ReportWindowsTest::Settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

int ReportWindowsTest::CursorId()
{
    // The cast is unchecked: the screen services in use must be the widget ones.
    return static_cast<lw::ui::WidgetScreenServices&>(lw::Screen()).CursorId();
}
