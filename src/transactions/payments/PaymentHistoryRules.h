#pragma once

// The payments and charges history's decisions over plain values.

#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

#include <QColor>
#include <QString>

// The seven statement totals of one fill.
struct TStatementTotals {
    Currency Adjusted, UnappliedPayments, Arrears0To30, Arrears31To60, Arrears61To90, ArrearsOver90;
    Currency ChargeSum;   // what the charges still owe

    // One statement row; only a TYPE of exactly "Charge" counts its arrears.
    void Add(const QString& type, Currency invoiceArrears, Currency adjusted, Currency unapplied, Currency a0To30,
             Currency a31To60, Currency a61To90, Currency over90);
    Currency TotalBalance() const { return ChargeSum - UnappliedPayments; }
};

// How a go-to changes the filter before it searches: 0 nothing, 1 the showing filter
// went back to "all", 2 a date moved. from and to are changed in place.
int GoToDateChange(lw::TDateTime target, lw::TDateTime& from, lw::TDateTime& to, int& showing);

// Text colours of the rows.
QColor VendorPaymentColor(int clr);                                        // CLR 0 green, else maroon
QColor ChargeColor(Currency adjustedOnSource, const Variant& totalAmount);  // fully adjusted blue, else black
// A consolidated charge: nothing open blue, else black.
QColor OpenChargeColor(Currency open);
QColor CustomerPaymentColor(Currency adjustedOnDest, const Variant& totalAmount);
// The statement's row colour for its TYPE; invalid: the default. Customers look up
// "Credit" as "R".
QColor StatementTypeColor(const QString& type, bool customer);

// A statement text cut to its 20 characters.
QString StatementText(const QString& text);
