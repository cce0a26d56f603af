// Checks printed for real: the print settings through the program's report manager,
// the check sources and layouts, down to the pages the print service receives and
// the PDF written from them.
#include "TransactionsFixture.h"

#include "transactions/checks/frmPrintSettings.h"
#include "transactions/checks/frmWriteCheck.h"

#include "controls/manager/ManagedWindows.h"
#include "engine/operations/AEAccount.h"
#include "engine/operations/AECheck.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/operations/AEPerson.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "platform/core/DateTime.h"
#include "platform/db/MemTable.h"
#include "platform/report/PdfExport.h"
#include "platform/report/PrintExportService.h"
#include "support/ui/ScopedWindowFactory.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <cmath>

using lw::test::Boxes;
using lw::test::Dialogs;

namespace {

// Keeps every document it is asked to print.
class TRecordingPrintService : public lw::report::PrintExportService {
public:
    // The vector takes a copy, so the pages can still be examined after the printing code has let
    // go of its own document.
    void Print(const lw::report::Document& document) override { Printed.push_back(document); }
    // Exports are dropped; the PDF check writes its own file from a recorded document.
    void Export(const lw::report::Document&) override {}
    std::vector<lw::report::Document> Printed;
};

// Takes the place of the number dialog. It has to be a QDialog so that it can be run and accepted,
// and an ICheckNumberEnter so that the printing code can ask it for the number, which is fixed
// when it is built.
class TNumberEnter : public QDialog, public ICheckNumberEnter {
public:
    TNumberEnter(QWidget* owner, QString number) : QDialog(owner), FNumber(std::move(number)) {}
    QString ChosenNumber() const override { return FNumber; }

private:
    QString FNumber;
};

// The texts of a page, top to bottom.
QString PageText(const lw::report::Page& page)
{
    // Texts come in the order in which the page stores its elements, one to a line, without
    // sorting by position. The tests look for contents and count them, so they do not depend on
    // that order.
    QStringList texts;
    for (const lw::report::Element& e : page.Elements)
        if (e.Type == lw::report::Element::Kind::Text && !e.Text.isEmpty())
            texts << e.Text;
    return texts.join(QLatin1Char('\n'));
}

// The highest text of a page (in points from the page's top); 1e9 for none.
double FirstTextTop(const lw::report::Page& page)
{
    // Larger than a real position on a page, so the first text found replaces it.
    double top = 1e9;
    for (const lw::report::Element& e : page.Elements)
        if (e.Type == lw::report::Element::Kind::Text && !e.Text.isEmpty())
            top = std::min(top, e.Rect.top());
    return top;
}

// Runs the real reports and replaces nothing but the print service at the end of the chain, so the
// tests can read the finished pages. Unlike the other check tests it starts from TransactionsTest
// and calls Start itself.
class CheckPrintingTest : public TransactionsTest {
protected:
    // The recording service goes in last, and the one it replaces is remembered for TearDown.
    void SetUp() override
    {
        TransactionsTest::SetUp();
        Start();
        UseRealReports();
        FPrevious = lw::report::SetPrintExportService(&FService);
    }
    void TearDown() override
    {
        // FService is a member and dies with the test object, so the earlier service has to be
        // back in place before then, or the program would be left with a dangling pointer.
        lw::report::SetPrintExportService(FPrevious);
        TransactionsTest::TearDown();
    }
    // Appends a stored check to the print settings' table as the print checks page does.
    static void AddRow(TfrmPrintSettings& settings, int id)
    {
        // The check is loaded into a second, temporary settings window and its row is copied from
        // there, so the rows already in the target table are left alone.
        TfrmPrintSettings one(settings.parentWidget());
        one.LoadCheck(id);
        lw::db::MemTable& table = *settings.Checks();
        table.Append();
        // Fields are matched by index, which works because both tables belong to the same kind of
        // window. Empty values are skipped and leave the field as Append set it.
        for (int f = 0; f < table.FieldCount(); ++f)
            if (!one.Checks()->Fields(f).Value().IsEmptyOrNull())
                table.Fields(f).SetValue(one.Checks()->Fields(f).Value());
        table.Post();
    }
    // Writes the document as a PDF and reads the text back with the pdftotext command, which has
    // to be installed on the machine. The file name is the same for each call, so a later document
    // replaces an earlier one.
    QString PdfText(const lw::report::Document& document)
    {
        const QString pdf = FTemp.filePath(QStringLiteral("checks.pdf"));
        lw::report::WritePdf(document, pdf);
        QProcess text;
        // "-layout" keeps texts of one line together, and "-" as the output file sends the result
        // to standard output, where it is read below.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(text.waitForFinished(30000));
        return QString::fromUtf8(text.readAllStandardOutput());
    }

