// The post entries dialog, the account register and the opening balances page.
#include "TransactionsFixture.h"

#include "transactions/banking/frmAccountInformation.h"
#include "transactions/payments/frmOpeningBalance.h"
#include "transactions/banking/frmPostEntries.h"

#include "shell/navigator/FormContentHandler.h"

#include "controls/combos/EZComboBoxEx.h"
#include "platform/core/DateTime.h"
#include "platform/db/MemTable.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/widgets/DateEdit.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Amounts are given as text so that a tie such as 10.125 reaches Currency exactly, without passing
// through a binary double.
Currency Money(const char* text)
{
    return Currency::FromString(QString::fromLatin1(text));
}

class LedgerPagesTest : public TransactionsTest {
protected:
    // Counts straight from the tables, so a test can compare it both with the dialog's own record
    // count and with the state after posting.
    int NotPosted() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS WHERE STATUS = 1 AND POSTED_DATE IS NULL")).ToInt(); }
    // The dialog is shown before it is handed over, because the tests read isVisible() to tell an
    // accepted OK (closed) from a refused or failed one (still open).
    std::unique_ptr<TfrmPostEntries> PostEntries()
    {
        auto dialog = Make<TfrmPostEntries>(QStringLiteral("TfrmPostEntries"));
        dialog->show();
        return dialog;
    }
    // Selects rows 0 to count - 1. Select without Clear makes each pass add to the selection, and
    // Rows widens it from column 0 to the whole row. The caller must first make sure that the list
    // has that many rows.
    static void SelectRows(TfrmPostEntries& dialog, int count)
    {
        QItemSelectionModel* selection = dialog.List()->selectionModel();
        for (int row = 0; row < count; ++row)
            selection->select(dialog.List()->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    static void Ok(QWidget& window) { window.findChild<QPushButton*>(QStringLiteral("btnOK"))->click(); }
};

TEST_F(LedgerPagesTest, TheSelectedEntriesArePostedTogetherOrNotAtAll)
{
    Start();
    const int before = NotPosted();
    ASSERT_GE(before, 3);
    {
        auto dialog = PostEntries();
        ASSERT_EQ(dialog->NotPosted()->RecordCount(), before);
        SelectRows(*dialog, 3);
        // Taken after the selection and just before OK, so any difference found later can only
        // come from the posting.
        const QString digest = LedgerDigest();
        // With three entries selected, failing call 2 stops the run midway, after one entry has
        // already gone through. The digest can then match only if that first posting is undone as
        // well.
        FailHook = [](const QString& procedure, int call) { return procedure == QLatin1String("ae_br_post_entries") && call == 2; };
        Ok(*dialog);
        EXPECT_EQ(LedgerDigest(), digest);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(lw::test::Boxes().Last().Title, QStringLiteral("Error"));
        // The dialog stayed open with its selection, so once the hook is cleared the same three
        // entries are posted by a second OK.
        FailHook = {};
        Ok(*dialog);
        EXPECT_FALSE(dialog->isVisible());
    }
    EXPECT_EQ(NotPosted(), before - 3);
    EXPECT_TRUE(BooksAgree());
}

TEST_F(LedgerPagesTest, TheAccountKindPostsOnceForTheAccountAndAClosedStartIsRefusedFirst)
{
    Start();
    {
        auto dialog = PostEntries();
        dialog->findChild<QRadioButton*>(QStringLiteral("rbtnAccount"))->setChecked(true);
        SetComboValue(dialog->findChild<TEZComboBoxEx*>(QStringLiteral("cbAccount")), Account("2100"));
        Ok(*dialog);
        EXPECT_FALSE(dialog->isVisible());
    }
    // Posting by account takes one procedure call for the whole account, unlike the selected
    // entries above, where a second call is reached.
    EXPECT_EQ(Calls(QStringLiteral("ae_br_post_entries")), 1);
    // Nothing unposted touches the payables any more.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS H WHERE H.STATUS = 1 AND H.POSTED_DATE IS NULL AND EXISTS"
                                    " (SELECT 1 FROM AE_GJ_LINES L WHERE L.OPERATION_ID = H.ID AND L.ACCOUNT_ID = :A)"),
                     {Account("2100")})
                  .ToInt(),
              0);
    auto dialog = PostEntries();
    dialog->findChild<QRadioButton*>(QStringLiteral("rbtnDate"))->setChecked(true);
    // 800 days is more than two years back, which puts the start date outside the open periods.
    dialog->findChild<lw::ui::DateEdit*>(QStringLiteral("edtDateFrom"))->SetValue(lw::Today() - 800);
    Ok(*dialog);
    EXPECT_EQ(lw::test::Boxes().Last().Text, QStringLiteral("Selected Date doesn't belong to Open Periods of Active Year."));
    EXPECT_TRUE(dialog->isVisible());
    // The count is still the 1 left by the first dialog, which shows that the date was refused
    // before the procedure was called.
    EXPECT_EQ(Calls(QStringLiteral("ae_br_post_entries")), 1);
}

