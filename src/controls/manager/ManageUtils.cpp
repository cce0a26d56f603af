/*
 * Fills number masks, checks mail addresses, counts the days of a pay period and looks up a
 * company's default account. The first three need only their arguments, plus today's date for two
 * of the period codes. The account lookup goes from Manage() through the current employee to the
 * company, whose name is part of the registry key.
 */
#include "controls/manager/ManageUtils.h"

#include "controls/manager/IManage.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/settings/EzRegistry.h"

#include <QDate>
#include <QRegularExpression>

// Works from the last digit to the first: "123" in "**-**" gives "01-23", and "12345" gives
// "123-45". text is overwritten first, so digits must not be the same string object.
void ApplyMask(const QString& digits, const QString& mask, QString& text)
{
    text = mask;
    // Without a "*" left, digits go in front of the one placed before (the mask's start at first).
    qsizetype previous = 0;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        const qsizetype star = text.lastIndexOf(QLatin1Char('*'));
        if (star >= 0) {
            text[star] = digits[i];
            previous = star;
        } else {
            text.insert(previous, digits[i]);
        }
    }
    text.replace(QLatin1Char('*'), QLatin1Char('0'));
}

bool IsValidEMail(const QString& text)
{
    // A second "@" lands in the domain, where the pattern refuses it.
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    if (at < 0)
        return false;
    const QString local = text.left(at);
    const QString domain = text.mid(at + 1);
    static const QRegularExpression Allowed(QStringLiteral("^[A-Za-z0-9._-]*$"));
    if (local.isEmpty() || domain.size() < 5)
        return false;
    // The first dot decides: "ab.co" passes (3 > 3 is false), "abc.d" does not (4 > 3).
    const qsizetype dot = domain.indexOf(QLatin1Char('.'));
    // Positions count from 1: the dot's position must be at most length - 2.
    if (dot < 0 || dot + 1 > domain.size() - 2)
        return false;
    return Allowed.match(local).hasMatch() && Allowed.match(domain).hasMatch();
}

int PeriodDayCount(const QString& code, QStringList* list)
{
    if (code.isEmpty())
        return -1;
    const QDate today = QDate::currentDate();
    int days = 0;
    // Only the first character counts, and only in upper case.
    switch (code.at(0).toLatin1()) {
    case 'W': days = 7; break;
    case 'M': days = today.daysInMonth(); break;
    case 'Q': days = 92; break;
    case 'Y': days = today.daysInYear(); break;
    case 'B': days = 730; break;
    default: days = 0;
    }
    // An unknown code leaves the list empty; an empty code has already returned and left it
    // untouched.
    if (list) {
        list->clear();
        for (int i = 1; i <= days; ++i)
            *list << QString::number(i);
    }
    return days;
}

Variant CompanyDefaultAccount(const QString& label)
{
    IManage* manage = Manage();
    TEzAggregableObject* employee = manage ? manage->CurrentEmployee() : nullptr;
    TEzAggregableObject* company = employee ? employee->GetPropertyByName(QStringLiteral("Company"))->GetAsObject() : nullptr;
    // A company found here implies a manager, so manage is used unchecked below.
    if (!company)
        return Variant::Null();
    TEzRegistry registry(manage->DataProvider());
    registry.SetRootKey(QStringLiteral("HKEY_SERVER"));
    Variant id;
    if (registry.OpenKey(QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\Settings\\Companies\\%1\\DefaultAccount\\%2")
                             .arg(company->GetPropertyByName(QStringLiteral("Name"))->GetAsString(), label),
                         false))
        registry.ReadValue(QStringLiteral("Account ID"), id);
    return id.IsEmptyOrNull() || id.ToString().trimmed().isEmpty() ? Variant::Null() : id;
}
