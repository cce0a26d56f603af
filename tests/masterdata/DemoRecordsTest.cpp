// The demo database as a user meets it: every person, item and account opens in its
// editor and saves again untouched, with no refusal (a ship-to saves with its customer).
#include "MasterDataFixture.h"

#include "support/ui/WidgetTestDoubles.h"

#include <QPushButton>

namespace {

using lw::test::Boxes;

class DemoRecordsTest : public MasterDataTest {
protected:
    // The dialog's OK, pressed as the user does.
    static void PressOk(QDialog& dialog)
    {
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->isVisibleTo(&dialog) && button->text().remove(QLatin1Char('&')) == QLatin1String("OK")) {
                button->click();
                return;
            }
        ADD_FAILURE() << "no OK in " << dialog.metaObject()->className();
    }
};

TEST_F(DemoRecordsTest, EveryDemoRecordSavesUntouchedThroughItsEditor)
{
    struct Kind { const char* window; const char* className; const char* ids; };
    const Kind kinds[] = {
        {"TfrmCustomer", "CDECustomer", "SELECT ID FROM AE_PERSONS WHERE PERSON_TYPE = 'C' ORDER BY ID"},
        {"TfrmVendor", "CDEVendor", "SELECT ID FROM AE_PERSONS WHERE PERSON_TYPE = 'V' ORDER BY ID"},
        {"TfrmEmployee", "CDEEmployee", "SELECT ID FROM AE_PERSONS WHERE PERSON_TYPE = 'E' ORDER BY ID"},
        {"TfrmPayee", "CDEPayee", "SELECT ID FROM AE_PERSONS WHERE PERSON_TYPE = 'O' ORDER BY ID"},
        {"TfrmItem", "CDEItem", "SELECT ID FROM DE_ITEMS WHERE CLASS_NAME <> 'CDEBranchItem' ORDER BY ID"},
        {"TfrmAccount", "CAEAccount", "SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS ORDER BY ACCOUNT_ID"},
    };
    QStringList refused;
    int saved = 0;
    for (const Kind& kind : kinds) {
        const QString ids = Joined(QString::fromLatin1(kind.ids));
        ASSERT_FALSE(ids.isEmpty()) << kind.className;
        for (const QString& id : ids.split(QLatin1Char(','))) {
            const size_t boxes = Boxes().Shown().size();
            const int errors = int(Errors().size());
            const Variant result = Open(kind.window, kind.className, id.toInt(), [](QDialog& dialog) { PressOk(dialog); });
            const QString what = QStringLiteral("%1 %2").arg(QLatin1String(kind.className), id);
            // Saving the logged-in user's own record asks for a new log-in: a note, no refusal.
            for (size_t i = boxes; i < Boxes().Shown().size(); ++i)
                if (Boxes().Shown()[i].Text != QLatin1String("You've changed active user. You must relogin to apply changes."))
                    refused << what + QStringLiteral(": ") + Boxes().Shown()[i].Text;
            for (int i = errors; i < Errors().size(); ++i)
                refused << what + QStringLiteral(": ") + Errors()[i];
            if (result.IsEmptyOrNull())
                refused << what + QStringLiteral(": not saved");
            else
                ++saved;
        }
    }
    EXPECT_TRUE(refused.isEmpty()) << refused.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(saved, 20);
    EXPECT_TRUE(BooksAgree());
}

}  // namespace
