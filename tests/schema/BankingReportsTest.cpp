// The banking and document report sources through the real call path, checked against
// SQL written here over the journal, the adjustments, the register and the documents.
#include "ReportSourceTest.h"

#include <QMap>
#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

namespace lw::schema {
namespace {

// Each test runs a report procedure and compares its rows with figures computed directly from the
// tables. The helpers treat a null amount as zero on both sides, so a sum over no rows equals an
// empty report column.
class BankingReportsTest : public ReportSourceTest {
protected:
    // Arguments shared by the period reports. The list parameter is the name of the report's own
    // filter, such as account_id, deposits or checks, and value is what goes in it: null, "ALL" or
    // ids each followed by a semicolon.
    Args Period(double from, double to, const char* list, const Variant& value) const
    {
        return {{"company_id", "1"}, {"show_group", 0}, {"dt_from", FormatMDY(from)}, {"dt_to", FormatMDY(to)}, {list, value}};
    }
    // Evaluates one SQL expression or single-value SELECT as money. The inner parentheses make a
    // SELECT a scalar subquery, which CAST needs.
    Currency Money(const QString& sql, const QVector<Variant>& values = {})
    {
        const Variant v = Scalar(QStringLiteral("SELECT CAST((%1) AS MONEY)").arg(sql), values);
        // A sum over no rows is null in SQL; it counts as zero here.
        return v.IsEmptyOrNull() ? Currency() : v.ToCurrency();
    }
    static Currency Sum(const QVector<Row>& rows, const char* column)
    {
        Currency sum;
        for (const Row& r : rows)
            sum += r[QLatin1String(column)].IsEmptyOrNull() ? Currency() : r[QLatin1String(column)].ToCurrency();
        return sum;
    }
};

TEST_F(BankingReportsTest, TheCheckRegisterOpensAndEndsEachAccountOnItsLedgerBalance)
{
    // A live line's balance on an account, debits less credits, before a day.
    const auto ledger = [&](int account, double before) {
        // The bound is strict, so the caller picks the day that is left out: ledger(a, from) is
        // the opening balance, and ledger(a, to + 1) includes all of the last day. With to = 100,
        // an entry at 100.75 still counts.
        return Money(QStringLiteral("SELECT COALESCE(MONEY_SUM(COALESCE(l.DEBIT, 0) - COALESCE(l.CREDIT, 0)), 0) FROM AE_GJ_LINES l"
                                    " JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID WHERE h.STATUS = 1 AND h.BRANCH_ID = 1"
                                    " AND l.ACCOUNT_ID = :A AND h.ENTRY_DATE < :D"),
                     {account, Variant::FromDate(before)});
    };
    // Counts lines in the half-open range from "from" up to, not including, to + 1, the same range
    // that lies between the two ledger balances.
    const auto linesIn = [&](int account, double from, double to) {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
                                     " WHERE h.STATUS = 1 AND h.BRANCH_ID = 1 AND l.ACCOUNT_ID = :A AND h.ENTRY_DATE >= :F"
                                     " AND h.ENTRY_DATE < :T"),
                      {account, Variant::FromDate(from), Variant::FromDate(to + 1)})
            .ToInt();
    };
    const double from = FToday - 30, to = FToday;
    // A null account asks for all accounts.
    const QVector<Row> rows = Rows(QStringLiteral("de_report_check_register"), Period(from, to, "account_id", Variant::Null()));

