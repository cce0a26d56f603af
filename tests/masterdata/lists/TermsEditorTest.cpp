// The terms editor: its checks as a table, its key filters and a save through the window.
#include "MasterDataFixture.h"

#include "masterdata/lists/TermsRules.h"
#include "support/core/TestDoubles.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

using lw::test::Boxes;

// CheckTerms runs here without a window. Each row starts from the same accepted values and changes
// one field, except "order", which blanks two to show which check answers first. That row blanks
// Charge and Discount and expects the Discount text, so moving a check in CheckTerms can break a
// row even when each single check still works.
TEST(TermsRules, TheElevenChecksRefuseInOrder)
{
    // The baseline keeps early days 10 below the due days 45 and late days 60 above them, so the
    // limit rows move one number across 45 and leave the rest valid. The values are positional and
    // depend on the member order of TTermsValues.
    const TTermsValues valid{"Net 45", "45", "2", "10", "1.5", "60"};
    struct Case {
        const char* Name;
        std::function<void(TTermsValues&)> Change;
        const char* Text;   // nullptr: accepted
        const char* Focus;
    };
    // The limits differ at the due day itself: with 45 days to pay, early days of 45 pass and 46
    // are refused, while late days of 45 are already refused. The amounts are judged by their
    // text, so a discount of "0" passes but "0.0" and a lone "," do not. The texts are compared
    // character by character, including spaces and line ends.
    const Case cases[] = {
        {"valid", [](auto&) {}, nullptr, nullptr},
        {"name", [](auto& v) { v.Name = "  "; }, "Cannot Save. The \"Term\" cannot be blank.\r\n Please specify a \"Term\"", "TermNameEdit"},
        {"days", [](auto& v) { v.DaysToPay = ""; }, "Cannot Save. The \"Days to Pay\" cannot be blank.\r\n Please specify a \"Days to Pay\"", "DaysEdit"},
        {"days 0", [](auto& v) { v.DaysToPay = "0"; }, "Cannot Save. The \"Days to Pay\" cannot be 0.\r\n Please specify a \"Days to Pay\"", "DaysEdit"},
        {"discount", [](auto& v) { v.Discount = ""; }, "Cannot Save. The \"Discount\" cannot be blanke.\r\n Please specify a \"Discount\"", "edtDiscountCredit"},
        {"discount 0.0", [](auto& v) { v.Discount = "0.0"; }, "Cannot Save. The \"Discount\" isn't a valid value .\r\n Please specify a \"Discount\"", "edtDiscountCredit"},
        {"discount ,", [](auto& v) { v.Discount = ","; }, "Cannot Save. The \"Discount\" isn't a valid value .\r\n Please specify a \"Discount\"", "edtDiscountCredit"},
        {"discount 0", [](auto& v) { v.Discount = "0"; }, nullptr, nullptr},
        {"early days", [](auto& v) { v.EarlyDays = " "; }, "Cannot Save. The \"Early Days To Pay\" cannot be blank.\r\n Please specify a \"Early Days To Pay\"", "edtEarlyDay"},
        {"early after days", [](auto& v) { v.EarlyDays = "46"; },
         "Cannot Save. The \"Early Days To Pay\" cannot be more than \"Days to Pay\".\r\n Please specify a \"Early Days To Pay\"", "edtEarlyDay"},
        {"early on the day", [](auto& v) { v.EarlyDays = "45"; }, nullptr, nullptr},
        {"charge", [](auto& v) { v.Charge = ""; }, "Cannot Save. The \"Charge/Fee:\" cannot be blank.\r\n Please specify a \"Charge/Fee:\"", "edtChargeFee"},
        {"charge 0.00", [](auto& v) { v.Charge = "0.00"; }, "Cannot Save. The \"Charge/Fee:\" isn't a valid value .\r\n Please specify a \"Charge/Fee:\"", "edtChargeFee"},
        {"late days", [](auto& v) { v.LateDays = ""; }, "Cannot Save. The \"Late Days To Pay\" cannot be blank.\r\n Please specify a \"Late Days To Pay\"", "edtlateDay"},
        {"late on the day", [](auto& v) { v.LateDays = "45"; },
         "Cannot Save. The \"Late Days To Pay\" cannot be less than \"Days to Pay\".\r\n Please specify a \"Late Days To Pay\"", "edtlateDay"},
        // Two faults: the earlier check speaks.
        {"order", [](auto& v) { v.Charge = ""; v.Discount = ""; }, "Cannot Save. The \"Discount\" cannot be blanke.\r\n Please specify a \"Discount\"", "edtDiscountCredit"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each row keeps one row's change from leaking into the next.
        TTermsValues values = valid;
        c.Change(values);
        const auto refusal = CheckTerms(values);
        // ASSERT ends the whole test at the first wrong verdict, so the code below never compares
        // a refusal against a null Text. Later rows do not run in that case, and the row's name in
        // the message tells how far the table got.
        ASSERT_EQ(refusal.has_value(), c.Text != nullptr) << c.Name;
        if (refusal) {
            EXPECT_EQ(refusal->Text, QString::fromLatin1(c.Text)) << c.Name;
            // Focus is a plain C string, so STREQ compares the characters; EXPECT_EQ would compare
            // the two addresses.
            EXPECT_STREQ(refusal->Focus, c.Focus) << c.Name;
        }
    }
}

// True means that the key is swallowed. The amount filter judges the number the key would produce,
// and its last argument switches the upper bound of 100 on.
TEST(TermsRules, KeyFilters)
{
    EXPECT_TRUE(DropAmountKey("20", '5', true));    // 205 is above 100
    EXPECT_FALSE(DropAmountKey("20", '5', false));  // an amount has no bound
    EXPECT_FALSE(DropAmountKey("10", '0', true));   // 100 passes
    // The minus is dropped even from an empty amount without a bound, so an amount cannot be made
    // negative by typing.
    EXPECT_TRUE(DropAmountKey("", '-', false));
    // Days are whole numbers, so both decimal separators and the minus are dropped. The filter
    // gets only the key and not the text, so it cannot apply a limit to the number.
    for (char key : {',', '-', '.'})
        EXPECT_TRUE(DropDayKey(QChar::fromLatin1(key))) << key;
    EXPECT_FALSE(DropDayKey('7'));
}

// Adds single key presses to the fixture. The key tests fill an edit with Type and then send one
// more key with Key, so that the filter sees a known text before the press.
class TermsEditorTest : public MasterDataTest {
protected:
    // Types one key into the edit as the keyboard would.
    static void Key(QDialog& dialog, const char* edit, char key)
    {
        auto* line = Control<QLineEdit>(dialog, edit);
        line->setFocus();
        // Moves the cursor to the end without selecting, so the key is appended: "20" and '5' give
        // "205". With a selection the key would replace the text instead.
        line->end(false);
        // The key code is 0 and the character travels in the event's text, which is what QLineEdit
        // inserts. Code that looks only at key() would not recognise these presses.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar::fromLatin1(key)));
        // sendEvent delivers at once and does not take ownership, so the event may live on the
        // stack and the caller can check the text on the next line.
        QCoreApplication::sendEvent(line, &press);
    }
};

TEST_F(TermsEditorTest, ANewTermsOpensWithItsDefaultsAndSavesItsValues)
{
    // A Null id asks for a new terms record. The script runs while the window is open, and Open
    // hands back the key of the saved row, which the later query and the reopening use.
    const Variant id = Open("TfrmTerms", "CDETerms", Variant::Null(), [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "New Terms");
        EXPECT_EQ(Text(dialog, "DaysEdit"), "1");
        for (const char* empty : {"edtDiscountCredit", "edtEarlyDay", "edtChargeFee", "edtlateDay"})
            EXPECT_EQ(Text(dialog, empty), "") << empty;
        EXPECT_EQ(Control<QComboBox>(dialog, "cbEarlyType")->currentIndex(), 0);
        EXPECT_EQ(Control<QComboBox>(dialog, "cbLateType")->currentIndex(), 0);
        EXPECT_EQ(Control<QComboBox>(dialog, "cbEarlyType")->itemText(1), "Credit ($)");
        EXPECT_EQ(Control<QComboBox>(dialog, "cbLateType")->itemText(1), "Fee ($)");
        EXPECT_TRUE(Control<QCheckBox>(dialog, "StatusCheckBox")->isChecked());
        Type(dialog, "TermNameEdit", QStringLiteral("Net 45"));
        Type(dialog, "DaysEdit", QStringLiteral("45"));
        Type(dialog, "edtDiscountCredit", QStringLiteral("2"));
        Type(dialog, "edtEarlyDay", QStringLiteral("10"));
        // The type is switched before the charge is typed because the switch resets the amount to
        // "0"; in the other order the 25 would be lost.
        Control<QComboBox>(dialog, "cbLateType")->setCurrentIndex(1);
        EXPECT_EQ(Text(dialog, "edtChargeFee"), "0");   // switching the type clears the amount
        Type(dialog, "edtChargeFee", QStringLiteral("25"));
        Type(dialog, "edtlateDay", QStringLiteral("60"));
        Click(dialog, "btnOK");
    });
    ASSERT_FALSE(id.IsEmptyOrNull());
    // Amounts are stored multiplied by 10000: "2" becomes 20000 and "25" becomes 250000. The pay
    // types are the combo indexes, 0 for the untouched early type and 1 for the late one. In SQL a
    // NULL makes the whole concatenation NULL, so the comparison also shows that none of these
    // columns is empty.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DESCRIPTION || '|' || DAYS_TO_PAY || '|' || EARLY_PAY_TYPE || '|' || EARLY_DISCOUNT || '|'"
                                    " || EARLY_DAYS_TO_PAY || '|' || LATE_PAY_TYPE || '|' || LATE_CHARGE || '|' || LATE_DAY_TO_PAY"
                                    " || '|' || STATUS || '|' || COMPANY_ID FROM DE_TERMS WHERE ID = :Id"),
                     {id})
                  .ToString(),
              "Net 45|45|0|20000|10|1|250000|60|1|1");
    EXPECT_TRUE(Boxes().Shown().empty());

    // Reopened: the stored values, the amount type remembered.
    Open("TfrmTerms", "CDETerms", id, [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Edit Terms ");
        EXPECT_EQ(Text(dialog, "edtDiscountCredit"), "2");
        // Loading the late type as index 1 must not trigger the clearing that a user's switch
        // does, or this edit would show "0" and not the stored 25.
        EXPECT_EQ(Text(dialog, "edtChargeFee"), "25");
        EXPECT_EQ(Control<QComboBox>(dialog, "cbLateType")->currentIndex(), 1);
        Click(dialog, "btnCancel");
    });
}

