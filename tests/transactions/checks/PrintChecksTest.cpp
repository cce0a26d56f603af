// Printing checks on the demo database: the print checks page and its ticks, the print
// settings' styles and fillers, the simple run with its numbers, marks and clean-up,
// and the printed check items dialog.
#include "TransactionsFixture.h"

#include "transactions/checks/frmPrintChecks.h"
#include "transactions/checks/frmPrintSettings.h"
#include "transactions/checks/frmPrintedChecks.h"
#include "transactions/common/TickListModel.h"

#include "controls/combos/EZComboBoxEx.h"
#include "objmodel/collections/EzAggregableObject.h"

#include "controls/manager/ManagedWindows.h"
#include "engine/operations/AEAccount.h"
#include "engine/operations/AECheck.h"
#include "engine/registers/AECheckRegistry.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/operations/AEPerson.h"
#include "engine/registers/AEPrintedCheckRegistry.h"
#include "platform/core/DateTime.h"
#include "platform/db/MemTable.h"
#include "support/ui/ScopedWindowFactory.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

using lw::test::Boxes;
using lw::test::Dialogs;

namespace {

// The number dialog as the print settings see it: it offers the next number of a list.
class TStubNumberEnter : public QDialog, public ICheckNumberEnter {
public:
    TStubNumberEnter(QWidget* owner, QString number) : QDialog(owner), FNumber(std::move(number)) {}
    QString ChosenNumber() const override { return FNumber; }

private:
    QString FNumber;
};

// Here reports are not drawn: PrintedReports keeps the name and the values that each one was
// given. The helpers read the page's list by check number, and CheckState and PrintedChecks read
// the outcome from the database.
class PrintChecksTest : public LoggedInTransactionsTest {
protected:
    // Looks the number up in the list's present order, so a position must be asked for again after
    // sorting or filtering. -1 means that the current filter leaves the check out.
    int Position(TfrmPrintChecks& page, const char* number)
    {
        for (int i = 0; i < page.Registry()->GetRecordCount(); ++i)
            if (static_cast<TAECheckRegistryRecord*>(page.Model()->Row(i))->CHECK_NUMBER == QLatin1String(number))
                return i;
        return -1;
    }
    QStringList Ticked(TfrmPrintChecks& page)
    {
        QStringList numbers;
        for (int i = 0; i < page.Registry()->GetRecordCount(); ++i)
            if (page.Registry()->Selection(i))
                numbers << static_cast<TAECheckRegistryRecord*>(page.Model()->Row(i))->CHECK_NUMBER;
        // Sorted by number, so the result can be compared no matter how the page itself is sorted.
        numbers.sort();
        return numbers;
    }
    // Number and print mark in one text: "3001|1" is a check still to print, "7001|2" the same
    // check after it was printed under a new number.
    QString CheckState(int id)
    {
        return Scalar(QStringLiteral("SELECT CHECK_NUMBER || '|' || TO_PRINT FROM AE_CHECK_REGISTER WHERE ID = :I"), {id}).ToString();
    }
    int PrintedChecks() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_PRINTED_CHECKS")).ToInt(); }
    // Numbers 7001, 7002, ... for every number dialog; the dialog's arguments kept.
    std::unique_ptr<lw::test::ScopedFactory<lw::test::kinds::Form>> StubNumbers()
    {
        // The replacement lasts as long as the returned object, so the caller has to keep it in a
        // variable for the whole run.
        return std::make_unique<lw::test::ScopedFactory<lw::test::kinds::Form>>(
            QStringLiteral("TfrmCheckNumberEnter"), [this](lw::controls::WindowArgs args) {
                FNumberArgs << args.ID.ToString() + QLatin1Char('|') + QString::number(args.Mode) + QLatin1Char('|') + args.List2;
                // The arguments are added to the list one line earlier, so its size is already 1
                // for the first dialog: 7001 + 1 - 1 = 7001.
                return new TStubNumberEnter(args.Owner, QString::number(7001 + FNumberArgs.size() - 1));
            });
    }
    // One entry for each number dialog, made of check id, mode and the numbers used so far. In the
    // expected texts the mode is 1 for a check still to print and 2 for a reprint.
    QStringList FNumberArgs;
};

TEST_F(PrintChecksTest, ThePageOpensOnChecksNotPrintedAndKeepsTicksAcrossSorting)
{
    // These two join the demo's unprinted checks 1006 and 1002, which makes four rows with a total
    // of 100 + 50 + 500 + 1400 = 2050.
    VendorCheck("3001", "100");
    VendorCheck("3002", "50");
    auto page = Make<TfrmPrintChecks>(QStringLiteral("TfrmPrintChecks"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->rbNotPrinted->isChecked());
    EXPECT_EQ(page->Registry()->Filter()->ShowFlags, TfrmPrintChecks::NotPrintedChecks);
    EXPECT_EQ(page->cbAccount->currentIndex(), 0);
    EXPECT_EQ(page->lblCountValue->text(), QStringLiteral("0"));
    // A lambda called on the spot, so the list can be collected in a loop and still be const.
    const QStringList order = [&] {
        QStringList numbers;
        for (int i = 0; i < page->Registry()->GetRecordCount(); ++i)
            numbers << static_cast<TAECheckRegistryRecord*>(page->Model()->Row(i))->CHECK_NUMBER;
        return numbers;
    }();
    EXPECT_EQ(order, (QStringList{"3002", "3001", "1006", "1002"}));

    page->ToggleRow(Position(*page, "3001"));
    page->ToggleRow(Position(*page, "3002"));
    EXPECT_EQ(page->Count(), 2);
    EXPECT_EQ(page->Balance(), Currency::FromInt(150));
    EXPECT_EQ(page->lblCountValue->text(), QStringLiteral("2"));
    // Sorting moves the rows, so ticks tied to positions would land on other checks. Column 5
    // comes twice, so a return to a column sorted before is covered as well.
    for (const int column : {5, 4, 1, 5}) {
        page->SortByColumn(column);
        EXPECT_EQ(Ticked(*page), (QStringList{"3001", "3002"})) << column;
    }
    page->btnSelectAll->click();
    EXPECT_EQ(page->Count(), 4);
    EXPECT_EQ(page->Balance(), Currency::FromInt(2050));
    page->btnClearAll->click();
    EXPECT_EQ(page->Count(), 0);

    // Nothing ticked: told so, no print settings.
    page->btnOk->click();
    EXPECT_EQ(Boxes().Last().Text, QStringLiteral("Please select check(s) to print"));
    EXPECT_TRUE(Dialogs().Shown().empty());

    page->rbAll->click();
    EXPECT_EQ(page->Registry()->Filter()->ShowFlags, TfrmPrintChecks::AllChecks);
    // Check 1003 is already printed and was missing from the first list, so finding it shows that
    // the list was loaded again with the wider filter.
    EXPECT_GT(Position(*page, "1003"), -1);
}

TEST_F(PrintChecksTest, TheSettingsAreCheckedBeforeAReportIsPrinted)
{
    // The style decides which field is checked: standard and wallet look at the number on the
    // first page, voucher at the number of copies. The field that does not matter may hold "x" and
    // the report is still printed. Blanks around a number are accepted, as " 3 " shows.
    const struct Case {
        int style;
        const char* firstPage;
        const char* copies;
        const char* refusal;   // nullptr: printed
    } cases[] = {
        {csStandard, "0", "1", "The number of checks on the first page sholud always be 1,2 or 3"},
        {csStandard, "4", "1", "The number of checks on the first page sholud always be 1,2 or 3"},
        {csWallet, "x", "1", "The number of checks on the first page should always be 1,2 or 3"},
        {csVoucher, "x", "two", "The number of copies should always be an integer value"},
        {csStandard, "2", "x", nullptr},
        {csVoucher, "x", " 3 ", nullptr},
        {csWallet, "1", "1", nullptr},
    };
    for (const Case& c : cases) {
        TfrmPrintSettings settings(FMain.get());
        // Count and total are shown as they are passed in; 150.5 appears with two decimals as
        // $150.50.
        settings.SetChecks(QStringLiteral("5;6;"), 2, Currency::FromString(QStringLiteral("150.5")));
        EXPECT_EQ(settings.lblPrintChecks->text(), QStringLiteral("You have 2 checks to print for $150.50"));
        settings.SetStyle(c.style);
        settings.cbxPrintCompany->setChecked(true);
        settings.edtNumberOfChecksOnFirstPage->setText(QString::fromLatin1(c.firstPage));
        settings.edtNumberOfCopies->setText(QString::fromLatin1(c.copies));
        // The list of printed reports keeps growing from case to case, so each case compares with
        // the count just before its own click.
        const int printed = PrintedReports().size();
        settings.btnPrint->click();
        if (c.refusal) {
            EXPECT_EQ(Boxes().Last().Text, QString::fromLatin1(c.refusal)) << c.firstPage;
            EXPECT_EQ(PrintedReports().size(), printed);
            // A refused entry is replaced by the default of its field: 1 copy for the voucher, 3
            // checks on the first page for the others.
            EXPECT_EQ(c.style == csVoucher ? settings.edtNumberOfCopies->text() : settings.edtNumberOfChecksOnFirstPage->text(),
                      c.style == csVoucher ? QStringLiteral("1") : QStringLiteral("3"));
            continue;
        }
        ASSERT_EQ(PrintedReports().size(), printed + 1);
        const TPrintedReport& report = PrintedReports().back();
        EXPECT_EQ(report.Package, QStringLiteral("Checks"));
        EXPECT_EQ(report.Report, CheckStyleReport(c.style));
        EXPECT_EQ(report.Values.value(QStringLiteral("print_date")).ToString(), lw::FormatMDY(lw::Today()));
        EXPECT_EQ(report.Values.value(QStringLiteral("company_id")).ToString(), Gateway().BranchID());
        if (c.style == csStandard) {
            EXPECT_EQ(report.Values.value(QStringLiteral("first_check_count")).ToInt(), 2);
            EXPECT_EQ(report.Values.value(QStringLiteral("print_company")).ToInt(), 1);
            EXPECT_EQ(report.Values.value(QStringLiteral("checks")).ToString(), QStringLiteral("5;6;"));
        }
        if (c.style == csVoucher) {
            // Copies are made by repeating ids in the list, kept together check by check: three
            // copies of "5;6;" give "5;5;5;6;6;6;".
            EXPECT_EQ(report.Values.value(QStringLiteral("checks")).ToString(), QStringLiteral("5;5;5;6;6;6;"));
        }
        if (c.style == csWallet) {
            // The box was ticked for this case too, but the wallet report is not given the value.
            EXPECT_FALSE(report.Values.contains(QStringLiteral("print_company")));
        }
    }
}

// The whole path from the ticks on the page to the register: settings, one number dialog and one
// report for each check, the final question, and then the marks and print records.
TEST_F(PrintChecksTest, ASimpleRunNumbersPrintsAndMarksEachTickedCheck)
{
    const int vendor = VendorCheck("3001", "100");
    const int wages = CheckID("1002");
    const int supplies = CheckID("1003");   // printed, paying two bills
    auto page = Make<TfrmPrintChecks>(QStringLiteral("TfrmPrintChecks"));
    page->rbAll->click();
    // Ticked in another order than they are printed in. The expected arguments below show 1003
    // coming before 1002, so the order of ticking does not count.
    for (const char* number : {"3001", "1002", "1003"})
        page->ToggleRow(Position(*page, number));
    const int printedBefore = PrintedChecks();
    const auto numbers = StubNumbers();
    // Dialogs are answered in the order they open. The settings come first, and the three number
    // dialogs open while this handler's click on Print is still running, so their answers have to
    // be queued behind it.
    Dialogs().Queue([](QDialog& dialog) {
        auto& settings = dynamic_cast<TfrmPrintSettings&>(dialog);
        EXPECT_EQ(settings.lblPrintChecks->text(), QStringLiteral("You have 3 checks to print for $2000.00"));
        settings.btnPrint->click();
    });
    for (int i = 0; i < 3; ++i)
        Dialogs().Queue([](QDialog& dialog) { dialog.accept(); });
    Boxes().QueueAnswer(mrYes);   // reprint 1003
    Boxes().QueueAnswer(mrYes);   // all printed correctly
    page->btnOk->click();
    // The first dialog shown is the settings window. A yes to the last question closes it as
    // accepted.
    EXPECT_EQ(Dialogs().Shown().front().Result, int(QDialog::Accepted));
    // In the register's order, each asked with the numbers used so far.
    EXPECT_EQ(FNumberArgs, (QStringList{QString::number(vendor) + "|1|0;", QString::number(supplies) + "|2|0;7001;",
                                        QString::number(wages) + "|1|0;7001;7002;"}));
    EXPECT_EQ(Boxes().Shown().back().Text, QStringLiteral("Did all checks print correct?"));
    ASSERT_EQ(PrintedReports().size(), 3);
    EXPECT_EQ(PrintedReports()[1].Report, QStringLiteral("de_simple_check"));
    EXPECT_EQ(PrintedReports()[1].Values.value(QStringLiteral("print_check_number")).ToString(), QStringLiteral("7002"));
    EXPECT_EQ(CheckState(vendor), QStringLiteral("7001|2"));
    EXPECT_EQ(CheckState(supplies), QStringLiteral("7002|2"));
    EXPECT_EQ(CheckState(wages), QStringLiteral("7003|2"));
    EXPECT_EQ(PrintedChecks(), printedBefore + 3);
    // Each print is recorded with the day it was printed, as the standard style's is.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_PRINTED_CHECKS WHERE PRINTED_NUMBER IN ('7001', '7002', '7003')"
                                    " AND PRINTED_DATE = :D"),
                     {Variant::FromDate(lw::Today())})
                  .ToInt(),
              3);
    // The print record keeps its own copy of the stub, one item for each of the two bills that
    // 1003 pays.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_PRINTED_CHECK_ITEMS i JOIN AE_PRINTED_CHECKS p ON p.ID = i.PRINTED_CHECK_ID"
                                    " WHERE p.CHECK_ID = :C AND p.PRINTED_NUMBER = '7002'"),
                     {supplies})
                  .ToInt(),
              2);
    EXPECT_TRUE(BooksAgree());
}

