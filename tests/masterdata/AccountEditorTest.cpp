// The account editor against the demo chart: bank data, the opening balance booked
// once in the save's transaction, and the undeposited-funds marker.
#include "MasterDataFixture.h"

#include "controls/combos/EZComboBoxEx.h"
#include "objmodel/core/EZDataProvider.h"
#include "platform/core/DateTime.h"
#include "platform/core/Format.h"
#include "platform/db/StoredProc.h"
#include "shell/manage/Manage.h"
#include "support/core/TestDoubles.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>

namespace {

using lw::test::Boxes;

// Tests share one pattern: a script goes to Open, runs while the editor is up, and the tables are
// read back through the owner's connection once Open has returned. The helpers here either look up
// rows or drive controls by their object names.
class AccountEditorTest : public MasterDataTest {
protected:
    // Turns a chart number such as 3100 into the stored key, kept as a Variant so that it can be
    // passed to Open or bound in SQL as it is. The keys themselves are not written into the tests.
    Variant Account(const char* number)
    {
        return Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = :A"), {QString::fromLatin1(number)});
    }
    // Counts headers, not lines, so one posting with a debit and a credit line raises it by 1.
    int Entries() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS")).ToInt(); }
    // A new account of the type with its number and description typed.
    static void Fill(QDialog& dialog, const char* type, const char* number)
    {
        // The type decides what the tests then find shown: the bank panel for B, the opening
        // balance for C, neither for R and P. The account number goes into edtName, whatever that
        // name suggests.
        SetComboValue(Control<TEZComboBoxEx>(dialog, "cbType"), QString::fromLatin1(type));
        Type(dialog, "edtName", QString::fromLatin1(number));
        Type(dialog, "mmDescription", QStringLiteral("Account ") + QString::fromLatin1(number));
    }
    // isHidden tells whether the control itself was hidden. isVisible would also be false when a
    // parent is not on screen, which is not what these tests ask.
    static bool Shown(QDialog& dialog, const char* name) { return !Control<QWidget>(dialog, name)->isHidden(); }
};

TEST_F(AccountEditorTest, ANewBankAccountWritesItsBankRowWithTheAccountsKey)
{
    const Variant id = Open("TfrmAccount", "CAEAccount", Variant::Null(), [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "New Account");
        EXPECT_TRUE(Control<QCheckBox>(dialog, "cbxActive")->isChecked());
        Fill(dialog, "B", "1030");
        EXPECT_TRUE(Shown(dialog, "pnlBank"));
        // The bank name is still empty, so this first OK has to be refused and leave the dialog
        // open; the lines after it go on typing into the same dialog.
        Click(dialog, "btnOk");
        EXPECT_EQ(Boxes().Last().Text, "You should fill \"Bank Name\".");
        Type(dialog, "edtBankName", QStringLiteral("River Credit Union"));
        Type(dialog, "edtBankAccountNumber", QStringLiteral("555-0101"));
        Type(dialog, "edtRoutingNumber", QStringLiteral("123456789"));
        Click(dialog, "btnOk");
    });
    ASSERT_FALSE(id.IsEmptyOrNull());
    // TYPE, PLUS_SIDE and SYS_PLUS_SIDE run together before the first bar, so BD1|1|1 stands for
    // B, D, 1, then company 1 and status 1.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT TYPE || PLUS_SIDE || SYS_PLUS_SIDE || '|' || COMPANY_ID || '|' || STATUS FROM CHART_OF_ACCOUNTS WHERE ACCOUNT_ID = :Id"), {id})
                  .ToString(),
              "BD1|1|1");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_BANK_MASTERS WHERE ACCOUNT_ID = :Id"), {id}).ToInt(), 1);
    // The bank data is read back with the program's own procedure on the manager's connection, not
    // with the owner's SQL, so the test also covers the way the program gets it.
    lw::db::StoredProc detail(Manage().DataProvider()->Connection());
    detail.SetProcedureName(QStringLiteral("ae_chart_of_accounts_detail"));
    detail.Refresh();
    detail.ParamByName(QStringLiteral("@ID")).Value = id;
    lw::db::RecordSetPtr set = detail.Open();
    ASSERT_FALSE(set->Eof());
    EXPECT_EQ(set->FieldByName(QStringLiteral("BANK_NAME")).AsString(), "River Credit Union");
    EXPECT_EQ(set->FieldByName(QStringLiteral("ROUTING_NUMBER")).AsString(), "123456789");
    EXPECT_EQ(Entries(), Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_HEADERS")).ToInt());
}

