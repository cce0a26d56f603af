/*
 * Checks customer reports from the database procedure through to the finished pages and a PDF
 * file. The fixture creates the demo database in a temporary folder, connects to it and copies the
 * layout into a temporary program folder. A test then opens the report, hands it the procedure's
 * record set as table 1, reads the records and asks for the pages. The set has to be in place
 * before the records are read.
 */
#include "ReportFixture.h"

#include "platform/db/Connection.h"
#include "platform/db/StoredProc.h"
#include "platform/report/Application.h"
#include "platform/report/PdfExport.h"
#include "schema/embedded/EmbeddedSchema.h"
#include "support/core/TempProgramDir.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lw::report;
using namespace lw::report::test;

namespace {

// The demo database, the demo customer list layout in the program folder, and the
// customers as the layout's source procedure answers them.
class DemoCustomerList : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString server = FServerDir.path() + QStringLiteral("/server");
        lw::schema::CreateDatabase(server, QStringLiteral("Demo"), {true, QStringLiteral("demo-secret")});
        FConnection = std::make_unique<lw::db::Connection>(lw::schema::MakeDriver());
        lw::db::ConnectionParams params;
        params.Server = server;
        params.Database = QStringLiteral("Demo");
        params.UserName = QString::fromLatin1(lw::schema::DemoLogin);
        params.Password = QStringLiteral("demo-secret");
        FConnection->Open(params);

        // A failed assertion here ends the set-up and the test framework then skips the test body,
        // so no test goes on without the layout file.
        QFile layout(QStringLiteral(LW_DATA_DIR "/Reports/de_customers_list.rpt"));
        ASSERT_TRUE(layout.open(QIODevice::ReadOnly));
        FProgramDir.WriteFile(QStringLiteral("Reports/de_customers_list.rpt"), layout.readAll());
    }

    lw::db::RecordSetPtr Customers()
    {
        lw::db::StoredProc proc(*FConnection);
        proc.SetProcedureName(QStringLiteral("ae_rpt_CustomersList"));
        proc.Refresh();
        return proc.Open();
    }

    ReportPtr Open()
    {
        return CreateApplication()->OpenReport(ReportFolder() + QStringLiteral("de_customers_list") + QStringLiteral(".rpt"));
    }

    QStringList Names(const Document& doc)
    {
        const QStringList all = AllTexts(doc);
        QStringList names;
        // Picks texts by first word and a blank, keeping the order of the document, so the result
        // shows the row order. A customer whose name starts with another word is not compared.
        for (const QString& t : all)
            if (t.contains(QStringLiteral(" ")) && (t.startsWith(QStringLiteral("Alder")) || t.startsWith(QStringLiteral("Birch"))
                                                   || t.startsWith(QStringLiteral("Cedar")) || t.startsWith(QStringLiteral("Dogwood"))))
                names << t;
        return names;
    }

    // Members are destroyed in reverse order: the connection goes first, the folder that holds the
    // database last.
    QTemporaryDir FServerDir;
    lw::test::TempProgramDir FProgramDir;
    std::unique_ptr<lw::db::Connection> FConnection;
};

}  // namespace

TEST_F(DemoCustomerList, ReadRecordsFollowsAClientSortOfTheProceduresRows)
{
    ReportPtr report = Open();
    lw::db::RecordSetPtr customers = Customers();
    // The third sort has blanks around its comma and at its end, which must not change how it is
    // read.
    const struct {
        const char* Sort;
        QStringList Names;
    } cases[] = {
        {"", {"Alder Street Bakery", "Birch Hill Dental", "Cedar & Sons Hardware", "Dogwood Design Studio"}},
        {"NAME DESC,ID ASC", {"Dogwood Design Studio", "Cedar & Sons Hardware", "Birch Hill Dental", "Alder Street Bakery"}},
        {"CITY ASC , ID DESC ", {"Cedar & Sons Hardware", "Dogwood Design Studio", "Alder Street Bakery", "Birch Hill Dental"}},
    };
    // One report and one set serve the three rounds, so the saved data is discarded before
    // reading; the pages must follow the new sort, not the round before.
    for (const auto& c : cases) {
        customers->SetSort(QString::fromLatin1(c.Sort));
        report->Table(1).SetPrivateData(ReportTable::RecordSetData, customers);
        report->DiscardSavedData();
        report->ReadRecords();
        EXPECT_EQ(Names(*report->Pages()), c.Names) << c.Sort;
    }
}

TEST_F(DemoCustomerList, TheDemoLayoutRendersToPdf)
{
    ReportPtr report = Open();
    report->Table(1).SetPrivateData(ReportTable::RecordSetData, Customers());
    report->ReadRecords();
    const auto doc = report->Pages();
    ASSERT_EQ(doc->PageCount(), 1);
    const QString path = FServerDir.filePath(QStringLiteral("customers.pdf"));
    WritePdf(*doc, path);
    EXPECT_EQ(PdfPageCount(path), 1);
    const QString text = PdfText(path);
    // The demo's five active customers, the branch's among them; the inactive Elm Row Florist is left out.
    for (const char* expected : {"Harbor Lane Consulting", "Customer List", "Alder Street Bakery", "Portland 97201", "Count: 5", "Page 1 of 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Elm Row Florist")));
}
