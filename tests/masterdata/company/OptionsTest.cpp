// The options window through the manager's ShowOptions on the demo database.
#include "MasterDataFixture.h"

#include "masterdata/company/CompanyRules.h"
#include "masterdata/company/frmOptions.h"

#include "controls/combos/EZComboBoxEx.h"
#include "objmodel/settings/EzRegistry.h"
#include "platform/ui/widgets/TemplateColor.h"
#include "shell/manage/Manage.h"
#include "support/core/TerminateRecorder.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

using lw::test::Boxes;

// Ends with a backslash, so keys are appended as they are. The same path is used under the server
// root and under the current user's root.
const QString Settings = QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\Settings\\");

// A test gives Show a script that works on the dialog, then checks what was stored by reading the
// employee row and the registry directly. Those helpers query anew on each call, so a script can
// also use them while the window is open.
class OptionsTest : public MasterDataTest {
protected:
    // The script must be queued before ShowOptions, which returns when the dialog is done. The
    // result is the working company after OK and empty or null after Cancel.
    Variant Show(int mode, Script script)
    {
        lw::test::Dialogs().Queue(std::move(script));
        return Manage().ShowOptions(mode);
    }
    // A column name cannot be a bound parameter, so it is put into the SQL text.
    Variant Employee(const char* column)
    {
        return Scalar(QStringLiteral("SELECT %1 FROM V_EMPLOYEES WHERE LOGIN_NAME = 'admin'").arg(QLatin1String(column)));
    }
    // Joins the two columns of each row. The first holds the tick of the working company and is
    // empty for the others, so an unticked row reads as the bare name.
    static QStringList Listed(QDialog& dialog)
    {
        QStringList names;
        auto* list = Control<QTreeWidget>(dialog, "lvCompany");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            names << list->topLevelItem(i)->text(0) + list->topLevelItem(i)->text(1);
        return names;
    }
    // If the key does not exist, the Variant comes back as it was created, without a value.
    Variant ServerValue(const QString& key, const QString& name)
    {
        TEzRegistry registry(Manage().DataProvider());
        registry.SetRootKey(QStringLiteral("HKEY_SERVER"));
        Variant value;
        if (registry.OpenKey(Settings + key, false))
            registry.ReadValue(name, value);
        return value;
    }
    void WriteServerValue(const QString& key, const QString& name, const Variant& value)
    {
        TEzRegistry registry(Manage().DataProvider());
        registry.SetRootKey(QStringLiteral("HKEY_SERVER"));
        ASSERT_TRUE(registry.OpenKey(Settings + key, true));
        registry.WriteValue(name, value);
    }
    // The level is picked by company ID, the number that later stands in COMPANY_LEVEL_ID, not by
    // the text shown.
    static void PickLevel(QDialog& dialog, int company) { SetComboValue(Control<TEZComboBoxEx>(dialog, "cbCoLevel"), company); }
};

TEST_F(OptionsTest, CancellingTheLogOnChoiceLeavesTheEmployeeWithoutACompanyAndEndsTheProgram)
{
    // Mode 1 is the choice at log-on, which shows the first page alone. Ending the program is
    // replaced by an exception in the tests, so it arrives here as TerminateCalled.
    EXPECT_THROW(Show(1, [&](QDialog& dialog) {
                     auto* pages = Control<QTabWidget>(dialog, "pcOptions");
                     EXPECT_TRUE(pages->isTabVisible(0));
                     for (int i = 1; i < pages->count(); ++i)
                         EXPECT_FALSE(pages->isTabVisible(i)) << i;
                     dialog.reject();
                 }),
                 lw::test::TerminateCalled);
    // Termination must be asked for exactly once, and the employee is left without a company and
    // branch.
    ASSERT_EQ(lw::test::Terminations().Calls().size(), 1u);
    EXPECT_TRUE(Employee("COMPANY_ID").IsNull());
    EXPECT_TRUE(Employee("BRANCH_ID").IsNull());
}

