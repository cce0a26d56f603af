// The vendor, customer and payee editors: their checks as tables, and the windows
// through the manager on the demo database.
#include "MasterDataFixture.h"

#include "masterdata/people/PersonRules.h"
#include "masterdata/people/frmVendor.h"

#include "controls/combos/EZComboBoxEx.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/settings/EzRegistry.h"
#include "platform/ui/app/MessageBox.h"
#include "shell/manage/Manage.h"
#include "support/db/TestDatabase.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

using lw::test::Boxes;

// Ends in a backslash, so Generator can append the company and the generator's key directly.
const QString Companies = QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\Settings\\Companies\\");

// One table covers three check functions. As their value types differ, each row holds a closure
// that builds its values and calls the right function, and the loop sees only the refusal.
TEST(PersonRules, EachEditorChecksItsValuesInOrder)
{
    TVendorValues vendor;
    // Fills just the part that vendor, customer and payee share. The assignment through the base
    // reference leaves the vendor's own members as they were, and those are set on the following
    // lines.
    static_cast<TPersonValues&>(vendor) = {QStringLiteral("Gull Rock"), QStringLiteral("V-0001"), true, true, QString()};
    vendor.HasAccount = true;
    TCustomerValues customer;
    static_cast<TPersonValues&>(customer) = static_cast<const TPersonValues&>(vendor);
    customer.CreditLimit = QStringLiteral("0.00");
    customer.HasAccount = customer.HasTaxCode = true;
    // Copying a vendor into a TPersonValues keeps only the shared part, which is all that
    // CheckPayee takes.
    const TPersonValues payee = vendor;
    // Builds the common "cannot be blank" text. The field name fills both places of %1. The gap is
    // a parameter because the payee editor puts a blank after the line break and the other two do
    // not.
    const auto blank = [](const char* field, const char* verb, const char* gap = "\r\n") {
        return QStringLiteral("Cannot Save. The \"%1\" cannot be blank.%3Please %2 a \"%1\"")
            .arg(QLatin1String(field), QLatin1String(verb), QLatin1String(gap));
    };
    const QString badMail = QStringLiteral("Cannot Save. The \"E-mail\" is incorrect.\r\nPlease specify a \"E-mail\"");
    struct Case {
        const char* Name;
        std::function<std::optional<TPersonRefusal>()> Check;
        QString Text;
        const char* Focus;
        // A refusal may itself carry -1, as for the vendor's NumberEdit, and that is compared: the
        // check names no tab to switch to. For accepted rows the value is not looked at.
        int Page;
    };
    // The closure holds its own copy of the valid vendor and copies it again on each call, so rows
    // cannot influence one another. The two helpers below work the same way.
    const auto vendorWith = [vendor](std::function<void(TVendorValues&)> change) {
        return [vendor, change] { TVendorValues v = vendor; change(v); return CheckVendor(v); };
    };
    const auto customerWith = [customer](std::function<void(TCustomerValues&)> change) {
        return [customer, change] { TCustomerValues v = customer; change(v); return CheckCustomer(v); };
    };
    const auto payeeWith = [payee](std::function<void(TPersonValues&)> change) {
        return [payee, change] { TPersonValues v = payee; change(v); return CheckPayee(v); };
    };
    // Rows with two faults fix the order: name before code, state before account, account before
    // e-mail, credit limit before account. Some checks depend on another value: the state is asked
    // for only with a country, the payment state only with a payment country, and the jurisdiction
    // only while its combo is enabled.
    const Case cases[] = {
        {"vendor valid", vendorWith([](auto&) {}), QString(), nullptr, -1},
        {"vendor name", vendorWith([](auto& v) { v.Name = QStringLiteral("  "); v.Code.clear(); }), blank("Vendor", "specify"), "NameEdit", 0},
        {"vendor code", vendorWith([](auto& v) { v.Code = QStringLiteral(" "); }), blank("Code", "specify"), "NumberEdit", -1},
        {"vendor state", vendorWith([](auto& v) { v.HasState = false; v.HasAccount = false; }), blank("State", "choose"), "cbState", 0},
        {"vendor no country no state", vendorWith([](auto& v) { v.HasCountry = v.HasState = false; }), QString(), nullptr, -1},
        {"vendor account", vendorWith([](auto& v) { v.HasAccount = false; v.EMail = QStringLiteral("x"); }), blank("Account", "choose"),
         "cbAccount", 1},
        {"vendor mail", vendorWith([](auto& v) { v.EMail = QStringLiteral("ann@"); }), badMail, "EMailEdit", 1},
        {"vendor pay state", vendorWith([](auto& v) { v.HasPayCountry = true; }),
         QStringLiteral("Cannot Save. The Send Payment \"State\" cannot be blank.\r\nPlease choose a Send Payment \"State\""), "cbPayState", 1},
        {"customer valid", customerWith([](auto&) {}), QString(), nullptr, -1},
        {"customer name", customerWith([](auto& v) { v.Name.clear(); }), blank("Customer", "specify"), "NameEdit", -1},
        {"customer state", customerWith([](auto& v) { v.HasState = false; }), blank("State", "choose"), "cbState", 0},
        {"customer credit", customerWith([](auto& v) { v.CreditLimit = QStringLiteral(" "); v.HasAccount = false; }),
         blank("Credit Limit", "specify"), "CreditEdit", 2},
        {"customer account", customerWith([](auto& v) { v.HasAccount = false; }), blank("Account", "choose"), "cbAccount", 3},
        {"customer tax code", customerWith([](auto& v) { v.HasTaxCode = false; }), blank("Tax Code", "choose"), "cbTaxCode", 3},
        {"customer jurisdiction", customerWith([](auto& v) { v.JurisdictionEnabled = true; }), blank("Tax Jurisdiction", "choose"),
         "cbUrisdiction", 3},
        {"customer disabled jurisdiction", customerWith([](auto& v) { v.JurisdictionEnabled = false; }), QString(), nullptr, -1},
        {"customer mail", customerWith([](auto& v) { v.EMail = QStringLiteral("a b@c.d"); }), badMail, "EMailEdit", 3},
        {"payee valid", payeeWith([](auto&) {}), QString(), nullptr, -1},
        {"payee name", payeeWith([](auto& v) { v.Name = QStringLiteral(" "); }), blank("Payee", "specify", "\r\n "), "NameEdit", -1},
        {"payee code", payeeWith([](auto& v) { v.Code.clear(); }), blank("Code", "specify", "\r\n "), "NumberEdit", -1},
        {"payee state", payeeWith([](auto& v) { v.HasState = false; }), blank("State", "choose", "\r\n "), "cbState", 0},
        {"payee mail", payeeWith([](auto& v) { v.EMail = QStringLiteral("nope"); }),
         QStringLiteral("Cannot Save. The \"E-mail\" is incorrect.\r\n Please specify a \"E-mail\""), "EMailEdit", 0},
    };
    for (const Case& c : cases) {
        const auto refusal = c.Check();
        // An empty Text marks an accepted row. A wrong verdict ends the test here, before the
        // refusal is read.
        ASSERT_EQ(refusal.has_value(), !c.Text.isEmpty()) << c.Name;
        if (!refusal)
            continue;
        EXPECT_EQ(refusal->Text, c.Text) << c.Name;
        EXPECT_STREQ(refusal->Focus, c.Focus) << c.Name;
        EXPECT_EQ(refusal->Page, c.Page) << c.Name;
    }
}

