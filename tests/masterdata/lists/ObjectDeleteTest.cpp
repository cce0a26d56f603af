// Deleting from a list page: at once when nothing depends on the object, else through the
// dependencies window, driven by its buttons and popup menu on the demo database.

#include "MasterDataFixture.h"

#include "masterdata/lists/ObjectDestroyer.h"
#include "masterdata/lists/frmTaxJuris.h"
#include "masterdata/lists/frmObjectDelete.h"
#include "shell/lists/frmObjectListsContent.h"
#include "shell/main/frmMain.h"
#include "shell/manage/Manage.h"

#include "controls/combos/EZComboBoxEx.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/lists/ObjectListProvider.h"
#include "support/db/RefusedWrites.h"
#include "platform/core/ScreenServices.h"
#include "platform/db/MemTable.h"
#include "platform/ui/grids/OwnerDataView.h"
#include "schema/admin/EventLog.h"
#include "support/core/ScriptedBoxes.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Deletes objects the way a user does and checks both the database and the dependencies window.
// Tests start from the manager's DeleteObject or from a click handler of a list page. Answers for
// message boxes and handlers for dialogs are queued beforehand and are used up while that call
// runs, so a handler has to close its dialog before the call can return. The checks inside a
// handler run only if the dialog really opens, which is why the number of shown dialogs is tested
// afterwards. Digests taken before and after show that cancelled or refused deletes write nothing.
const QString ShipVias = QStringLiteral("acc://ledgerwick/customers/customer_profile/ship_via/CDEShipVia.lst");
const QString Vendors = QStringLiteral("acc://ledgerwick/company/contacts/vendors/CDEVendor.lst");
const QString Customers = QStringLiteral("acc://ledgerwick/company/contacts/customers/CDECustomer.lst");

// Shared helpers for reading the window's two lists, for counting rows in the database and for
// preparing customers that have something depending on them.
class ObjectDeleteTest : public MasterDataTest {
protected:
    // The cast is to a reference, so if another dialog turns up it throws instead of yielding a
    // null pointer that the checks would then follow.
    static TfrmObjectDelete& Window(QDialog& dialog) { return dynamic_cast<TfrmObjectDelete&>(dialog); }
    // Reads the texts through the view's model, so it returns what the list displays, one string
    // per row of the chosen column.
    static QStringList Rows(lw::ui::OwnerDataView* view, int column = 0)
    {
        QStringList rows;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            rows << view->model()->index(r, column).data().toString();
        return rows;
    }
    // Finds the row by caption, because the position of a link depends on which others are
    // present. An unknown caption gives -1 and fails the assertion; that leaves only this helper,
    // and the caller goes on with the selection unchanged.
    static void SelectLink(TfrmObjectDelete& window, const QString& caption)
    {
        const int row = int(Rows(window.lvCollections).indexOf(caption));
        ASSERT_GE(row, 0) << caption.toStdString();
        window.lvCollections->SelectRow(row);
    }
    int Count(const QString& sql, const QVector<Variant>& values = {}) { return Scalar(sql, values).ToInt(); }
    // Looks for ID and class together, since keys from different tables may have the same number.
    int LogEntries(const Variant& id, const QString& className)
    {
        return Count(QStringLiteral("SELECT COUNT(*) FROM AE_EVENT_LOG WHERE OBJECT_ID = :Id AND CLASS_NAME = :C"), {id, className});
    }
    // A new customer of the non-taxable code, typed into its editor.
    static void FillCustomer(QDialog& dialog, const QString& name)
    {
        Type(dialog, "NameEdit", name);
        auto* taxCode = Control<TEZComboBoxEx>(dialog, "cbTaxCode");
        // Setting the value from code is followed by an explicit Changed signal, so that the
        // editor reacts as it would to a user's choice.
        SetComboValue(taxCode, 2);
        emit taxCode->Changed();
        // Takes the first account only when the editor has not already filled one in, so a default
        // is kept.
        if (auto* account = Control<TEZComboBoxEx>(dialog, "cbAccount"); GetComboValue(account).IsEmptyOrNull())
            account->setCurrentIndex(0);
    }
    // A customer of its own with one current invoice.
    Variant CustomerWithInvoice(const char* code, const char* name, const char* number)
    {
        Exec(QStringLiteral("INSERT INTO V_CUSTOMERS (COMPANY_ID, CODE, NAME, ACCOUNT_ID) VALUES (1, :Code, :Name,"
                            " (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1200'))"),
             {QString::fromLatin1(code), QString::fromLatin1(name)});
        const Variant customer = Scalar(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = :Code"), {QString::fromLatin1(code)});
        Exec(QStringLiteral("INSERT INTO DE_DOCUMENTS (CLASS_NAME, NUMBER, DOC_DATE, PERSON_ID, COMPANY_ID, TOTAL_AMOUNT, DOC_STATUS_ID)"
                            " VALUES ('CDEInvoice', :Number, 46000, :Person, 1, 0, 1)"),
             {QString::fromLatin1(number), customer});
        Exec(QStringLiteral("INSERT INTO DE_INVOICES (DOCUMENT_ID, SUBTOTAL, TAX_AMOUNT) SELECT ID, 0, 0 FROM DE_DOCUMENTS WHERE NUMBER = :Number"),
             {QString::fromLatin1(number)});
        return customer;
    }
};

// Sets only the key and leaves the object unloaded. The caller owns the result; where it is passed
// on with get() inside a call, the temporary lives until that call has finished.
std::unique_ptr<TEzAggregableObject> ShipVia(TManage& manage, const Variant& id)
{
    std::unique_ptr<TEzAggregableObject> object = TEzAggregableObject::Create(manage.DataProvider(), QStringLiteral("CDEShipVia"));
    object->SetObjectID(id);
    return object;
}

TEST_F(ObjectDeleteTest, AnUnusedShipViaIsDeletedWithoutTheWindow)
{
    const Variant id = Scalar(QStringLiteral("SELECT ID FROM DE_SHIP_VIA WHERE DESCRIPTION = 'Rail freight'"));
    ASSERT_FALSE(id.IsEmptyOrNull());
    // Counts the other rows beforehand. If the total equals this number afterwards, exactly the
    // chosen row has gone.
    const int others = Count(QStringLiteral("SELECT COUNT(*) FROM DE_SHIP_VIA WHERE ID <> :Id"), {id});
    // Answers the confirmation that DeleteObject asks for. It has to be queued first, since the
    // box comes up inside the call.
    lw::test::Boxes().QueueAnswer(mrYes);
    EXPECT_TRUE(Manage().DeleteObject(ShipVia(Manage(), id).get(), QStringLiteral("Ship Via"), false));
    EXPECT_TRUE(lw::test::Dialogs().Shown().empty());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM DE_SHIP_VIA WHERE ID = :Id"), {id}), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM DE_SHIP_VIA")), others);
    EXPECT_TRUE(BooksAgree());
}

