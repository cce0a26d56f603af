// The printed documents end to end on a copy of the demo database: a document window's
// print, a document list's print through its print context, the report panel's
// document lookup and the company's logo choice, read back from exported PDFs.
#include "shell/main/frmMain.h"
#include "shell/manage/Manage.h"
#include "shell/navigator/ContentPane.h"
#include "shell/navigator/Navigator.h"
#include "shell/navigator/ReportContentHandler.h"
#include "shell/navigator/frmNavigator.h"
#include "shell/start/StartUp.h"

#include "controls/combos/EZComboBoxEx.h"
#include "objmodel/lists/ObjectListProvider.h"
#include "platform/ui/grids/OwnerDataView.h"
#include "transactions/payments/frmSourceDocuments.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "platform/core/ProgramInfo.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "platform/report/PdfExport.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "reports/builders/PrintContextManager.h"
#include "reports/builders/ReportFactory.h"
#include "reports/windows/ReportFrame.h"
#include "reports/builders/ReportSource.h"
#include "schema/embedded/EmbeddedSchema.h"
#include "support/db/TestDatabase.h"
#include "support/shell/DemoSession.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What a PDF tool prints for a file.
QString Tool(const QString& program, const QStringList& args)
{
    // Waits up to 30 seconds and returns the standard output alone. The normalization folds
    // compatibility characters, so a ligature such as "ﬁ" in a PDF becomes "fi" and plain searches
    // match. A tool that cannot be started gives an empty string, on which the text searches of
    // the tests fail.
    QProcess process;
    process.start(program, args);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// The demo company's copy with the real subsystems registered, logged in as the demo's
// admin under a shown main window with its report managers.
class DocumentReportsTest : public lw::test::DemoSessionTest {
protected:
    DocumentReportsTest() : DemoSessionTest(QStringLiteral("documentreports"), QStringLiteral("document-reports-pw")) {}
    void TearDown() override
    {
        // The windows go first, while the session they work on still exists; the base class ends
        // it afterwards.
        for (QWidget* window : FManage->DocumentWindows())
            window->close();
        Settle();
        DemoSessionTest::TearDown();
    }

    // Reads a single value straight from the database. Expected numbers come this way, so they do
    // not pass through the report code under test.
    Variant Scalar(const QString& sql, const QVector<Variant>& values = {}) { return lw::test::Scalar(*FOwner, sql, values); }

    // The report of the active navigator window's page.
    TReportFactory* ActiveReport() const
    {
        // Each step may come out null: no active window, a window of another kind, a page that is
        // no report, or a report not made by this factory. The result is then null, so callers
        // assert it before use.
        QMdiSubWindow* sub = FMain->MdiArea()->activeSubWindow();
        auto* window = sub ? qobject_cast<TfrmNavigator*>(sub->widget()) : nullptr;
        auto* page = window ? dynamic_cast<TReportContentHandler*>(window->Navigator()->ContentPane()->CurrentHandler()) : nullptr;
        return page ? dynamic_cast<TReportFactory*>(page->Report().Get()) : nullptr;
    }
    // The report's first table as rows of named values.
    static QVector<QMap<QString, Variant>> Rows(TReportFactory& report, int table)
    {
        QVector<QMap<QString, Variant>> rows;
        // The tests use table 0 for the document's head and table 1 for its lines. The cast is
        // unchecked: the source at this index must be a TRDCReportSource.
        const auto set = static_cast<TRDCReportSource*>(report.GetSource(table))->Recordset;
        // A source without a recordset counts as a table without rows.
        if (!set)
            return rows;
        // Moves the cursor of the report's own recordset and leaves it at the end; First() lets a
        // later call start over. Values are copied into the rows, keyed by field name, so of two
        // fields with the same name the later one remains.
        for (set->First(); !set->Eof(); set->Next()) {
            QMap<QString, Variant> row;
            for (int i = 0; i < set->FieldCount(); ++i)
                row.insert(set->Fields(i).Name(), set->Fields(i).Value());
            rows.append(row);
        }
        return rows;
    }
    // Exports the pages the report already has and returns the file's path. The name must be
    // unique within a test, or the later export takes the place of the earlier.
    QString Pdf(TReportFactory& report, const QString& name)
    {
        const QString file = FFiles.path() + QLatin1Char('/') + name + QStringLiteral(".pdf");
        lw::report::WritePdf(*report.GetReport()->Pages(), file);
        return file;
    }
    // Counts the images in a PDF by the lines of the tool's listing. Three lines mean one image
    // and two mean none; if the tool printed nothing the result is -2, which no test expects.
    static int Images(const QString& pdf)
    {
        // "page num type …": a heading, a rule, then a line per image.
        return Tool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size() - 2;
    }

    // Holds the exported PDFs; the folder is removed together with the fixture.
    QTemporaryDir FFiles;
};

TEST_F(DocumentReportsTest, EachDocumentWindowPrintsItsOwnDocumentWithTheStoredTotals)
{
    // Class names the document type for the window and the print context, Header its own table,
    // which refers to the common record in DE_DOCUMENTS by DOCUMENT_ID. Number and Caption are
    // what the printed report must show.
    const struct {
        const char* Class;
        const char* Header;
        const char* Number;
        const char* Caption;
    } kinds[] = {{"CDEPO", "DE_POS", "PO-1001", "Purchase Order"},
                 {"CDESO", "DE_SOS", "SO-1001", "Sales Order"},
                 {"CDEInvoice", "DE_INVOICES", "IN-1001", "Invoice"},
                 {"CDEPOReceipt", "DE_PO_RECEIPTS", "RC-1001", "Receipt"},
                 {"CDEReturnPO", "DE_RETURN_POS", "RP-1001", "Return PO"},
                 {"CDEReturnSO", "DE_RETURN_SOS", "RS-1001", "Return SO"},
                 {"CDECreditMemo", "DE_CREDIT_MEMOS", "CM-1001", "Credit Memo"},
                 {"CDEReturnPOReceipt", "DE_RETURN_PO_RECEIPTS", "RR-1001", "Return PO Receipt"}};
    // The invoice's common record and its header have different ids: printing the wrong one fails.
    const Variant invoice = Scalar(QStringLiteral("SELECT ID FROM DE_DOCUMENTS WHERE NUMBER = 'IN-1001'"));
    ASSERT_NE(invoice.ToInt(), Scalar(QStringLiteral("SELECT ID FROM DE_INVOICES WHERE DOCUMENT_ID = :D"), {invoice}).ToInt());

    TConstraintPrintContextManager* contexts = FManage->PrintContextManager();
    ASSERT_TRUE(contexts);
    // Names near the printable ones must not match: "CDEInvoices" is "CDEInvoice" with a letter
    // more, and "CDEPORec" is just the beginning of "CDEPOReceipt".
    for (const char* other : {"CDEInvoices", "CDEPORec", "CDEBill"})
        EXPECT_FALSE(contexts->CanPrint(QString::fromLatin1(other))) << other;

    for (const auto& k : kinds) {
        SCOPED_TRACE(k.Class);
        EXPECT_TRUE(contexts->CanPrint(QString::fromLatin1(k.Class)));
        // Goes from the number to the common record and from there to the header. The window is
        // opened by the header's id, while the stored total is later read by the document's.
        const Variant document = Scalar(QStringLiteral("SELECT ID FROM DE_DOCUMENTS WHERE NUMBER = :N"), {QString::fromLatin1(k.Number)});
        // A table name cannot be a bound parameter, so it is put into the text; it comes from the
        // fixed table above, and the id is still bound.
        const Variant header = Scalar(QStringLiteral("SELECT ID FROM %1 WHERE DOCUMENT_ID = :D").arg(QLatin1String(k.Header)), {document});
        // Stands for the row a user would open in a list. Just its id is set, and it stays owned
        // here while OpenDocument gets a plain pointer.
        auto row = TEzAggregableObject::Create(FManage->DataProvider(), QString::fromLatin1(k.Class));
        row->SetObjectID(header);
        Variant result;
        FManage->OpenDocument(row.get(), QString::fromLatin1(k.Class), result);
        Settle();
        // Exactly one, which also shows that the window of the previous kind is gone.
        ASSERT_EQ(FManage->DocumentWindows().size(), 1);
        QWidget* window = FManage->DocumentWindows().front();
        QAction* print = window->findChild<QAction*>(QStringLiteral("aPrint"));
        ASSERT_TRUE(print);
        ASSERT_TRUE(print->isEnabled());
        print->trigger();
        Settle();

        // Printing opens the report in a navigator window that becomes the active one, which is
        // how ActiveReport finds it.
        TReportFactory* report = ActiveReport();
        ASSERT_TRUE(report);
        EXPECT_EQ(report->Caption(), QLatin1String(k.Caption));
        const auto head = Rows(*report, 0);
        const auto lines = Rows(*report, 1);
        ASSERT_EQ(head.size(), 1);
        EXPECT_EQ(head[0]["NUMBER"].ToString(), QLatin1String(k.Number));
        const Currency total = head[0]["TOTAL"].ToCurrency();
        EXPECT_EQ(total, Scalar(QStringLiteral("SELECT TOTAL_AMOUNT FROM DE_DOCUMENTS WHERE ID = :D"), {document}).ToCurrency());
        // TAX may be null for a document without tax, and then counts as zero: the subtotal alone
        // must equal the total.
        EXPECT_EQ(head[0]["SUBTOTAL"].ToCurrency() + (head[0]["TAX"].IsEmptyOrNull() ? Currency() : head[0]["TAX"].ToCurrency()), total);
        ASSERT_FALSE(lines.isEmpty());
        Currency sum;
        // With "-" as output file the tool writes to standard output, where Tool reads it;
        // "-layout" keeps the columns of the page in place.
        const QString text = Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf(*report, QLatin1String(k.Class)), QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QLatin1String(k.Number)));
        for (const auto& line : lines) {
            sum += line["AMOUNT"].ToCurrency();
            EXPECT_TRUE(text.contains(line["DESCRIPTION"].ToString())) << line["DESCRIPTION"].ToString().toStdString();
            // Looks for the amount as text with two decimals, the form in which it is printed. The
            // recordset could be right while the column on the page stays blank.
            EXPECT_TRUE(text.contains(line["AMOUNT"].ToCurrency().ToFixed(2))) << line["AMOUNT"].ToCurrency().ToFixed(2).toStdString();
        }
        // The lines add up to the subtotal, before tax, and not to the total.
        EXPECT_EQ(sum, head[0]["SUBTOTAL"].ToCurrency());

        // Clears the stage for the next kind. Objects given to deleteLater() wait for a return to
        // the event loop, so their deletion is sent by hand; a window left over would spoil the
        // count of one or be taken for the active report.
        window->close();
        FMain->MdiArea()->closeAllSubWindows();
        Settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}