// The arguments are the current name, the first name and the last name. A name already typed is
// never replaced, and a single part is not enough to build one.
TEST(PersonRules, NameIsComposedOnlyFromBothPartsIntoABlankName)
{
    EXPECT_EQ(ComposeName(QString(), QStringLiteral("Ann"), QStringLiteral("Lee")), "Ann Lee");
    // The name " " counts as blank and is replaced. The blank typed after "Ann" stays and the
    // joining one is added, hence two blanks.
    EXPECT_EQ(ComposeName(QStringLiteral(" "), QStringLiteral("Ann "), QStringLiteral("Lee")), "Ann  Lee");   // the parts as typed
    EXPECT_EQ(ComposeName(QStringLiteral("Lee & Co"), QStringLiteral("Ann"), QStringLiteral("Lee")), "Lee & Co");
    EXPECT_EQ(ComposeName(QString(), QStringLiteral("Ann"), QStringLiteral(" ")), "");
    EXPECT_EQ(ComposeName(QString(), QString(), QStringLiteral("Lee")), "");
}

// These functions work on plain row indexes, with -1 for no default, so the rules can be tested
// without the grid. The results are computed while the table is built; the loop only compares
// them.
TEST(PersonRules, TheDefaultShipToFollowsAddsDeletesAndMarkerClicks)
{
    struct Case {
        const char* Name;
        int Result;
        int Expected;
    };
    // AfterDelete takes the number of rows left, the old default, the deleted row and the answer
    // to the question. With default 2 and row 0 deleted, the same address moves up to 1. With a No
    // nothing was removed, so the count is still 3 and the default stays 2. A click counts as a
    // marker click up to position 15; at 16 it only selects the row.
    const Case cases[] = {
        {"first added becomes the default", DefaultShipToAfterAdd(1, -1), 0},
        {"a second add keeps it", DefaultShipToAfterAdd(2, 0), 0},
        {"delete before the default moves it up", DefaultShipToAfterDelete(2, 2, 0, true), 1},
        {"delete after the default keeps it", DefaultShipToAfterDelete(2, 0, 1, true), 0},
        {"delete of the default: the first one", DefaultShipToAfterDelete(2, 1, 1, true), 0},
        {"delete of the last one: none", DefaultShipToAfterDelete(0, 0, 0, true), -1},
        {"No on the question keeps it", DefaultShipToAfterDelete(3, 2, 0, false), 2},
        {"one left without a default", DefaultShipToAfterDelete(1, -1, 0, false), 0},
        {"click in the marker column", DefaultShipToAfterClick(0, 2, 15), 2},
        {"click beside it", DefaultShipToAfterClick(0, 2, 16), 0},
        {"click with no row selected", DefaultShipToAfterClick(1, -1, 3), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Result, c.Expected) << c.Name;
}

// Helpers shared by the three editors. Rows are looked up by code and not by number, so the tests
// do not depend on the keys of the demo data.
class PersonEditorTest : public MasterDataTest {
protected:
    Variant Person(const char* code)
    {
        return Scalar(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = :C"), {QString::fromLatin1(code)});
    }
    Variant State(const char* code)
    {
        return Scalar(QStringLiteral("SELECT ID FROM DE_LOCATIONS WHERE LOCATION_CODE = :C"), {QString::fromLatin1(code)});
    }
    // Opens the class's editor as the lists and commands do (id Null: a new one).
    Variant Edit(const char* className, const Variant& id, Script script)
    {
        // For a new person row stays null. For an existing one the object carries just its class
        // and key.
        std::unique_ptr<TEzAggregableObject> row;
        if (!id.IsEmptyOrNull()) {
            row = TEzAggregableObject::Create(Manage().DataProvider(), QString::fromLatin1(className));
            row->SetObjectID(id);
        }
        // The script has to be queued before EditObject, which returns only after the window has
        // closed. The result stays Null when the window is cancelled.
        lw::test::Dialogs().Queue(std::move(script));
        Variant result;
        Manage().EditObject(QString::fromLatin1(className), row.get(), result);
        return result;
    }
    // Reads the last number of a code generator from the settings kept on the server. A key that
    // cannot be opened gives Null.
    Variant Generator(const char* key)
    {
        TEzRegistry registry(Manage().DataProvider());
        registry.SetRootKey(QStringLiteral("HKEY_SERVER"));
        if (!registry.OpenKey(Companies + QStringLiteral("Harbor Lane Consulting\\Generators\\") + QLatin1String(key), false))
            return Variant::Null();
        Variant value;
        registry.ReadValue(QStringLiteral("Value"), value);
        return value;
    }
    void SetState(QDialog& dialog, const char* code)
    {
        SetComboValue(Control<TEZComboBoxEx>(dialog, "cbCountry"), 1);
        // Changed is emitted by hand so that the editor reacts to the country before the state is
        // set. The state has to come second, as it depends on the country.
        emit Control<TEZComboBoxEx>(dialog, "cbCountry")->Changed();
        SetComboValue(Control<TEZComboBoxEx>(dialog, "cbState"), State(code));
    }
    static int Page(QDialog& dialog) { return Control<QTabWidget>(dialog, "PageControl")->currentIndex(); }
};

TEST_F(PersonEditorTest, ANewVendorSavesPersonKindAndAddressUnderOneKeyAndAdvancesItsGenerator)
{
    // Read before the window opens. The check at the end therefore covers opening and saving
    // together: the whole process may use up just one number.
    const int before = Generator("Vendor Code").ToInt();
    const Variant id = Edit("CDEVendor", Variant::Null(), [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "New Vendor");
        EXPECT_FALSE(Text(dialog, "NumberEdit").isEmpty());
        EXPECT_TRUE(Control<QCheckBox>(dialog, "DiscontinuedCheckBox")->isChecked());
        Type(dialog, "FirstNameEdit", QStringLiteral("Ann"));
        Type(dialog, "LastNameEdit", QStringLiteral("Lee"));
        // Type only sets the text; leaving the edit is what composes the name, so the signal for
        // it is sent here.
        emit Control<QLineEdit>(dialog, "LastNameEdit")->editingFinished();
        EXPECT_EQ(Text(dialog, "NameEdit"), "Ann Lee");
        Type(dialog, "AddressMemo", QStringLiteral("4 Gull Rock Rd"));
        // The blanks around the city are not stored, as the "Newport" in the query below shows. A
        // payee's name, by contrast, is kept as typed.
        Type(dialog, "CityEdit", QStringLiteral(" Newport "));
        SetState(dialog, "OR");
        // The account is required. One that the editor has already filled in is left alone, and
        // the first entry is taken only when there is none.
        if (GetComboValue(Control<TEZComboBoxEx>(dialog, "cbAccount")).IsEmptyOrNull())
            Control<TEZComboBoxEx>(dialog, "cbAccount")->setCurrentIndex(0);
        Click(dialog, "btnOK");
    });
    ASSERT_FALSE(id.IsEmptyOrNull());
    EXPECT_TRUE(Boxes().Shown().empty());
    // All joins are inner ones, so a row comes back only if person, vendor, address and location
    // all exist and are linked. AE_VENDORS is joined for that reason alone; none of its columns is
    // selected.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT p.PERSON_TYPE || '|' || p.NAME || '|' || p.FIRST_NAME || '|' || a.CITY || '|' || l.LOCATION_CODE"
                                    " || '|' || v.STATUS || '|' || p.COMPANY_ID FROM AE_PERSONS p JOIN AE_VENDORS k ON k.ID = p.ID"
                                    " JOIN V_VENDORS v ON v.ID = p.ID JOIN DE_ADDRESSES a ON a.ID = p.ADDRESS_ID"
                                    " JOIN DE_LOCATIONS l ON l.ID = a.LOCATION_ID WHERE p.ID = :Id"),
                     {id})
                  .ToString(),
              "V|Ann Lee|Ann|Newport|OR|1|1");
    EXPECT_FALSE(Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM AE_PERSONS WHERE ID = :Id"), {id}).IsEmptyOrNull());
    // One save makes exactly one log entry for the new key, although it writes several tables.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_EVENT_LOG WHERE OBJECT_ID = :Id"), {id}).ToInt(), 1);
    EXPECT_EQ(Generator("Vendor Code").ToInt(), before + 1);
}