// Three checks with three outcomes: the first is printed, the second is declined as a reprint, and
// the third is cancelled at its number. What must hold afterwards is checked twice, before and
// after the settings are closed.
TEST_F(PrintChecksTest, ANoOrACancelKeepsWhatWasPrintedAndDropsItsUnsavedRecords)
{
    const int vendor = VendorCheck("3001", "100");
    const int wages = CheckID("1002");
    const int supplies = CheckID("1003");
    const int printedBefore = PrintedChecks();
    const QString suppliesBefore = CheckState(supplies);
    const auto numbers = StubNumbers();
    TfrmPrintSettings settings(FMain.get());
    lw::db::MemTable& table = *settings.Checks();
    for (const int id : {vendor, supplies, wages}) {
        // LoadCheck is called on a window of its own for each id, and the row is then copied into
        // the table under test, so the three checks end up side by side.
        TfrmPrintSettings one(FMain.get());
        one.LoadCheck(id);
        table.Append();
        for (int f = 0; f < table.FieldCount(); ++f)
            if (!one.Checks()->Fields(f).Value().IsEmptyOrNull())
                table.Fields(f).SetValue(one.Checks()->Fields(f).Value());
        table.Post();
    }
    // 1003 is not reprinted, the second number dialog is cancelled: one print.
    Boxes().QueueAnswer(mrNo);
    // The two number dialogs belong to the first and the third check; the declined reprint does
    // not get as far as asking for a number.
    Dialogs().Queue([](QDialog& dialog) { dialog.accept(); });
    Dialogs().Queue([](QDialog& dialog) { dialog.reject(); });
    Boxes().QueueAnswer(mrNo);   // not all printed correctly: the dialog stays
    EXPECT_FALSE(settings.PrintSimple());
    EXPECT_EQ(PrintedReports().size(), 1);
    EXPECT_EQ(PrintedChecks(), printedBefore + 1);
    // The print is already recorded, but the register still has the old number and mark. They
    // change when the settings are closed.
    EXPECT_EQ(CheckState(vendor), QStringLiteral("3001|1"));
    settings.btnCancel->click();
    // Closing marks the check that did go through the printer under the number it used, even
    // though the answer to the last question was no.
    EXPECT_EQ(CheckState(vendor), QStringLiteral("7001|2"));
    EXPECT_EQ(CheckState(supplies), suppliesBefore);
    EXPECT_EQ(CheckState(wages), QStringLiteral("1002|1"));
    // The record made during the run is removed again on closing, so the count is back to where it
    // was while the mark in the register remains.
    EXPECT_EQ(PrintedChecks(), printedBefore);
    EXPECT_TRUE(BooksAgree());
}

