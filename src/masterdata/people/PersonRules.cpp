/*
 * Decides whether the values typed in a person window may be saved and which ship-to stays the
 * default, working on plain values without touching a widget. Each Check function runs its tests
 * in a fixed order and returns at the first failure with the message, the object name of the
 * control and the tab page; an empty optional means that no test failed. The default-index
 * functions keep no state, so the caller stores the index they return and passes it in again at
 * the next change.
 */
#include "masterdata/people/PersonRules.h"

#include "controls/manager/ManageUtils.h"

namespace {

QString Blank(const char* field, const char* verb, const char* separator = "\r\n")
{
    // The field fills both %1 places. Blank("Code", "specify") gives: Cannot Save. The "Code"
    // cannot be blank. Then, after the separator: Please specify a "Code".
    return QStringLiteral("Cannot Save. The \"%1\" cannot be blank.%3Please %2 a \"%1\"")
        .arg(QLatin1String(field), QLatin1String(verb), QLatin1String(separator));
}

bool BadMail(const QString& mail)
{
    // An e-mail is optional: empty text or blanks alone pass. Blanks around an address do not get
    // it refused either, as the trimmed copy is tested.
    const QString trimmed = mail.trimmed();
    return !trimmed.isEmpty() && !IsValidEMail(trimmed);
}

const QString BadMailText = QStringLiteral("Cannot Save. The \"E-mail\" is incorrect.\r\nPlease specify a \"E-mail\"");

}  // namespace

std::optional<TPersonRefusal> CheckVendor(const TVendorValues& v)
{
    if (v.Name.trimmed().isEmpty())
        return TPersonRefusal{Blank("Vendor", "specify"), "NameEdit", 0};
    if (v.Code.trimmed().isEmpty())
        return TPersonRefusal{Blank("Code", "specify"), "NumberEdit", -1};
    // A state is demanded only once a country is chosen; an address with neither passes.
    if (v.HasCountry && !v.HasState)
        return TPersonRefusal{Blank("State", "choose"), "cbState", 0};
    if (!v.HasAccount)
        return TPersonRefusal{Blank("Account", "choose"), "cbAccount", 1};
    if (BadMail(v.EMail))
        return TPersonRefusal{BadMailText, "EMailEdit", 1};
    if (v.HasPayCountry && !v.HasPayState)
        return TPersonRefusal{QStringLiteral("Cannot Save. The Send Payment \"State\" cannot be blank.\r\n"
                                             "Please choose a Send Payment \"State\""),
                              "cbPayState", 1};
    return std::nullopt;
}

std::optional<TPersonRefusal> CheckCustomer(const TCustomerValues& v)
{
    if (v.Name.trimmed().isEmpty())
        return TPersonRefusal{Blank("Customer", "specify"), "NameEdit", -1};
    if (v.Code.trimmed().isEmpty())
        return TPersonRefusal{Blank("Code", "specify"), "NumberEdit", -1};
    if (v.HasCountry && !v.HasState)
        return TPersonRefusal{Blank("State", "choose"), "cbState", 0};
    if (v.CreditLimit.trimmed().isEmpty())
        return TPersonRefusal{Blank("Credit Limit", "specify"), "CreditEdit", 2};
    if (!v.HasAccount)
        return TPersonRefusal{Blank("Account", "choose"), "cbAccount", 3};
    if (!v.HasTaxCode)
        return TPersonRefusal{Blank("Tax Code", "choose"), "cbTaxCode", 3};
    // TfrmCustomer disables this combo for a non-taxable code, so such a customer passes without a
    // jurisdiction.
    if (v.JurisdictionEnabled && !v.HasJurisdiction)
        return TPersonRefusal{Blank("Tax Jurisdiction", "choose"), "cbUrisdiction", 3};
    if (BadMail(v.EMail))
        return TPersonRefusal{BadMailText, "EMailEdit", 3};
    return std::nullopt;
}

std::optional<TPersonRefusal> CheckPayee(const TPersonValues& v)
{
    if (v.Name.trimmed().isEmpty())
        return TPersonRefusal{Blank("Payee", "specify", "\r\n "), "NameEdit", -1};
    if (v.Code.trimmed().isEmpty())
        return TPersonRefusal{Blank("Code", "specify", "\r\n "), "NumberEdit", -1};
    if (v.HasCountry && !v.HasState)
        return TPersonRefusal{Blank("State", "choose", "\r\n "), "cbState", 0};
    if (BadMail(v.EMail))
        return TPersonRefusal{QStringLiteral("Cannot Save. The \"E-mail\" is incorrect.\r\n Please specify a \"E-mail\""), "EMailEdit", 0};
    return std::nullopt;
}

std::optional<TPersonRefusal> CheckShipTo(const TShipToValues& v)
{
    if (v.Name.trimmed().isEmpty())
        return TPersonRefusal{Blank("Ship To", "specif"), "NameEdit", -1};
    if (v.Code.trimmed().isEmpty())
        return TPersonRefusal{Blank("Code", "specif"), "NumberEdit", -1};
    if (BadMail(v.EMail))
        return TPersonRefusal{BadMailText, "EMailEdit", -1};
    if (!v.HasTaxCode)
        return TPersonRefusal{Blank("Tax Code", "choose"), "cbTaxCode", -1};
    if (v.JurisdictionEnabled && !v.HasJurisdiction)
        return TPersonRefusal{Blank("Tax Jurisdiction", "choose"), "cbUrisdiction", -1};
    if (v.HasCountry && !v.HasState)
        return TPersonRefusal{Blank("Location", "choose"), "cbState", -1};
    return std::nullopt;
}

QString ComposeName(const QString& name, const QString& firstName, const QString& lastName)
{
    if (name.trimmed().isEmpty() && !lastName.trimmed().isEmpty() && !firstName.trimmed().isEmpty())
        return firstName + QLatin1Char(' ') + lastName;
    return name;
}

int DefaultShipToAfterAdd(int count, int defaultIndex)
{
    // The first entry gives count 1 and so index 0. With count 3 and no default, -1 comes back
    // unchanged.
    return count == 1 ? 0 : defaultIndex;
}

int DefaultShipToAfterDelete(int count, int defaultIndex, int row, bool deleted)
{
    // With the default at 2, deleting row 0 moves it to 1, deleting row 2 leaves -1 for the step
    // below, and deleting row 3 changes nothing.
    if (deleted) {
        if (row == defaultIndex)
            defaultIndex = -1;
        else if (defaultIndex > 0 && row < defaultIndex)
            --defaultIndex;
    }
    // Applies after a No as well: two rows without a default get row 0. An emptied list has count
    // 0 and keeps -1.
    if (count == 1 || (count > 1 && defaultIndex < 0))
        defaultIndex = 0;
    return defaultIndex;
}

int DefaultShipToAfterClick(int defaultIndex, int row, int x)
{
    // The marker strip is 16 pixels wide: x = 15 on row 2 returns 2, while x = 16 returns the old
    // default.
    return row >= 0 && x >= 0 && x <= 15 ? row : defaultIndex;
}