TEST_F(PersonEditorTest, CancelWritesNothing)
{
    const QString before = Digest();
    // The digest is compared once after all three editors, so it also shows that merely opening
    // them and suggesting a code writes nothing.
    for (const char* className : {"CDEVendor", "CDECustomer", "CDEPayee"}) {
        const Variant id = Edit(className, Variant::Null(), [&](QDialog& dialog) {
            Type(dialog, "NameEdit", QStringLiteral("Nobody"));
            dialog.reject();
        });
        EXPECT_TRUE(id.IsNull()) << className;
    }
    EXPECT_EQ(Digest(), before);
}

TEST_F(PersonEditorTest, ThroughPersonANameAndAnInactiveStatusReachTheRowAndTheListsDropTheVendor)
{
    const Variant office = Person("V-OFFICE");
    const Variant id = Edit("CDEVendor", office, [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Edit Vendor");
        EXPECT_EQ(Text(dialog, "NameEdit"), "Northwest Office Supply");
        EXPECT_EQ(Text(dialog, "CityEdit"), "Beaverton");
        Type(dialog, "NameEdit", QStringLiteral("NW Office Supply"));
        // Despite its name, the box is checked for an active vendor: clearing it stores ACTIVE 0.
        Check(dialog, "DiscontinuedCheckBox", false);
        Click(dialog, "btnOK");
    });
    EXPECT_TRUE(id.Equals(office));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME || '|' || ACTIVE FROM AE_PERSONS WHERE ID = :Id"), {office}).ToString(),
              "NW Office Supply|0");
    // A newly created object is used, so the values come through the object model as a list or
    // another window would get them. The name is reached through the vendor's Person object and
    // the status directly on the vendor.
    auto vendor = TEzAggregableObject::Create(Manage().DataProvider(), QStringLiteral("CDEVendor"));
    vendor->SetObjectID(office);
    EXPECT_EQ(vendor->GetPropertyByName(QStringLiteral("Status"))->GetValue().ToInt(), 0);
    EXPECT_EQ(vendor->GetPropertyByName(QStringLiteral("Person"))->GetAsObject()->GetPropertyByName(QStringLiteral("Name"))->GetAsString(),
              "NW Office Supply");
    // Address rows are unchanged by a name edit.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CITY FROM V_VENDORS WHERE ID = :Id"), {office}).ToString(), "Beaverton");
    auto active = Manage().GetCollection(QStringLiteral("collections.ActivVendors"));
    // The vendor must be gone from the collection of active ones, and it is looked for by key
    // because its name has just changed.
    for (int i = 0; i < active->GetCount(); ++i)
        EXPECT_FALSE(active->GetItem(i)->GetObjectID().Equals(office));
}

