// The tax jurisdiction editor: its row and dialog checks as tables, and the window
// against the demo database (Oregon 1 with the county 3 below it, Washington 2).
#include "MasterDataFixture.h"
#include "shell/main/frmMain.h"

#include "masterdata/lists/TaxJurisRules.h"
#include "masterdata/lists/frmTaxJuris.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/grids/DataGridModel.h"
#include "platform/ui/app/IDBInfo.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include "controls/combos/EZComboBoxEx.h"
#include "platform/core/DateTime.h"
#include "platform/db/MemTable.h"
#include "support/core/TestDoubles.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QCheckBox>
#include <QDate>

namespace {

using lw::test::Boxes;

// Goes through the same serial number as the date assertions below, so a field's ToDate() can be
// compared directly with lw::DateToSerial.
Variant Day(int y, int m, int d)
{
    return Variant::FromDate(lw::DateToSerial(QDate(y, m, d)));
}

// A row that passes CheckAppliedTax as it stands: priority 0, type R, pay mode M, rate 5, due on
// 15, dates covering 2024. The values are positional, so they must follow the field order of
// TAppliedTaxRow. Two rows built here share priority 0, and the dialog table relies on that.
TAppliedTaxRow ValidRow(const char* code = "ST")
{
    return {QString::fromLatin1(code), 0, QStringLiteral("R"), QStringLiteral("M"), Currency::FromInt(5), 15,
            Day(2024, 1, 1), Day(2024, 12, 31)};
}

TEST(TaxJurisRules, RowChecksInOrder)
{
    // Change spoils a valid row and Text is the refusal expected for it; a null Text means the row
    // must be accepted.
    struct Case {
        const char* Name;
        std::function<void(TAppliedTaxRow&)> Change;
        const char* Text;
    };
    // The rate cases sit on the edges of each type's range. For R, 100 passes and 100.01 is
    // refused; for F there is no ceiling at 100, so 150 passes, but -1 is refused. The dates case
    // ends on 2023-12-31, one day before the row's start.
    const Case cases[] = {
        {"valid", [](auto&) {}, nullptr},
        {"code", [](auto& r) { r.TaxCode = Variant::Null(); }, "You should fill \"Tax Code\"."},
        {"type", [](auto& r) { r.TaxType = QString(); }, "You should select \"Tax Type\"."},
        {"mode", [](auto& r) { r.PayableEvery = Variant::Null(); }, "You should select \"Pay Mode\"."},
        {"rate", [](auto& r) { r.Rate = Variant::Null(); }, "You should fill \"Rate(%) / Amount\"."},
        {"rate 100", [](auto& r) { r.Rate = Currency::FromInt(100); }, nullptr},
        {"rate 100.01", [](auto& r) { r.Rate = Currency::FromString("100.01"); },
         "\"Rate(%) / Amount\" cannot be less than 0% and greater than 100% for selected \"Tax Type\"."},
        {"fixed 150", [](auto& r) { r.TaxType = QStringLiteral("F"); r.Rate = Currency::FromInt(150); }, nullptr},
        {"fixed below 0", [](auto& r) { r.TaxType = QStringLiteral("F"); r.Rate = Currency::FromInt(-1); },
         "\"Rate(%) / Amount\" cannot be less than 0 for selected \"Tax Type\"."},
        {"due on", [](auto& r) { r.DueOn = Variant::Null(); }, "You should fill \"Due On\"."},
        {"dates", [](auto& r) { r.DateEnd = Day(2023, 12, 31); }, "\"Start Date\" must be less than \"End Date\"."},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh row, so a refusal can only come from that case's own
        // change.
        TAppliedTaxRow row = ValidRow();
        c.Change(row);
        const auto refusal = CheckAppliedTax(row);
        // ASSERT rather than EXPECT: it ends the test on a mismatch, so inside the block below a
        // refusal always comes with an expected text.
        ASSERT_EQ(refusal.has_value(), c.Text != nullptr) << c.Name;
        if (refusal) {
            EXPECT_EQ(*refusal, QString::fromLatin1(c.Text)) << c.Name;
        }
    }
    // Empty dates and priority become the fixed period and 0.
    TAppliedTaxRow row = ValidRow();
    row.DateStart = row.DateEnd = row.Priority = Variant::Null();
    NormalizeAppliedTax(row);
    EXPECT_EQ(row.DateStart.ToDate(), lw::DateToSerial(QDate(1996, 1, 1)));
    EXPECT_EQ(row.DateEnd.ToDate(), lw::DateToSerial(QDate(2009, 12, 31)));
    EXPECT_EQ(row.Priority.ToInt(), 0);
}

TEST(TaxJurisRules, DialogChecksInOrder)
{
    // Both rows carry priority 0 while the apply-to-all flag is off, so the first case also shows
    // that equal priorities are accepted without that flag.
    const TTaxJurisValues valid{"State Treasury", true, true, true, false, {ValidRow("ST"), ValidRow("CT")}};
    struct Case {
        const char* Name;
        std::function<void(TTaxJurisValues&)> Change;
        const char* Text;
        const char* Focus;
    };
    // Focus names the control that should receive the focus after a refusal. The two rows start
    // with equal priorities, so turning ApplyToAll on is enough to be refused; giving the second
    // row priority 1 clears it. The case of a fixed amount under ApplyToAll sets that priority
    // too, otherwise the duplicate priorities could answer first. The code " st  " collides with
    // "ST" because blanks and case don't count, and a Payable To of one blank counts as empty.
    const Case cases[] = {
        {"valid", [](auto&) {}, nullptr, nullptr},
        {"payable to", [](auto& v) { v.PayableTo = " "; }, "You should fill \"Payable To\".", "edtPayableTo"},
        {"account", [](auto& v) { v.HasTaxAccount = false; }, "You should fill \"Tax Account\".", "cbTaxAccount"},
        {"country", [](auto& v) { v.HasCountry = false; }, "You should select \"Country\".", "cbCountry"},
        {"state", [](auto& v) { v.HasLocation = false; }, "You should select \"State/Province\".", "cbLocation"},
        {"no rows", [](auto& v) { v.Rows.clear(); }, "You should fill \"Tax Applied Grid\".", "wwDBGrd_Appl_Taxes"},
        {"priorities", [](auto& v) { v.ApplyToAll = true; },
         "You should fill \"Tax Applied Grid\" without duplicated \"Priority\".", "cbxAllApply"},
        {"distinct priorities", [](auto& v) { v.ApplyToAll = true; v.Rows[1].Priority = 1; }, nullptr, nullptr},
        {"codes", [](auto& v) { v.Rows[1].TaxCode = QStringLiteral(" st  "); },
         "You should fill column \"Tax Code\" without duplicated data.", "wwDBGrd_Appl_Taxes"},
        {"fixed with all apply", [](auto& v) { v.ApplyToAll = true; v.Rows[1].Priority = 1; v.Rows[1].TaxType = QStringLiteral("F"); },
         "You can not input  Fixed Amount for checked 'All Apply' \".", "wwDBGrd_Appl_Taxes"},
        {"fixed alone", [](auto& v) { v.Rows[1].TaxType = QStringLiteral("F"); }, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        TTaxJurisValues values = valid;
        c.Change(values);
        const auto refusal = CheckTaxJurisdiction(values);
        ASSERT_EQ(refusal.has_value(), c.Text != nullptr) << c.Name;
        if (refusal) {
            EXPECT_EQ(refusal->Text, QString::fromLatin1(c.Text)) << c.Name;
            // STREQ compares the characters; a plain EXPECT_EQ on C strings would compare their
            // addresses.
            EXPECT_STREQ(refusal->Focus, c.Focus) << c.Name;
        }
    }
    // True means the key is swallowed. A letter is dropped, the first decimal point gets through,
    // a second one in "12.5" does not, and character 8, the backspace, must pass or the user could
    // not correct the entry.
    EXPECT_TRUE(DropRateKey("12", 'x'));
    EXPECT_FALSE(DropRateKey("12", '.'));
    EXPECT_TRUE(DropRateKey("12.5", '.'));
    EXPECT_FALSE(DropRateKey("12", QChar(8)));
}

// Helpers that fill the tax rows through the dialog's table instead of through grid keystrokes, so
// the checks that run on Post are exercised without any cell editing.
class TaxJurisEditorTest : public MasterDataTest {
protected:
    // The cast is unchecked, so pass only a dialog opened as TfrmTaxJuris.
    static lw::db::MemTable& Taxes(QDialog& dialog) { return *static_cast<TfrmTaxJuris&>(dialog).Taxes(); }
    // Appends and posts a row; answers whether the post went through.
    static bool AddRow(QDialog& dialog, const char* code, const char* type, const Variant& rate, const Variant& start = Variant::Null(),
                       const Variant& end = Variant::Null())
    {
        lw::db::MemTable& taxes = Taxes(dialog);
        taxes.Append();
        taxes.FieldByName(QStringLiteral("TAX_CODE")).SetValue(QString::fromLatin1(code));
        taxes.FieldByName(QStringLiteral("TAX_TYPE")).SetValue(QString::fromLatin1(type));
        // Pay mode Q and due day 30 are the same for each row added here; callers vary only the
        // code, type, rate and dates.
        taxes.FieldByName(QStringLiteral("PAYABLE_EVERY")).SetValue(QStringLiteral("Q"));
        taxes.FieldByName(QStringLiteral("RATE")).SetValue(rate);
        taxes.FieldByName(QStringLiteral("DUE_ON")).SetValue(30);
        taxes.FieldByName(QStringLiteral("DATE_START")).SetValue(start);
        taxes.FieldByName(QStringLiteral("DATE_END")).SetValue(end);
        // A row that fails its checks makes Post throw EAbort. Cancel then discards the pending
        // row, so the next Append starts clean and the same code can be used again. Other
        // exceptions pass through and fail the test.
        try {
            taxes.Post();
            return true;
        } catch (const lw::EAbort&) {
            taxes.Cancel();
            return false;
        }
    }
    static void Pick(QDialog& dialog, const char* combo, const Variant& id)
    {
        SetComboValue(Control<TEZComboBoxEx>(dialog, combo), id);
    }
    // Found by account number, so the tests don't depend on the id the demo database gave it.
    Variant TaxAccount() { return Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '2200'")); }
};

TEST_F(TaxJurisEditorTest, ANewJurisdictionIsSavedWithItsAddressAndTaxes)
{
    // A null id opens the editor for a new record. The callback drives the dialog while it is
    // open, and Open hands back the id of the saved record.
    const Variant id = Open("TfrmTaxJuris", "CDETaxJurisdiction", Variant::Null(), [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "New Tax Jurisdiction");
        Type(dialog, "edtPayableTo", QStringLiteral("Lane County Treasury"));
        Type(dialog, "edtPhone", QStringLiteral("541-555-0100"));
        Pick(dialog, "cbTaxJurisdiction", 3);   // any parent for a new one
        EXPECT_TRUE(Boxes().Shown().empty());
        Pick(dialog, "cbTaxAccount", TaxAccount());
        Pick(dialog, "cbCountry", 1);
        Pick(dialog, "cbLocation", Scalar(QStringLiteral("SELECT ID FROM DE_LOCATIONS WHERE LOCATION_CODE = 'OR'")));
        Type(dialog, "edtCity", QStringLiteral("Eugene"));
        Type(dialog, "edtAddress", QStringLiteral("125 E 8th Ave"));
        // This row leaves its dates null to show the fixed period being filled in on the way to
        // the database; the next one gives its own dates. A rate and a fixed amount may stand side
        // by side here because "All Apply" is not in force.
        EXPECT_TRUE(AddRow(dialog, "LCT", "R", Currency::FromInt(1)));
        EXPECT_TRUE(AddRow(dialog, "LCF", "F", Currency::FromInt(150), Day(2024, 1, 1), Day(2024, 12, 31)));
        Click(dialog, "btnOk");
    });
    // The queries below bind this id, so there is no point in going on without one.
    ASSERT_FALSE(id.IsEmptyOrNull());
    EXPECT_TRUE(Boxes().Shown().empty());
    // One joined string checks the record, its address and its location together. The inner joins
    // return nothing if the address or the location was not linked.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT j.PAYABLE_TO || '|' || j.PARENT_JURISDICTION_ID || '|' || j.COMPANY_ID || '|' || a.CITY"
                                    " || '|' || a.ADDRESS_LINE || '|' || l.LOCATION_CODE FROM DE_TAX_JURISDICTIONS j"
                                    " JOIN DE_ADDRESSES a ON a.ID = j.ADDRESS_ID JOIN DE_LOCATIONS l ON l.ID = a.LOCATION_ID"
                                    " WHERE j.ID = :Id"),
                     {id})
                  .ToString(),
              "Lane County Treasury|3|1|Eugene|125 E 8th Ave|OR");
    // The row posted without dates got the fixed period.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DATE_START FROM DE_TAX_APPLIED_GRID WHERE TAX_CODE = 'LCT'")).ToDate(),
              lw::DateToSerial(QDate(1996, 1, 1)));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DATE_END FROM DE_TAX_APPLIED_GRID WHERE TAX_CODE = 'LCT'")).ToDate(),
              lw::DateToSerial(QDate(2009, 12, 31)));
    // Counting by the new id shows that both rows were attached to this jurisdiction, which the
    // lookups by tax code above don't prove.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_TAX_APPLIED_GRID WHERE JURISDICTION_ID = :Id"), {id}).ToInt(), 2);
}