TEST_F(ObjectDeleteTest, AFailedDeleteAnswersFalseAndLeavesEverything)
{
    const auto shipVia = [this](const char* name) {
        return ShipVia(Manage(), Scalar(QStringLiteral("SELECT ID FROM DE_SHIP_VIA WHERE DESCRIPTION = :Name"), {QString::fromLatin1(name)}));
    };
    // A delete the database refuses: it answers false and nothing changes.
    Exec(QStringLiteral("INSERT INTO DE_SHIP_VIA (DESCRIPTION) VALUES ('Canal barge')"));
    // Set after the insert and limited to DELETE. The new row has nothing depending on it, so the
    // attempt gets as far as the database and fails there, without the window opening.
    lw::test::RefuseWrites(Owner(), QStringLiteral("DE_SHIP_VIA"), QStringLiteral("DELETE"), QString(), QStringLiteral("kept"));
    const QString before = Digest();
    lw::test::Boxes().QueueAnswer(mrYes);
    EXPECT_FALSE(Manage().DeleteObject(shipVia("Canal barge").get(), QStringLiteral("Ship Via"), false));
    EXPECT_TRUE(lw::test::Dialogs().Shown().empty());
    EXPECT_EQ(Digest(), before);
}

TEST_F(ObjectDeleteTest, AnAccountWhoseOnlyLinkNeverBlocksIsDeletedWithoutTheWindow)
{
    // Copies type, sides and company from account 5300, so the new account is a valid one that no
    // other row uses yet.
    Exec(QStringLiteral("INSERT INTO CHART_OF_ACCOUNTS (ACCOUNT, DESCRIPTION, TYPE, PLUS_SIDE, SYS_PLUS_SIDE, COMPANY_ID)"
                        " SELECT '6999', 'Unused expense', TYPE, PLUS_SIDE, SYS_PLUS_SIDE, COMPANY_ID FROM CHART_OF_ACCOUNTS"
                        " WHERE ACCOUNT = '5300'"));
    std::unique_ptr<TEzAggregableObject> account = TEzAggregableObject::Create(Manage().DataProvider(), QStringLiteral("CAEAccount"));
    account->SetObjectID(Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '6999'")));
    // Its "AccountInfo" holds the account itself.
    EXPECT_EQ(TObjectDestroyer(account.get(), false, QStringLiteral("Account")).DependencyCount(), 0);
    lw::test::Boxes().QueueAnswer(mrYes);
    EXPECT_TRUE(Manage().DeleteObject(account.get(), QStringLiteral("Account"), false));
    EXPECT_TRUE(lw::test::Dialogs().Shown().empty());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '6999'")), 0);
    EXPECT_TRUE(BooksAgree());
}

TEST_F(ObjectDeleteTest, DeletingAnItemsPreferredVendorClearsTheLinkAndKeepsTheItem)
{
    Exec(QStringLiteral("INSERT INTO V_VENDORS (COMPANY_ID, CODE, NAME, STATUS) VALUES (1, 'V-PREF', 'Preferred Paper', 1)"));
    const Variant vendor = Scalar(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = 'V-PREF'"));
    // Finds the purchase data of item PAPER-A4 by way of its inventory and measurable item rows.
    // It is kept as text because it runs again after the delete, to show that the chain is still
    // whole.
    const QString paper = QStringLiteral("SELECT P.ID FROM DE_PERFORMER_INFOS P JOIN DE_INVENTORY_ITEMS V ON V.PERFORMER_INFO_ID = P.ID"
                                         " JOIN DE_MEASURABLE_ITEMS M ON M.ID = V.MEASURABLE_ITEM_ID JOIN DE_ITEMS I ON I.ID = M.ITEM_ID"
                                         " WHERE I.NUMBER = 'PAPER-A4'");
    const Variant info = Scalar(paper);
    ASSERT_FALSE(info.IsEmptyOrNull());
    // Points the item at the new vendor, so that a row really refers to it when the scan runs.
    Exec(QStringLiteral("UPDATE DE_PERFORMER_INFOS SET PREFERRED_VENDOR_ID = :V WHERE ID = :I"), {vendor, info});
    std::unique_ptr<TEzAggregableObject> object = TEzAggregableObject::Create(Manage().DataProvider(), QStringLiteral("CDEVendor"));
    object->SetObjectID(vendor);
    // The item's purchase data is no reason to keep the vendor.
    EXPECT_EQ(TObjectDestroyer(object.get(), false, QStringLiteral("Vendor")).DependencyCount(), 0);
    lw::test::Boxes().QueueAnswer(mrYes);
    EXPECT_TRUE(Manage().DeleteObject(object.get(), QStringLiteral("Vendor"), false));
    EXPECT_TRUE(lw::test::Dialogs().Shown().empty());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM AE_PERSONS WHERE ID = :V"), {vendor}), 0);
    // The same ID as before means the row was kept and not replaced. The next check shows that
    // only its reference to the vendor was cleared.
    EXPECT_EQ(Scalar(paper), info);
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT PREFERRED_VENDOR_ID FROM DE_PERFORMER_INFOS WHERE ID = :I"), {info}).IsNull());
    EXPECT_TRUE(BooksAgree());
}

TEST_F(ObjectDeleteTest, AVendorWithBillsOpensTheWindowOnItsBills)
{
    TfrmObjectListsContent* list = OpenList(Vendors, QStringLiteral("Northwest Office Supply"));
    ASSERT_NE(list, nullptr);
    const int bills = Count(QStringLiteral("SELECT COUNT(*) FROM AE_BILLS b JOIN AE_PERSONS p ON p.ID = b.PERSON_ID WHERE p.CODE = 'V-OFFICE'"));
    // Without at least one bill there would be no blocking link and no row to select below.
    ASSERT_GT(bills, 0);
    const QString before = Digest();
    lw::test::Boxes().QueueAnswer(mrYes);
    // Runs while the window is open, inside miDeleteClick. It must end by closing the window, here
    // with Cancel.
    lw::test::Dialogs().Queue([&](QDialog& dialog) {
        TfrmObjectDelete& window = Window(dialog);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Dependencies of \"Vendor\""));
        EXPECT_EQ(window.lblMessage->text(),
                  QStringLiteral("The following objects in the list depend on selected \"Vendor\".\nTo remove selected \"Vendor\" it is "
                                 "necessary to delete these objects or edit them so they are not dependent upon it."));
        EXPECT_EQ(window.lvCollections->SelectedRow(), 0);   // the first link is shown
        // Disabled because dependents remain: the vendor cannot be deleted from here until they
        // are gone.
        EXPECT_FALSE(window.btnDelete->isEnabled());
        EXPECT_TRUE(window.btnActive->isVisible());
        SelectLink(window, QStringLiteral("Bills"));
        EXPECT_EQ(window.lvObjects->model()->rowCount(), bills);
        // A dependent that is no document: no rule lets it go from here.
        window.lvObjects->SelectRow(0);
        // The state of the menu items is worked out for the selected row when the menu pops up, so
        // the row is selected first and the handler is called before the items are checked.
        window.PopupMenu1Popup();
        EXPECT_FALSE(window.miDelete->isEnabled());
        EXPECT_TRUE(window.miEdit->isEnabled());
        EXPECT_TRUE(window.miRefresh->isEnabled());
        EXPECT_FALSE(window.GetDBInfo().isEmpty());
        window.btnCancel->click();
    });
    list->miDeleteClick();
    // Confirms that the window opened exactly once, and so that the checks in the handler ran.
    ASSERT_EQ(lw::test::Dialogs().Shown().size(), 1u);
    EXPECT_EQ(Digest(), before);
}