    // With every account: exactly the bank and cash accounts with a balance or lines.
    QSet<int> expected;
    const db::RecordSetPtr accounts =
        Db().Open(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE TYPE IN ('B', 'C') AND COMPANY_ID = 1"));
    for (accounts->First(); !accounts->Eof(); accounts->Next()) {
        const int id = accounts->Fields(0).Value().ToInt();
        // Either condition is enough: an account with an opening balance and no movement is
        // listed, and so is one that starts at zero but has lines in the period.
        if (ledger(id, from) != Currency() || linesIn(id, from, to) > 0)
            expected.insert(id);
    }
    QSet<int> shown;
    for (const Row& r : rows)
        shown.insert(r["ACCOUNT_ID"].ToInt());
    // Comparing sets catches a missing account as well as one that should not be there.
    EXPECT_EQ(shown, expected);
    ASSERT_GE(expected.size(), 2) << "the bank account and undeposited funds";

    for (const int account : expected) {
        SCOPED_TRACE(account);
        // Keeps the report's own row order, because the checks below rely on the opening row being
        // first and the closing balance being on the last row.
        QVector<Row> group;
        for (const Row& r : rows)
            if (r["ACCOUNT_ID"].ToInt() == account)
                group.append(r);
        ASSERT_FALSE(group.isEmpty());
        EXPECT_EQ(group.first()["ROW_KIND"].ToInt(), 0);
        // The opening row carries the balance from before the period, so entries dated on the
        // first day must not be in it.
        EXPECT_EQ(group.first()["BALANCE"].ToCurrency(), ledger(account, from));
        EXPECT_EQ(group.last()["BALANCE"].ToCurrency(), ledger(account, to + 1));
        // The opening row is not a journal line. An account with three lines in the period gives
        // four rows, and 4 - 1 = 3.
        EXPECT_EQ(group.size() - 1, linesIn(account, from, to));
    }

    // One account asked for: that group alone.
    const int bank = Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1010'")).ToInt();
    const QVector<Row> one = Rows(QStringLiteral("de_report_check_register"), Period(from, to, "account_id", QString::number(bank)));
    ASSERT_FALSE(one.isEmpty());
    for (const Row& r : one)
        EXPECT_EQ(r["ACCOUNT_ID"].ToInt(), bank);
}

TEST_F(BankingReportsTest, DepositsListTheirItemsAndTotalTheirBankDebits)
{
    const double from = FToday - 365, to = FToday;
    // The deposit of two checks.
    const int deposit = Scalar(QStringLiteral("SELECT DEST_ENTRY_ID FROM AE_ADJUSTMENTS WHERE ADJUSTMENT_TYPE = 3 AND STATUS = 1"
                                              " GROUP BY DEST_ENTRY_ID HAVING COUNT(*) >= 2 ORDER BY DEST_ENTRY_ID LIMIT 1"))
                            .ToInt();
    // Stops here when no such deposit exists; the checks below would otherwise run on an id that
    // is not a deposit.
    ASSERT_GT(deposit, 0);
    const QVector<Row> detail =
        Rows(QStringLiteral("de_report_deposit_detail"), Period(from, to, "deposits", QString::number(deposit) + QLatin1Char(';')));
    // Both sides are keyed by check number, which makes the comparison independent of row order.
    QMap<QString, Currency> items;
    const db::RecordSetPtr adjustments = Db().Open(
        QStringLiteral("SELECT r.CHECK_NUMBER, CAST(a.AMOUNT AS MONEY) FROM AE_ADJUSTMENTS a JOIN AE_CHECK_REGISTER r ON r.ID = a.SOURCE_ID"
                       " WHERE a.DEST_ENTRY_ID = :D AND a.ADJUSTMENT_TYPE = 3 AND a.STATUS = 1"),
        {deposit});
    for (adjustments->First(); !adjustments->Eof(); adjustments->Next())
        items.insert(adjustments->Fields(0).Value().ToString(), adjustments->Fields(1).Value().ToCurrency());
    QMap<QString, Currency> listed;
    for (const Row& r : detail) {
        EXPECT_EQ(r["DEPOSIT_ID"].ToInt(), deposit);
        listed.insert(r["CHECK_NUMBER"].ToString(), r["AMOUNT"].ToCurrency());
        // The total is repeated on each item row. It must equal the deposit's debits to accounts
        // of type B, whichever item the row shows.
        EXPECT_EQ(r["TOTAL"].ToCurrency(),
                  Money(QStringLiteral("SELECT MONEY_SUM(l.DEBIT) FROM AE_GJ_LINES l JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = l.ACCOUNT_ID"
                                       " WHERE l.OPERATION_ID = :D AND a.TYPE = 'B'"),
                        {deposit}));
    }
    EXPECT_EQ(listed, items);
    // Two empty maps would also be equal, so the number of items is pinned as well.
    EXPECT_EQ(items.size(), 2);

    // "ALL": every live deposit of the period, each with its own items only.
    const QVector<Row> all = Rows(QStringLiteral("de_report_deposit_detail"), Period(from, to, "deposits", "ALL"));
    // This sum has no date condition, so it agrees with the report only while all live demo
    // deposits fall in the 365 days before today. An item listed under a second deposit would be
    // counted twice and break the equality.
    EXPECT_EQ(Sum(all, "AMOUNT"),
              Money(QStringLiteral("SELECT MONEY_SUM(a.AMOUNT) FROM AE_ADJUSTMENTS a JOIN AE_GJ_HEADERS h ON h.ID = a.DEST_ENTRY_ID"
                                   " WHERE a.ADJUSTMENT_TYPE = 3 AND a.STATUS = 1 AND h.STATUS = 1 AND h.OPERATION_TYPE = 'DT'")));

    // The statement: per bank account, the sum of its deposit debits of the period.
    const QVector<Row> statement = Rows(QStringLiteral("de_report_deposit_statement"), Period(from, to, "deposits", "ALL"));
    QMap<QString, Currency> perAccount;
    // A missing key starts as a zero amount, so the first row of an account needs no special case.
    for (const Row& r : statement)
        perAccount[r["BANK_ACCOUNT"].ToString()] += r["AMOUNT"].ToCurrency();
    ASSERT_FALSE(perAccount.isEmpty());
    for (auto it = perAccount.cbegin(); it != perAccount.cend(); ++it)
        EXPECT_EQ(it.value(),
                  Money(QStringLiteral("SELECT MONEY_SUM(l.DEBIT) FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
                                       " JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = l.ACCOUNT_ID WHERE h.STATUS = 1"
                                       " AND h.OPERATION_TYPE = 'DT' AND a.ACCOUNT || ' - ' || a.DESCRIPTION = :A"
                                       " AND h.ENTRY_DATE >= :F AND h.ENTRY_DATE < :T"),
                        {it.key(), Variant::FromDate(from), Variant::FromDate(to + 1)}))
            << it.key().toStdString();

    // A list that is not one is refused with no rows.
    for (const char* report : {"de_report_deposit_detail", "de_report_deposit_statement", "de_report_check_detail"}) {
        // The prefix "de_report_" takes indexes 0 to 9, so index 10 is the first letter of the
        // report's own name: 'c' for check_detail, 'd' for the two deposit reports. Run is used
        // because the return code is needed beside the rows.
        const Answer bad = Run(QString::fromLatin1(report), Period(from, to, report[10] == 'c' ? "checks" : "deposits", "x;"));
        EXPECT_EQ(bad.Return, -1) << report;
        EXPECT_TRUE(bad.Rows.isEmpty()) << report;
    }
}

TEST_F(BankingReportsTest, CheckDetailDistributesEachCheckAndReceiptPaymentShowsItsApplications)
{
    const double from = FToday - 365, to = FToday;
    const QVector<Row> rows = Rows(QStringLiteral("de_report_check_detail"), Period(from, to, "checks", "ALL"));
    // A check takes one row for each part of its distribution. DIST_AMOUNT is added up, while
    // AMOUNT repeats the whole check and is simply overwritten. A check of 100 split into 60 and
    // 40 ends as 100 in both maps.
    QMap<int, Currency> distributed, amounts;
    QSet<QString> kinds;
    for (const Row& r : rows) {
        distributed[r["CHECK_ID"].ToInt()] += r["DIST_AMOUNT"].ToCurrency();
        amounts[r["CHECK_ID"].ToInt()] = r["AMOUNT"].ToCurrency();
    }
    // Keeps the loop below from passing on too few checks, and makes firstKey valid afterwards.
    ASSERT_GE(amounts.size(), 5);
    for (auto it = amounts.cbegin(); it != amounts.cend(); ++it) {
        EXPECT_EQ(distributed[it.key()], it.value()) << it.key();
        kinds.insert(Scalar(QStringLiteral("SELECT KIND FROM AE_CHECK_REGISTER WHERE ID = :I"), {it.key()}).ToString());
    }
    // Both register kinds must occur among the listed checks, so the distribution rule has been
    // tested on each of them.
    EXPECT_EQ(kinds, (QSet<QString>{"P", "R"}));
    // QMap is ordered by key, so this is the lowest check id. The report run for it alone must not
    // bring in rows of other checks.
    const int one = amounts.firstKey();
    for (const Row& r : Rows(QStringLiteral("de_report_check_detail"), Period(from, to, "checks", QString::number(one) + QLatin1Char(';'))))
        EXPECT_EQ(r["CHECK_ID"].ToInt(), one);

    // Cedar's check 5140, applied to three charges.
    const int payment = Scalar(QStringLiteral("SELECT OPERATION_ID FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = '5140'")).ToInt();
    const QVector<Row> receipt = Rows(QStringLiteral("de_report_receipt_payment"),
                                      {{"company_id", "1"}, {"show_group", 0}, {"operation_id", QString::number(payment)}});
    // By the charge's date: the demo's three charges share a description and have no number.
    QMap<double, Currency> applied, expected;
    for (const Row& r : receipt)
        applied.insert(r["CHARGE_DATE"].ToDate(), r["APPLIED"].ToCurrency());
    // Reads each live application of the payment with the entry date of the charge it was applied
    // to, which is the key used for the report's rows.
    const db::RecordSetPtr adjustments = Db().Open(
        QStringLiteral("SELECT CAST(h.ENTRY_DATE AS DATETIME), CAST(a.AMOUNT AS MONEY) FROM AE_ADJUSTMENTS a JOIN AE_GJ_HEADERS h ON h.ID = a.SOURCE_ENTRY_ID"
                       " WHERE a.DEST_ENTRY_ID = :P AND a.ADJUSTMENT_TYPE = 1 AND a.STATUS = 1"),
        {payment});
    for (adjustments->First(); !adjustments->Eof(); adjustments->Next())
        expected.insert(adjustments->Fields(0).Value().ToDate(), adjustments->Fields(1).Value().ToCurrency());
    EXPECT_EQ(applied, expected);
    // Charges sharing a date would fall on one key, so a count of three also shows that the dates
    // used as keys are distinct.
    EXPECT_EQ(expected.size(), 3);
    ASSERT_FALSE(receipt.isEmpty());
    EXPECT_EQ(receipt.first()["CUSTOMER_CODE"].ToString(), QStringLiteral("C-CEDAR"));
    // What is left of the payment after its applications. For example, 500 received with 200, 150
    // and 100 applied must show 50 unapplied.
    EXPECT_EQ(receipt.first()["UNAPPLIED"].ToCurrency(), receipt.first()["AMOUNT"].ToCurrency() - Sum(receipt, "APPLIED"));

    // Not a received payment, or none: no rows and no error.
    for (const Variant& id : {Variant(QStringLiteral("999999")), Variant::Null()})
        EXPECT_TRUE(Rows(QStringLiteral("de_report_receipt_payment"), {{"company_id", "1"}, {"operation_id", id}}).isEmpty());
}

// Every printed kind on its demo document: the stored totals, lines that add up to the
// subtotal, each line's item found through the lines it was made from, and the logo
// only when asked for.
TEST_F(BankingReportsTest, EachDocumentPrintsItsStoredTotalsAndItsLines)
{
    // Report is the part of the procedure name after "de_report_"; class and number together pick
    // the document. The invoice and the delivery slip are two reports printed from the same
    // document.
    const struct {
        const char* Report;
        const char* Class;
        const char* Number;
    } kinds[] = {{"purchase_order", "CDEPO", "PO-1001"},       {"sales_order", "CDESO", "SO-1001"},
                 {"invoice", "CDEInvoice", "IN-1001"},         {"delivery_slip", "CDEInvoice", "IN-1001"},
                 {"receipt", "CDEPOReceipt", "RC-1001"},       {"return_po", "CDEReturnPO", "RP-1001"},
                 {"return_so", "CDEReturnSO", "RS-1001"},      {"credit_memo", "CDECreditMemo", "CM-1001"},
                 {"return_po_receipt", "CDEReturnPOReceipt", "RR-1001"}};
    const int invoice = Scalar(QStringLiteral("SELECT ID FROM DE_DOCUMENTS WHERE NUMBER = 'IN-1001'")).ToInt();
    ASSERT_NE(invoice, Scalar(QStringLiteral("SELECT ID FROM DE_INVOICES WHERE DOCUMENT_ID = :D"), {invoice}).ToInt())
        << "the header's own id would pass for the document's";
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.Report);
        const Variant id = Scalar(QStringLiteral("SELECT ID FROM DE_DOCUMENTS WHERE NUMBER = :N AND CLASS_NAME = :C"),
                                  {QString::fromLatin1(k.Number), QString::fromLatin1(k.Class)});
        // Without the document the reports would come back empty for the wrong reason, so a
        // missing one stops the test.
        ASSERT_FALSE(id.IsEmptyOrNull());
        const QString header = QStringLiteral("de_report_") + QLatin1String(k.Report);
        // The id goes in as text here and as the value read from the database in the lines call,
        // so both forms have to be accepted.
        const QVector<Row> head = Rows(header, {{"company_id", "1"}, {"show_group", 0}, {"show_logo", 1}, {"document_id", id.ToString()}});
        const QVector<Row> lines = Rows(header + QStringLiteral("_lines"), {{"company_id", "1"}, {"show_group", 0}, {"document_id", id}});
        ASSERT_EQ(head.size(), 1);
        const Row& h = head.first();
        EXPECT_EQ(h["NUMBER"].ToString(), QLatin1String(k.Number));
        EXPECT_EQ(h["TOTAL"].ToCurrency(), Scalar(QStringLiteral("SELECT TOTAL_AMOUNT FROM DE_DOCUMENTS WHERE ID = :I"), {id}).ToCurrency());
        // A document without tax may have a null here; it counts as zero in the sum.
        const Currency tax = h["TAX"].IsEmptyOrNull() ? Currency() : h["TAX"].ToCurrency();
        EXPECT_EQ(h["SUBTOTAL"].ToCurrency() + tax, h["TOTAL"].ToCurrency());
        // Ties the two reports together: the line amounts must add up to the header's subtotal,
        // before tax. Lines of 30 and 70 need a subtotal of 100.
        EXPECT_EQ(Sum(lines, "AMOUNT"), h["SUBTOTAL"].ToCurrency());
        EXPECT_FALSE(h["PERSON_NAME"].ToString().isEmpty());
        EXPECT_FALSE(h["PERSON_ADDRESS"].ToString().isEmpty());
        EXPECT_TRUE(h["COMPANY_ADDRESS"].ToString().contains(QStringLiteral("88 Harbor Lane")));
        EXPECT_FALSE(h["LOGOTYPE"].IsEmptyOrNull());
        // With no lines, the loop below would check nothing and still pass.
        ASSERT_FALSE(lines.isEmpty());
        for (const Row& l : lines) {
            EXPECT_FALSE(l["ITEM_NUMBER"].ToString().isEmpty()) << l["LINE_NO"].ToInt();
            EXPECT_FALSE(l["UNIT"].ToString().isEmpty()) << l["LINE_NO"].ToInt();
        }
        // No logo unless asked; the id of another kind or company gives nothing.
        EXPECT_TRUE(Rows(header, {{"company_id", "1"}, {"show_logo", 0}, {"document_id", id}}).first()["LOGOTYPE"].IsEmptyOrNull());
        EXPECT_TRUE(Rows(header, {{"company_id", "2"}, {"show_logo", 1}, {"document_id", id}}).isEmpty());
        // The lowest id of a different class is a document that exists, so the empty results come
        // from the check on its kind and not from an unknown id.
        const Variant other = Scalar(QStringLiteral("SELECT MIN(ID) FROM DE_DOCUMENTS WHERE CLASS_NAME <> :C"), {QString::fromLatin1(k.Class)});
        EXPECT_TRUE(Rows(header, {{"company_id", "1"}, {"document_id", other}}).isEmpty());
        EXPECT_TRUE(Rows(header + QStringLiteral("_lines"), {{"company_id", "1"}, {"document_id", other}}).isEmpty());
    }
    // A document id that is not a number is refused, with no rows.
    const Answer bad = Run(QStringLiteral("de_report_invoice"), {{"company_id", "1"}, {"document_id", "IN-1001"}});
    EXPECT_EQ(bad.Return, -1);
    EXPECT_TRUE(bad.Rows.isEmpty());
}

}  // namespace
}  // namespace lw::schema