TEST_F(PersonEditorTest, ATakenCodeIsRefusedAfterTheFieldChecks)
{
    Edit("CDEVendor", Variant::Null(), [&](QDialog& dialog) {
        Type(dialog, "NameEdit", QStringLiteral("Second office"));
        // Matches the stored V-OFFICE although case and surrounding blanks differ. The code and
        // the e-mail are both wrong at this point, and the e-mail is reported first, because the
        // search for a taken code runs after the field checks.
        Type(dialog, "NumberEdit", QStringLiteral(" v-office "));
        Type(dialog, "EMailEdit", QStringLiteral("bad"));
        Click(dialog, "btnOK");
        EXPECT_EQ(Boxes().Last().Text, "Cannot Save. The \"E-mail\" is incorrect.\r\nPlease specify a \"E-mail\"");
        EXPECT_EQ(Page(dialog), 1);
        EXPECT_EQ(Focused(dialog), "EMailEdit");
        // An empty e-mail is allowed, so clearing it is enough to get on to the check of the code.
        Type(dialog, "EMailEdit", QString());
        Click(dialog, "btnOK");
        EXPECT_EQ(Boxes().Last().Text, "Cannot Save. The \"Code\" already exists.\r\nPlease specify a new \"Code\"");
        EXPECT_EQ(Focused(dialog), "NumberEdit");
        dialog.reject();
    });
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_PERSONS WHERE NAME = 'Second office'")).ToInt(), 0);
}

