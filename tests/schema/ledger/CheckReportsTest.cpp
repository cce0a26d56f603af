// The check report sources through the real call path on the demo database: their
// places, stub lines and amounts in words, and the lists they refuse.
#include "ReportSourceTest.h"

#include "codes/LedgerCodes.h"

#include <QMap>
#include <cmath>
#include <gtest/gtest.h>

namespace lw::schema {
namespace {

// The tests call the report procedures by name and judge three things: the return value, whether a
// result set came at all, and its rows. Checks are passed as register ids, each ended by ";", and
// a helper finds the id behind a check number. Another folds the rows into short strings, so that
// places, order and stub lines are compared in one expectation. The demo data supplies most of the
// checks, while the test of the words writes its own.
class CheckReportsTest : public ReportSourceTest {
protected:
    // A call for the demo company.
    Answer Run(const char* proc, const Args& args)
    {
        // The company goes in ahead of the test's own arguments, which are appended and not
        // merged, so a test must not pass company_id itself.
        Args all = {{"company_id", QStringLiteral("1")}};
        all += args;
        return ReportSourceTest::Run(QString::fromLatin1(proc), all);
    }
    QString Id(const char* number)
    {
        return Scalar(QStringLiteral("SELECT ID FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = :N"), {QString::fromLatin1(number)}).ToString();
    }
    // "SLOT:CHECK_NUMBER:INVOICE_NUMBER" of each row.
    static QStringList Slots(const QVector<Row>& rows)
    {
        // A row without an invoice number ends in the colon: "1:1006:" is a check without a stub
        // line, and "0::" a free slot.
        QStringList places;
        for (const Row& r : rows)
            places << r["SLOT"].ToString() + QLatin1Char(':') + r["CHECK_NUMBER"].ToString() + QLatin1Char(':') +
                         r.value(QStringLiteral("INVOICE_NUMBER")).ToString();
        return places;
    }
};

TEST_F(CheckReportsTest, AListThatDoesNotParseAnswersMinusOneAndNoResultSet)
{
    const QString rent = Id("1006");
    // Each case spoils a single argument. Among the lists, rent + ";;" has an empty item and "1;x"
    // a last item that is neither a number nor closed. "31/12/2026" fails because the month comes
    // first. Counts of 0 and 4 are refused, while the next test has 2 and 3 accepted.
    const struct Case {
        const char* proc;
        const char* name;
        Variant value;
    } cases[] = {
        {"de_report_check", "checks", "ALL"},
        {"de_report_check", "checks", rent},   // no ";"
        {"de_report_wallet", "checks", "x;"},
        {"de_report_voucher", "checks", rent + ";;"},
        {"de_report_simple_check", "checks", "1;x"},
        {"de_report_check", "print_date", "31/12/2026"},
        {"de_report_voucher", "print_date", "soon"},
        {"de_report_check", "first_check_count", 4},
        {"de_report_wallet", "first_check_count", 0},
        {"de_report_voucher", "print_company", 2},
        {"de_report_simple_check", "printed_check_id", 999999},
    };
    for (const Case& c : cases) {
        Args args{{"checks", rent + ';'}};
        // A case about the list itself replaces the good one, as the argument would otherwise be
        // passed twice.
        if (QLatin1String(c.name) == QLatin1String("checks"))
            args.clear();
        args.append({c.name, c.value});
        const Answer answer = Run(c.proc, args);
        // Both are needed: a refused call must be distinguishable from one that ran and found no
        // rows.
        EXPECT_EQ(answer.Return, -1) << c.proc << " " << c.name;
        EXPECT_FALSE(answer.HasSet) << c.proc << " " << c.name;
    }
}

TEST_F(CheckReportsTest, ChecksFollowTheListWithTheFirstPagesFreeSlotsAndTheirStubs)
{
    const QString rent = Id("1006"), wages = Id("1002");
    // The rent check is listed twice on purpose, to show that a repeated id is printed again and
    // not merged.
    const QString list = rent + ';' + wages + ';' + rent + ';';

    const Answer standard = Run("de_report_check", {{"checks", list}, {"first_check_count", 2}, {"print_date", "03/15/2027"}});
    ASSERT_TRUE(standard.HasSet);
    // A page has three slots, so a first page with 2 checks has 3 - 2 = 1 free slot. It comes
    // first as a row of slot 0, and the checks are then numbered by their place in the list.
    EXPECT_EQ(Slots(standard.Rows), (QStringList{"0::", "1:1006:", "2:1002:", "3:1006:"}));
    EXPECT_TRUE(standard.Rows[0]["CHECK_ID"].IsNull());
    const Row& check = standard.Rows[1];
    EXPECT_EQ(check["PAY_TO_NAME"].ToString(), QStringLiteral("Riverside Properties"));
    EXPECT_EQ(check["PAY_TO_ADDRESS"].ToString(), QStringLiteral("5 Riverside Dr\nPortland, OR 97201"));
    EXPECT_EQ(check["AMOUNT"].ToCurrency(), Currency::FromInt(500));
    EXPECT_EQ(check["AMOUNT_IN_WORDS"].ToString(), QStringLiteral("Five hundred and 00/100"));
    EXPECT_EQ(check["CHECK_DATE"].ToDate(), ParseMDY(QStringLiteral("03/15/2027")));
    EXPECT_EQ(check["MEMO"].ToString(), QStringLiteral("Maintenance and parking"));
    EXPECT_EQ(check["BANK_NAME"].ToString(), QStringLiteral("First Harbor Bank"));
    EXPECT_EQ(check["ROUTING_NUMBER"].ToString(), QStringLiteral("123000848"));
    EXPECT_EQ(check["BANK_ACCOUNT_NUMBER"].ToString(), QStringLiteral("000123456789"));
    EXPECT_EQ(check["COMPANY_NAME"].ToString(), QString());   // print_company 0
    EXPECT_EQ(standard.Rows[2]["AMOUNT_IN_WORDS"].ToString(), QStringLiteral("One thousand four hundred and 00/100"));

    const Answer wallet = Run("de_report_wallet", {{"checks", wages + ';'}, {"first_check_count", 3}});
    EXPECT_EQ(Slots(wallet.Rows), (QStringList{"1:1002:"}));
    // No print_date was passed, so the check carries the date of its register entry.
    EXPECT_EQ(wallet.Rows[0]["CHECK_DATE"].ToDate(),
              Scalar(QStringLiteral("SELECT ENTRY_DATE FROM AE_CHECK_REGISTER WHERE ID = :I"), {wages}).ToDate());
    // The wallet style gives the company's name without being asked, unlike the standard style
    // above.
    EXPECT_EQ(wallet.Rows[0]["COMPANY_NAME"].ToString(), QStringLiteral("Harbor Lane Consulting"));

    // Copies keep their own places; a check paying nothing has one row without lines.
    const Answer voucher = Run("de_report_voucher", {{"checks", list}, {"print_company", 1}});
    // Check 1006 pays two invoices and so has two rows in the same slot, once for each time it is
    // listed.
    EXPECT_EQ(Slots(voucher.Rows), (QStringList{"1:1006:RP-0312", "1:1006:RP-0315", "2:1002:", "3:1006:RP-0312", "3:1006:RP-0315"}));
    EXPECT_EQ(voucher.Rows[1]["AMOUNT_PAID"].ToCurrency(), Currency::FromInt(180));
    EXPECT_EQ(voucher.Rows[0]["COMPANY_NAME"].ToString(), QStringLiteral("Harbor Lane Consulting"));

    // The simple style prints the printed check's own check under its number, with its stored lines.
    const QString supplies = Id("1003");
    // A check can be printed more than once; the highest id picks the latest printing.
    const Variant printed = Scalar(QStringLiteral("SELECT MAX(ID) FROM AE_PRINTED_CHECKS WHERE CHECK_ID = :C"), {supplies});
    ASSERT_FALSE(printed.IsEmptyOrNull());
    // The prefix exists only in the stored lines, so finding it in the report proves that the stub
    // was read from them and not worked out again from what the check pays.
    Exec(QStringLiteral("UPDATE AE_PRINTED_CHECK_ITEMS SET INVOICE_NUMBER = 'STUB-' || INVOICE_NUMBER WHERE PRINTED_CHECK_ID = :P"), {printed});
    const Answer simple = Run("de_report_simple_check", {{"checks", rent + ';' + supplies + ';'}, {"printed_check_id", printed},
                                                         {"print_check_number", "7005"}});
    // The rent check is left out although it is listed, and supplies keeps slot 2, its place in
    // the list. The number is the 7005 passed in, not the check's own 1003.
    EXPECT_EQ(Slots(simple.Rows), (QStringList{"2:7005:STUB-NW-87001", "2:7005:STUB-NW-87342"}));
    EXPECT_EQ(simple.Rows[0]["INVOICE_AMOUNT"].ToCurrency(), Currency::FromInt(400));
    EXPECT_EQ(simple.Rows[1]["AMOUNT_PAID"].ToCurrency(), Currency::FromInt(100));
    // Without a printed check: every check under its own number, its stub from what it pays.
    const Answer fresh = Run("de_report_simple_check", {{"checks", rent + ';'}});
    EXPECT_EQ(Slots(fresh.Rows), (QStringList{"1:1006:RP-0312", "1:1006:RP-0315"}));
}

// The amounts cover the turns of the wording: nothing before the cents, a hyphenated number, teens
// in two groups, an empty thousands group in 1000001.01, and 2345678912.34, whose whole part is
// beyond a signed 32-bit integer. "19019.9" shows that the cents are filled up to two digits.
TEST_F(CheckReportsTest, TheAmountIsWrittenInWords)
{
    const struct Case {
        const char* amount;
        const char* words;
    } cases[] = {
        {"0.01", "Zero and 01/100"},
        {"21", "Twenty-one and 00/100"},
        {"146.75", "One hundred forty-six and 75/100"},
        {"1400", "One thousand four hundred and 00/100"},
        {"19019.9", "Nineteen thousand nineteen and 90/100"},
        {"1000001.01", "One million one and 01/100"},
        {"2345678912.34", "Two billion three hundred forty-five million six hundred seventy-eight thousand nine hundred twelve and 34/100"},
    };
    const Variant bank = Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1010'"));
    const Variant payable = Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '2100'"));
    const Variant vendor = Scalar(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = 'V-OFFICE'"));
    QString list;
    for (const Case& c : cases) {
        Db().Call(QStringLiteral("ae_br_write_check"),
                  {{"@branch_id", 1}, {"@login_id", 1}, {"@type", codes::Vendor}, {"@bank_account_id", bank}, {"@account_id", payable},
                   {"@pay_to_the_order_id", vendor}, {"@check_number", QStringLiteral("W-") + QLatin1String(c.amount)}, {"@to_print", 1},
                   {"@entry_date", Variant::FromDate(std::floor(Today()))}, {"@amount", Currency::FromString(QLatin1String(c.amount))},
                   {"@memo", "Words"}});
        // The highest id is the check just written, as nothing else writes to the register during
        // the test. Adding it at once keeps the list in the order of the cases.
        list += Scalar(QStringLiteral("SELECT MAX(ID) FROM AE_CHECK_REGISTER")).ToString() + ';';
    }
    const Answer answer = Run("de_report_wallet", {{"checks", list}});
    // Has to stop the test on a mismatch, because the loop below uses the row's index to pick the
    // case.
    ASSERT_EQ(answer.Rows.size(), int(std::size(cases)));
    for (int i = 0; i < answer.Rows.size(); ++i)
        EXPECT_EQ(answer.Rows[i]["AMOUNT_IN_WORDS"].ToString(), QLatin1String(cases[i].words)) << cases[i].amount;
}

}  // namespace
}  // namespace lw::schema