TEST_F(ObjectDeleteTest, DependentsOfAnItemAndOfAUnitShowTheirOwnLinksAndFilledItemColumns)
{
    // The captions of the links and, per link, the cells under each column caption of the first row.
    QStringList links;
    // Keyed by link caption, then by column caption. Looking a cell up by its heading keeps the
    // checks independent of column order.
    QHash<QString, QHash<QString, QString>> cells;
    // Opens the window for one object, copies what it shows into links and cells, and cancels.
    // Both are cleared first because the test calls this twice and must not find the item's cells
    // among the unit's. The handler captures locals by reference, which works because it runs
    // before DeleteObject returns.
    const auto showDependencies = [&](const char* className, const char* keySql, const char* caption) {
        links.clear();
        cells.clear();
        std::unique_ptr<TEzAggregableObject> object = TEzAggregableObject::Create(Manage().DataProvider(), QString::fromLatin1(className));
        object->SetObjectID(Scalar(QString::fromLatin1(keySql)));
        lw::test::Boxes().QueueAnswer(mrYes);
        lw::test::Dialogs().Queue([&](QDialog& dialog) {
            TfrmObjectDelete& window = Window(dialog);
            links = Rows(window.lvCollections);
            for (const QString& link : std::as_const(links)) {
                // The object list follows the selected link, so the link is selected before
                // headings and cells are read.
                SelectLink(window, link);
                QAbstractItemModel* objects = window.lvObjects->model();
                for (int c = 0; c < objects->columnCount(); ++c)
                    cells[link][objects->headerData(c, Qt::Horizontal).toString()] = objects->index(0, c).data().toString();
            }
            window.btnCancel->click();
        });
        Manage().DeleteObject(object.get(), QString::fromLatin1(caption), false);
    };
    // Finds a link by the start of its caption and expects exactly one match. With no match,
    // value(0) gives an empty string; the later lookups then find nothing and the checks fail with
    // messages instead of reading out of range.
    const auto linkOf = [&](const char* start) {
        const QStringList found = links.filter(QRegularExpression(QStringLiteral("^") + QLatin1String(start)));
        EXPECT_EQ(found.size(), 1) << start << ": " << links.join(QStringLiteral(" | ")).toStdString();
        return found.value(0);
    };

    showDependencies("CDEItem", "SELECT ID FROM DE_ITEMS WHERE NUMBER = 'PAPER-A4'", "Item");
    struct Case { const char* link; const char* number; };
    // Both order lines must show the item's number and description along with the number of the
    // order they belong to.
    for (const Case& c : {Case{"Sales order line", "SO Number"}, Case{"Purchase order line", "PO Number"}}) {
        const QHash<QString, QString> row = cells.value(linkOf(c.link));
        EXPECT_FALSE(row.value(QString::fromLatin1(c.number)).trimmed().isEmpty()) << c.link;
        EXPECT_EQ(row.value(QStringLiteral("Item")), QStringLiteral("PAPER-A4")) << c.link;
        EXPECT_EQ(row.value(QStringLiteral("Description")), QStringLiteral("Copy paper, A4")) << c.link;
    }
    const QHash<QString, QString> journal = cells.value(linkOf("Inventory control journal"));
    EXPECT_EQ(journal.value(QStringLiteral("Item Number")), QStringLiteral("PAPER-A4"));
    EXPECT_EQ(journal.value(QStringLiteral("Item Description")), QStringLiteral("Copy paper, A4"));

    // A unit's relations name the items measured in it.
    showDependencies("CDEUom", "SELECT ID FROM DE_UOMS WHERE CODE = 'BX'", "Unit of Measure");
    const QHash<QString, QString> relation = cells.value(linkOf("Unit relation"));
    const QString number = relation.value(QStringLiteral("Item Number"));
    EXPECT_FALSE(number.isEmpty());
    // Looks the description up by the number shown in the same row, so the two cells must come
    // from the same item, whichever item that is.
    EXPECT_EQ(relation.value(QStringLiteral("Item description")),
              Scalar(QStringLiteral("SELECT DESCRIPTION FROM DE_ITEMS WHERE NUMBER = :N"), {number}).ToString());
    // One window for the item and one for the unit.
    EXPECT_EQ(lw::test::Dialogs().Shown().size(), 2u);
}