// Both checks print, and then the update of the register fails at the second one. The marks must
// be written together or not at all.
TEST_F(PrintChecksTest, AFailedMarkingMarksNone)
{
    const int vendor = VendorCheck("3001", "100");
    const int other = VendorCheck("3002", "50");
    const auto numbers = StubNumbers();
    TfrmPrintSettings settings(FMain.get());
    settings.LoadCheck(vendor);
    lw::db::MemTable& table = *settings.Checks();
    // The second row is put together by hand from the tick, the id, the number and the print mark,
    // without loading the check.
    table.Append();
    table.FieldByName(QStringLiteral("SelectCheck")).SetValue(true);
    table.FieldByName(QStringLiteral("ID")).SetValue(other);
    table.FieldByName(QStringLiteral("Check_number")).SetValue(QStringLiteral("3002"));
    table.FieldByName(QStringLiteral("To_print")).SetValue(1);
    table.Post();
    Dialogs().Queue([](QDialog& dialog) { dialog.accept(); });
    Dialogs().Queue([](QDialog& dialog) { dialog.accept(); });
    Boxes().QueueAnswer(mrYes);
    // Failing at call 2 lets the first check be updated, so "3001|1" below proves that this update
    // was taken back and not just left out.
    FailHook = [](const QString& procedure, int call) { return procedure == QLatin1String("ae_check_register_update") && call == 2; };
    EXPECT_FALSE(settings.PrintSimple());
    EXPECT_EQ(Boxes().Last().Text, QStringLiteral("Could not update check infoimation"));
    EXPECT_EQ(CheckState(vendor), QStringLiteral("3001|1"));
    EXPECT_EQ(CheckState(other), QStringLiteral("3002|1"));
    // Closing tries again, as the printed forms were used.
    FailHook = {};
    settings.btnCancel->click();
    // The numbers are those chosen during the run: both dialogs queued for this test were used up
    // by then.
    EXPECT_EQ(CheckState(vendor), QStringLiteral("7001|2"));
    EXPECT_EQ(CheckState(other), QStringLiteral("7002|2"));
}

