/*
 * Decides the colours, totals and date moves of the payments and charges history from plain
 * values. The row colours come from two shared tables, looked up by a one-letter code and filled
 * on first use, while customer payments use fixed colours. A code without an entry gives an
 * invalid colour.
 */
#include "transactions/payments/PaymentHistoryRules.h"

#include "objmodel/core/uConsts.h"
#include "platform/core/Variant.h"

#include <cmath>

namespace {

QColor FromTColor(TColor color)
{
    // Red is in the lowest byte: 0x000080 gives red 128, green 0, blue 0.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// The adjustment state colour of the code ('1' reconciled … '4' open charge).
QColor StateColor(char code)
{
    if (uConsts::AdjustmentStateColors.empty())
        InitAdjustmentStateColors();
    for (const TAccColor& entry : uConsts::AdjustmentStateColors)
        if (entry.Code == QLatin1Char(code))
            return FromTColor(entry.Color);
    return {};
}

}  // namespace

void TStatementTotals::Add(const QString& type, Currency invoiceArrears, Currency adjusted, Currency unapplied,
                           Currency a0To30, Currency a31To60, Currency a61To90, Currency over90)
{
    Adjusted += adjusted;
    UnappliedPayments += unapplied;
    if (type == QLatin1String("Charge"))
        ChargeSum += invoiceArrears;
    Arrears0To30 += a0To30;
    Arrears31To60 += a31To60;
    Arrears61To90 += a61To90;
    ArrearsOver90 += over90;
}

int GoToDateChange(lw::TDateTime target, lw::TDateTime& from, lw::TDateTime& to, int& showing)
{
    int change = 0;
    const double day = std::floor(target);
    if (std::floor(from) > day) {
        from = target;
        change = 2;
    }
    // Whole days are compared, so a target later on the last day itself is still inside. With to
    // at 110.0, 110.9 changes nothing and 111.0 moves it.
    if (day >= std::floor(to) + 1) {
        to = target;
        change = 2;
    }
    if (showing != 0) {
        showing = 0;
        // This replaces a 2 set above: when a date moved as well, the answer is 1.
        change = 1;
    }
    return change;
}

QColor VendorPaymentColor(int clr)
{
    return StateColor(clr == 0 ? '1' : '2');
}

QColor ChargeColor(Currency adjustedOnSource, const Variant& totalAmount)
{
    // A Null total never counts as fully adjusted.
    return StateColor(!totalAmount.IsEmptyOrNull() && adjustedOnSource == totalAmount.ToCurrency() ? '3' : '4');
}

QColor OpenChargeColor(Currency open)
{
    return StateColor(open == Currency() ? '3' : '4');
}

QColor CustomerPaymentColor(Currency adjustedOnDest, const Variant& totalAmount)
{
    const Currency total = totalAmount.IsEmptyOrNull() ? Currency() : totalAmount.ToCurrency();
    // Tested before the zero case, so a payment whose total is 0 or Null and has nothing adjusted
    // counts as fully adjusted.
    if (adjustedOnDest == total)
        return QColor(128, 0, 0);
    if (adjustedOnDest == Currency())
        return QColor(0, 0, 128);
    return QColor(128, 128, 0);
}

QColor StatementTypeColor(const QString& type, bool customer)
{
    if (type.isEmpty())
        return {};
    if (uConsts::StatementTypeColors.empty())
        InitStatementTypeColors();
    // "Charge" and "Credit" share their first letter; the separate code keeps a customer's credits
    // apart from the charges.
    const QChar code = customer && type == QLatin1String("Credit") ? QLatin1Char('R') : type.at(0);
    for (const TAccColor& entry : uConsts::StatementTypeColors)
        if (entry.Code == code)
            return FromTColor(entry.Color);
    return {};
}

QString StatementText(const QString& text)
{
    return text.left(20);
}