TEST_F(AccountEditorTest, AnOpeningBalanceIsPostedOnceAgainstNetEquity)
{
    // The demo chart brings entries of its own, so the test compares with this starting count and
    // not with a fixed number.
    const int entries = Entries();
    const Variant id = Open("TfrmAccount", "CAEAccount", Variant::Null(), [&](QDialog& dialog) {
        Fill(dialog, "C", "1060");
        EXPECT_TRUE(Shown(dialog, "edtOpeningBalance"));
        // A typed zero is refused with a box. The same dialog then takes 750.25, so two presses of
        // OK must still end in one entry.
        Type(dialog, "edtOpeningBalance", QStringLiteral("0"));
        Click(dialog, "btnOk");
        EXPECT_EQ(Boxes().Last().Text, "The Opening Balance can not be zero.");
        Type(dialog, "edtOpeningBalance", QStringLiteral("750.25"));
        Click(dialog, "btnOk");
    });
    ASSERT_FALSE(id.IsEmptyOrNull());
    ASSERT_EQ(Entries(), entries + 1);
    // The count has just risen by one, so the highest ID is taken for the new entry. Were it
    // another entry, the lines looked up below for the new account would be missing.
    const Variant entry = Scalar(QStringLiteral("SELECT MAX(ID) FROM AE_GJ_HEADERS"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DEBIT FROM AE_GJ_LINES WHERE OPERATION_ID = :E AND ACCOUNT_ID = :A"), {entry, id}).ToCurrency(),
              Currency::FromString("750.25"));
    // The other side of the entry: 750.25 debited to the new account must meet 750.25 credited to
    // account 3100.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CREDIT FROM AE_GJ_LINES WHERE OPERATION_ID = :E AND ACCOUNT_ID = :A"), {entry, Account("3100")})
                  .ToCurrency(),
              Currency::FromString("750.25"));

    // Reopened: the balance is shown, not offered again; a save posts nothing more.
    Open("TfrmAccount", "CAEAccount", id, [&](QDialog& dialog) {
        EXPECT_FALSE(Control<QWidget>(dialog, "cbType")->isEnabled());
        EXPECT_FALSE(Shown(dialog, "edtOpeningBalance"));
        // The amount has two decimals, then come two blanks and today's date in the default
        // locale's short form. SetUp fixes that locale to US English, so the text does not depend
        // on the machine.
        EXPECT_EQ(Control<QLabel>(dialog, "lblOpeningBalanceDate")->text(),
                  lw::FormatMoney(Currency::FromString("750.25"), 2) + "  as of " + QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
        Click(dialog, "btnOk");
    });
    EXPECT_EQ(Entries(), entries + 1);
}

TEST_F(AccountEditorTest, ReceivableAndPayableAccountsOfferNoOpeningBalance)
{
    for (const char* type : {"R", "P"}) {
        Open("TfrmAccount", "CAEAccount", Variant::Null(), [&](QDialog& dialog) {
            // Both passes can use the number 9999 because the dialog is cancelled before anything
            // is saved.
            Fill(dialog, type, "9999");
            EXPECT_FALSE(Shown(dialog, "edtOpeningBalance")) << type;
            EXPECT_FALSE(Shown(dialog, "pnlBank")) << type;
            Click(dialog, "btnCancel");
        });
    }
}

TEST_F(AccountEditorTest, AFailingPostLeavesNoAccountBankRowOrEntryAndTheDialogOpen)
{
    // Without this registry value the posting cannot go through. The row is deleted in this test's
    // own copy of the demo database, before the editor opens.
    Exec(QStringLiteral("DELETE FROM AE_RG_VALUES WHERE NAME = 'Account ID' AND KEY_ID IN"
                        " (SELECT ID FROM AE_RG_KEYS WHERE KEY_NAME = 'Net Equity')"));
    const int entries = Entries();
    const int accounts = Scalar(QStringLiteral("SELECT COUNT(*) FROM CHART_OF_ACCOUNTS")).ToInt();
    const int banks = Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_BANK_MASTERS")).ToInt();
    const Variant id = Open("TfrmAccount", "CAEAccount", Variant::Null(), [&](QDialog& dialog) {
        // The bank fields are filled in properly so that the save gets past the field checks and
        // fails at the posting, with the account and bank row already part of the same
        // transaction.
        Fill(dialog, "B", "1040");
        Type(dialog, "edtBankName", QStringLiteral("River Credit Union"));
        Type(dialog, "edtBankAccountNumber", QStringLiteral("555-0102"));
        Type(dialog, "edtOpeningBalance", QStringLiteral("100"));
        Click(dialog, "btnOk");
        EXPECT_TRUE(dialog.isVisible());
        // The transaction must be closed by the time the click returns, although the dialog is
        // still open for another try.
        EXPECT_FALSE(Manage().DataProvider()->InTransaction());
        Click(dialog, "btnCancel");
    });
    EXPECT_TRUE(id.IsNull());
    // The failure reached the application's handler, and did so once.
    EXPECT_EQ(Errors().size(), 1);
    EXPECT_EQ(Entries(), entries);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CHART_OF_ACCOUNTS")).ToInt(), accounts);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_BANK_MASTERS")).ToInt(), banks);
}