TEST_F(LedgerPagesTest, TheRegisterOpensOnTheAccountTheAddressNames)
{
    Start();
    const Variant checking = Account("1010");
    // A null shown value means that the address names no usable account, and the page is then
    // expected to fall back to the first item of the combo.
    struct Case { QString query; Variant shown; };
    const Case cases[] = {{QStringLiteral("AccountNo=") + checking.ToString(), checking}, {QStringLiteral("AccountNo=x"), Variant::Null()}};
    for (const Case& c : cases) {
        // Read before the page exists, so loads made during construction, parameter setting or
        // showing all count towards the single one allowed.
        const int loads = Calls(QStringLiteral("ae_chart_of_accounts_account_info"));
        auto page = Make<TfrmAccountInformation>(QStringLiteral("TfrmAccountInformation"));
        TFormContentHandler::SetParameters(*page, {c.query});
        page->show();
        const Variant selected = GetComboValue(page->Accounts());
        if (c.shown.IsNull())
            EXPECT_EQ(page->Accounts()->currentIndex(), 0) << c.query.toStdString();
        else
            EXPECT_EQ(selected.ToInt(), c.shown.ToInt()) << c.query.toStdString();
        // The register loaded is the one of the account shown.
        EXPECT_EQ(Calls(QStringLiteral("ae_chart_of_accounts_account_info")), loads + 1) << c.query.toStdString();
        ASSERT_NE(page->Register(), nullptr);
        // Rows are demanded only for checking, since the first account in the list may have an
        // empty register.
        if (selected.ToInt() == checking.ToInt()) {
            EXPECT_GT(page->Register()->RecordCount(), 0);
        }
        EXPECT_FALSE(page->EndingText().isEmpty());
    }
    // The user's first change reloads and names the account in the caption.
    auto page = Make<TfrmAccountInformation>(QStringLiteral("TfrmAccountInformation"));
    page->show();
    // Read after show(), which leaves the opening load out and counts just the reload caused by
    // the change.
    const int calls = Calls(QStringLiteral("ae_chart_of_accounts_account_info"));
    SetComboValue(page->Accounts(), checking);
    EXPECT_EQ(Calls(QStringLiteral("ae_chart_of_accounts_account_info")), calls + 1);
    EXPECT_EQ(page->windowTitle(), QStringLiteral("1010-Operating Checking"));
    // Ties round to the even cent: 10.125 goes down to 10.12 and 10.135 goes up to 10.14. Rounding
    // half up would give 10.13 for the first.
    EXPECT_EQ(RegisterBalanceText(Money("10.125")), QStringLiteral("$10.12"));
    EXPECT_EQ(RegisterBalanceText(Money("10.135")), QStringLiteral("$10.14"));
}