// No answer is queued for a message box here, because showing dependencies has nothing to confirm.
// The window is the same one as for a delete, with the buttons that change something hidden.
TEST_F(ObjectDeleteTest, ShowDependenciesOnlyShows)
{
    TfrmObjectListsContent* list = OpenList(Vendors, QStringLiteral("Northwest Office Supply"));
    ASSERT_NE(list, nullptr);
    lw::test::Dialogs().Queue([&](QDialog& dialog) {
        TfrmObjectDelete& window = Window(dialog);
        EXPECT_TRUE(window.ViewOnly());
        EXPECT_FALSE(window.btnActive->isVisible());
        EXPECT_FALSE(window.btnDelete->isVisible());
        EXPECT_EQ(window.btnCancel->text(), QStringLiteral("OK"));
        EXPECT_TRUE(window.btnCancel->isDefault());
        EXPECT_TRUE(Rows(window.lvCollections).contains(QStringLiteral("Bills")));
        window.btnCancel->click();
    });
    list->miShowDependenciesClick();
    ASSERT_EQ(lw::test::Dialogs().Shown().size(), 1u);
    // The button that cancels in the delete window is labelled OK in this mode, and clicking it
    // must close the window as accepted.
    EXPECT_EQ(lw::test::Dialogs().Shown()[0].Result, int(QDialog::Accepted));
}

