#pragma once

#include <QString>
#include <optional>

// The person editors' decisions over plain values: the field checks of the vendor,
// customer and payee windows, the name composed from its parts and the default of a
// customer's ship-to list.

// A refused value: the message, the control to focus and the page to show (-1: none).
struct TPersonRefusal {
    QString Text;
    const char* Focus = nullptr;
    int Page = -1;
};

// What every person editor checks: the name and code as typed, the address's country
// and state, the e-mail as typed.
struct TPersonValues {
    QString Name;
    QString Code;
    bool HasCountry = false;
    bool HasState = false;
    QString EMail;
};

struct TVendorValues : TPersonValues {
    bool HasAccount = false;
    bool HasPayCountry = false;
    bool HasPayState = false;
};

struct TCustomerValues : TPersonValues {
    QString CreditLimit;   // the credit-limit edit's text
    bool HasAccount = false;
    bool HasTaxCode = false;
    bool JurisdictionEnabled = false;
    bool HasJurisdiction = false;
};

struct TShipToValues : TPersonValues {
    bool HasTaxCode = false;
    bool JurisdictionEnabled = false;
    bool HasJurisdiction = false;
};

// The first failing check of each editor, in the editor's order; none when the values may be saved.
std::optional<TPersonRefusal> CheckVendor(const TVendorValues& v);
std::optional<TPersonRefusal> CheckCustomer(const TCustomerValues& v);
std::optional<TPersonRefusal> CheckPayee(const TPersonValues& v);
std::optional<TPersonRefusal> CheckShipTo(const TShipToValues& v);

// The name after leaving the first- or last-name edit: first + " " + last (as typed)
// when the name is blank and both parts are not; else the name as it is.
QString ComposeName(const QString& name, const QString& firstName, const QString& lastName);

// The default ship-to's index (-1: none) after a change of a list of count entries.
// After an added entry (count includes it): the only entry becomes the default.
int DefaultShipToAfterAdd(int count, int defaultIndex);
// After deleting row (count excludes it; deleted false when the user said No): the
// deleted default leaves none, a row before it moves it up; then a single entry, or
// several without a default, make the first one the default.
int DefaultShipToAfterDelete(int count, int defaultIndex, int row, bool deleted);
// A mouse press at x on a row (-1: none selected) marks that row the default when x lies in the marker column.
int DefaultShipToAfterClick(int defaultIndex, int row, int x);