// Saves the stub of a coming print, first with a failure in the middle and then for real, removes
// a line, and at the end shows that a removal without saving has no effect.
TEST_F(PrintChecksTest, PrintedCheckItemsAreSavedAllOrNothing)
{
    const int rent = CheckID("1006");   // to print, paying two bills, no printed check stored
    TfrmPrintSettings settings(FMain.get());
    settings.LoadCheck(rent);
    // Reads the settings' current row anew at each call, so the same helper shows its state before
    // and after a save.
    const auto row = [&](const char* field) { return settings.Checks()->FieldByName(QString::fromLatin1(field)).AsInteger(); };
    const int printedBefore = PrintedChecks();
    {
        // The window works on the settings' own table. A save therefore shows up there, in the
        // fields that link the row to its print record.
        TfrmPrintedChecks items(&settings, settings.Checks(), rent);
        // Nothing is stored for this check yet, so the single record is the print about to be
        // made.
        ASSERT_EQ(items.Registry()->GetRecordCount(), 1);
        EXPECT_TRUE(items.cbxCurrentPrinting->isChecked());
        EXPECT_EQ(items.Items()->RecordCount(), 2);
        const QString digest = AllTablesDigest();
        // By the second item the print record and the first item have been written. The equal
        // digest shows that both are undone, and the row must not keep the id of a record that no
        // longer exists.
        FailHook = [](const QString& procedure, int call) { return procedure == QLatin1String("ae_printed_check_item_add") && call == 2; };
        EXPECT_FALSE(items.Save());
        EXPECT_EQ(AllTablesDigest(), digest);
        EXPECT_EQ(row("PRINTED_CHECK_ID"), 0);
        EXPECT_EQ(row("IS_SAVED"), 0);
        EXPECT_EQ(items.Items()->RecordCount(), 2);

        FailHook = {};
        EXPECT_TRUE(items.Save());
        EXPECT_EQ(PrintedChecks(), printedBefore + 1);
        const int id = Scalar(QStringLiteral("SELECT MAX(ID) FROM AE_PRINTED_CHECKS")).ToInt();
        // The settings row now points to the stored record, so a later step can find it.
        EXPECT_EQ(row("PRINTED_CHECK_ID"), id);
        EXPECT_EQ(row("PRINTED_STATUS"), 0);
        EXPECT_EQ(row("IS_SAVED"), 1);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_PRINTED_CHECK_ITEMS WHERE PRINTED_CHECK_ID = :P"), {id}).ToInt(), 2);
        // Shown again on the stored one, its lines with their ids.
        EXPECT_EQ(items.Registry()->GetCurrentRecord()->ID, id);
        ASSERT_EQ(items.Items()->RecordCount(), 2);
        // A line has an id once it is stored, so a value other than 0 shows that the list was read
        // back after the save.
        EXPECT_NE(items.Items()->FieldByName(QStringLiteral("ITEM_ID")).AsInteger(), 0);

        // DeleteItem is given no line and works on the current one, so the list is first moved to
        // a known place.
        items.Items()->First();
        items.DeleteItem();
        EXPECT_TRUE(items.Save());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_PRINTED_CHECK_ITEMS WHERE PRINTED_CHECK_ID = :P"), {id}).ToInt(), 1);
    }
    {
        // Deleted and closed without saving: still stored.
        TfrmPrintedChecks items(&settings, settings.Checks(), rent);
        items.MoveTo(0);
        items.DeleteItem();
        // DeleteItem changes just the list in the window and the database follows on Save, so
        // closing with Cancel leaves the one remaining item stored.
        items.btnCancel->click();
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_PRINTED_CHECK_ITEMS i JOIN AE_PRINTED_CHECKS p ON p.ID = i.PRINTED_CHECK_ID"
                                    " WHERE p.CHECK_ID = :C"),
                     {rent})
                  .ToInt(),
              1);
}

