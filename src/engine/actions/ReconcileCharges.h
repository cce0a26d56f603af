#pragma once

// Reconciling a customer's charges: its marked payments applied to its marked charges,
// with a discount allowed and a finance charge per charge; a child customer's charge is
// reached through a pair of transfer entries.

#include "engine/actions/PaymentRows.h"
#include "platform/core/Variant.h"

#include <QStringList>
#include <vector>

class TAEDataProvider;
class TEZDataProvider;
class TEzAggregableObject;

// What the user chose; each charge with the customer it belongs to and its discount reason.
struct TReconcileChoice : TPaymentChoice {
    Variant CustomerID;
    std::vector<int> ChargePersons;
    QStringList DiscountMemos;
    Variant DiscountAccount;
    // The company's receivable and equity accounts the transfers use (Null when not set).
    Variant Receivables, Equity;
    // Who posts the transfers: the object model's provider and the logged-in employee.
    TEZDataProvider* Provider = nullptr;
    TEzAggregableObject* Employee = nullptr;
};

// Writes the finance-charge entry, the discount entries, the transfers and the
// adjustments; nothing when no charge is marked. A default account the apply needs and
// the company lacks is refused (ERefusal) before anything is written; any other failure
// raises. The caller holds the transaction.
void ReconcileCharges(TAEDataProvider& gateway, const TReconcileChoice& chosen);