TEST_F(PersonEditorTest, TheMailButtonRefusesABadAddressAndCopyFillsTheSendPaymentAddress)
{
    Edit("CDEVendor", Person("V-PACPWR"), [&](QDialog& dialog) {
        Type(dialog, "EMailEdit", QStringLiteral("not a mail"));
        Click(dialog, "EMailButton");
        // The button has its own text without "Cannot Save.", since nothing is being saved, but it
        // moves to the same tab as the check on OK.
        EXPECT_EQ(Boxes().Last().Text, "The \"E-mail\" is incorrect.\r\n Please specify a \"E-mail\"");
        EXPECT_EQ(Page(dialog), 1);
        // Called directly on the window's class. The cast holds because CDEVendor is opened with
        // TfrmVendor.
        static_cast<TfrmVendor&>(dialog).CopyButtonClick();
        EXPECT_EQ(Control<QPlainTextEdit>(dialog, "PayAddressMemo")->toPlainText(), "1 Utility Way");
        EXPECT_EQ(Text(dialog, "PayCityEdit"), "Portland");
        EXPECT_TRUE(GetComboValue(Control<TEZComboBoxEx>(dialog, "cbPayState")).Equals(State("OR")));
        dialog.reject();
    });
}

TEST_F(PersonEditorTest, ACustomerRefusesItselfOrOneBelowAsMasterAndANewOneAcceptsAny)
{
    const Variant birch = Person("C-BIRCH");
    const Variant dogwood = Person("C-DOGWD");
    Edit("CDECustomer", birch, [&](QDialog& dialog) {
        auto* master = Control<TEZComboBoxEx>(dialog, "cbMasterCustomer");
        // A customer may be neither its own master nor placed below one that is already below it,
        // as either would close a circle. Dogwood stands below Birch. After each refusal the combo
        // is empty again and not back at the rejected choice.
        for (const Variant& refused : {birch, dogwood}) {
            SetComboValue(master, refused);
            emit master->Changed();
            EXPECT_EQ(Boxes().Last().Text, "You cannot choose this Master Customer");
            EXPECT_TRUE(GetComboValue(master).IsEmptyOrNull());
        }
        dialog.reject();
    });
    // The boxes of the first window are still in the list, so the second part compares with this
    // count and not with zero.
    const size_t shown = Boxes().Shown().size();
    Edit("CDECustomer", Variant::Null(), [&](QDialog& dialog) {
        auto* master = Control<TEZComboBoxEx>(dialog, "cbMasterCustomer");
        // The same Dogwood that was refused above is accepted here, because a new customer has
        // nobody below it yet.
        SetComboValue(master, dogwood);
        emit master->Changed();
        EXPECT_EQ(Boxes().Shown().size(), shown);
        EXPECT_TRUE(GetComboValue(master).Equals(dogwood));
        dialog.reject();
    });
}

