// The check register over the ledger: the rows each window's show-flag word gives,
// the client-side sort keeping the selection with its rows, locating by id.
#include "LedgerFixture.h"

#include "engine/registers/AECheckRegistry.h"

namespace {

// Each item of the ledger gets a day of its own, from FToday - 9 to FToday, and the expected lists
// below follow that order. Moving a date or adding an item changes those lists.
class CheckRegisterTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        FBank = Account(QStringLiteral("1010"), QStringLiteral("B"));
        FCash = Account(QStringLiteral("1050"), QStringLiteral("C"));
        const int receivable = Account(QStringLiteral("1200"), QStringLiteral("R"));
        const int payable = Account(QStringLiteral("2000"), QStringLiteral("P"));
        const int fees = Account(QStringLiteral("6100"), QStringLiteral("X"));
        const int equity = Account(QStringLiteral("3000"), QStringLiteral("E"));
        const int income = Account(QStringLiteral("4000"), QStringLiteral("I"));
        const int vendor = Person(QStringLiteral("V"), QStringLiteral("Birch Supply"), payable);
        const int customer = Person(QStringLiteral("C"), QStringLiteral("Alder Works"), receivable);

        Check('P', QStringLiteral("101"), FBank, payable, vendor, Money(100), 1, FToday - 9);   // to be printed
        // Of the payments, 101 waits to be printed, 102 has been printed and 103 never goes
        // through printing, so the print lists can tell all three apart.
        const int printed = Check('P', QStringLiteral("102"), FBank, payable, vendor, Money(200), 2, FToday - 8);
        Check('P', QStringLiteral("103"), FBank, payable, vendor, Money(300), 0, FToday - 7);   // written by hand
        Check('R', QStringLiteral("501"), FCash, receivable, customer, Money(50), 0, FToday - 6);
        const int deposited = Check('R', QStringLiteral("502"), FCash, receivable, customer, Money(70), 0, FToday - 5);
        // The deposit moves 70 from cash to bank in one entry, so it can appear twice: as DT:70 on
        // the bank side and as DT:-70 on the cash side.
        FDeposit = Entry(FToday - 4, QStringLiteral("DT"), {{FBank, Money(70), {}}, {FCash, {}, Money(70)}});
        // Receipt 502 is tied to the deposit and then given its deposit date, while 501 stays
        // undeposited. That is why the deposit lists show 501 and not 502.
        Adjust(3, Money(70), CheckOperation(deposited), FDeposit);
        Exec(QStringLiteral("UPDATE AE_CHECK_REGISTER SET DEPOSITED_DATE = %1 WHERE ID = %2").arg(FToday - 4).arg(deposited));
        Entry(FToday - 3, QStringLiteral("JR"), {{fees, Money(5), {}}, {FBank, {}, Money(5)}});            // bank fee
        Entry(FToday - 2, QStringLiteral("JR"), {{FBank, Money(1000), {}}, {equity, {}, Money(1000)}});    // owner's money in
        Entry(FToday - 1, QStringLiteral("JR"), {{FCash, Money(40), {}}, {income, {}, Money(40)}});        // cash sale
        const int reconciliation = Entry(FToday, QStringLiteral("RA"), {{FBank, Money(0), {}}, {equity, {}, Money(0)}});
        // The reconciliation clears the printed check and its own entry. Both are therefore absent
        // from the reconciliation lists.
        Clear(CheckOperation(printed), reconciliation);
        Clear(reconciliation, reconciliation);
    }

    // "check number or what the row is" for every row the word gives.
    QStringList Rows(unsigned flags, int account = 0, bool enabled = true)
    {
        TAECheckRegistry reg(FGateway.get());
        // The filter is filled in before Open, because it decides which rows are fetched. Account
        // 0 stands for no account restriction.
        reg.Filter()->ShowFlags = flags;
        if (account)
            reg.Filter()->SetAccount(QString::number(account));
        reg.Filter()->SetEnabled(enabled);
        reg.Open();
        QStringList rows;
        for (int i = 0; i < reg.GetRecordCount(); ++i) {
            reg.GoTo(i);
            TAECheckRegistryRecord* r = reg.GetCurrentRecord();
            // Rows without a check number are labelled by source and signed amount. The bank fee
            // has Null deposits and becomes JR:-5; the deposit becomes DT:70. A deposit of 0 is
            // not Null, so the reconciliation reads RA:0, without a minus.
            rows << (r->CHECK_NUMBER.isEmpty() ? r->SOURCE + QLatin1Char(':') + (r->DEPOSITS.IsNull() ? QStringLiteral("-") + r->AMOUNT.ToCurrency().ToString()
                                                                                                       : r->DEPOSITS.ToCurrency().ToString())
                                               : r->CHECK_NUMBER);
        }
        return rows;
    }

    int FBank = 0;
    int FCash = 0;
    int FDeposit = 0;
};