TEST_F(AccountEditorTest, ClearingActiveOnTheUndepositedFundsAccountRemovesItsMarker)
{
    const Variant funds = Account("1050");
    Open("TfrmAccount", "CAEAccount", funds, [&](QDialog& dialog) {
        auto* box = Control<QCheckBox>(dialog, "cbxUndepositedFunds");
        EXPECT_TRUE(box->isChecked());
        EXPECT_TRUE(box->isEnabled());
        // Just Active is cleared; the marker's own box is left ticked. The marker must go because
        // the account is no longer active.
        Check(dialog, "cbxActive", false);
        Click(dialog, "btnOk");
    });
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT SYSTEM_ACCOUNT FROM CHART_OF_ACCOUNTS WHERE ACCOUNT_ID = :Id"), {funds}).IsNull());
    // Another cash account is not offered the marker while one has it.
    Exec(QStringLiteral("UPDATE CHART_OF_ACCOUNTS SET SYSTEM_ACCOUNT = 'U' WHERE ACCOUNT_ID = :Id"), {funds});
    Open("TfrmAccount", "CAEAccount", Variant::Null(), [&](QDialog& dialog) {
        EXPECT_FALSE(Control<QCheckBox>(dialog, "cbxUndepositedFunds")->isEnabled());
        Click(dialog, "btnCancel");
    });
}

TEST_F(AccountEditorTest, AStoredAccountRefusesItselfOrASubAccountAsParent)
{
    Open("TfrmAccount", "CAEAccount", Account("1000"), [&](QDialog& dialog) {
        auto* parent = Control<TEZComboBoxEx>(dialog, "cbParentAccount");
        // 1000 is the account being edited and 1010 is a sub-account of it.
        for (const char* chosen : {"1000", "1010"}) {
            // No button is pressed here, so the refusal has to come from the change of the combo's
            // value. The combo is emptied again, which lets the second pass start without a
            // parent.
            SetComboValue(parent, Account(chosen));
            EXPECT_EQ(Boxes().Last().Text, "You cannot choose this Account") << chosen;
            EXPECT_TRUE(GetComboValue(parent).IsNull()) << chosen;
        }
        Click(dialog, "btnCancel");
    });
}

}  // namespace
