/*
 * Decides whether a tax jurisdiction and its applied taxes may be saved, without touching a
 * widget. A grid row is first normalized, which fills in priority and dates, and then checked by
 * itself; the dialog check looks at the header values and compares the rows with each other. The
 * checks stop at the first refusal, so their order decides which message the user sees.
 */
#include "masterdata/lists/TaxJurisRules.h"

#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"

#include <QDate>

namespace {

// Null and "" count as empty, but a string of blanks does not.
bool Empty(const Variant& value)
{
    return value.IsEmptyOrNull() || (value.Type() == VarType::String && value.ToString().isEmpty());
}

double Number(const Variant& value)
{
    return value.Type() == VarType::Currency ? value.ToCurrency().ToDouble() : value.ToDouble();
}

}  // namespace

void NormalizeAppliedTax(TAppliedTaxRow& row)
{
    row.Priority = Empty(row.Priority) ? Variant(0) : Variant(row.Priority.ToInt());
    // A date serial of 0 counts as not set, just like an empty value.
    if (Empty(row.DateStart) || row.DateStart.ToDouble() == 0)
        row.DateStart = Variant::FromDate(lw::DateToSerial(QDate(1996, 1, 1)));
    if (Empty(row.DateEnd) || row.DateEnd.ToDouble() == 0)
        row.DateEnd = Variant::FromDate(lw::DateToSerial(QDate(2009, 12, 31)));
}

std::optional<QString> CheckAppliedTax(const TAppliedTaxRow& row)
{
    if (Empty(row.TaxCode))
        return QStringLiteral("You should fill \"Tax Code\".");
    if (Empty(row.TaxType))
        return QStringLiteral("You should select \"Tax Type\".");
    if (Empty(row.PayableEvery))
        return QStringLiteral("You should select \"Pay Mode\".");
    if (Empty(row.Rate))
        return QStringLiteral("You should fill \"Rate(%) / Amount\".");
    // Read after the emptiness test above, so there is a value to convert.
    const double rate = Number(row.Rate);
    const QString type = row.TaxType.ToString();
    // Both bounds are allowed for "R": 0 and 100 pass, 100.5 is refused. Type "F" below has no
    // upper bound, so 250 passes there.
    if (type == QLatin1String("R") && (rate < 0 || rate > 100))
        return QStringLiteral("\"Rate(%) / Amount\" cannot be less than 0% and greater than 100% for selected \"Tax Type\".");
    if (type == QLatin1String("F") && rate < 0)
        return QStringLiteral("\"Rate(%) / Amount\" cannot be less than 0 for selected \"Tax Type\".");
    if (Empty(row.DueOn))
        return QStringLiteral("You should fill \"Due On\".");
    // Equal dates pass, and a row with one of the dates empty skips the comparison.
    if (!Empty(row.DateStart) && !Empty(row.DateEnd) && row.DateEnd.ToDouble() < row.DateStart.ToDouble())
        return QStringLiteral("\"Start Date\" must be less than \"End Date\".");
    return std::nullopt;
}

std::optional<TRefusal> CheckTaxJurisdiction(const TTaxJurisValues& v)
{
    const char* grid = "wwDBGrd_Appl_Taxes";
    if (v.PayableTo.trimmed().isEmpty())
        return TRefusal{QStringLiteral("You should fill \"Payable To\"."), "edtPayableTo"};
    if (!v.HasTaxAccount)
        return TRefusal{QStringLiteral("You should fill \"Tax Account\"."), "cbTaxAccount"};
    if (!v.HasCountry)
        return TRefusal{QStringLiteral("You should select \"Country\"."), "cbCountry"};
    if (!v.HasLocation)
        return TRefusal{QStringLiteral("You should select \"State/Province\"."), "cbLocation"};
    if (v.Rows.isEmpty())
        return TRefusal{QStringLiteral("You should fill \"Tax Applied Grid\"."), grid};
    // Priorities must differ only when all taxes apply together. Rows left without a priority are
    // normalized to 0, so two of them collide here.
    if (v.ApplyToAll)
        for (int i = 0; i < v.Rows.size(); ++i)
            for (int j = i + 1; j < v.Rows.size(); ++j)
                if (v.Rows[i].Priority.ToInt() == v.Rows[j].Priority.ToInt())
                    return TRefusal{QStringLiteral("You should fill \"Tax Applied Grid\" without duplicated \"Priority\"."),
                                    "cbxAllApply"};
    for (const TAppliedTaxRow& row : v.Rows) {
        const QString code = row.TaxCode.ToString().trimmed().toUpper();
        // The inner loop also meets the row itself, so a unique code counts 1 and a duplicate 2 or
        // more. Codes are compared trimmed and in upper case: " ga" equals "GA".
        int same = 0;
        for (const TAppliedTaxRow& other : v.Rows)
            if (other.TaxCode.ToString().trimmed().toUpper() == code)
                ++same;
        if (same >= 2)
            return TRefusal{QStringLiteral("You should fill column \"Tax Code\" without duplicated data."), grid};
    }
    if (v.ApplyToAll)
        for (const TAppliedTaxRow& row : v.Rows)
            if (row.TaxType.ToString() == QLatin1String("F"))
                return TRefusal{QStringLiteral("You can not input  Fixed Amount for checked 'All Apply' \"."), grid};
    return std::nullopt;
}

bool DropRateKey(const QString& text, QChar key)
{
    // Backspace must pass before the character test, which would drop it.
    if (key == QChar(8))
        return false;
    if (!key.isDigit() && key != QLatin1Char(',') && key != QLatin1Char('.'))
        return true;
    try {
        // The key is tried at the end of the text, wherever the cursor stands: "1.2" and "5" are
        // tested as "1.25". The parsed amount is thrown away; the exception is the answer.
        Currency::FromString(text + key);
        return false;
    } catch (const lw::Exception&) {
        return true;
    }
}