TEST_F(CheckRegisterTest, EachWindowsWordGivesTheRowsItsWindowShows)
{
    struct Case {
        const char* window;
        unsigned flags;
        int account;
        QStringList rows;
    };
    // The words are sums of flags, so related windows differ by little: 186 is 58 + 128 and keeps
    // 102, 314 is 58 + 256 and keeps 101. The reconciliation words are 624 plus 4, 1 or 2.
    const Case cases[] = {
        {"check register (default)", 127, 0, {"101", "102", "103", "501", "502", "DT:70"}},
        {"print checks: all", 58, 0, {"101", "102"}},
        {"print checks: printed", 186, 0, {"102"}},
        {"print checks: not printed", 314, 0, {"101"}},
        {"deposit funds", 633, 0, {"501", "JR:40"}},
        {"deposit funds, cash account", 633, FCash, {"501", "JR:40"}},
        {"reconciliation deposits, bank", 628, FBank, {"DT:70", "JR:1000"}},
        {"reconciliation deposits, cash", 625, FCash, {"501", "JR:40"}},
        {"reconciliation payments, bank", 626, FBank, {"101", "103", "JR:-5"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rows(c.flags, c.account), c.rows) << c.window;
    // A disabled filter sends no flag at all: everything, the deposit's other side and the reconciliation included.
    EXPECT_EQ(Rows(127, 0, false), QStringList({"101", "102", "103", "501", "502", "DT:70", "DT:-70", "JR:-5", "JR:1000", "JR:40", "RA:0"}));
    // A flag group with nothing sent does not restrict; one alone restricts its group only.
    EXPECT_EQ(Rows(1u << 3), QStringList({"102", "RA:0"}));
}

TEST_F(CheckRegisterTest, ResortingKeepsTheSelectionWithItsRowsAndLocateFindsACheck)
{
    TAECheckRegistry reg(FGateway.get());
    reg.Filter()->SetEnabled(true);
    reg.Open();
    // The default flags give the same six rows as the word 127 above.
    ASSERT_EQ(reg.GetRecordCount(), 6);
    // Select "103" and the deposit row (it has no ID).
    for (int i = 0; i < reg.GetRecordCount(); ++i) {
        reg.GoTo(i);
        TAECheckRegistryRecord* r = reg.GetCurrentRecord();
        if (r->CHECK_NUMBER == QLatin1String("103") || r->ObjectID().isEmpty()) {
            r->SetSelected(true);
            // The amount is stored by row index, apart from the record, so a sort has to move it
            // along with the row.
            reg.SetAmount(i, r->CHECK_AMOUNT);
        }
    }
    reg.Sorter()->SetEnabled(true);
    reg.Sorter()->Add(std::make_unique<TAECheckSorterRecord>(8, true));   // CHECK_AMOUNT, largest first
    reg.Sorter()->Sort();
    QStringList selected;
    QStringList order;
    for (int i = 0; i < reg.GetRecordCount(); ++i) {
        reg.GoTo(i);
        TAECheckRegistryRecord* r = reg.GetCurrentRecord();
        order << r->CHECK_AMOUNT.ToString();
        if (r->IsSelected())
            selected << r->CHECK_AMOUNT.ToString() + QLatin1Char('=') + reg.Amount(i).ToString();
    }
    // Two rows have 70, receipt 502 and the deposit. The selection size of 2 shows that just one
    // of them is selected.
    EXPECT_EQ(order, QStringList({"300", "200", "100", "70", "70", "50"}));
    EXPECT_EQ(selected.size(), 2);
    // Check 103 moves from index 2 to index 0. Had its stored amount stayed at index 2, the
    // right-hand side would not be 300.
    EXPECT_TRUE(selected.contains(QStringLiteral("300=300")));
    EXPECT_TRUE(selected.contains(QStringLiteral("70=70")));

    const QString id = Scalar(QStringLiteral("SELECT ID FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = '501'")).ToString();
    // After the sort 501 is the last row, so locating it has to follow the new order and not the
    // one in which the rows were fetched.
    reg.Locate(id);
    EXPECT_EQ(reg.GetCurrentRecord()->CHECK_NUMBER, QStringLiteral("501"));
    EXPECT_EQ(reg.GetCurrentRecord()->NAME, QStringLiteral("Alder Works"));
    EXPECT_EQ(reg.GetCurrentRecord()->SUBACCOUNT_TYPE, QStringLiteral("C"));
}

}  // namespace
