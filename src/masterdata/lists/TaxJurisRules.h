#pragma once

#include "masterdata/lists/TermsRules.h"
#include "platform/core/Variant.h"

#include <QString>
#include <QVector>
#include <optional>

// The tax jurisdiction editor's decisions (widget-free).

// One applied tax as its grid row holds it.
struct TAppliedTaxRow {
    Variant TaxCode, Priority, TaxType, PayableEvery, Rate, DueOn, DateStart, DateEnd;
};

// What a row becomes before it is posted: an empty priority 0, an empty start date
// 1 January 1996, an empty end date 31 December 2009.
void NormalizeAppliedTax(TAppliedTaxRow& row);
// The first row check that refuses the row, none when it may be posted.
std::optional<QString> CheckAppliedTax(const TAppliedTaxRow& row);

struct TTaxJurisValues {
    QString PayableTo;
    bool HasTaxAccount = false;
    bool HasCountry = false;
    bool HasLocation = false;
    bool ApplyToAll = false;
    QVector<TAppliedTaxRow> Rows;
};
// The first of the eight dialog checks that refuses, with the control at fault.
std::optional<TRefusal> CheckTaxJurisdiction(const TTaxJurisValues& values);
// A key the rate edit drops: anything but backspace, digits, "," and ".", and an
// accepted key after which the text no longer reads as an amount.
bool DropRateKey(const QString& text, QChar key);
