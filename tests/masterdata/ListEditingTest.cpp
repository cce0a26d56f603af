// Editing a customer from its list page: the list paints its rows from records, the
// editor works on the row it was opened for, and the list shows only what was saved.
#include "MasterDataFixture.h"

#include "shell/lists/frmObjectListsContent.h"

#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/lists/ObjectListProvider.h"
#include "platform/ui/grids/OwnerDataView.h"
#include "support/core/Assertions.h"
#include "support/core/ScriptedBoxes.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QAction>

namespace {

using lw::test::Boxes;
using lw::test::Dialogs;

const QString Customers = QStringLiteral("acc://ledgerwick/company/contacts/customers/CDECustomer.lst");
const QString Alder = QStringLiteral("Alder Street Bakery");

// Reads column 0 through the model's display data, which is the text the list paints, and not the
// database. A name that was typed but not saved would therefore show up here.
QStringList Names(TfrmObjectListsContent& list)
{
    QStringList names;
    for (int r = 0; r < list.Provider()->ItemCount(); ++r)
        names << list.Provider()->index(r, 0).data().toString();
    return names;
}

// The view knows the selected row number and the provider knows its text, so both are needed to
// tell which customer is selected.
QString Selected(TfrmObjectListsContent& list)
{
    return list.Provider()->index(list.lvList->SelectedRow(), 0).data().toString();
}

class ListEditingTest : public MasterDataTest {
protected:
    // Opens the editor on the selected row, types the name and leaves as `leave` says.
    void EditName(TfrmObjectListsContent& list, const QString& name, const std::function<void(QDialog&)>& leave)
    {
        // The script has to wait in the queue before the action is triggered. It may capture the
        // arguments by reference because it runs inside trigger(), while they are still alive.
        Dialogs().Queue([&](QDialog& dialog) {
            EXPECT_EQ(Text(dialog, "NameEdit"), Selected(list));
            Type(dialog, "NameEdit", name);
            // Without a tax jurisdiction the customer would be refused by the editor, and the test
            // would not reach the database write.
            ChooseJurisdiction(dialog);
            leave(dialog);
        });
        list.miEdit->trigger();
    }
};

TEST_F(ListEditingTest, TheListShowsASavedNameAndNeverAnUnsavedOrFailedOne)
{
    TfrmObjectListsContent* list = OpenList(Customers, Alder);
    ASSERT_NE(list, nullptr);
    const QStringList before = Names(*list);
    // Painting read records; the editor's row is made when it is opened.
    const int made = list->Provider()->Collection()->MadeCount();
    // Showing the whole page may make one object at the most, however many customers it lists.
    EXPECT_LE(made, 1);
    // A digest of the tables as they stand before the first edit; it is compared again after the
    // cancelled and after the failed edit.
    const QString digest = Digest();

    EditName(*list, QStringLiteral("Alder Street Bakery & Cafe"), [](QDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(Names(*list), before);
    EXPECT_EQ(Selected(*list), Alder);
    EXPECT_LE(list->Provider()->Collection()->MadeCount(), made + 1);
    EXPECT_EQ(Digest(), digest);

    // Refuses both inserts and updates, so both have to be allowed again before the last edit.
    FailWrites("AE_PERSONS");
    EditName(*list, QStringLiteral("Alder Street Bakery & Cafe"), [](QDialog& dialog) {
        Click(dialog, "btnOK");
        EXPECT_EQ(Boxes().Last().Title, "Warning");
        EXPECT_TRUE(Boxes().Last().Text.contains(QStringLiteral("The test refuses the write.")))
            << Boxes().Last().Text.toStdString();
        // Counted after the failure's own box, so the loop below reports just the boxes that
        // closing the dialog brings up.
        const size_t boxes = Boxes().Shown().size();
        dialog.reject();
        for (size_t i = boxes; i < Boxes().Shown().size(); ++i)
            ADD_FAILURE() << Boxes().Shown()[i].Text.toStdString();
    });
    EXPECT_EQ(Names(*list), before);
    EXPECT_EQ(Selected(*list), Alder);
    AllowWrites("AE_PERSONS", "UPDATE");
    AllowWrites("AE_PERSONS", "INSERT");
    EXPECT_EQ(Digest(), digest);

    EditName(*list, QStringLiteral("Alder Street Bakery & Cafe"), [](QDialog& dialog) {
        Click(dialog, "btnOK");
    });
    EXPECT_EQ(Selected(*list), QStringLiteral("Alder Street Bakery & Cafe"));
    // The expected list is the old one with a single text exchanged at the same position, so the
    // renamed row must keep its place and the others their names.
    QStringList after = before;
    after.replace(before.indexOf(Alder), QStringLiteral("Alder Street Bakery & Cafe"));
    EXPECT_EQ(Names(*list), after);
    // The customer is found by its code, which the edit leaves alone, so the stored name is
    // checked independently of the list.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME FROM AE_PERSONS WHERE CODE = 'C-ALDER'")).ToString(),
              QStringLiteral("Alder Street Bakery & Cafe"));
    EXPECT_TRUE(BooksAgree());
}

}  // namespace
