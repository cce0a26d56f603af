// What the payable and payee reports show in the demo: vendor bills aged about 75 days
// (on Net 15 terms) and 120 days, a vendor check charged straight to an expense, and a
// bill and a check for each payee, one of those bills left partly open.
#include "codes/LedgerCodes.h"
#include "schema/demo/DemoLedgerWriter.h"

#include "platform/core/DateTime.h"

#include <cmath>

namespace lw::schema {

namespace {

class PayableWriter : public DemoLedgerWriter {
public:
    explicit PayableWriter(db::Connection& connection)
        : DemoLedgerWriter(connection, QStringLiteral("The demo's %1 was refused.")), FToday(std::floor(Today()))
    {
    }

    Variant Day(int daysAgo) const { return Variant::FromDate(FToday - daysAgo); }

    // A posted bill of a vendor or payee on the payable account, one expense line; its entry.
    Variant Bill(const char* person, const char* kind, const char* number, int daysAgo, const char* expense, Currency amount,
                 const char* description, const Variant& terms = Variant::Null())
    {
        const Variant entry = DemoLedgerWriter::Bill(FToday - daysAgo, person, kind, number, expense, amount, description, terms,
                                                     Variant::Null());
        Post(entry);
        return entry;
    }
    // A posted, printed check from the operating account charged to `account`; its entry.
    Variant Check(const char* person, const char* kind, const char* number, int daysAgo, const char* account, Currency amount,
                  const char* memo)
    {
        const Variant check = Call("ae_br_write_check",
                                   {{"branch_id", 1}, {"login_id", 1}, {"type", kind}, {"bank_account_id", Account("1010")},
                                    {"account_id", Account(account)}, {"pay_to_the_order_id", Person(person)}, {"check_number", number},
                                    {"to_print", codes::Printed}, {"entry_date", Day(daysAgo)}, {"amount", amount}, {"memo", memo}},
                                   "check_register_id");
        const Variant entry = EntryOfCheck(check);
        Post(entry);
        return entry;
    }
    // The check settles that much of the bill on the check's day.
    void Settle(const Variant& bill, const Variant& payment, Currency amount, int daysAgo)
    {
        Call("ae_adjustment_add", {{"BRANCH_ID", "1"}, {"ADJUSTMENT_TYPE", codes::VendorPaymentAdjustment}, {"AMOUNT", amount},
                                   {"SOURCE_ENTRY_ID", bill}, {"DEST_ENTRY_ID", payment}, {"ENTRY_DATE", Day(daysAgo)},
                                   {"STATUS", codes::AdjustmentLive}, {"LOGIN_ID", 1}, {"PROC_NAME", "ae_adjustment_add"}});
    }

private:
    double FToday;
};

}  // namespace

void AddPayableDemoData(db::Connection& connection)
{
    PayableWriter w(connection);
    // The older buckets of the payables aging: one bill due 15 days after its date.
    const Variant net15 = w.Scalar(QStringLiteral("SELECT ID FROM DE_TERMS WHERE DESCRIPTION = 'Net 15'"));
    w.Bill("V-PACPWR", codes::Vendor, "PP-4980", 75, "5210", Currency::FromString(QStringLiteral("96.40")), "Electricity, winter", net15);
    w.Bill("V-LANDLD", codes::Vendor, "RP-0115", 120, "5100", Currency::FromInt(240), "Parking bay rental");
    // Paid at once, straight to an expense: no bill, no payable line.
    w.Check("V-OFFICE", codes::Vendor, "1007", 6, "5300", Currency::FromString(QStringLiteral("42.60")), "Kitchen supplies");

    // The payees: Jordan Ellis paid in full, the post office in part.
    const Variant ellis = w.Bill("O-ELLIS", codes::Payee, "JE-0412", 40, "5400", Currency::FromInt(480), "Contract bookkeeping");
    const Variant ellisPaid = w.Check("O-ELLIS", codes::Payee, "1008", 33, "2100", Currency::FromInt(480), "Contract bookkeeping");
    w.Settle(ellis, ellisPaid, Currency::FromInt(480), 33);
    const Variant box = w.Bill("O-POST", codes::Payee, "HL-2231", 65, "5300", Currency::FromInt(150), "Post office box, half year");
    const Variant boxPaid = w.Check("O-POST", codes::Payee, "1009", 20, "2100", Currency::FromInt(90), "Post office box");
    w.Settle(box, boxPaid, Currency::FromInt(90), 20);
}

}  // namespace lw::schema