TEST_F(TaxJurisEditorTest, ARowFailingItsChecksStaysInEditWithItsWarning)
{
    // Covers two levels of checks: the range of a single rate is refused when the row is posted,
    // while a code repeated across rows is only refused on OK.
    Open("TfrmTaxJuris", "CDETaxJurisdiction", Variant::Null(), [&](QDialog& dialog) {
        EXPECT_FALSE(AddRow(dialog, "X", "R", Currency::FromString("100.01")));
        EXPECT_EQ(Boxes().Last().Text,
                  "\"Rate(%) / Amount\" cannot be less than 0% and greater than 100% for selected \"Tax Type\".");
        EXPECT_EQ(lw::test::Beeps(), 1);
        // The code X is free again because AddRow cancelled the refused row; 100 is the highest
        // rate accepted for type R.
        EXPECT_TRUE(AddRow(dialog, "X", "R", Currency::FromInt(100)));
        // A second code differing in case and blanks only.
        EXPECT_TRUE(AddRow(dialog, " x ", "R", Currency::FromInt(2)));
        // The dialog checks stop at the first refusal, so the header fields must all be filled
        // before the duplicate codes can be the one reported.
        Type(dialog, "edtPayableTo", QStringLiteral("Somebody"));
        Pick(dialog, "cbTaxAccount", TaxAccount());
        Pick(dialog, "cbCountry", 2);
        Pick(dialog, "cbLocation", Scalar(QStringLiteral("SELECT ID FROM DE_LOCATIONS WHERE LOCATION_CODE = 'BC'")));
        Click(dialog, "btnOk");
        EXPECT_EQ(Boxes().Last().Text, "You should fill column \"Tax Code\" without duplicated data.");
        // The refused OK leaves the dialog open, so its focus can still be read and it has to be
        // closed with Cancel.
        EXPECT_EQ(Focused(dialog), "wwDBGrd_Appl_Taxes");
        Click(dialog, "btnCancel");
    });
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_TAX_JURISDICTIONS WHERE PAYABLE_TO = 'Somebody'")).ToInt(), 0);
}

