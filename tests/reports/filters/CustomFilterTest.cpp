// The ledger's custom filter: what its builder writes for each choice, and the
// fragments, read by the ledger procedure, answer the lines an independent query finds.
#include "CustomFilterCases.h"

#include "reports/filters/CustomFilterBuilder.h"

#include "platform/core/Currency.h"
#include "platform/db/StoredProc.h"
#include "support/db/TestDatabase.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

// Compares two routes to the same ledger lines on the demo data: LedgerLines sends a built
// fragment through the stored procedure, SqlLines runs a hand-written condition as plain SQL, and
// both turn their rows into Key strings in sorted lists, so that a plain list comparison decides.
// DemoValues comes first in a test, because WriteQuotedReferenceCheck takes its account and day
// from it.
class CustomFilterRoundTrip : public lw::test::DatabaseTest {
protected:
    void SetUp() override { OpenDatabase({.Demo = true}); }

    int Id(const QString& sql) { return Scalar(sql).ToInt(); }

    TFilterValues DemoValues()
    {
        // Ids are looked up by code or account number, so the cases don't depend on the ids the
        // demo data happens to get.
        TFilterValues v;
        v.Person = Id(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = 'C-ALDER'"));
        v.PersonName = Scalar(QStringLiteral("SELECT NAME FROM AE_PERSONS WHERE CODE = 'C-ALDER'")).ToString();
        v.Account = Id(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1010'"));
        v.AccountName = QStringLiteral("1010 - Operating Checking");
        v.EffAccount = Id(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1050'"));
        v.EffAccountName = QStringLiteral("1050");
        v.OperType = QStringLiteral("JR");
        v.OperTypeName = QStringLiteral("General Journal");
        // The day of the rent check.
        v.Day = std::floor(Scalar(QStringLiteral("SELECT ENTRY_DATE FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = '1001'")).ToDouble());
        v.Entry = Id(QStringLiteral("SELECT OPERATION_ID FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = '1001'"));
        return v;
    }

    // A vendor check with the quoted reference, at noon of the rent check's day.
    void WriteQuotedReferenceCheck(const TFilterValues& v)
    {
        // The half day puts a time part on the entry, as 46010 + 0.5 = 46010.5, so a condition on
        // the day meets a date that isn't a whole number.
        Db().Call(QStringLiteral("ae_br_write_check"),
                  {{"@branch_id", 1}, {"@login_id", 1}, {"@type", "V"}, {"@bank_account_id", v.Account},
                   {"@account_id", Id(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '2100'"))},
                   {"@pay_to_the_order_id", Id(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = 'V-OFFICE'"))},
                   {"@check_number", "1077"}, {"@reference_no", QuotedReference},
                   {"@entry_date", Variant::FromDate(v.Day + 0.5)}, {"@amount", lw::Currency::FromString(QStringLiteral("61.20"))},
                   {"@memo", "Toner"}});
    }

    // Makes one comparable text per line whichever route it came by. Money is compared as an
    // unscaled integer, and a null amount becomes "-", which keeps it apart from a stored 0: id 42
    // with no debit and a raw credit of 612000 gives "42|1010 - Operating Checking|-|612000".
    static QString Key(const Variant& id, const Variant& account, const Variant& debit, const Variant& credit)
    {
        const auto raw = [](const Variant& money) {
            // The procedure's amounts may arrive as Currency while the query casts its own to
            // INTEGER, so each kind is read its own way to reach the same number.
            return money.IsEmptyOrNull() ? QStringLiteral("-") : QString::number(money.Type() == VarType::Currency ? money.ToCurrency().Raw() : money.ToInt64());
        };
        return QStringLiteral("%1|%2|%3|%4").arg(id.ToString(), account.ToString(), raw(debit), raw(credit));
    }

    // The lines "ae_mtl_filter" answers for the fragment (no other condition).
    QStringList LedgerLines(const QString& fragment)
    {
        lw::db::StoredProc call(Connection());
        call.SetProcedureName(QStringLiteral("ae_mtl_filter"));
        call.Refresh();
        // No other parameter is set here; the rest stay as Refresh leaves them.
        call.ParamByName(QStringLiteral("@custom_filter")).Value = fragment;
        lw::db::RecordSetPtr set = call.Open();
        QStringList lines;
        // A two-column result counts as no lines, as it can't hold the four columns read below.
        if (set->FieldCount() == 2)
            return lines;
        for (set->First(); !set->Eof(); set->Next())
            lines << Key(set->FieldByName(QStringLiteral("OPERATION_ID")).Value(), set->FieldByName(QStringLiteral("ACCOUNT_NAME")).Value(),
                         set->FieldByName(QStringLiteral("DEBIT_AMOUNT")).Value(), set->FieldByName(QStringLiteral("CREDIT_AMOUNT")).Value());
        // Sorting removes row order from the comparison but keeps duplicates, so a line returned
        // twice by one route still makes the lists differ.
        lines.sort();
        return lines;
    }

    // The live lines the condition over l and h finds.
    QStringList SqlLines(const QString& condition)
    {
        // The column order matters, because the rows are read by position below. The account text
        // is put together as number, " - " and description to match the procedure's ACCOUNT_NAME.
        // The parentheses around the condition keep an OR inside it from getting past STATUS = 1.
        lw::db::RecordSetPtr set = lw::test::Open(
            Connection(), QStringLiteral("SELECT h.ID, a.ACCOUNT || ' - ' || a.DESCRIPTION AS NAME, CAST(l.DEBIT AS INTEGER) AS D,"
                                         " CAST(l.CREDIT AS INTEGER) AS C FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
                                         " JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = l.ACCOUNT_ID WHERE h.STATUS = 1 AND (")
                              + condition + QLatin1Char(')'));
        QStringList lines;
        for (set->First(); !set->Eof(); set->Next())
            lines << Key(set->Fields(0).Value(), set->Fields(1).Value(), set->Fields(2).Value(), set->Fields(3).Value());
        lines.sort();
        return lines;
    }
};

TEST_F(CustomFilterRoundTrip, EveryFragmentAloneAndJoinedFindsTheLinesOfItsCondition)
{
    const TFilterValues v = DemoValues();
    WriteQuotedReferenceCheck(v);
    QVector<TFilterCase> built;
    // A case with an empty fragment is one the builder refuses, so there is nothing to run for it.
    for (const TFilterCase& c : FilterCases(v))
        if (!c.Fragment.isEmpty())
            built << c;
    // Guards against loops that pass because they had nothing to check, and covers the fixed
    // indexes up to 5 used at the end.
    ASSERT_GT(built.size(), 20);
    using B = TCustomFilterBuilder;
    // Alone: " (" + the line + ")".
    for (const TFilterCase& c : built) {
        const QStringList expected = SqlLines(c.Sql);
        EXPECT_EQ(LedgerLines(B::SingleFragment(c.Fragment)), expected) << c.Name.toStdString();
    }
    // Joined as multiple entries, each with the next.
    for (int i = 0; i < built.size(); ++i) {
        const TFilterCase& a = built[i];
        // The modulo pairs the last case with the first, so each case stands once on either side
        // of a join.
        const TFilterCase& b = built[(i + 1) % built.size()];
        for (const char* join : {"AND", "OR"}) {
            // The joining word belongs to the second entry's own text; the first entry carries
            // none.
            const QString second = B::Joined({b.Fragment, b.Shown}, QLatin1String(join) == QLatin1String("OR")).Fragment;
            const QString sql = QStringLiteral("(%1) %2 (%3)").arg(a.Sql, QLatin1String(join), b.Sql);
            EXPECT_EQ(LedgerLines(B::MultipleFragment({a.Fragment, second})), SqlLines(sql))
                << a.Name.toStdString() << " " << join << " " << b.Name.toStdString();
        }
    }
    // AND binds before OR, as the SQL the user reads it as.
    const TFilterCase& a = built[0];
    const TFilterCase& b = built[3];
    const TFilterCase& c = built[5];
    const QStringList precedence = LedgerLines(
        B::MultipleFragment({a.Fragment, B::Joined({b.Fragment, {}}, true).Fragment, B::Joined({c.Fragment, {}}, false).Fragment}));
    EXPECT_EQ(precedence, SqlLines(QStringLiteral("(%1) OR ((%2) AND (%3))").arg(a.Sql, b.Sql, c.Sql)));
    // Shows that the data can tell the readings apart. A line that meets a but not c is found by
    // "a OR (b AND c)" and left out by "(a OR b) AND c".
    EXPECT_NE(precedence, SqlLines(QStringLiteral("((%1) OR (%2)) AND (%3)").arg(a.Sql, b.Sql, c.Sql)));
}

TEST_F(CustomFilterRoundTrip, TheDemoGivesEachConditionLinesToFind)
{
    // A condition that finds nothing would prove little: each finds some line, and
    // all but the "not" ones leave some out.
    const TFilterValues v = DemoValues();
    WriteQuotedReferenceCheck(v);
    // Counted after the extra check is written, so that its lines are in the total too.
    const int all = int(SqlLines(QStringLiteral("1 = 1")).size());
    for (const TFilterCase& c : FilterCases(v)) {
        if (c.Fragment.isEmpty())
            continue;
        const int found = int(SqlLines(c.Sql).size());
        EXPECT_GT(found, 0) << c.Name.toStdString();
        // Holds for each built case, so a new one needs at least one live line that fails its
        // condition.
        EXPECT_LT(found, all) << c.Name.toStdString();
    }
}

TEST(CustomFilterBuilder, EachChoiceGivesItsLinesOrItsRefusal)
{
    // Fixed values serve here because no database is opened; only the text the builder returns is
    // compared.
    const TFilterValues v{.Person = 17, .PersonName = "Alder Street Bakery", .Account = 5, .AccountName = "1010 - Operating Checking",
                          .EffAccount = 9, .EffAccountName = "1050 - Undeposited Funds", .OperType = "JR",
                          .OperTypeName = "General Journal", .Day = 46010, .Entry = 42};
    for (const TFilterCase& c : FilterCases(v)) {
        TCustomFilterBuilder::TInput input;
        input.Field = int(TCustomFilterBuilder::FieldCaptions().indexOf(c.Field));
        // -1 stands for no condition chosen. Otherwise the index is the place in the full caption
        // list, not in the shorter list ConditionsOf gives for a field.
        input.Condition = c.Condition.isEmpty() ? -1 : int(TCustomFilterBuilder::ConditionCaptions().indexOf(c.Condition));
        input.Value = c.Value;
        input.Display = c.Display;
        ASSERT_GE(input.Field, 0) << c.Name.toStdString();
        TCustomFilterBuilder::TLine line;
        const std::optional<QString> refusal = TCustomFilterBuilder::Build(input, line);
        if (c.Fragment.isEmpty()) {
            // For a refused case Shown holds the expected refusal message. The ASSERT ends the
            // test before an empty optional could be dereferenced.
            ASSERT_TRUE(refusal) << c.Name.toStdString();
            EXPECT_EQ(*refusal, c.Shown) << c.Name.toStdString();
            continue;
        }
        // The message is evaluated only on failure, when refusal does hold a text.
        ASSERT_FALSE(refusal) << c.Name.toStdString() << ": " << refusal->toStdString();
        EXPECT_EQ(line.Fragment, c.Fragment) << c.Name.toStdString();
        EXPECT_EQ(line.Shown, c.Shown) << c.Name.toStdString();
    }
}

TEST(CustomFilterBuilder, ListsJoinAndSortAsTheDialogShowsThem)
{
    using B = TCustomFilterBuilder;
    EXPECT_EQ(B::FieldCaptions().size(), 10);
    for (int field = 0; field < B::FieldCount; ++field) {
        // These three fields offer "Contains" as a ninth condition after the eight the others
        // have.
        const bool contains = field == B::fCheckNumber || field == B::fReferenceNumber || field == B::fEntryNo;
        EXPECT_EQ(B::ConditionsOf(field).size(), contains ? 9 : 8) << field;
        EXPECT_EQ(B::ConditionsOf(field).first(), QStringLiteral("Equal to"));
    }
    EXPECT_EQ(B::ConditionsOf(B::fEntryNo).last(), QStringLiteral("Contains"));
    const B::TLine line = B::Joined({"ot.TYPE ='JR'", "'Source' = 'General Journal'"}, true);
    EXPECT_EQ(line.Fragment, QStringLiteral(" OR ot.TYPE ='JR'"));
    EXPECT_EQ(line.Shown, QStringLiteral(" OR 'Source' = 'General Journal'"));
    EXPECT_EQ(B::Joined({"a", "b"}, false).Shown, QStringLiteral(" AND b"));
    // Each entry is followed by one space, and a joined entry also starts with one: "a" + " " + "
    // OR b" + " " gives the two spaces in the middle and the one before the parenthesis.
    EXPECT_EQ(B::MultipleFragment({"a", " OR b"}), QStringLiteral(" (a  OR b )"));
    EXPECT_EQ(B::SingleFragment("a"), QStringLiteral(" (a)"));
    EXPECT_EQ(B::SortText(true, B::fDebitAmt, true), QStringLiteral("DEBIT_AMOUNT DESC"));
    EXPECT_EQ(B::SortText(true, B::fEffAccountNo, false), QStringLiteral("EFFECTING_ACCOUNT_NAME ASC"));
    EXPECT_EQ(B::SortText(true, -1, true), QStringLiteral("OPERATION_ID DESC"));
    // With false as the first argument the field and direction are both ignored: fName ascending
    // is asked for, and the OPERATION_ID DESC order comes back.
    EXPECT_EQ(B::SortText(false, B::fName, false), QStringLiteral("OPERATION_ID DESC"));
}

}  // namespace