TEST_F(ObjectDeleteTest, SetInactiveClosesOnlyWhenTheSaveWorked)
{
    struct Case { const char* name; bool refused; int result; int active; };
    // The refused case comes first, because the saved one leaves the vendor inactive and the first
    // case expects it to be still active.
    for (const Case& c : {Case{"refused", true, QDialog::Rejected, 1}, Case{"saved", false, QDialog::Accepted, 0}}) {
        if (c.refused) {
            FailWrites("AE_PERSONS");
            FailWrites("AE_VENDORS");
        } else {
            // Lifts the refusals of the first round for both tables, one event at a time, so that
            // the same click can now save.
            for (const char* table : {"AE_PERSONS", "AE_VENDORS"})
                for (const char* event : {"INSERT", "UPDATE"})
                    AllowWrites(table, event);
        }
        // Opened again in each round, so the second one does not start from the page left by the
        // failed attempt.
        TfrmObjectListsContent* list = OpenList(Vendors, QStringLiteral("Northwest Office Supply"));
        ASSERT_NE(list, nullptr);
        lw::test::Boxes().QueueAnswer(mrYes);
        lw::test::Dialogs().Queue([&](QDialog& dialog) {
            TfrmObjectDelete& window = Window(dialog);
            // Counted inside the window, after the confirmation of the delete has been shown, so
            // any extra box comes from the click on the next line.
            const size_t boxes = lw::test::Boxes().Shown().size();
            window.btnActive->click();
            // A refused save is shown and the window stays for another choice.
            EXPECT_EQ(lw::test::Boxes().Shown().size(), boxes + (c.refused ? 1 : 0)) << c.name;
            EXPECT_EQ(window.isVisible(), c.refused) << c.name;
            // Only the refused save leaves the window open. It has to be cancelled then, which
            // gives the Rejected result expected for that case.
            if (window.isVisible())
                window.btnCancel->click();
        });
        list->miDeleteClick();
        ASSERT_FALSE(lw::test::Dialogs().Shown().empty());
        // Takes the last dialog, since the list of shown ones grows over both rounds.
        EXPECT_EQ(lw::test::Dialogs().Shown().back().Result, c.result) << c.name;
        EXPECT_EQ(Scalar(QStringLiteral("SELECT ACTIVE FROM AE_PERSONS WHERE CODE = 'V-OFFICE'")).ToBool(), c.active != 0) << c.name;
    }
}