TEST_F(TaxJurisEditorTest, AStoredJurisdictionRefusesItselfOrOneBelowItAsParent)
{
    Open("TfrmTaxJuris", "CDETaxJurisdiction", 1, [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Edit Tax Jurisdiction");
        auto* parent = Control<TEZComboBoxEx>(dialog, "cbTaxJurisdiction");
        EXPECT_TRUE(GetComboValue(parent).IsNull());
        // 1 is the open jurisdiction itself and 3 lies below it; either as parent would close a
        // loop. Each choice is answered with a message and the combo goes back to empty.
        for (int chosen : {1, 3}) {
            SetComboValue(parent, chosen);
            EXPECT_EQ(Boxes().Last().Text, "You cannot choose this Jurisdiction");
            EXPECT_TRUE(GetComboValue(parent).IsNull());
        }
        // 2 is outside the branch of 1, so it stays selected.
        SetComboValue(parent, 2);
        EXPECT_EQ(GetComboValue(parent).ToInt(), 2);
        Click(dialog, "btnCancel");
    });
    // One message for each of the two refused choices, so neither the accepted one nor Cancel
    // added any.
    EXPECT_EQ(Boxes().Shown().size(), 2u);
}

TEST_F(TaxJurisEditorTest, SavingAnUnchangedJurisdictionRewritesItsTaxes)
{
    // The fixed order makes two results differ only when the ids themselves do.
    const auto ids = [&] {
        return Joined(QStringLiteral("SELECT ID FROM DE_TAX_APPLIED_GRID WHERE JURISDICTION_ID = 1 ORDER BY ID"));
    };
    const QString before = ids();
    QStringList shown;
    const Variant id = Open("TfrmTaxJuris", "CDETaxJurisdiction", 1, [&](QDialog& dialog) {
        lw::db::MemTable& taxes = Taxes(dialog);
        // Read before OK, while the dialog and its table are still there.
        for (taxes.First(); !taxes.Eof(); taxes.Next())
            shown << taxes.FieldByName(QStringLiteral("TAX_CODE")).Value().ToString();
        Click(dialog, "btnOk");
    });
    EXPECT_EQ(id.ToInt(), 1);
    EXPECT_TRUE(Boxes().Shown().empty()) << (Boxes().Shown().empty() ? "" : Boxes().Last().Text.toStdString());
    // The grid lists the stored taxes last one first.
    EXPECT_EQ(shown, QStringList({"ORT", "ORS"}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_TAX_APPLIED_GRID WHERE JURISDICTION_ID = 1")).ToInt(), 2);
    // The count is still two but the ids have changed: saving replaces the tax rows even when
    // nothing was edited, so a row id must not be kept across a save.
    EXPECT_NE(ids(), before);
}

TEST_F(TaxJurisEditorTest, AStoredRowFailingTheRowChecksKeepsTheEditorClosed)
{
    // The column holds the rate multiplied by 10,000, so 1500000 reads back as 150, above the
    // limit of 100 for a rate.
    Exec(QStringLiteral("UPDATE DE_TAX_APPLIED_GRID SET RATE = 1500000 WHERE TAX_CODE = 'ORS'"));   // 150 %
    const int rows = Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_TAX_APPLIED_GRID")).ToInt();
    // No callback is passed because no dialog should appear: the stored row fails its check while
    // the editor is loading, and Open returns null.
    const Variant id = Open("TfrmTaxJuris", "CDETaxJurisdiction", 1, nullptr);
    EXPECT_TRUE(id.IsNull());
    EXPECT_TRUE(lw::test::Dialogs().Shown().empty());
    EXPECT_EQ(Boxes().Last().Text,
              "\"Rate(%) / Amount\" cannot be less than 0% and greater than 100% for selected \"Tax Type\".");
    // The failed opening must leave the stored rows as they were.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_TAX_APPLIED_GRID")).ToInt(), rows);
}

}  // namespace

namespace {

TEST_F(TaxJurisEditorTest, TheErrorReportGetsTheObjectAndTheCollectionsItShows)
{
    Open("TfrmTaxJuris", "CDETaxJurisdiction", 1, [&](QDialog& dialog) {
        // The interface is reached by a cross-cast from QDialog; on a reference it throws
        // std::bad_cast if the editor does not implement IDBInfo.
        const QString info = dynamic_cast<IDBInfo&>(dialog).GetDBInfo();
        for (const char* name : {"TaxJurObj", "ColAccount", "ColCountry", "ColLocation"})
            EXPECT_TRUE(info.contains(QLatin1String(name))) << name;
        // The object must come ahead of the collections. A missing name would give index -1 and
        // could slip through here, which is why the loop above checks first that each is present.
        EXPECT_LT(info.indexOf(QLatin1String("TaxJurObj")), info.indexOf(QLatin1String("ColAccount")));
        Click(dialog, "btnCancel");
    });
    // A second editor, to show that the report names that editor's own object and form.
    Open("TfrmCountry", "CDECountry", 1, [&](QDialog& dialog) {
        const QString info = dynamic_cast<IDBInfo&>(dialog).GetDBInfo();
        EXPECT_TRUE(info.contains(QLatin1String("FCountry")));
        EXPECT_TRUE(info.contains(QLatin1String("frmCountry")));
        Click(dialog, "btnCancel");
    });
}

}  // namespace

namespace {

TEST_F(TaxJurisEditorTest, TheDueOnChoicesFollowThePayModeOfTheRow)
{
    Open("TfrmTaxJuris", "CDETaxJurisdiction", Variant::Null(), [&](QDialog& dialog) {
        auto* grid = Control<lw::ui::DataGrid>(dialog, "wwDBGrd_Appl_Taxes");
        // Answers the number of Due On choices now offered, or -1 if the column is not there, so a
        // missing column can't pass for a short list. Pending events are processed first so that
        // updates queued by the last change have reached the columns.
        const auto choices = [&] {
            QCoreApplication::processEvents();
            for (const lw::ui::DataGridColumn& column : grid->GridModel()->Columns())
                if (column.FieldName == QLatin1String("DUE_ON"))
                    return int(column.LookupItems.size());
            return -1;
        };
        // The cells set below are in row 0, which needs a row in the table first.
        Taxes(dialog).Append();
        // Weekly, picked in the grid: seven days; quarterly: 92.
        grid->GridModel()->setData(grid->GridModel()->index(0, 2), 2, lw::ui::DataGridModel::LookupIndexRole);
        EXPECT_EQ(choices(), 7);
        // LookupIndexRole takes a position in the column's list, not a stored value; 3 is the
        // quarterly entry. The longest quarter, July to September, has 31 + 31 + 30 = 92 days.
        grid->GridModel()->setData(grid->GridModel()->index(0, 2), 3, lw::ui::DataGridModel::LookupIndexRole);
        EXPECT_EQ(choices(), 92);
        // The half-filled row is dropped, never posted, so the row checks don't come into play.
        Taxes(dialog).Cancel();
        Click(dialog, "btnCancel");
    });
}

}  // namespace

TEST_F(TaxJurisEditorTest, AnEditorWiderThanTheMainWindowStaysOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // A narrow main window in the top left corner is the hard case: a dialog 800 wide centred over
    // these 400 would start 200 to the left of the screen.
    Main()->setGeometry(screen.left(), screen.top(), 400, 300);
    QRect placed;
    Open("TfrmTaxJuris", "CDETaxJurisdiction", Variant::Null(), [&](QDialog& dialog) {
        // Taken while the dialog is open, and including the window frame, so the title bar has to
        // be on the screen too.
        placed = dialog.frameGeometry();
        Click(dialog, "btnCancel");
    });
    // Confirms the premise: unless the editor is wider than the main window, the two edge checks
    // would prove nothing.
    EXPECT_GT(placed.width(), 400);
    EXPECT_GE(placed.left(), screen.left());
    EXPECT_GE(placed.top(), screen.top());
}
