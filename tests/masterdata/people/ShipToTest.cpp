// A customer's ship-to records: the ship-to dialog, the customer window's list with its
// default, and their save with the customer, on the demo database.
#include "MasterDataFixture.h"

#include "masterdata/people/PersonRules.h"
#include "masterdata/people/frmCustomer.h"

#include "controls/combos/EZComboBoxEx.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/settings/EzRegistry.h"
#include "platform/ui/grids/OwnerDataView.h"
#include "shell/manage/Manage.h"
#include "support/db/TestDatabase.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

using lw::test::Boxes;
using lw::test::Dialogs;

// Each row breaks one valid record and names the refusal text and the control that should get the
// focus. Rows that break several fields at once pin the order: the name is reported before the
// code and the tax code, the e-mail before the tax code, and the state after the tax code and the
// jurisdiction.
TEST(PersonRules, AShipToIsCheckedInItsOwnOrder)
{
    TShipToValues valid;
    // Assigns only the base part, through a reference to the base, so the ship-to's own fields
    // keep their defaults until they are set one by one.
    static_cast<TPersonValues&>(valid) = {QStringLiteral("Dock 4"), QStringLiteral("S-0009"), true, true, QString()};
    valid.HasTaxCode = true;
    // Both places of %1 are filled from the first argument, so blank("Tax Code", "choose") names
    // the field in each of the two lines and puts the verb only in the second.
    const auto blank = [](const char* field, const char* verb) {
        return QStringLiteral("Cannot Save. The \"%1\" cannot be blank.\r\nPlease %2 a \"%1\"").arg(QLatin1String(field), QLatin1String(verb));
    };
    struct Case {
        const char* Name;
        std::function<void(TShipToValues&)> Change;
        // An empty text means that the record must pass. Focus is then not read, which is why
        // those rows can hold a null pointer.
        QString Text;
        const char* Focus;
    };
    const Case cases[] = {
        {"valid", [](auto&) {}, QString(), nullptr},
        {"name before all", [](auto& v) { v.Name = QStringLiteral(" "); v.Code.clear(); v.HasTaxCode = false; }, blank("Ship To", "specif"),
         "NameEdit"},
        {"code", [](auto& v) { v.Code = QStringLiteral("  "); }, blank("Code", "specif"), "NumberEdit"},
        {"mail before tax code", [](auto& v) { v.EMail = QStringLiteral("a@"); v.HasTaxCode = false; },
         QStringLiteral("Cannot Save. The \"E-mail\" is incorrect.\r\nPlease specify a \"E-mail\""), "EMailEdit"},
        {"tax code", [](auto& v) { v.HasTaxCode = false; v.HasState = false; }, blank("Tax Code", "choose"), "cbTaxCode"},
        {"jurisdiction before state", [](auto& v) { v.JurisdictionEnabled = true; v.HasState = false; }, blank("Tax Jurisdiction", "choose"),
         "cbUrisdiction"},
        {"disabled jurisdiction", [](auto& v) { v.JurisdictionEnabled = false; }, QString(), nullptr},
        {"state last", [](auto& v) { v.HasState = false; }, blank("Location", "choose"), "cbState"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each row keeps one row's change out of the next.
        TShipToValues v = valid;
        c.Change(v);
        const auto refusal = CheckShipTo(v);
        ASSERT_EQ(refusal.has_value(), !c.Text.isEmpty()) << c.Name;
        if (refusal) {
            EXPECT_EQ(refusal->Text, c.Text) << c.Name;
            // Compares the characters of the control name, not the two pointers.
            EXPECT_STREQ(refusal->Focus, c.Focus) << c.Name;
        }
    }
}

// Drives the customer dialog, and the ship-to dialog opened from it, through their controls, then
// checks the result in the database by SQL. Scripts for the inner dialog and answers to message
// boxes must be queued before the action that brings them up is triggered.
class ShipToTest : public MasterDataTest {
protected:
    // Customers and ship-tos are both rows of AE_PERSONS, so this finds either of them: "C-ALDER"
    // as well as "S-0001".
    Variant Person(const char* code)
    {
        return Scalar(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = :C"), {QString::fromLatin1(code)});
    }
    // The tests read the database right after this returns, so they rely on the script having run
    // to its end by then.
    Variant EditCustomer(const Variant& id, Script script) { return Open("TfrmCustomer", "CDECustomer", id, std::move(script)); }
    // An unchecked cast: pass only the dialog that EditCustomer opened, not the ship-to dialog,
    // which a nested script receives under a similar parameter.
    static TfrmCustomer& Customer(QDialog& dialog) { return static_cast<TfrmCustomer&>(dialog); }
    static lw::ui::OwnerDataView* List(QDialog& dialog) { return Control<lw::ui::OwnerDataView>(dialog, "lvShipTo"); }
    // Reads the model's display text. Column 0 holds the default marker; columns 1 to 5 are code,
    // name, state, city and postal code.
    static QString Cell(QDialog& dialog, int row, int column)
    {
        QAbstractItemModel* model = List(dialog)->model();
        return model->data(model->index(row, column)).toString();
    }
    // A press on the row at x in the list, as the mouse does it.
    static void Press(QDialog& dialog, int row, int x)
    {
        // The page is switched before the row's rectangle is read, so that the rectangle belongs
        // to the list as it is shown.
        Control<QTabWidget>(dialog, "PageControl")->setCurrentIndex(1);
        lw::ui::OwnerDataView* list = List(dialog);
        // Column 1 serves only to find the vertical centre of the row. The caller's x is counted
        // from the left edge of the viewport and decides whether the marker is hit.
        const QRect cell = list->visualRect(list->model()->index(row, 1));
        const QPointF at(x, cell.center().y());
        // An item view gets its mouse events through the viewport, so the point is in viewport
        // coordinates and the event is sent there, not to the list itself.
        QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers at once, so a test can check the selection and the default as soon as
        // Press returns.
        QApplication::sendEvent(list->viewport(), &press);
        // The button that caused the event is still the left one, but none is held down any more,
        // hence NoButton for the state.
        QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &release);
    }
    // The demo's customers have a taxable code and no jurisdiction: Oregon's, to be saved.
    static void Run(QDialog& dialog, const char* action) { Control<QAction>(dialog, action)->trigger(); }
    // Reads the stored counter for ship-to codes through a new registry object on each call, so
    // that values from before and after a save can be compared.
    Variant GeneratorValue()
    {
        TEzRegistry registry(Manage().DataProvider());
        registry.SetRootKey(QStringLiteral("HKEY_SERVER"));
        registry.OpenKey(QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\Settings\\Companies\\Harbor Lane Consulting\\Generators\\"
                                        "Ship to Code"),
                         false);
        Variant value;
        registry.ReadValue(QStringLiteral("Value"), value);
        return value;
    }
    // Gives all ship-tos of a customer as one string, each as code:name:city:status and sorted by
    // code, so a single comparison covers the whole set. Without COALESCE a null city would turn
    // the whole entry null. A customer without ship-tos gives an empty string.
    QString ShipTos(const Variant& customer)
    {
        return Joined(QStringLiteral("SELECT CODE || ':' || NAME || ':' || COALESCE(CITY, '') || ':' || STATUS"
                                     " FROM V_SHIP_TOS WHERE CUSTOMER_ID = :C ORDER BY CODE"),
                      {customer}, QStringLiteral(" | "));
    }
    // The inner join yields no row when the customer has no default, so a test for a cleared
    // default has to read SHIP_TO_DEFAULT_ID itself.
    Variant DefaultOf(const Variant& customer)
    {
        return Scalar(QStringLiteral("SELECT p.CODE FROM AE_CUSTOMERS c JOIN AE_PERSONS p ON p.ID = c.SHIP_TO_DEFAULT_ID WHERE c.ID = :C"),
                      {customer});
    }
};