TEST(OpeningBalanceRules, ARowCarriesADebitOrANegatedCredit)
{
    const Variant none = Variant::Null();
    struct Case { Variant debit, credit; std::optional<Currency> amount; };
    // Currency() is a zero amount and counts as blank, like null: zero debit with credit 20 gives
    // -20, while two zeros give no amount at all rather than 0.
    const Case cases[] = {{Money("150"), none, Money("150")}, {none, Money("150"), Money("-150")}, {Currency(), Money("20"), Money("-20")},
                          {none, none, std::nullopt},       {Currency(), Currency(), std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(OpeningBalanceAmount(c.debit, c.credit), c.amount);
}

TEST_F(LedgerPagesTest, OpeningBalancesArePostedPerPersonInOneTransaction)
{
    Start();
    auto page = Make<TfrmOpeningBalance>(QStringLiteral("TfrmOpeningBalance"));
    TFormContentHandler::SetParameters(*page, {QStringLiteral("PersonType=Customer")});
    page->ApplyParameters();
    EXPECT_EQ(page->Kind(), QStringLiteral("C"));
    // A reference to the page's own table, so the edits below are what btnOkClick() posts.
    lw::db::MemTable& rows = *page->Persons();
    EXPECT_EQ(rows.RecordCount(), Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_PERSONS WHERE PERSON_TYPE = 'C'")).ToInt());
    // Nothing typed: refused.
    page->btnOkClick();
    EXPECT_EQ(lw::test::Boxes().Last().Text, QStringLiteral("You should enter amount of Open Balance"));

    // Leaves the table's cursor on the edited person, which the DEBIT check further down relies
    // on. The ASSERT ends only this lambda, not the test.
    const auto type = [&](const char* code, const char* field, const char* amount) {
        for (rows.First(); !rows.Eof(); rows.Next())
            if (rows.FieldByName(QStringLiteral("CODE")).AsString() == QLatin1String(code))
                break;
        ASSERT_FALSE(rows.Eof()) << code;
        // RecNo counts from 1 and model rows from 0, hence the - 1. The current cell is moved to
        // column 2 for DEBIT or 3 for CREDIT before the edit, as it would be for a user typing
        // there.
        page->Grid()->setCurrentIndex(page->Grid()->model()->index(rows.RecNo() - 1, QLatin1String(field) == QLatin1String("DEBIT") ? 2 : 3));
        rows.Edit();
        rows.FieldByName(QLatin1String(field)).SetValue(Money(amount));
        rows.Post();
    };
    type("C-ALDER", "DEBIT", "80");
    type("C-ALDER", "CREDIT", "150");   // the credit typed last wins
    EXPECT_TRUE(rows.FieldByName(QStringLiteral("DEBIT")).IsNull());
    type("C-CEDAR", "DEBIT", "40");
    const int entries = Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS WHERE OPERATION_TYPE = 'OB'")).ToInt();
    const QString digest = LedgerDigest();
    // Two customers now hold amounts, so failing call 2 comes after the first customer's posting,
    // and an unchanged digest proves that it was rolled back too.
    FailHook = [](const QString& procedure, int call) { return procedure == QLatin1String("ae_br_operation_post") && call == 2; };
    page->btnOkClick();
    EXPECT_EQ(LedgerDigest(), digest);
    EXPECT_EQ(lw::test::Boxes().Last().Title, QStringLiteral("Error"));
    FailHook = {};
    page->btnOkClick();
    // Three amounts were typed but only two entries appear, one for each person.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS WHERE OPERATION_TYPE = 'OB'")).ToInt(), entries + 2);
    const Variant alder = Person("C-ALDER");
    // The highest header ID picks the entry just made, even if this customer had an earlier
    // opening balance. The line stores the credit as a positive 150, not as the signed -150 of the
    // amount rule.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT L.CREDIT FROM AE_GJ_LINES L JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID"
                                    " WHERE H.OPERATION_TYPE = 'OB' AND L.SUBACCOUNT_ID = :P ORDER BY H.ID DESC LIMIT 1"),
                     {alder})
                  .ToCurrency(),
              Money("150"));
    EXPECT_TRUE(BooksAgree());
    // Reloaded: no amounts left.
    bool empty = true;
    // One leftover amount in either column turns the flag false for the rest of the loop.
    for (rows.First(); !rows.Eof(); rows.Next())
        empty = empty && rows.FieldByName(QStringLiteral("DEBIT")).IsNull() && rows.FieldByName(QStringLiteral("CREDIT")).IsNull();
    EXPECT_TRUE(empty);
}

}  // namespace