// An invoice made from the demo's open order through the windows and saved: its lines
// were copied, never shown in the grid, and still print their amounts.
TEST_F(DocumentReportsTest, AnInvoiceMadeFromTheOpenOrderPrintsEachLinesAmountAndTheTotal)
{
    const Variant customer = Scalar(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = 'C-ALDER'"));
    // The answer is queued before OpenDocument because the dialog appears while that call is
    // running. The cast to a reference throws if a different dialog turns up.
    lw::test::Dialogs().Queue([&](QDialog& dialog) {
        auto& source = dynamic_cast<TfrmSourceDocuments&>(dialog);
        SetComboValue(source.Persons(), customer);
        // Taken after the customer is set, since the list to search is that customer's. Without a
        // provider the loop does not run and no order is selected.
        TObjectListProvider* orders = source.ListProvider();
        for (int row = 0; orders && row < orders->rowCount(); ++row)
            if (orders->RowObject(row)->GetPropertyByName(QStringLiteral("Number"))->GetAsString() == QLatin1String("SO-1000"))
                source.List()->SelectRow(row);
        source.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    Variant result;
    // Without a row to open, this starts a new invoice, and the queued answer supplies the order
    // it is made from.
    FManage->OpenDocument(nullptr, QStringLiteral("CDEInvoice"), result);
    Settle();
    ASSERT_EQ(FManage->DocumentWindows().size(), 1);
    // The highest id before saving. The saved invoice must get a higher one, which both proves
    // that a record was written and gives its id.
    const Variant before = Scalar(QStringLiteral("SELECT MAX(ID) FROM DE_INVOICES"));
    FManage->DocumentWindows().front()->findChild<QAction*>(QStringLiteral("aSaveAndClose"))->trigger();
    Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const Variant header = Scalar(QStringLiteral("SELECT MAX(ID) FROM DE_INVOICES"));
    ASSERT_GT(header.ToInt(), before.ToInt());
    // The amounts must already be in the stored lines; the report is not to be the one that fills
    // them in.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_INVOICE_LINES WHERE INVOICE_ID = :H AND AMOUNT IS NULL"), {header}).ToInt(), 0);

    // Opens the invoice again by its id, so what is printed comes from the saved record and not
    // from the window it was made in.
    auto row = TEzAggregableObject::Create(FManage->DataProvider(), QStringLiteral("CDEInvoice"));
    row->SetObjectID(header);
    FManage->OpenDocument(row.get(), QStringLiteral("CDEInvoice"), result);
    Settle();
    ASSERT_EQ(FManage->DocumentWindows().size(), 1);
    FManage->DocumentWindows().front()->findChild<QAction*>(QStringLiteral("aPrint"))->trigger();
    Settle();
    TReportFactory* report = ActiveReport();
    ASSERT_TRUE(report);
    const auto head = Rows(*report, 0);
    const auto lines = Rows(*report, 1);
    ASSERT_EQ(head.size(), 1);
    ASSERT_EQ(lines.size(), 2);
    const QString text = Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf(*report, QStringLiteral("from-order")), QStringLiteral("-")});
    Currency sum;
    for (const auto& line : lines) {
        const Currency amount = line["AMOUNT"].ToCurrency();
        // An empty or zero amount would still add up without complaint, so each line has to be
        // above zero on its own.
        EXPECT_GT(amount, Currency());
        sum += amount;
        EXPECT_TRUE(text.contains(amount.ToFixed(2))) << amount.ToFixed(2).toStdString() << "\n" << text.toStdString();
    }
    EXPECT_EQ(sum, head[0]["SUBTOTAL"].ToCurrency());
    EXPECT_TRUE(text.contains(head[0]["TOTAL"].ToCurrency().ToFixed(2))) << text.toStdString();
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}

TEST_F(DocumentReportsTest, TheInvoiceListPrintsTheLookupsInvoiceAndTheOneChosenInThePanel)
{
    // No ObjectID is given, so the report has to take its invoice from the item the panel's lookup
    // starts with.
    FManage->OpenPage(QStringLiteral("acc://ledgerwick/CDEInvoice.rpt"), true);
    Settle();
    TReportFactory* report = ActiveReport();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->Caption(), QStringLiteral("Invoice"));
    auto* panel = FMain->findChild<TReportFrame*>();
    ASSERT_TRUE(panel);
    // At least two entries are needed for the second half, which switches to another invoice.
    ASSERT_GT(panel->cbItem->ItemRecordCount(), 1);
    // The number is kept in the common record, so it is reached through the invoice's Document
    // property.
    const QString first = panel->cbItem->GetItemRecord(panel->cbItem->currentIndex()).Item->GetPropertyByName(QStringLiteral("Document"))
                              ->GetAsObject()->GetPropertyByName(QStringLiteral("Number"))->GetAsString();
    auto head = Rows(*report, 0);
    ASSERT_EQ(head.size(), 1);
    EXPECT_EQ(head[0]["NUMBER"].ToString(), first);

    // Stays -1 if IN-1002 is not in the lookup, and the assertion below then stops the test before
    // the combo is set. Entries that carry no object are skipped.
    int index = -1;
    for (int i = 0; i < panel->cbItem->ItemRecordCount(); ++i) {
        const TEZItemEx& item = panel->cbItem->GetItemRecord(i);
        if (item.Item && item.Item->GetPropertyByName(QStringLiteral("Document"))->GetAsObject()->GetPropertyByName(QStringLiteral("Number"))
                                 ->GetAsString() == QLatin1String("IN-1002"))
            index = i;
    }
    ASSERT_GE(index, 0);
    panel->cbItem->setCurrentIndex(index);
    panel->btnRefresh->click();
    Settle();
    // The report is fetched again after the refresh instead of relying on the earlier pointer.
    head = Rows(*ActiveReport(), 0);
    ASSERT_EQ(head.size(), 1);
    EXPECT_EQ(head[0]["NUMBER"].ToString(), QStringLiteral("IN-1002"));
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}