TEST_F(ShipToTest, TheListShowsTheShipTosAndAPressInTheMarkerColumnMovesTheDefault)
{
    const Variant alder = Person("C-ALDER");
    // Fixes the starting point: S-0002 at the end then proves that the press changed the stored
    // default.
    EXPECT_EQ(DefaultOf(alder).ToString(), "S-0001");
    EditCustomer(alder, [&](QDialog& dialog) {
        ChooseJurisdiction(dialog);
        ASSERT_EQ(List(dialog)->model()->rowCount(), 2);
        EXPECT_EQ(Cell(dialog, 0, 1) + "|" + Cell(dialog, 0, 2) + "|" + Cell(dialog, 0, 3) + "|" + Cell(dialog, 0, 4) + "|" + Cell(dialog, 0, 5),
                  "S-0001|Alder Street Bakery - Pearl|Oregon|Portland|97209");
        EXPECT_EQ(Customer(dialog).DefaultShipTo(), 0);
        Press(dialog, 1, 40);   // beside the marker: selects only
        EXPECT_EQ(List(dialog)->SelectedRow(), 1);
        EXPECT_EQ(Customer(dialog).DefaultShipTo(), 0);
        Press(dialog, 1, 8);
        EXPECT_EQ(Customer(dialog).DefaultShipTo(), 1);
        const QModelIndex marker = List(dialog)->model()->index(1, 0);
        // The marker is published as a number under a custom role, not as display text; 1 marks
        // the default row.
        EXPECT_EQ(marker.data(Qt::UserRole + 1).toInt(), 1);
        Click(dialog, "btnOK");
    });
    EXPECT_EQ(DefaultOf(alder).ToString(), "S-0002");
    // Moving the default changes only the customer's reference; both ship-to records stay as they
    // were.
    EXPECT_EQ(ShipTos(alder), "S-0001:Alder Street Bakery - Pearl:Portland:1 | S-0002:Alder Street Bakery - Farmers Market:Portland:1");
}