TEST_F(TermsEditorTest, KeysAreFilteredByTheTypeOfTheAmount)
{
    Open("TfrmTerms", "CDETerms", Variant::Null(), [&](QDialog& dialog) {
        // Under the first type the amount is bounded by 100, so the '5' that would make 205 is
        // swallowed and "20" stays.
        Type(dialog, "edtDiscountCredit", QStringLiteral("20"));
        Key(dialog, "edtDiscountCredit", '5');
        EXPECT_EQ(Text(dialog, "edtDiscountCredit"), "20");
        Control<QComboBox>(dialog, "cbEarlyType")->setCurrentIndex(1);
        // The switch to the second type has cleared the amount, so 20 is typed again. Without the
        // bound the same key now gives 205.
        Type(dialog, "edtDiscountCredit", QStringLiteral("20"));
        Key(dialog, "edtDiscountCredit", '5');
        EXPECT_EQ(Text(dialog, "edtDiscountCredit"), "205");
        Key(dialog, "edtDiscountCredit", '-');
        EXPECT_EQ(Text(dialog, "edtDiscountCredit"), "205");
        Type(dialog, "edtEarlyDay", QStringLiteral("1"));
        for (char key : {',', '-', '.'})
            Key(dialog, "edtEarlyDay", key);
        // The '2' proves that the edit still takes digits after three dropped keys; "12" also
        // shows that none of the three left a character behind.
        Key(dialog, "edtEarlyDay", '2');
        EXPECT_EQ(Text(dialog, "edtEarlyDay"), "12");
        // Choosing the same type again leaves the amount.
        Control<QComboBox>(dialog, "cbEarlyType")->setCurrentIndex(1);
        EXPECT_EQ(Text(dialog, "edtDiscountCredit"), "205");
        Click(dialog, "btnCancel");
    });
}