TEST_F(PersonEditorTest, ANonTaxableCodeClearsAndDisablesTheJurisdictionAndANewCustomerSaves)
{
    const Variant id = Edit("CDECustomer", Variant::Null(), [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "New Customer");
        EXPECT_FALSE(Text(dialog, "NumberEdit").isEmpty());
        auto* jurisdiction = Control<TEZComboBoxEx>(dialog, "cbUrisdiction");
        auto* taxCode = Control<TEZComboBoxEx>(dialog, "cbTaxCode");
        SetComboValue(taxCode, 1);
        emit taxCode->Changed();
        EXPECT_TRUE(jurisdiction->isEnabled());
        // A jurisdiction is chosen first, so that the switch to the second tax code has something
        // to clear.
        jurisdiction->setCurrentIndex(0);
        SetComboValue(taxCode, 2);   // "NON"
        emit taxCode->Changed();
        EXPECT_FALSE(jurisdiction->isEnabled());
        EXPECT_TRUE(GetComboValue(jurisdiction).IsEmptyOrNull());
        Type(dialog, "NameEdit", QStringLiteral("Spruce Cafe"));
        if (GetComboValue(Control<TEZComboBoxEx>(dialog, "cbAccount")).IsEmptyOrNull())
            Control<TEZComboBoxEx>(dialog, "cbAccount")->setCurrentIndex(0);
        Click(dialog, "btnOK");
    });
    ASSERT_FALSE(id.IsEmptyOrNull()) << (Boxes().Shown().empty() ? QString() : Boxes().Last().Text).toStdString();
    // COALESCE turns the missing jurisdiction into '-'. A NULL would otherwise make the whole text
    // NULL and hide the other columns. The credit limit of 0 was not typed; it comes from the new
    // customer's defaults.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT p.PERSON_TYPE || '|' || p.NAME || '|' || c.TAX_CODE_ID || '|' || COALESCE(CAST(c.TAX_JURISDICTION_ID AS VARCHAR(20)), '-')"
                                    " || '|' || c.CREDIT_LIMIT FROM AE_PERSONS p JOIN AE_CUSTOMERS c ON c.ID = p.ID WHERE p.ID = :Id"),
                     {id})
                  .ToString(),
              "C|Spruce Cafe|2|-|0");
}

