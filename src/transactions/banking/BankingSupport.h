#pragma once

// What the banking windows share: their object combos, the company's default
// accounts, amount texts and the checks made before a payment is received.

#include "transactions/common/TransactionCombos.h"

#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

#include <QString>
#include <memory>
#include <optional>

class TAEDataProvider;
class TAEPerson;
class TEZComboBoxEx;

// Colours by "$ClassName" from the colour table.
void ColorByPersonClass(TEZComboBoxEx* combo);
// The active persons but ship-to addresses ("ActivPersons"), "number - name" sorted by
// name, coloured by class; nothing selected.
void SetupPayerCombo(TEZComboBoxEx* combo);
// A new person of that class ("CDEVendor", "CDECustomer", "CDEEmployee", "CDEPayee");
// raises "<window>: FormClose: Unknown person type." for any other.
std::unique_ptr<TAEPerson> PersonOfClass(TAEDataProvider* gateway, const QString& className, const QString& window);
// A value of the current user's settings key; none when the key or the value is missing.
std::optional<Variant> ReadUserSetting(const QString& key, const QString& name);
// Selects the item whose object has this ObjectID (Changed fires when it moved);
// false (nothing changed) when none has.
bool SelectComboID(TEZComboBoxEx* combo, const QString& id);
// The selected object's ObjectID; empty for none or an extra item.
QString ComboID(const TEZComboBoxEx* combo);
// A property of the selected object; Null for none.
Variant ComboProperty(const TEZComboBoxEx* combo, const QString& name);


// The amount rounded to cents as a plain number with two decimals ("12.50", "-3.00").
QString PlainAmountText(Currency amount);
// The system currency string before it ("$12.50").
QString CurrencyAmountText(Currency amount);

// What the Receive Payments window checks on OK after the date, in order.
struct TReceivePaymentInput {
    bool Split = false;
    bool HasPayer = false;
    QString AccountID;                         // Cash/Bank; empty when none is chosen
    Variant AccountStatus = Variant::Null();
    QString GetFromID;                         // Get From; empty when none is chosen
    Variant GetFromStatus = Variant::Null();
    bool GetFromVisible = false;
    QString CheckNumber;                       // as typed
    Currency Amount;
    lw::TDateTime Date = 0;
    // Split rows: one without a customer, one with an amount below 0.01.
    bool RowWithoutCustomer = false;
    bool RowWithoutAmount = false;
};
// The first refusal's text (every box is titled "Warning"); none when the payment may be written.
std::optional<QString> CheckReceivePayment(const TReceivePaymentInput& input);
