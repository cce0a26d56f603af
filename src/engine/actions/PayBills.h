#pragma once

// Paying a vendor's bills: its marked charges settled by its marked credits, a discount
// taken and an interest added per charge, and one new check for the rest.

#include "engine/actions/PaymentRows.h"

#include <QString>

class TAEDataProvider;

// What the user chose.
struct TPayBillsChoice : TPaymentChoice {
    QString VendorID;
    // The new check; none when its amount is 0.
    Currency Check;
    QString BankAccountID;
    QString CheckNumber;
    bool CheckToPrint = false;
};

// Writes the check, the discount entry, the interest entry and the adjustments, in
// that order. A default account the apply needs and the company lacks is refused
// (ERefusal) before anything is written; any other failure raises. The caller holds
// the transaction.
void PayBills(TAEDataProvider& gateway, const TPayBillsChoice& chosen);