TEST_F(PersonEditorTest, APayeeStoresItsTextsAsTyped)
{
    const Variant id = Edit("CDEPayee", Variant::Null(), [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "New Payee");
        // The outer blanks are typed on purpose. The brackets in the query make them visible, so a
        // trim added to name or code would show up at once.
        Type(dialog, "NameEdit", QStringLiteral(" Lena Park "));
        Type(dialog, "NumberEdit", QStringLiteral(" O-PARK"));
        Click(dialog, "btnOK");
    });
    ASSERT_FALSE(id.IsEmptyOrNull());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT '[' || NAME || '|' || CODE || ']' || PERSON_TYPE FROM AE_PERSONS WHERE ID = :Id"), {id}).ToString(),
              "[ Lena Park | O-PARK]O");
}

TEST_F(PersonEditorTest, AnotherDesksChangeToAnotherFieldSurvivesTheEditorsSaveAndTheLaterSaveOfOneFieldWins)
{
    const Variant alder = Person("C-ALDER");
    // Reads the column from the database on each call. A column name cannot be a bound parameter,
    // so it is put into the text, while the key is bound.
    const auto field = [&](const char* column) {
        return Scalar(QStringLiteral("SELECT %1 FROM AE_PERSONS WHERE ID = :Id").arg(QLatin1String(column)), {alder}).ToString();
    };
    // The fixture's SQL runs on a connection of its own: another desk.
    Edit("CDECustomer", alder, [&](QDialog& dialog) {
        // The editor has already loaded the old name when this update arrives. Its save may write
        // only what was changed in the window; if it wrote all fields, the old name would come
        // back.
        Exec(QStringLiteral("UPDATE AE_PERSONS SET NAME = 'Alder Street Bakery & Cafe' WHERE ID = :Id"), {alder});
        Type(dialog, "FaxEdit", QStringLiteral("541-555-0199"));
        ChooseJurisdiction(dialog);
        Click(dialog, "btnOK");
    });
    EXPECT_EQ(field("NAME") + "|" + field("FAX"), "Alder Street Bakery & Cafe|541-555-0199");
    Edit("CDECustomer", alder, [&](QDialog& dialog) {
        // Now both desks change the same field. There is no warning, and the value saved last, the
        // editor's 0100, stands.
        Exec(QStringLiteral("UPDATE AE_PERSONS SET FAX = '541-555-0111' WHERE ID = :Id"), {alder});
        Type(dialog, "FaxEdit", QStringLiteral("541-555-0100"));
        Click(dialog, "btnOK");
    });
    EXPECT_EQ(field("NAME") + "|" + field("FAX"), "Alder Street Bakery & Cafe|541-555-0100");
}