TEST_F(ShipToTest, ANewShipToStartsFromTheCustomersUnsavedInputAndIsSavedWithTheCustomer)
{
    const Variant birch = Person("C-BIRCH");
    // Kept to show that refusing one OK and then saving uses up exactly one number.
    const int generator = GeneratorValue().ToInt();
    EditCustomer(birch, [&](QDialog& customer) {
        EXPECT_EQ(List(customer)->model()->rowCount(), 0);
        Type(customer, "NameEdit", QStringLiteral("Birch Lane Books"));
        Type(customer, "CityEdit", QStringLiteral("Eugene"));
        SetComboValue(Control<TEZComboBoxEx>(customer, "cbTaxCode"), 1);
        // The signal is emitted by hand so that the form handles the new tax code before the
        // jurisdiction is set.
        emit Control<TEZComboBoxEx>(customer, "cbTaxCode")->Changed();
        SetComboValue(Control<TEZComboBoxEx>(customer, "cbUrisdiction"), 1);
        // Only queued here; the script runs when the Add1 action below opens the ship-to dialog.
        Dialogs().Queue([&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "New Ship To");
            EXPECT_EQ(Text(dialog, "NameEdit"), "Birch Lane Books");
            EXPECT_EQ(Text(dialog, "CityEdit"), "Eugene");
            EXPECT_EQ(Text(dialog, "NumberEdit"), "S-0003");   // the generator's, not the customer's code
            // Despite its name, a checked box means an active record: it is saved as status 1, and
            // an unchecked one as status 0.
            EXPECT_TRUE(Control<QCheckBox>(dialog, "DiscontinuedCheckBox")->isChecked());
            auto* jurisdiction = Control<TEZComboBoxEx>(dialog, "cbUrisdiction");
            auto* taxCode = Control<TEZComboBoxEx>(dialog, "cbTaxCode");
            EXPECT_TRUE(GetComboValue(taxCode).Equals(1));
            EXPECT_TRUE(jurisdiction->isEnabled());
            EXPECT_TRUE(GetComboValue(jurisdiction).Equals(1));
            // A code that is not taxable must disable the jurisdiction and also empty it, or the
            // value 1 copied from the customer would be saved with the ship-to.
            SetComboValue(taxCode, 2);   // not taxable
            emit taxCode->Changed();
            EXPECT_FALSE(jurisdiction->isEnabled());
            EXPECT_TRUE(GetComboValue(jurisdiction).IsEmptyOrNull());
            // Removes the tax code altogether. The jurisdiction has to stay disabled, and the next
            // OK must be refused for the missing tax code.
            taxCode->setCurrentIndex(-1);
            emit taxCode->Changed();
            EXPECT_FALSE(jurisdiction->isEnabled());
            Type(dialog, "NameEdit", QStringLiteral("Birch Lane Books - Warehouse"));
            // A refused OK leaves the dialog open, so the script can correct the input and press
            // OK again.
            Click(dialog, "btnOK");
            EXPECT_EQ(Boxes().Last().Text, "Cannot Save. The \"Tax Code\" cannot be blank.\r\nPlease choose a \"Tax Code\"");
            EXPECT_EQ(Focused(dialog), "cbTaxCode");
            SetComboValue(taxCode, 2);
            emit taxCode->Changed();
            Click(dialog, "btnOK");
        });
        Run(customer, "Add1");
        // Stops the script if the row is missing, since the checks below read row 0.
        ASSERT_EQ(List(customer)->model()->rowCount(), 1);
        EXPECT_EQ(Cell(customer, 0, 2), "Birch Lane Books - Warehouse");
        EXPECT_EQ(Customer(customer).DefaultShipTo(), 0);   // the only one
        // Nothing reaches the database before the customer's OK.
        EXPECT_EQ(ShipTos(birch), "");
        Click(customer, "btnOK");
    });
    EXPECT_EQ(ShipTos(birch), "S-0003:Birch Lane Books - Warehouse:Eugene:1");
    EXPECT_EQ(DefaultOf(birch).ToString(), "S-0003");
    // The jurisdiction is cast to text so that COALESCE can show a null as '-'. The expected
    // "S|1|2|-" is person type S, company 1, tax code 2 and no jurisdiction, the one emptied in
    // the dialog.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT p.PERSON_TYPE || '|' || p.COMPANY_ID || '|' || s.TAX_CODE_ID || '|' || COALESCE(CAST(s.TAX_JURISDICTION_ID AS VARCHAR(20)), '-')"
                                    " FROM AE_PERSONS p JOIN AE_SHIP_TOS s ON s.ID = p.ID WHERE p.CODE = 'S-0003'"))
                  .ToString(),
              "S|1|2|-");
    EXPECT_EQ(GeneratorValue().ToInt(), generator + 1);
}