TEST_F(ObjectDeleteTest, AnObjectsOwnEditLogNeverBlocksDeletingItAndGoesWithIt)
{
    // Each logged class: a new object saved through its editor, which logs it; its key.
    const QHash<QString, std::function<Variant()>> created = {
        {"CAEAccount", [&] { return Open("TfrmAccount", "CAEAccount", Variant::Null(), [](QDialog& dialog) {
             SetComboValue(Control<TEZComboBoxEx>(dialog, "cbType"), QStringLiteral("E"));
             Type(dialog, "edtName", QStringLiteral("6998"));
             Type(dialog, "mmDescription", QStringLiteral("Account 6998"));
             Click(dialog, "btnOk");
         }); }},
        {"CDECustomer", [&] { return Open("TfrmCustomer", "CDECustomer", Variant::Null(), [](QDialog& dialog) {
             FillCustomer(dialog, QStringLiteral("Spruce Cafe"));
             Click(dialog, "btnOK");
         }); }},
        {"CDEVendor", [&] { return Open("TfrmVendor", "CDEVendor", Variant::Null(), [](QDialog& dialog) {
             Type(dialog, "NameEdit", QStringLiteral("Gull Rock Paper"));
             if (auto* account = Control<TEZComboBoxEx>(dialog, "cbAccount"); GetComboValue(account).IsEmptyOrNull())
                 account->setCurrentIndex(0);
             Click(dialog, "btnOK");
         }); }},
        {"CDEPayee", [&] { return Open("TfrmPayee", "CDEPayee", Variant::Null(), [](QDialog& dialog) {
             Type(dialog, "NameEdit", QStringLiteral("Lena Park"));
             Click(dialog, "btnOK");
         }); }},
        {"CDETerms", [&] { return Open("TfrmTerms", "CDETerms", Variant::Null(), [](QDialog& dialog) {
             for (const auto& [edit, text] : {std::pair{"TermNameEdit", "Net 45"}, {"DaysEdit", "45"}, {"edtDiscountCredit", "2"},
                                              {"edtEarlyDay", "10"}, {"edtChargeFee", "1"}, {"edtlateDay", "60"}})
                 Type(dialog, edit, QString::fromLatin1(text));
             Click(dialog, "btnOK");
         }); }},
        {"CDETaxCode", [&] { return Open("TfrmSalesTaxCode", "CDETaxCode", Variant::Null(), [](QDialog& dialog) {
             Type(dialog, "CodeEdit", QStringLiteral("VAT"));
             Type(dialog, "DescriptionEdit", QStringLiteral("Value added"));
             Click(dialog, "btnOK");
         }); }},
        {"CDETaxJurisdiction", [&] { return Open("TfrmTaxJuris", "CDETaxJurisdiction", Variant::Null(), [&](QDialog& dialog) {
             Type(dialog, "edtPayableTo", QStringLiteral("Lane County Treasury"));
             SetComboValue(Control<TEZComboBoxEx>(dialog, "cbTaxAccount"),
                           Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '2200'")));
             SetComboValue(Control<TEZComboBoxEx>(dialog, "cbCountry"), 1);
             SetComboValue(Control<TEZComboBoxEx>(dialog, "cbLocation"),
                           Scalar(QStringLiteral("SELECT ID FROM DE_LOCATIONS WHERE LOCATION_CODE = 'OR'")));
             // The tax rows are filled in through the editor's in-memory table instead of its
             // grid. Post has to come before the click on OK, so that the appended row is complete
             // when the editor saves.
             lw::db::MemTable& taxes = *static_cast<TfrmTaxJuris&>(dialog).Taxes();
             taxes.Append();
             for (const auto& [field, value] : {std::pair<const char*, Variant>{"TAX_CODE", QStringLiteral("LCT")}, {"TAX_TYPE", QStringLiteral("R")},
                                                {"PAYABLE_EVERY", QStringLiteral("Q")}, {"RATE", 1}, {"DUE_ON", 30}})
                 taxes.FieldByName(QString::fromLatin1(field)).SetValue(value);
             taxes.Post();
             Click(dialog, "btnOk");
         }); }},
        {"CDEShipTo", [&] {
             Open("TfrmCustomer", "CDECustomer", Variant::Null(), [](QDialog& customer) {
                 FillCustomer(customer, QStringLiteral("Birch Lane Books"));
                 // The ship-to editor opens inside the trigger below, so its handler is queued
                 // while the customer's editor is already running.
                 lw::test::Dialogs().Queue([](QDialog& dialog) {
                     auto* taxCode = Control<TEZComboBoxEx>(dialog, "cbTaxCode");
                     SetComboValue(taxCode, 2);
                     emit taxCode->Changed();
                     Click(dialog, "btnOK");
                 });
                 Control<QAction>(customer, "Add1")->trigger();
                 Click(customer, "btnOK");
             });
             return Scalar(QStringLiteral("SELECT s.ID FROM AE_SHIP_TOS s JOIN AE_PERSONS c ON c.ID = s.CUSTOMER_ID WHERE c.NAME = 'Birch Lane Books'"));
         }},
        {"CDECompany", [&] { return Open("TfrmCompany", "CDECompany", Variant::Null(), [&](QDialog& dialog) {
             Type(dialog, "edtName", QStringLiteral("Harbor Lane Bend"));
             Type(dialog, "edtBillAddress", QStringLiteral("1 River Rd"));
             Type(dialog, "edtBillCity", QStringLiteral("Bend"));
             const Variant oregon = Scalar(QStringLiteral("SELECT ID FROM DE_LOCATIONS WHERE LOCATION_CODE = 'OR'"));
             for (const char* state : {"cbBillState", "cbShipState"})
                 SetComboValue(Control<TEZComboBoxEx>(dialog, state), oregon);
             Click(dialog, "btnOK");
         }); }},
    };
    // Deleted as the user does: from its list, or a ship-to in its customer's editor (a
    // customer's default ship-to is no list's to delete).
    const auto remove = [&](const QString& className, const Variant& id) {
        if (className != QLatin1String("CDEShipTo")) {
            std::unique_ptr<TEzAggregableObject> object = TEzAggregableObject::Create(Manage().DataProvider(), className);
            object->SetObjectID(id);
            lw::test::Boxes().QueueAnswer(mrYes);
            return Manage().DeleteObject(object.get(), className, false);
        }
        Open("TfrmCustomer", "CDECustomer", Scalar(QStringLiteral("SELECT CUSTOMER_ID FROM AE_SHIP_TOS WHERE ID = :Id"), {id}),
             [](QDialog& customer) {
                 // The Delete action works on the selected row, so a row is selected first, and
                 // the confirmation is queued before the action is triggered. The click on OK then
                 // saves the customer without the ship-to.
                 Control<lw::ui::OwnerDataView>(customer, "lvShipTo")->SelectRow(0);
                 lw::test::Boxes().QueueAnswer(mrYes);
                 Control<QAction>(customer, "Delete")->trigger();
                 Click(customer, "btnOK");
             });
        // The editor returns no result for the ship-to, so its ID is looked for in the database.
        // Had another row been deleted, the ID would still be there and the answer would be false.
        return Count(QStringLiteral("SELECT COUNT(*) FROM AE_PERSONS WHERE ID = :Id"), {id}) == 0;
    };
    // Goes by the schema's own list of logged classes, so a class added there without an entry in
    // created fails in the next line instead of being passed over.
    for (const QString& className : lw::schema::LoggedClassNames()) {
        ASSERT_TRUE(created.contains(className)) << className.toStdString();
        const Variant id = created[className]();
        // A null key means the editor did not save. The text of the last message box is added
        // because it is likely to say why.
        ASSERT_FALSE(id.IsEmptyOrNull()) << className.toStdString() << " " << lw::test::Boxes().Last().Text.toStdString();
        // The entry must exist before the delete, otherwise the check that none is left would
        // prove nothing.
        EXPECT_GT(LogEntries(id, className), 0) << className.toStdString();
        // Taken after the object was created, so the editors opened for that do not count.
        const size_t windows = lw::test::Dialogs().Shown().size();
        EXPECT_TRUE(remove(className, id)) << className.toStdString();
        // No dependencies window came up (the ship-to's customer editor aside).
        EXPECT_EQ(lw::test::Dialogs().Shown().size(), windows + (className == QLatin1String("CDEShipTo") ? 1 : 0)) << className.toStdString();
        EXPECT_EQ(LogEntries(id, className), 0) << className.toStdString();
    }
    EXPECT_TRUE(BooksAgree());
}

TEST_F(ObjectDeleteTest, AnEditedCustomerWithADocumentStillListsItAndNotItsLog)
{
    const Variant customer = CustomerWithInvoice("C-FIRLN", "Fir Lane Books", "IN-7001");
    // Saving through the editor writes the log entry that the scan must then ignore. It changes
    // the name as well, so the list below is opened on the new one.
    Open("TfrmCustomer", "CDECustomer", customer, [](QDialog& dialog) {
        FillCustomer(dialog, QStringLiteral("Fir Lane Books & Maps"));
        Click(dialog, "btnOK");
    });
    ASSERT_GT(LogEntries(customer, QStringLiteral("CDECustomer")), 0);
    TfrmObjectListsContent* list = OpenList(Customers, QStringLiteral("Fir Lane Books & Maps"));
    ASSERT_NE(list, nullptr);
    const QString before = Digest();
    // The customer's editor has already been shown as a dialog, so the window is counted from here
    // and not from zero.
    const size_t windows = lw::test::Dialogs().Shown().size();
    lw::test::Boxes().QueueAnswer(mrYes);
    lw::test::Dialogs().Queue([&](QDialog& dialog) {
        TfrmObjectDelete& window = Window(dialog);
        // Compares the whole list: the invoice is the one reason to keep the customer, and the
        // edit log must not appear beside it.
        EXPECT_EQ(Rows(window.lvCollections), QStringList{QStringLiteral("Documents")});
        EXPECT_FALSE(window.btnDelete->isEnabled());
        window.btnCancel->click();
    });
    list->miDeleteClick();
    ASSERT_EQ(lw::test::Dialogs().Shown().size(), windows + 1);
    EXPECT_EQ(Digest(), before);
}

TEST_F(ObjectDeleteTest, OnlyACurrentDocumentMayBeDeletedFromThePopup)
{
    const Variant customer = CustomerWithInvoice("C-FIRLN", "Fir Lane Books", "IN-7001");
    // A second document of the same customer that differs in its status, 2 instead of the current
    // 1, so the two rows can differ only by the rule on status.
    Exec(QStringLiteral("INSERT INTO DE_DOCUMENTS (CLASS_NAME, NUMBER, DOC_DATE, PERSON_ID, COMPANY_ID, TOTAL_AMOUNT, DOC_STATUS_ID)"
                        " VALUES ('CDEInvoice', 'IN-7002', 46000, :Person, 1, 0, 2)"),
         {customer});
    Exec(QStringLiteral("INSERT INTO DE_INVOICES (DOCUMENT_ID, SUBTOTAL, TAX_AMOUNT) SELECT ID, 0, 0 FROM DE_DOCUMENTS WHERE NUMBER = 'IN-7002'"));
    TfrmObjectListsContent* list = OpenList(Customers, QStringLiteral("Fir Lane Books"));
    ASSERT_NE(list, nullptr);
    lw::test::Dialogs().Queue([&](QDialog& dialog) {
        TfrmObjectDelete& window = Window(dialog);
        SelectLink(window, QStringLiteral("Documents"));
        const QStringList numbers = Rows(window.lvObjects);
        ASSERT_EQ(numbers.size(), 2);
        // Goes through the rows by number and not by position, so the order of the list does not
        // matter. The delete item must be enabled for IN-7001 and disabled for IN-7002.
        for (int r = 0; r < 2; ++r) {
            window.lvObjects->SelectRow(r);
            window.PopupMenu1Popup();
            EXPECT_EQ(window.miDelete->isEnabled(), numbers[r] == QLatin1String("IN-7001")) << numbers[r].toStdString();
        }
        // The current one goes from the popup, in place: no second window.
        window.lvObjects->SelectRow(int(numbers.indexOf(QStringLiteral("IN-7001"))));
        // A second answer, for the confirmation of the document. The one queued before
        // miDeleteClick was used up by the customer's confirmation, before this window opened.
        lw::test::Boxes().QueueAnswer(mrYes);
        window.PopupMenu1Popup();
        window.miDelete->trigger();
        // The count is still 0 although this window is open, because a dialog is added to the
        // shown ones when it has finished. A second window opened by the trigger would have made
        // it 1.
        EXPECT_EQ(lw::test::Dialogs().Shown().size(), 0u);
        // The list must have been refreshed after the delete, leaving the document that may not be
        // deleted.
        EXPECT_EQ(Rows(window.lvObjects), QStringList{QStringLiteral("IN-7002")});
        window.btnCancel->click();
    });
    lw::test::Boxes().QueueAnswer(mrYes);
    list->miDeleteClick();
    ASSERT_EQ(lw::test::Dialogs().Shown().size(), 1u);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM DE_DOCUMENTS WHERE NUMBER = 'IN-7001'")), 0);
    // The join drops invoice rows without a document. Equal counts mean that the invoice row went
    // together with its document and no orphan was left.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM DE_INVOICES i JOIN DE_DOCUMENTS d ON d.ID = i.DOCUMENT_ID")),
              Count(QStringLiteral("SELECT COUNT(*) FROM DE_INVOICES")));
    EXPECT_TRUE(BooksAgree());
}

}  // namespace