// The demo company shows its logo on the invoice, not on the sales order; the
// company's choice turned off for the invoice leaves it out there too. A document id
// that names nothing gives an empty report and no box.
TEST_F(DocumentReportsTest, TheLogoPrintsWhereTheCompanyShowsIt)
{
    // Opens a report by class and by the id of the common record, not of the header. The earlier
    // windows are closed first, so ActiveReport cannot return the previous report; a pointer from
    // an earlier call must not be used after the next one.
    const auto open = [&](const char* cls, const Variant& document) -> TReportFactory* {
        FMain->MdiArea()->closeAllSubWindows();
        Settle();
        FManage->OpenPage(QStringLiteral("acc://ledgerwick/%1.rpt?ObjectID=%2").arg(QLatin1String(cls), document.ToString()), true);
        Settle();
        return ActiveReport();
    };
    const Variant invoice = Scalar(QStringLiteral("SELECT ID FROM DE_DOCUMENTS WHERE NUMBER = 'IN-1001'"));
    const Variant order = Scalar(QStringLiteral("SELECT ID FROM DE_DOCUMENTS WHERE NUMBER = 'SO-1001'"));
    TReportFactory* report = open("CDEInvoice", invoice);
    ASSERT_TRUE(report);
    EXPECT_EQ(Images(Pdf(*report, QStringLiteral("invoice-logo"))), 1);
    report = open("CDESO", order);
    ASSERT_TRUE(report);
    // Same company, same logo: what differs is the setting for this report, so none may be
    // printed.
    EXPECT_EQ(Images(Pdf(*report, QStringLiteral("order-no-logo"))), 0);

    TEzAggregableObject* company = FManage->CurrentEmployee()->GetPropertyByName(QStringLiteral("Company"))->GetAsObject();
    TEzAggregableObjectCollection* logos = company->GetPropertyByName(QStringLiteral("CompanyLogotypes"))->GetAsCollection();
    // Changes the loaded company object and saves nothing. The loop goes through all entries, so
    // each one for this report is switched off.
    for (int i = 0; i < logos->GetCount(); ++i)
        if (logos->GetItem(i)->GetPropertyByName(QStringLiteral("Report"))->GetAsObject()->GetPropertyByName(QStringLiteral("Name"))
                ->GetAsString() == QLatin1String("de_invoice"))
            logos->GetItem(i)->GetPropertyByName(QStringLiteral("IsShowed"))->SetValue(0);
    // Confirms that the change is seen through FManage before printing, which separates a failed
    // setting from a report that ignores it.
    EXPECT_FALSE(FManage->IsLogoShown(QStringLiteral("de_invoice")));
    // Opened anew because the earlier report's pages were made while the logo was still on.
    report = open("CDEInvoice", invoice);
    ASSERT_TRUE(report);
    EXPECT_EQ(Images(Pdf(*report, QStringLiteral("invoice-no-logo"))), 0);

    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}

}  // namespace