TEST_F(OptionsTest, ALevelChangeIsSavedAtOnceListsTheAllowedCompaniesAndCancelRestoresIt)
{
    const Variant grouped = Employee("SHOW_GROUPED");
    Show(0, [&](QDialog& dialog) {
        EXPECT_EQ(Listed(dialog), (QStringList{QStringLiteral("\u2714Harbor Lane Consulting"), QStringLiteral("Harbor Lane Seattle")}));
        PickLevel(dialog, 2);
        // Read from the database while the window is still open: the new level and the company
        // that goes with it are there before OK is pressed.
        EXPECT_EQ(Employee("COMPANY_LEVEL_ID").ToInt(), 2);
        EXPECT_EQ(Employee("COMPANY_ID").ToInt(), 2);
        // The working company is not below the new level: nothing is ticked and OK is refused.
        EXPECT_EQ(Listed(dialog), QStringList{QStringLiteral("Harbor Lane Seattle")});
        Click(dialog, "bOK");
        EXPECT_EQ(Boxes().Last().Text, NoWorkingCompany);
        Click(dialog, "bCancel");
    });
    // Since the level was already saved, Cancel has to write the old values back; just closing the
    // window would leave company 2 in place.
    EXPECT_EQ(Employee("COMPANY_ID").ToInt(), 1);
    EXPECT_TRUE(Employee("COMPANY_LEVEL_ID").IsNull());
    // Null and false count as the same, so it does not matter which of the two Cancel writes back
    // for an employee who had no value.
    EXPECT_EQ(Employee("SHOW_GROUPED").IsNull() ? false : Employee("SHOW_GROUPED").ToBool(), grouped.IsNull() ? false : grouped.ToBool());
}

TEST_F(OptionsTest, OkStoresTheWorkingCompanyColoursAndTheDefaultAccountPicked)
{
    const Variant result = Show(0, [&](QDialog& dialog) {
        auto* color = Control<QFrame>(dialog, "shpColor1");
        EXPECT_EQ(color->palette().color(QPalette::Window), lw::ui::TemplateColor(0xFFEEDDu));
        EXPECT_EQ(Control<QFrame>(dialog, "shpColor2")->palette().color(QPalette::Window), lw::ui::TemplateColor(0xDDFDFFu));
        auto* pages = Control<QTabWidget>(dialog, "pcOptions");
        pages->setCurrentWidget(dialog.findChild<QWidget*>(QStringLiteral("tsAccounting")));
        auto* grid = Control<QTableWidget>(dialog, "grdDefAccounts");
        const auto rows = grid->findItems(QStringLiteral("Accounts Receivable"), Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1);
        // Selecting the value cell of the row ties the lookup to that account, so this has to come
        // before a choice is made in it.
        grid->setCurrentCell(rows.front()->row(), 1);
        auto* lookup = Control<QComboBox>(dialog, "cbDefAccountValue");
        ASSERT_GT(lookup->count(), 0);
        const int last = lookup->count() - 1;
        lookup->setCurrentIndex(last);
        // Setting the index from code does not send activated, which Qt keeps for a choice made by
        // the user. It is sent by hand so that the window takes the choice over.
        emit lookup->activated(last);
        EXPECT_EQ(grid->item(rows.front()->row(), 1)->text(), lookup->itemText(last));
        Click(dialog, "bOK");
    });
    EXPECT_EQ(result.ToInt(), 1);
    EXPECT_EQ(Employee("BRANCH_ID").ToInt(), 1);
    const Variant id = ServerValue(QStringLiteral("Companies\\Harbor Lane Consulting\\DefaultAccount\\Accounts Receivable"),
                                   QStringLiteral("Account ID"));
    // The lookup's last entry was taken without knowing which it is, so the check is on the type
    // of the stored account, which must be R.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT TYPE FROM CHART_OF_ACCOUNTS WHERE ACCOUNT_ID = :A"), {id}).ToString(), "R");
    EXPECT_EQ(ServerValue(QStringLiteral("Companies\\Harbor Lane Consulting\\DefaultAccount\\Accounts Receivable"),
                          QStringLiteral("Account Name"))
                  .ToString(),
              Scalar(QStringLiteral("SELECT ACCOUNT || ' - ' || DESCRIPTION FROM CHART_OF_ACCOUNTS WHERE ACCOUNT_ID = :A"), {id}).ToString());
    // The colours belong to the user and not to the company, so they are read under another root
    // than the default account above.
    TEzRegistry registry(Manage().DataProvider());
    registry.SetRootKey(QStringLiteral("HKEY_CURRENT_USER"));
    ASSERT_TRUE(registry.OpenKey(Settings + QStringLiteral("Colors"), false));
    Variant stored;
    registry.ReadValue(QStringLiteral("Color 1"), stored);
    EXPECT_EQ(stored.ToInt(), DefaultColor1);
}

