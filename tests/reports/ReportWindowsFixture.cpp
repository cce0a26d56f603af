#include "ReportWindowsFixture.h"

#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "platform/ui/app/WidgetScreenServices.h"
#include "reports/builders/ReportContainer.h"
#include "reports/windows/ReportFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>

IManage::TOwnedCollection TTestManage::GetCollection(const QString& name)
{
    Collections << name;
    const QString className = name == QLatin1String("collections.ChartOfAccounts") ? QStringLiteral("CAEAccount") : name;
    auto collection = TEzAggregableObjectCollection::Create(FProvider, className);
    collection->Load();
    return TOwnedCollection(collection.release(), std::default_delete<TEzAggregableObjectCollection>());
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
    FPreviousManage = SetManage(FManage.get());
    Connection().SetTraceEnabled(true);
}

void ReportWindowsTest::TearDown()
{
    Settle();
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

int ReportWindowsTest::SourceCalls() const
{
    int calls = 0;
    for (const auto& entry : Connection().Trace())
        calls += entry.ProcName.compare(QLatin1String("de_report_customers_list"), Qt::CaseInsensitive) == 0 ? 1 : 0;
    return calls;
}

void ReportWindowsTest::Settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

int ReportWindowsTest::CursorId()
{
    return static_cast<lw::ui::WidgetScreenServices&>(lw::Screen()).CursorId();
}