    TRecordingPrintService FService;
    lw::report::PrintExportService* FPrevious = nullptr;
    QTemporaryDir FTemp;
};

TEST_F(CheckPrintingTest, StandardChecksPrintThreeToAPageAfterTheFirstPagesFreeSlots)
{
    // The four checks come to 100 + 50 + 1400 + 500 = 2050, the total handed to SetChecks.
    const int first = VendorCheck("3001", "100");
    const int second = VendorCheck("3002", "50");
    const int wages = CheckID("1002");
    const int rent = CheckID("1006");
    TfrmPrintSettings settings(FMain.get());
    // The list of ids ends with a semicolon after the last one too.
    const QString ids = QStringLiteral("%1;%2;%3;%4;").arg(first).arg(second).arg(wages).arg(rent);
    settings.SetChecks(ids, 4, Currency::FromInt(2050));
    settings.SetStyle(csStandard);
    // Two checks on the first page leave one of its three slots free. Of the four checks two go
    // there and two go to the next page, hence the page count of 2.
    settings.edtNumberOfChecksOnFirstPage->setText(QStringLiteral("2"));
    settings.cbxPrintCompany->setChecked(true);
    settings.btnPrint->click();
    EXPECT_EQ(settings.result(), int(QDialog::Accepted));
    EXPECT_TRUE(Boxes().Shown().empty());
    ASSERT_EQ(FService.Printed.size(), 1u);
    const lw::report::Document& document = FService.Printed.front();
    ASSERT_EQ(document.PageCount(), 2);

    // The first slot (the top third below the margin) is left free; the checks follow in order.
    const double slot = (document.PageExtent().height() - 72) / 3;
    // A slot is a third of the height without the 36 points at top and bottom. On a page 792
    // points high that is (792 - 72) / 3 = 240, so the first text of page one must lie at about
    // 276 or lower, and that of page two above 276. The half point allows for rounding.
    EXPECT_GE(FirstTextTop(document.Pages[0]), 36 + slot - 0.5);
    EXPECT_LT(FirstTextTop(document.Pages[1]), 36 + slot);
    const QString page1 = PageText(document.Pages[0]);
    const QString page2 = PageText(document.Pages[1]);
    for (const char* text : {"3001", "3002", "Northwest Office Supply", "One hundred and 00/100", "Fifty and 00/100",
                             "Harbor Lane Consulting", "First Harbor Bank"})
        EXPECT_TRUE(page1.contains(QLatin1String(text))) << text;
    for (const char* text : {"1002", "Marcus Oyelaran", "One thousand four hundred and 00/100", "1006", "Riverside Properties",
                             "Five hundred and 00/100"})
        EXPECT_TRUE(page2.contains(QLatin1String(text))) << text;
    // Together with the lists above this shows that the last check is on the second page alone.
    EXPECT_FALSE(page1.contains(QStringLiteral("1006")));
    // The print date stands on every check.
    EXPECT_EQ(page1.count(lw::FormatMDY(std::floor(lw::Today()))), 2);

    // The extracted text covers the whole document, so checks from both pages are looked for in
    // one string.
    const QString pdf = PdfText(document);
    for (const char* text : {"3001", "One hundred and 00/100", "Marcus Oyelaran", "One thousand four hundred and 00/100",
                             "Riverside Properties", "Five hundred and 00/100", "123000848"})
        EXPECT_TRUE(pdf.contains(QLatin1String(text))) << text;
}

// One check with two copies has to give two pages, and both must be complete, with the stub as
// well as the check.
TEST_F(CheckPrintingTest, VoucherCopiesAreSeparatePagesWithTheStub)
{
    const int rent = CheckID("1006");
    TfrmPrintSettings settings(FMain.get());
    settings.SetChecks(QString::number(rent) + QLatin1Char(';'), 1, Currency::FromInt(500));
    settings.SetStyle(csVoucher);
    settings.edtNumberOfCopies->setText(QStringLiteral("2"));
    settings.btnPrint->click();
    ASSERT_EQ(FService.Printed.size(), 1u);
    const lw::report::Document& document = FService.Printed.front();
    ASSERT_EQ(document.PageCount(), 2);
    for (const lw::report::Page& page : document.Pages) {
        const QString text = PageText(page);
        // The stub lists the two bills that the check pays, and their amounts add up to it: 320.00
        // + 180.00 = 500.00.
        for (const char* wanted : {"1006", "Riverside Properties", "Five hundred and 00/100", "RP-0312", "RP-0315", "320.00", "180.00"})
            EXPECT_TRUE(text.contains(QLatin1String(wanted))) << wanted;
        // Not asked for: the company is left to the check form.
        EXPECT_FALSE(text.contains(QStringLiteral("Harbor Lane Consulting")));
    }
}

// The simple style's list grows with the run: each print still holds its own check only,
// under the number chosen for it, with the stub recorded for it.
TEST_F(CheckPrintingTest, ASimpleRunPrintsEachCheckOnItsOwnUnderItsNewNumber)
{
    const int rent = CheckID("1006");
    const int wages = CheckID("1002");
    TfrmPrintSettings settings(FMain.get());
    AddRow(settings, rent);
    AddRow(settings, wages);
    // The factory's lambda holds a reference to this counter and raises it for each dialog, so it
    // has to be declared before the factory and outlive it. The first check gets 7001, the second
    // 7002.
    int next = 7001;
    lw::test::ScopedFactory<lw::test::kinds::Form> numbers(QStringLiteral("TfrmCheckNumberEnter"), [&next](lw::controls::WindowArgs args) {
        return new TNumberEnter(args.Owner, QString::number(next++));
    });
    // One accepted number dialog for each of the two checks, queued before the run because
    // PrintSimple opens them itself.
    Dialogs().Queue([](QDialog& dialog) { dialog.accept(); });
    Dialogs().Queue([](QDialog& dialog) { dialog.accept(); });
    // Answers the question at the end of the run whether the checks printed correctly; with a yes,
    // the new numbers go into the register.
    Boxes().QueueAnswer(mrYes);
    EXPECT_TRUE(settings.PrintSimple());
    // Two documents of one page, where the standard style put its four checks into a single
    // document.
    ASSERT_EQ(FService.Printed.size(), 2u);
    const QString rentPage = PageText(FService.Printed[0].Pages.at(0));
    ASSERT_EQ(FService.Printed[0].PageCount(), 1);
    for (const char* wanted : {"7001", "Riverside Properties", "RP-0312", "RP-0315", "Five hundred and 00/100"})
        EXPECT_TRUE(rentPage.contains(QLatin1String(wanted))) << wanted;
    ASSERT_EQ(FService.Printed[1].PageCount(), 1);
    const QString wagesPage = PageText(FService.Printed[1].Pages.at(0));
    EXPECT_TRUE(wagesPage.contains(QStringLiteral("7002")));
    EXPECT_TRUE(wagesPage.contains(QStringLiteral("Marcus Oyelaran")));
    EXPECT_FALSE(wagesPage.contains(QStringLiteral("Riverside Properties")));
    EXPECT_FALSE(wagesPage.contains(QStringLiteral("7001")));
    // The check has taken over the number it was printed under, and TO_PRINT has moved to 2, the
    // value of a printed check.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CHECK_NUMBER || '|' || TO_PRINT FROM AE_CHECK_REGISTER WHERE ID = :I"), {rent}).ToString(),
              QStringLiteral("7001|2"));
    EXPECT_TRUE(BooksAgree());
}