// A check that was printed before has two records: the stored print at position 0 and the coming
// one after it. The window opens on the coming one, which has status 1 where the stored one has 0.
TEST_F(PrintChecksTest, APrintedCheckShowsItsStoredPrintBeforeTheComingOne)
{
    const int supplies = CheckID("1003");   // printed, its print stored with two stub lines
    TfrmPrintSettings settings(FMain.get());
    settings.LoadCheck(supplies);
    TfrmPrintedChecks items(&settings, settings.Checks(), supplies);
    ASSERT_EQ(items.Registry()->GetRecordCount(), 2);
    EXPECT_EQ(items.Registry()->GetCurrentRecord()->PRINTED_STATUS, 1);
    items.MoveTo(0);
    EXPECT_EQ(items.Registry()->GetCurrentRecord()->PRINTED_STATUS, 0);
    // Moving to the stored record has to refresh the whole window: the number it was printed
    // under, the box for the current printing, and the stub lines, whose ids show that they come
    // from the database.
    EXPECT_EQ(items.edtPrintedNumber->text(), QStringLiteral("1003"));
    EXPECT_FALSE(items.cbxCurrentPrinting->isChecked());
    ASSERT_EQ(items.Items()->RecordCount(), 2);
    EXPECT_NE(items.Items()->FieldByName(QStringLiteral("ITEM_ID")).AsInteger(), 0);
}

}  // namespace