TEST_F(ShipToTest, AFailedEditThenCancelLeavesTheStoredShipToUnchanged)
{
    const Variant alder = Person("C-ALDER");
    // The stored state is compared as a whole after the customer has been saved.
    const QString before = ShipTos(alder);
    EditCustomer(alder, [&](QDialog& customer) {
        ChooseJurisdiction(customer);
        List(customer)->SelectRow(0);
        Dialogs().Queue([&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Edit Ship To");
            EXPECT_EQ(Text(dialog, "NameEdit"), "Alder Street Bakery - Pearl");
            EXPECT_EQ(Text(dialog, "FirstNameEdit"), "Mara");
            Type(dialog, "NameEdit", QStringLiteral("Half written"));
            Type(dialog, "CityEdit", QStringLiteral("Salem"));
            // The spaces and the lower case are deliberate: the code must still clash with the
            // stored S-0002.
            Type(dialog, "NumberEdit", QStringLiteral(" s-0002 "));   // another ship-to's code
            Click(dialog, "btnOK");
            EXPECT_EQ(Boxes().Last().Text, "Cannot Save. The \"Code\" is already exists.\r\nPlease specify a new \"Code\"");
            EXPECT_EQ(Focused(dialog), "NumberEdit");
            // Cancelling after a refused OK is the delicate case: whatever that OK may have taken
            // from the controls must not stay in the customer's record.
            dialog.reject();
        });
        Run(customer, "Edit");
        EXPECT_EQ(Cell(customer, 0, 2), "Alder Street Bakery - Pearl");
        EXPECT_EQ(Cell(customer, 0, 4), "Portland");
        // Saves the customer on purpose. Had "Half written" or "Salem" leaked into the record in
        // memory, it would now reach the database and show in the comparison below.
        Click(customer, "btnOK");
    });
    EXPECT_EQ(ShipTos(alder), before);
    // A successful edit goes into the record and is saved with the customer.
    EditCustomer(alder, [&](QDialog& customer) {
        ChooseJurisdiction(customer);
        List(customer)->SelectRow(1);
        Dialogs().Queue([&](QDialog& dialog) {
            // The city is trimmed on its way into the record: " Gresham " is listed and saved as
            // "Gresham".
            Type(dialog, "CityEdit", QStringLiteral(" Gresham "));
            Check(dialog, "DiscontinuedCheckBox", false);
            Click(dialog, "btnOK");
        });
        // Activating a row opens the same dialog as the Edit action, so this covers the second way
        // in.
        emit List(customer)->RowActivated(1);
        EXPECT_EQ(Cell(customer, 1, 4), "Gresham");
        Click(customer, "btnOK");
    });
    EXPECT_EQ(ShipTos(alder), "S-0001:Alder Street Bakery - Pearl:Portland:1 | S-0002:Alder Street Bakery - Farmers Market:Gresham:0");
}