TEST_F(OptionsTest, EveryGeneratorChangedMustGiveACodeOfAtMost64Characters)
{
    const QString generators = QStringLiteral("Companies\\Harbor Lane Consulting\\Generators\\");
    const QString longMask = QString(61, QLatin1Char('V')) + QStringLiteral("****");   // 65 with any value of up to 4 digits
    WriteServerValue(generators + QStringLiteral("Vendor Code"), QStringLiteral("Mask"), longMask);
    // Runs the same steps for both masks. It returns a value if OK was accepted, and nothing if
    // the code was refused and the window cancelled.
    const auto run = [&] {
        return Show(0, [&](QDialog& dialog) {
            auto* choice = Control<QComboBox>(dialog, "cbGenerators");
            choice->setCurrentText(QStringLiteral("Vendor Code"));
            auto* value = Control<QLineEdit>(dialog, "edValue");
            value->setText(QStringLiteral("42"));
            // setText does not send textEdited, so the signal is sent by hand to make the change
            // count as typed.
            emit value->textEdited(value->text());
            choice->setCurrentText(QStringLiteral("Customer Code"));   // edited earlier, no longer shown
            Click(dialog, "bOK");
            // After a refusal the window has gone back to the generator at fault, although another
            // one was showing. It is still open then and must be cancelled, or Show would not
            // return.
            if (dialog.result() != QDialog::Accepted) {
                EXPECT_EQ(Boxes().Last().Text, TooLongCode);
                EXPECT_EQ(choice->currentText(), "Vendor Code");
                Click(dialog, "bCancel");
            }
        });
    };
    EXPECT_TRUE(run().IsEmptyOrNull());
    // Still the value from before: the refused 42 was not stored.
    EXPECT_EQ(ServerValue(generators + QStringLiteral("Vendor Code"), QStringLiteral("Value")).ToInt(), 10);
    // 64 characters pass.
    WriteServerValue(generators + QStringLiteral("Vendor Code"), QStringLiteral("Mask"), longMask.mid(1));
    // Dropping one V leaves 60 letters and 4 digits, which is exactly 64 characters, so the limit
    // itself is allowed.
    EXPECT_FALSE(run().IsEmptyOrNull());
    EXPECT_EQ(ServerValue(generators + QStringLiteral("Vendor Code"), QStringLiteral("Value")).ToInt(), 42);
}

TEST_F(OptionsTest, ResetRemovesTheUsersWindowSettingsAtOnceEvenWhenCancelled)
{
    {
        // Gives the user a stored window position first, so that the reset has something to
        // remove.
        TEzRegistry registry(Manage().DataProvider());
        registry.SetRootKey(QStringLiteral("HKEY_CURRENT_USER"));
        ASSERT_TRUE(registry.OpenKey(TManage::InstallKey + QStringLiteral("\\Windows\\frmCustomers"), true));
        registry.WriteValue(QStringLiteral("Left"), 40);
    }
    Show(0, [&](QDialog& dialog) {
        Click(dialog, "btnResetSettings");
        Click(dialog, "bCancel");
    });
    TEzRegistry registry(Manage().DataProvider());
    registry.SetRootKey(QStringLiteral("HKEY_CURRENT_USER"));
    // The key itself must be gone, not just its value. Cancel was pressed after the reset, so this
    // also shows that Cancel does not bring it back.
    EXPECT_FALSE(registry.KeyExists(TManage::InstallKey + QStringLiteral("\\Windows\\frmCustomers")));
}

}  // namespace