// The settings write fails the first time: the save is one transaction.
class FailingPersonSaveTest : public PersonEditorTest {
protected:
    FailingPersonSaveTest()
    {
        // Set in the constructor, so it is in place before the fixture's SetUp runs. Only the
        // first call of the procedure fails, which is why the second OK can go through without any
        // further step.
        FExtraProcedures = [](lw::db::ProcCatalog& catalog) {
            lw::test::FailAtCall(catalog, QStringLiteral("ae_rg_RegWriteValue"), 1);
        };
    }

    // Fails the save once, then saves: the box shows after the rollback, and the
    // database is as it was while the input stays.
    void SaveFailsOnceThenSaves(const char* className)
    {
        // Starts at -1, a level that no transaction has, so the later check for 0 also fails if
        // the box was never shown.
        int levelAtBox = -1;
        // SetPresenter returns the presenter it replaces. It is called with null first because the
        // new one has to capture the old one.
        const auto previous = lw::ui::MessageBox::SetPresenter(nullptr);
        lw::ui::MessageBox::SetPresenter([&, previous](const MessageBoxRequest& request, QWidget* parent) {
            // The level is read at the moment the box appears. Asked after the click, it would not
            // tell whether the rollback came before or after the message. The request is then
            // passed on, so Boxes() still records it.
            levelAtBox = Manage().DataProvider()->TransactionLevel();
            return previous(request, parent);
        });
        QString before;
        const Variant id = Edit(className, Variant::Null(), [&](QDialog& dialog) {
            // Taken inside the script, with the editor open, so the comparison covers the failed
            // save and nothing that opening the window might do.
            before = Digest();
            Type(dialog, "NameEdit", QStringLiteral("Retry Ltd"));
            // This helper serves more than one editor. findChild gives null where a window has no
            // such combo, and the step is then skipped.
            if (auto* account = dialog.findChild<TEZComboBoxEx*>(QStringLiteral("cbAccount"));
                account && GetComboValue(account).IsEmptyOrNull())
                account->setCurrentIndex(0);
            Click(dialog, "btnOK");
            EXPECT_EQ(Boxes().Last().Title, "Warning");
            EXPECT_EQ(Boxes().Last().Text, "ae_rg_RegWriteValue: failed on purpose");
            EXPECT_EQ(levelAtBox, 0);
            // The window has not been accepted, so it is still open with its input, and the next
            // click can try again.
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
            EXPECT_EQ(Digest(), before);
            EXPECT_EQ(Text(dialog, "NameEdit"), "Retry Ltd");
            Click(dialog, "btnOK");
        });
        // The old presenter goes back before the ASSERT, which would leave this function early.
        // The one being removed refers to local variables and must not outlive them.
        lw::ui::MessageBox::SetPresenter(previous);
        ASSERT_FALSE(id.IsEmptyOrNull());
        // One row shows that the second save wrote the person and that the first left nothing
        // behind.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_PERSONS WHERE NAME = 'Retry Ltd'")).ToInt(), 1);
    }
};

TEST_F(FailingPersonSaveTest, AFailedVendorSaveLeavesEverythingAsItWas)
{
    // The ASSERT inside the helper ends only the helper, so steps added after this call would run
    // even when it fails.
    SaveFailsOnceThenSaves("CDEVendor");
}

TEST_F(FailingPersonSaveTest, AFailedPayeeSaveRollsBackBeforeItsBox)
{
    SaveFailsOnceThenSaves("CDEPayee");
}

}  // namespace
