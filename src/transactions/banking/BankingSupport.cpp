/*
 * Gives the banking windows their shared helpers. SetupPayerCombo prepares a combo of persons and
 * calls ColorByPersonClass for its colours; SelectComboID, ComboID and ComboProperty then work on
 * such a combo through the object behind each row, comparing IDs as text. The amount helpers turn
 * a Currency into text with two decimals. CheckReceivePayment touches no window: the caller copies
 * its fields into a TReceivePaymentInput and shows the text that comes back.
 */
#include "transactions/banking/BankingSupport.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "engine/operations/AEPerson.h"
#include "objmodel/core/uConsts.h"
#include "objmodel/settings/EzRegistry.h"
#include "platform/core/Exception.h"

void ColorByPersonClass(TEZComboBoxEx* combo)
{
    // The colour table is shared and filled on first use.
    if (uConsts::PersonKindClassColors.empty())
        InitPersonKindColors();
    // Emptied first, so calling this again for the same combo does not add the rows twice.
    combo->ColorMap().clear();
    for (const TObjectColor& row : uConsts::PersonKindClassColors)
        combo->ColorMap().append({row.ClassName, quint32(row.Color)});
    combo->EZCollectionSettings().SetColorProperty(QStringLiteral("$ClassName"));
    combo->SetUseCustomColors(true);
}

void SetupPayerCombo(TEZComboBoxEx* combo)
{
    SetComboView(combo, {QStringLiteral("Number"), QStringLiteral("Name")}, QStringLiteral("Name"),
                 QStringLiteral("Status=1 and $ClassName<>'CDEShipTo'"));
    combo->SetDisplayMethod(TEZCustomComboBoxEx::dmDelimiter);
    combo->SetDelimiter(QStringLiteral(" - "));
    ColorByPersonClass(combo);
    // Without a manager the combo is still set up but gets no collection.
    if (Manage())
        combo->SetCollection(Manage()->GetCollection(QStringLiteral("ActivPersons")).release());
    // Comes after the collection is set, so that filling the combo cannot leave a person selected.
    combo->setCurrentIndex(-1);
}

std::unique_ptr<TAEPerson> PersonOfClass(TAEDataProvider* gateway, const QString& className, const QString& window)
{
    if (className == QLatin1String("CDEVendor"))
        return std::make_unique<TAEVendor>(gateway);
    if (className == QLatin1String("CDECustomer"))
        return std::make_unique<TAECustomer>(gateway);
    if (className == QLatin1String("CDEEmployee"))
        return std::make_unique<TAEEmployee>(gateway);
    if (className == QLatin1String("CDEPayee"))
        return std::make_unique<TAEPayee>(gateway);
    throw lw::Exception(window + QStringLiteral(": FormClose: Unknown person type."));
}

std::optional<Variant> ReadUserSetting(const QString& key, const QString& name)
{
    // The settings are reached through the manager's data provider, so unlike SetupPayerCombo this
    // needs a manager to exist.
    TEzRegistry registry(Manage()->DataProvider());
    registry.SetRootKey(QStringLiteral("HKEY_CURRENT_USER"));
    // Opening with false does not create a missing key; reading leaves the settings as they were.
    if (!registry.OpenKey(key, false) || !registry.ValueExists(name))
        return std::nullopt;
    Variant value;
    registry.ReadValue(name, value);
    return value;
}

bool SelectComboID(TEZComboBoxEx* combo, const QString& id)
{
    for (int i = 0; i < combo->ItemRecordCount(); ++i) {
        TEzAggregableObject* item = combo->GetItemRecord(i).Item;
        // Rows without an object, such as extra items, are passed over.
        if (item && item->GetObjectID().ToString() == id) {
            // A row that is already current is left alone, so SelectionChanged does not run for
            // it, yet the answer is still true.
            if (combo->currentIndex() != i) {
                combo->setCurrentIndex(i);
                combo->SelectionChanged();
            }
            return true;
        }
    }
    return false;
}

QString ComboID(const TEZComboBoxEx* combo)
{
    TEzAggregableObject* item = combo->GetSelectedObject();
    return item ? item->GetObjectID().ToString() : QString();
}

Variant ComboProperty(const TEZComboBoxEx* combo, const QString& name)
{
    TEzAggregableObject* item = combo->GetSelectedObject();
    if (!item)
        return Variant::Null();
    return item->GetPropertyByName(name)->GetValue();
}

QString PlainAmountText(Currency amount)
{
    QString text = amount.RoundToCents().ToString();
    const int dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return text + QStringLiteral(".00");
    // One decimal gets a zero: "12.5" has 4 characters with the dot at 2, and 4 - 2 - 1 = 1,
    // giving "12.50". "12" has taken the branch above as "12.00", and "12.34" passes unchanged.
    if (text.size() - dot - 1 == 1)
        return text + QLatin1Char('0');
    return text;
}

QString CurrencyAmountText(Currency amount)
{
    // The sign comes after the symbol: -3 gives "$-3.00".
    return QStringLiteral("$") + PlainAmountText(amount);
}

std::optional<QString> CheckReceivePayment(const TReceivePaymentInput& in)
{
    const auto inactive = [](const QString& id, const Variant& status) {
        // An empty ID is not inactive, just not chosen. A chosen account counts as active with
        // status 1 alone; an empty or Null status is refused.
        return !id.isEmpty() && (status.IsEmptyOrNull() || status.ToInt() != 1);
    };
    // A split payment names its customers row by row, so the single payer and the account are
    // required just without a split; the rows are tested last.
    if (!in.Split && !in.HasPayer)
        return QStringLiteral("Please choose from whom you are receiving payment");
    if (!in.Split && in.AccountID.isEmpty())
        return QStringLiteral("Please choose bank/cash account.");
    if (inactive(in.AccountID, in.AccountStatus))
        return QStringLiteral("Cannot save changes.\r\nYou can not choose inactive account in 'Cash/Bank'.");
    if (inactive(in.GetFromID, in.GetFromStatus))
        return QStringLiteral("Cannot save changes.\r\nYou can not choose inactive account in 'Get From Account'.");
    if (in.CheckNumber.trimmed().isEmpty())
        return QStringLiteral("Please enter check number.");
    // Refuses zero and negative amounts too; exactly 0.01 passes.
    if (in.Amount < Currency::FromString(QStringLiteral("0.01")))
        return QStringLiteral("Please enter check amount.");
    if (in.Date == 0)
        return QStringLiteral("Cannot save changes.\r\nYou should select correct date.");
    // The same-account test applies just while the Get From field is showing.
    if (in.GetFromVisible && in.GetFromID == in.AccountID)
        return QStringLiteral("Cannot save changes.\r\nYou cannot choose the same account in 'Get from Account'.");
    if (in.Split && in.RowWithoutCustomer)
        return QStringLiteral("Cannot save changes.\r\nYou should fill 'Receive From' column.");
    if (in.Split && in.RowWithoutAmount)
        return QStringLiteral("Cannot save changes.\r\nYou should fill 'Amount' column correctly.");
    return std::nullopt;
}