TEST_F(TermsEditorTest, ARefusalShowsOneWarningAtItsControlAndANameTakenIsRefused)
{
    // Counted before the window opens, so the comparison at the end does not depend on how many
    // terms the demo data holds.
    const int rows = Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_TERMS")).ToInt();
    Open("TfrmTerms", "CDETerms", Variant::Null(), [&](QDialog& dialog) {
        // Differs from the stored name in case and by a trailing space and must still count as
        // taken. Names are therefore matched without regard to either.
        Type(dialog, "TermNameEdit", QStringLiteral("net 30 "));
        Type(dialog, "DaysEdit", QStringLiteral("30"));
        Type(dialog, "edtDiscountCredit", QStringLiteral("0"));
        // Early days equal to the due days are allowed, so with 30 in all three day fields only
        // the late days are refused.
        Type(dialog, "edtEarlyDay", QStringLiteral("30"));
        Type(dialog, "edtChargeFee", QStringLiteral("0"));
        Type(dialog, "edtlateDay", QStringLiteral("30"));
        Click(dialog, "btnOK");
        EXPECT_EQ(Boxes().Last().Text,
                  "Cannot Save. The \"Late Days To Pay\" cannot be less than \"Days to Pay\".\r\n Please specify a \"Late Days To Pay\"");
        EXPECT_EQ(Focused(dialog), "edtlateDay");
        // 31 is the smallest late value that passes for 30 days. Only now does the save reach the
        // test for a taken name, which comes after the field checks.
        Type(dialog, "edtlateDay", QStringLiteral("31"));
        Click(dialog, "btnOK");
        EXPECT_EQ(Boxes().Last().Title, "Warning");
        EXPECT_EQ(Boxes().Last().Text, "Cannot Save. The \"Terms\" is already exists.\r\nPlease specify a new \"Terms\"");
        EXPECT_EQ(Focused(dialog), "TermNameEdit");
        Click(dialog, "btnCancel");
    });
    // One box for each refused OK and none for Cancel.
    EXPECT_EQ(Boxes().Shown().size(), 2u);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_TERMS")).ToInt(), rows);
}

}  // namespace