TEST_F(ShipToTest, DeletingTheDefaultMakesTheFirstTheDefaultAndNoShipTosClearIt)
{
    const Variant alder = Person("C-ALDER");
    // Looked up now because the code finds nothing once the ship-to is deleted, and the last check
    // needs the ID.
    const Variant pearl = Person("S-0001");
    EditCustomer(alder, [&](QDialog& customer) {
        ChooseJurisdiction(customer);
        List(customer)->SelectRow(0);
        // Answering No must leave both rows in place; the same action is then repeated with Yes.
        Boxes().QueueAnswer(mrNo);
        Run(customer, "Delete");
        EXPECT_EQ(Boxes().Last().Text, "Selected Ship To will be deleted.\r\nDo you really want to delete selected Ship To?");
        EXPECT_EQ(List(customer)->model()->rowCount(), 2);
        // Selected anew before each attempt, so the test does not depend on what the list selects
        // after a question or a deletion.
        List(customer)->SelectRow(0);
        Boxes().QueueAnswer(mrYes);
        Run(customer, "Delete");
        EXPECT_EQ(List(customer)->model()->rowCount(), 1);
        // S-0002 has moved up to row 0 and takes over as the default from the deleted S-0001.
        EXPECT_EQ(Customer(customer).DefaultShipTo(), 0);
        List(customer)->SelectRow(0);
        Boxes().QueueAnswer(mrYes);
        Run(customer, "Delete");
        // With the list empty, -1 stands for no default, and the save turns it into a null
        // reference.
        EXPECT_EQ(Customer(customer).DefaultShipTo(), -1);
        List(customer)->SelectRow(-1);
        auto* menu = Control<QMenu>(customer, "pmShipTo");
        // The actions are enabled or disabled when the menu is about to show. Emitting the signal
        // runs that step without popping up the menu.
        emit menu->aboutToShow();
        EXPECT_FALSE(Control<QAction>(customer, "Edit")->isEnabled());
        EXPECT_FALSE(Control<QAction>(customer, "Delete")->isEnabled());
        Click(customer, "btnOK");
    });
    EXPECT_EQ(ShipTos(alder), "");
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT SHIP_TO_DEFAULT_ID FROM AE_CUSTOMERS WHERE ID = :C"), {alder}).IsNull());
    // The deletion must remove the person row too, not only the ship-to row that refers to it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_PERSONS WHERE ID = :P"), {pearl}).ToInt(), 0);
}

TEST_F(ShipToTest, ACustomerDeletedTakesItsShipTosWithIt)
{
    const Variant alder = Person("C-ALDER");
    // The new customer is inserted without an address, so the deletion should take away exactly
    // one: that of the ship-to.
    const int addresses = Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_ADDRESSES")).ToInt();
    // A customer of its own, without documents, given one of the demo's ship-tos.
    Exec(QStringLiteral("INSERT INTO V_CUSTOMERS (COMPANY_ID, CODE, NAME, STATUS) VALUES (1, 'C-GONE', 'Gone Soon', 1)"));
    const Variant gone = Person("C-GONE");
    Exec(QStringLiteral("UPDATE AE_SHIP_TOS SET CUSTOMER_ID = :G WHERE ID = :S"), {gone, Person("S-0002")});
    // Customer and ship-to now refer to each other, so the deletion has to cope with references in
    // both directions.
    Exec(QStringLiteral("UPDATE AE_CUSTOMERS SET SHIP_TO_DEFAULT_ID = :S WHERE ID = :G"), {Person("S-0002"), gone});
    auto customer = TEzAggregableObject::Create(Manage().DataProvider(), QStringLiteral("CDECustomer"));
    customer->SetObjectID(gone);
    // Marking changes nothing in the database yet; the deletion is carried out by Save.
    customer->MarkDeleted();
    customer->Save(0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_PERSONS WHERE CODE IN ('C-GONE', 'S-0002')")).ToInt(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_ADDRESSES")).ToInt(), addresses - 1);
    // By SQL too.
    Exec(QStringLiteral("INSERT INTO V_CUSTOMERS (COMPANY_ID, CODE, NAME, STATUS) VALUES (1, 'C-GONE2', 'Gone Too', 1)"));
    // S-0001 is the last ship-to that Alder still has, as S-0002 went with the first customer.
    // After this deletion the whole table must be empty.
    Exec(QStringLiteral("UPDATE AE_SHIP_TOS SET CUSTOMER_ID = :G WHERE ID = :S"), {Person("C-GONE2"), Person("S-0001")});
    Exec(QStringLiteral("DELETE FROM V_CUSTOMERS WHERE CODE = 'C-GONE2'"));
    EXPECT_EQ(ShipTos(alder), "");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_SHIP_TOS")).ToInt(), 0);
}

