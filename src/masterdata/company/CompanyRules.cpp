/*
 * Holds the decisions of the company set-up windows as functions over plain values, sharing no
 * state. The checks return the first refusal or nothing, so a caller may save when the result is
 * empty. CheckOptions builds on FirstTooLongGenerator and passes its index on, while the other
 * functions stand alone.
 */
#include "masterdata/company/CompanyRules.h"

#include "controls/manager/ManageUtils.h"

#include <algorithm>
#include <cmath>

std::optional<TRefusal> CheckCompany(const TCompanyValues& v)
{
    if (v.Name.trimmed().isEmpty())
        return TRefusal{QStringLiteral("Company name can't be blank!"), "edtName"};
    // The e-mail is optional: blanks alone count as none, and surrounding blanks are cut before
    // the check.
    if (!v.Email.trimmed().isEmpty() && !IsValidEMail(v.Email.trimmed()))
        return TRefusal{QStringLiteral("Entered e-mail is invalid!"), "edtEMail"};
    const QString state = QStringLiteral("You must select State/Province!");
    if (!v.BillState)
        return TRefusal{state, "cbBillState"};
    if (!v.ShipState)
        return TRefusal{state, "cbShipState"};
    const QString country = QStringLiteral("You must select Country!");
    if (!v.BillCountry)
        return TRefusal{country, "cbBillCountry"};
    if (!v.ShipCountry)
        return TRefusal{country, "cbShipCountry"};
    return std::nullopt;
}

// A blank stored name means there is no old key to move. The comparison is case-sensitive, so
// "Acme" to "ACME" counts as a rename.
bool RenamesSettings(const QString& storedName, const QString& newName)
{
    return !storedName.trimmed().isEmpty() && storedName.trimmed() != newName.trimmed();
}

QSize FitPicture(QSize picture, QSize area)
{
    if (picture.width() <= area.width() && picture.height() <= area.height())
        return picture;
    // The smaller ratio keeps both sides inside the area: 410 x 65 in 205 x 65 gives min(0.5, 1) =
    // 0.5, so 205 x 33 after rounding 32.5 up.
    const double f = std::min(double(area.width()) / picture.width(), double(area.height()) / picture.height());
    return {int(std::lround(f * picture.width())), int(std::lround(f * picture.height()))};
}

std::optional<int> FirstTooLongGenerator(const QVector<TGeneratorValues>& generators)
{
    for (int i = 0; i < generators.size(); ++i) {
        QString code;
        // The limit applies to the finished code, with the mask applied to the value, and not to
        // the mask alone. A code of exactly 64 characters passes.
        ApplyMask(QString::number(generators[i].Value), generators[i].Mask, code);
        if (code.size() > 64)
            return i;
    }
    return std::nullopt;
}

std::optional<TOptionsRefusal> CheckOptions(bool hasWorkingCompany, bool fullMode, const QVector<TGeneratorValues>& changed)
{
    if (!hasWorkingCompany)
        return TOptionsRefusal{NoWorkingCompany};
    // Outside full mode the generators are not looked at. The index in the refusal counts within
    // the changed list passed in.
    if (fullMode)
        if (const auto bad = FirstTooLongGenerator(changed))
            return TOptionsRefusal{TooLongCode, *bad};
    return std::nullopt;
}

int ListColor(const QString& userValue, const QString& serverValue, int defaultColor)
{
    for (const QString& text : {userValue, serverValue}) {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        // A text that is not a decimal integer falls through to the next source, while "0" is a
        // valid colour and stops the search.
        if (ok && !text.trimmed().isEmpty())
            return value;
    }
    return defaultColor;
}
