/*
 * Typed ledger objects are created from short codes, filled from their database rows, copied and
 * asked for balances, with the refusals checked by their exact text. An object starts empty, gets
 * its id through SetObjectID and is filled by Load; setting another id drops what was loaded,
 * including objects it owns. Assign and Clone give the target its own copies of those owned
 * objects, so source and target can change or go independently. Kinds that cannot be cloned still
 * can be created and raise when Clone is called.
 */
#include "EngineFixture.h"

#include "engine/operations/AEBill.h"
#include "engine/operations/AECheck.h"
#include "engine/operations/AEOperation.h"
#include "engine/operations/AEPerson.h"
#include "engine/operations/AEScheduledTask.h"
#include "platform/core/DateTime.h"

namespace {

class TypedObjectTest : public EngineTest {};

using lw::test::RaisedText;

TEST_F(TypedObjectTest, GatewayMakesPersonsAndSourceItemsByExactTrimmedCode)
{
    // A null type means that the gateway must answer with no object for that code. An empty fill
    // text means that the kind exists but has no procedure to load it from.
    struct Case { const char* code; const char* type; const char* display; const char* fill; };
    // Blanks around a code are dropped, so " V " makes a vendor, but case counts: "v" gives
    // nothing, as do an unknown and an empty code.
    const Case persons[] = {
        {" V ", "V", "Vendor", "ae_vendor_detail"}, {"E", "E", "Employee", "ae_employee_detail"},
        {"O", "O", "Payee", "ae_payee_detail"},     {"C", "C", "Customer", "ae_customer_detail"},
        {"v", nullptr, nullptr, nullptr},            {"X", nullptr, nullptr, nullptr},
        {"", nullptr, nullptr, nullptr},
    };
    for (const Case& c : persons) {
        std::unique_ptr<TAEPerson> person = Gateway().CreatePerson(QString::fromLatin1(c.code));
        if (!c.type) {
            EXPECT_EQ(person, nullptr) << c.code;
            continue;
        }
        ASSERT_NE(person, nullptr) << c.code;
        EXPECT_EQ(person->TypeCode(), QLatin1String(c.type));
        EXPECT_EQ(person->DisplayName(), QLatin1String(c.display));
        EXPECT_EQ(person->FillProcedure(), QLatin1String(c.fill));
        // The gateway chooses the kind and no more; the caller still has to set an id and load.
        EXPECT_TRUE(person->ObjectID().isEmpty());
        EXPECT_FALSE(person->Loaded());
    }
    const Case items[] = {
        {"CR", "CR", "Check", "ae_check_register_detail"}, {" IN", "IN", "Invoice", ""}, {"RC", "RC", "Receipt", ""},
        {"BE", "BE", "Bill", "ae_bill_header_get_by_id"},  {"cr", nullptr, nullptr, nullptr}, {"OP", nullptr, nullptr, nullptr},
    };
    for (const Case& c : items) {
        std::unique_ptr<TAESourceItem> item = Gateway().CreateSourceItem(QString::fromLatin1(c.code));
        if (!c.type) {
            EXPECT_EQ(item, nullptr) << c.code;
            continue;
        }
        ASSERT_NE(item, nullptr) << c.code;
        EXPECT_EQ(item->TypeCode(), QLatin1String(c.type));
        EXPECT_EQ(item->DisplayName(), QLatin1String(c.display));
        EXPECT_EQ(item->FillProcedure(), QLatin1String(c.fill));
    }
}

TEST_F(TypedObjectTest, AccountLoadsItsRowAndParent)
{
    TAEAccount account(&Gateway());
    account.SetObjectID(AccountId("1010"));
    account.Load();
    EXPECT_TRUE(account.Loaded());
    EXPECT_EQ(account.Account(), QStringLiteral("1010"));
    EXPECT_EQ(account.Description(), QStringLiteral("Operating Checking"));
    EXPECT_EQ(account.AccountType(), QStringLiteral("B"));
    EXPECT_EQ(account.PlusSide(), QStringLiteral("D"));
    EXPECT_EQ(account.BankName(), QStringLiteral("First Harbor Bank"));
    EXPECT_EQ(account.RoutingNumber(), QStringLiteral("123000848"));
    // Loading the account also creates its parent object, identified by the id from the row.
    ASSERT_NE(account.ParentAccount(), nullptr);
    EXPECT_EQ(account.ParentAccount()->ObjectID(), AccountId("1000"));
    // SetObjectID clears: the owned parent goes.
    account.SetObjectID(AccountId("1000"));
    EXPECT_EQ(account.ParentAccount(), nullptr);
    EXPECT_FALSE(account.Loaded());

    TAEAccount empty(&Gateway());
    empty.Load();   // nothing to read
    // Without an id, Load raises nothing and still marks the object as loaded, so Loaded() does
    // not prove that a row was found.
    EXPECT_TRUE(empty.Loaded());
    EXPECT_TRUE(empty.Account().isEmpty());
}

TEST_F(TypedObjectTest, LoadRaisesForAMissingRowAndAKindWithoutFillProcedure)
{
    TAEAccount gone(&Gateway());
    gone.SetObjectID(QStringLiteral("987654"));
    // An id that matches no row is an error, unlike an empty id. The text carries the display name
    // and the id, and the object stays unloaded.
    EXPECT_EQ(RaisedText([&] { gone.Load(); }),
              QStringLiteral("AEObject: Cannot fill object with data. Object not found.\r\nClass: Account\r\nID: 987654"));
    EXPECT_FALSE(gone.Loaded());
    TAEInvoice invoice(&Gateway());
    // The invoice has no id either, yet it raises where the empty account above did not: the
    // missing fill procedure is noticed before the missing id.
    EXPECT_EQ(RaisedText([&] { invoice.Load(); }),
              QStringLiteral("AEObject: Cannot fill object with data. Fill procedure not specified.\r\nClass: Invoice"));
}

TEST_F(TypedObjectTest, VendorOwnsTheAccountItLoadsAndAssignStaysWithinItsKind)
{
    TAEVendor vendor(&Gateway());
    vendor.SetObjectID(PersonId("V-OFFICE"));
    vendor.Load();
    EXPECT_EQ(vendor.Name(), QStringLiteral("Northwest Office Supply"));
    ASSERT_NE(vendor.Account(), nullptr);
    EXPECT_EQ(vendor.Account()->ObjectID(), AccountId("2100"));

    TAEVendor copy(&Gateway());
    copy.Assign(vendor);
    EXPECT_EQ(copy.ObjectID(), vendor.ObjectID());
    EXPECT_EQ(copy.Name(), vendor.Name());
    ASSERT_NE(copy.Account(), nullptr);
    // Each vendor frees its own account, so Assign must create a second object with the same id
    // instead of copying the pointer.
    EXPECT_NE(copy.Account(), vendor.Account());
    EXPECT_EQ(copy.Account()->ObjectID(), vendor.Account()->ObjectID());

    TAECustomer customer(&Gateway());
    customer.SetObjectID(PersonId("C-ALDER"));
    customer.Load();
    copy.Assign(customer);   // another kind: nothing at all
    EXPECT_EQ(copy.Name(), QStringLiteral("Northwest Office Supply"));

    vendor.SetObjectID(PersonId("V-PACPWR"));   // frees the account it loaded
    EXPECT_EQ(vendor.Account(), nullptr);
    EXPECT_TRUE(vendor.Name().isEmpty());

    // The vendor has already freed its account at this point. The copy still holds 2100 and can
    // pass it on to a clone, which shows that nothing was shared.
    std::unique_ptr<TAEObject> clone = copy.Clone();
    ASSERT_NE(dynamic_cast<TAEVendor*>(clone.get()), nullptr);
    EXPECT_EQ(static_cast<TAEVendor*>(clone.get())->Account()->ObjectID(), AccountId("2100"));

    // Employees and payees read no account.
    TAEPayee payee(&Gateway());
    payee.SetObjectID(PersonId("O-ELLIS"));
    payee.Load();
    EXPECT_EQ(payee.City(), QStringLiteral("Portland"));
    // The payee's row was read, as the city shows, so the null account comes from its kind and not
    // from a failed load.
    EXPECT_EQ(payee.Account(), nullptr);
    TAEEmployee admin(&Gateway());
    admin.SetObjectID(QStringLiteral("1"));
    admin.Load();
    EXPECT_EQ(admin.Name(), QStringLiteral("Dana Whitfield"));
}

TEST_F(TypedObjectTest, PersonListStartsWithIdCodeAndName)
{
    TAECustomer customer(&Gateway());
    lw::db::RecordSetPtr list = customer.OpenPersonList();
    // The columns are read by position below, so a shorter list has to end the test here. Further
    // columns after the first three are allowed.
    ASSERT_GE(list->FieldCount(), 3);
    EXPECT_EQ(list->Fields(0).Name(), QStringLiteral("ID"));
    EXPECT_EQ(list->Fields(1).Name(), QStringLiteral("CODE"));
    EXPECT_EQ(list->Fields(2).Name(), QStringLiteral("NAME"));
    EXPECT_EQ(list->RecordCount(), Count(QStringLiteral("V_CUSTOMERS")));
}

TEST_F(TypedObjectTest, AbstractKindsRaiseOnClone)
{
    TAEPerson person(&Gateway());
    TAEReceipt receipt(&Gateway());
    TAEBill bill(&Gateway());
    TAEScheduledTask task(&Gateway());
    TAESourceItem item(&Gateway());
    // The calls go through base pointers, so each object's own override, or the raising default,
    // is what answers. That these kinds can be declared at all means the refusal comes at run
    // time.
    for (TAEObject* object : std::initializer_list<TAEObject*>{&person, &receipt, &bill, &task, &item})
        EXPECT_EQ(RaisedText([&] { object->Clone(); }), QStringLiteral("Abstract Error")) << object->DisplayName().toStdString();
}

TEST_F(TypedObjectTest, BalancesRefuseAMissingAccount)
{
    TAEAccount account(&Gateway());
    // With no id the method refuses by itself, before any procedure is called; compare the
    // messages further down, which name the procedure.
    EXPECT_EQ(RaisedText([&] { account.GetAccountBalance(lw::Today()); }),
              QStringLiteral("AEAccount: GetAccountBalance: Self.ObjectID is not properly initialized."));
    EXPECT_EQ(RaisedText([&] { account.GetAccountOpeningBalance(); }),
              QStringLiteral("AEAccount: GetAccountOpeningBalance: Self.ObjectID is not properly initialized."));
    // A well-formed id without an account passes the first check, and the failure then comes from
    // the stored procedure. Texts are compared exactly, blanks included.
    account.SetObjectID(QStringLiteral("987654"));
    EXPECT_EQ(RaisedText([&] { account.GetAccountBalance(lw::Today()); }),
              QStringLiteral("AEAccount: GetAccountBalance:  stored procedure 'ae_chart_of_accounts_getbalance' error."));
    EXPECT_EQ(RaisedText([&] { account.GetAccountOpeningBalance(); }),
              QStringLiteral("AEAccount: GetAccountOpeningBalance: stored procedure 'ae_chart_of_accounts_getopeningbalance' error."));
    account.SetObjectID(AccountId("1020"));
    // An existing account with no entries has a balance of 0; it is not an error.
    EXPECT_EQ(account.GetAccountBalance(lw::Today()), Currency());
    EXPECT_EQ(account.GetAccountOpeningBalance(), Currency());
}

TEST_F(TypedObjectTest, SourceItemNeedsItsIdForTheHeaderRecord)
{
    TAECheck check(&Gateway());
    Variant id;
    // A check that was never written has no id to look up, so the call raises instead of handing
    // back an empty header id.
    EXPECT_EQ(RaisedText([&] { check.GetHeaderRecordID(id); }),
              QStringLiteral("TAESourceItem: GetHeaderRecordID: ObjectID not set."));
}

}  // namespace