TEST_F(ShipToTest, TheErrorReportDescribesTheCustomerWithItsShipTosAndTheShipToWithItsPerson)
{
    // No jurisdiction is chosen here because the dialog is rejected at the end and nothing is
    // saved.
    EditCustomer(Person("C-ALDER"), [&](QDialog& customer) {
        const QString info = Customer(customer).GetDBInfo();
        EXPECT_TRUE(info.contains(QStringLiteral("VariableName=\"LWCustomerObject\""))) << info.left(300).toStdString();
        EXPECT_TRUE(info.contains(QStringLiteral("VariableName=\"FShipToCollection\"")));
        // Needs the two presence checks above: indexOf gives -1 for a missing name, which would
        // pass as coming first.
        EXPECT_TRUE(info.indexOf(QStringLiteral("LWCustomerObject")) < info.indexOf(QStringLiteral("FShipToCollection")));
        List(customer)->SelectRow(0);
        Dialogs().Queue([&](QDialog& dialog) {
            // Casts across from the dialog to the interface; a dialog that does not implement it
            // makes the reference cast throw.
            const QString shipTo = dynamic_cast<IDBInfo&>(dialog).GetDBInfo();
            EXPECT_TRUE(shipTo.indexOf(QStringLiteral("\"FPerson\"")) >= 0);
            EXPECT_TRUE(shipTo.indexOf(QStringLiteral("\"FPerson\"")) < shipTo.indexOf(QStringLiteral("\"FShipTo\"")));
            dialog.reject();
        });
        Run(customer, "Edit");
        customer.reject();
    });
}

// The settings write fails once: the customer with its ship-tos is one transaction.
class FailingShipToSaveTest : public ShipToTest {
protected:
    // Set in the constructor, which the test framework runs before SetUp, so the hook is in place
    // before any setup work.
    FailingShipToSaveTest()
    {
        FExtraProcedures = [](lw::db::ProcCatalog& catalog) {
            // Only the first call of the procedure fails; the second OK in the test can therefore
            // succeed.
            lw::test::FailAtCall(catalog, QStringLiteral("ae_rg_RegWriteValue"), 1);
        };
    }
};

TEST_F(FailingShipToSaveTest, AFailedCustomerSaveLeavesEveryTableAsItWasAndTheRetrySavesTheShipToOnce)
{
    const Variant alder = Person("C-ALDER");
    EditCustomer(alder, [&](QDialog& customer) {
        ChooseJurisdiction(customer);
        Dialogs().Queue([&](QDialog& dialog) {
            Type(dialog, "NameEdit", QStringLiteral("Alder Street Bakery - Annex"));
            Click(dialog, "btnOK");
        });
        Run(customer, "Add1");
        // Row 2 is the new ship-to, after the two stored ones, and x 5 falls into the marker
        // column.
        Press(customer, 2, 5);   // the new one becomes the default
        List(customer)->SelectRow(0);
        Boxes().QueueAnswer(mrYes);
        Run(customer, "Delete");   // and a stored one goes
        // Taken with an addition, a new default and a deletion pending. These are still only in
        // memory, so the digest is that of the untouched database.
        const QString before = Digest();
        Click(customer, "btnOK");
        EXPECT_EQ(Boxes().Last().Title, "Warning");
        EXPECT_EQ(Boxes().Last().Text, "ae_rg_RegWriteValue: failed on purpose") << Boxes().Last().Text.toStdString();
        // Rejected is also the result a dialog starts with, so this shows that the failed OK did
        // not accept the dialog.
        EXPECT_EQ(customer.result(), QDialog::Rejected);
        EXPECT_EQ(Digest(), before);
        // The retry uses the same open dialog, so the pending changes must have outlived the
        // failed save: S-0001 goes, and the annex is stored as S-0003 and made the default.
        Click(customer, "btnOK");
    });
    EXPECT_EQ(ShipTos(alder), "S-0002:Alder Street Bakery - Farmers Market:Portland:1 | S-0003:Alder Street Bakery - Annex:Portland:1");
    EXPECT_EQ(DefaultOf(alder).ToString(), "S-0003");
    // Counts by name, since a second insert under another code would be a duplicate that the code
    // alone does not reveal.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_PERSONS WHERE NAME = 'Alder Street Bakery - Annex'")).ToInt(), 1);
}

}  // namespace
