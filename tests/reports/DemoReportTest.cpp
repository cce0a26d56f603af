// The demo database's customer list through its definition, the real runtime and layout.
#include "ReportsFixture.h"

#include "platform/db/StoredProc.h"
#include "platform/report/Report.h"
#include "schema/embedded/EmbeddedSchema.h"

#include <QFile>

namespace {

// Members are destroyed before the base class part, so FProvider goes while the connection it was
// built on still exists.
class DemoReport : public lw::test::DatabaseTest {
protected:
    void SetUp() override
    {
        OpenDatabase({.Demo = true, .InMemory = false, .Database = QStringLiteral("Demo")});
        FProvider = std::make_unique<TEZDataProvider>(Connection());
        FProvider->LoadMetadata();
        // The layout is copied under the same relative path into a temporary program folder, so
        // the report reads the shipped layout without touching the data folder.
        QFile layout(QStringLiteral(LW_DATA_DIR "/Reports/de_customers_list.rpt"));
        ASSERT_TRUE(layout.open(QIODevice::ReadOnly));
        FProgramDir.WriteFile(QStringLiteral("Reports/de_customers_list.rpt"), layout.readAll());
    }

    // The customers' names as the report's pages show them, in page order.
    QStringList ShownNames(TReportFactory& factory, const QStringList& names)
    {
        // Only whole element texts count, and a name shown twice is listed twice, so comparing
        // with the rows checks order and repetition at once.
        QStringList shown;
        for (const auto& page : factory.GetReport()->Pages()->Pages)
            for (const auto& element : page.Elements)
                if (names.contains(element.Text))
                    shown << element.Text;
        return shown;
    }

    lw::test::TempProgramDir FProgramDir;
    std::unique_ptr<TEZDataProvider> FProvider;
};

}  // namespace

TEST_F(DemoReport, TheCustomerListShowsAndSortsTheDemoCustomers)
{
    auto factory = std::make_shared<TEzRDCReportFactory>(nullptr, FProvider.get());
    factory->LoadDefinition(QStringLiteral("Lists"), QStringLiteral("de_customers_list"));
    // The demo company (the catalogue filler's value).
    factory->FindParamByName(QStringLiteral("company_id"))->Value = 1;
    EXPECT_EQ(factory->Caption(), QStringLiteral("Customer List"));
    factory->SetApplication(TRDCReportFactory::CreateApplication());
    factory->SetReportFolder(lw::report::ReportFolder());
    ASSERT_TRUE(factory->OpenReport());

    // The test sends the preview and download-finished messages itself, in this order, before it
    // reads the rows.
    Send(*factory, rmPreviewReport);
    Send(*factory, rmDownloadFinished);
    const auto rows = static_cast<TRDCReportSource*>(factory->GetSource(0))->Recordset;
    ASSERT_TRUE(rows);
    QStringList names;
    for (rows->First(); !rows->Eof(); rows->Next())
        names << rows->FieldByName(QStringLiteral("NAME")).AsString();
    // With fewer than two names the reversed list would equal the original and the sort check
    // would prove nothing.
    ASSERT_GE(names.size(), 2);
    EXPECT_EQ(ShownNames(*factory, names), names);

    // Tracing starts only after the first load, so the empty trace at the end shows that the new
    // sort order sent no traced statement to the database.
    Connection().SetTraceEnabled(true);
    const TReportFieldPtr byName = factory->SortFields().at(0);
    ASSERT_EQ(byName->Name, QStringLiteral("NAME"));
    byName->Descending = true;
    Send(*factory, rmRunReport, nullptr, byName);
    QStringList reversed = names;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(ShownNames(*factory, names), reversed);
    EXPECT_TRUE(Connection().Trace().isEmpty());
}