TEST_F(CheckPrintingTest, ViewModePrintsTheCheckShown)
{
    const int rent = CheckID("1006");
    std::unique_ptr<TfrmWriteCheck> view(TfrmWriteCheck::CreateByID(FMain.get(), rent));
    ASSERT_FALSE(view->btnOK->isHidden());
    // Queued first, as the click on the view's button runs the print settings inside it. The
    // handler checks what the settings were given, picks a style and prints.
    Dialogs().Queue([](QDialog& dialog) {
        auto& settings = dynamic_cast<TfrmPrintSettings&>(dialog);
        // The count and the total come from the check being viewed, and for one check the text
        // uses the singular "check".
        EXPECT_EQ(settings.lblPrintChecks->text(), QStringLiteral("You have 1 check to print for $500.00"));
        EXPECT_EQ(settings.Checks()->RecordCount(), 1);
        settings.SetStyle(csStandard);
        settings.btnPrint->click();
    });
    view->btnOK->click();
    ASSERT_EQ(FService.Printed.size(), 1u);
    ASSERT_EQ(FService.Printed.front().PageCount(), 1);
    const QString page = PageText(FService.Printed.front().Pages[0]);
    EXPECT_TRUE(page.contains(QStringLiteral("1006")));
    EXPECT_TRUE(page.contains(QStringLiteral("Five hundred and 00/100")));
}

}  // namespace
