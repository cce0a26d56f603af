/*
 * Edits one ledger account together with its bank details and its opening balance. The constructor
 * builds the controls, fills the combos, loads the object and then settles what is shown. The
 * chosen account type steers the rest: it supplies the list of possible parents and decides
 * whether the bank panel, the undeposited funds box and the opening balance appear. On saving,
 * Validate tests the input, WriteProperties copies the controls into the account and bank objects,
 * and Store saves both and posts a typed opening balance. FBank and FHasOpeningBalance carry what
 * loading found through to these later steps.
 */
#include "masterdata/lists/frmAccount.h"

#include "masterdata/lists/EditorCombos.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/combos/EditHistoryButton.h"
#include "engine/operations/AEBusinessRule.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/settings/EzRegistry.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/core/Format.h"
#include "platform/ui/widgets/DateEdit.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/widgets/NumericEdit.h"
#include "platform/ui/widgets/WidgetMakers.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using lw::ui::AddRow;
using lw::ui::Named;
using lw::ui::NewEdit;
using lw::ui::NewLabel;

namespace {

QPlainTextEdit* NewMemo(QWidget* parent, const char* name)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setFixedHeight(54);
    return memo;
}

// Turns an empty text into null, so a bank field left blank is stored as no value and not as "".
// Blanks alone are kept as typed.
Variant OrNull(const QString& text)
{
    return text.isEmpty() ? Variant::Null() : Variant(text);
}

}  // namespace

TfrmAccount::TfrmAccount(QWidget* owner, TEzAggregableObject* row)
    : TEditorDialog(owner, QStringLiteral("CAEAccount"), row, TCloseStyle::ResetModalResult, QString())
{
    setObjectName(QStringLiteral("frmAccount"));
    auto* layout = new QVBoxLayout(this);
    // The window takes its size from the layout, so it shrinks or grows when ApplyVisibility hides
    // or shows the bank panel.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    pnlMain = new QWidget(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    auto* main = new QFormLayout(pnlMain);
    edtName = AddRow(main, "Account Number:", NewEdit(pnlMain, "edtName"));
    mmDescription = AddRow(main, "Description:", NewMemo(pnlMain, "mmDescription"));
    cbType = AddRow(main, "Type:", Named(new TEZComboBoxEx(pnlMain), "cbType"));
    cbType->setMinimumWidth(260);
    cbParentAccount = AddRow(main, "Parent Account:", Named(new TEZComboBoxEx(pnlMain), "cbParentAccount"));
    cbxUndepositedFunds = new QCheckBox(QStringLiteral("Undeposited Funds"), pnlMain);
    cbxUndepositedFunds->setObjectName(QStringLiteral("cbxUndepositedFunds"));
    main->addRow(QString(), cbxUndepositedFunds);
    lblOpeningBalance = NewLabel(pnlMain, "lblOpeningBalance", QStringLiteral("Opening Balance:"));
    auto* balance = new QHBoxLayout;
    edtOpeningBalance = new lw::ui::NumericEdit(pnlMain);
    edtOpeningBalance->setObjectName(QStringLiteral("edtOpeningBalance"));
    edtOpeningBalance->SetDecimals(2);
    edtOpeningBalance->setMaxLength(12);
    BalanceDate = NewLabel(pnlMain, "BalanceDate", QStringLiteral("as of"));
    dtpOpeningB = new lw::ui::DateEdit(pnlMain);
    dtpOpeningB->setObjectName(QStringLiteral("dtpOpeningB"));
    lblOpeningBalanceDate = NewLabel(pnlMain, "lblOpeningBalanceDate", QString());
    balance->addWidget(edtOpeningBalance);
    balance->addWidget(BalanceDate);
    balance->addWidget(dtpOpeningB);
    balance->addWidget(lblOpeningBalanceDate);
    balance->addStretch();
    main->addRow(lblOpeningBalance, balance);
    layout->addWidget(pnlMain);

    pnlBank = new QWidget(this);
    pnlBank->setObjectName(QStringLiteral("pnlBank"));
    auto* bank = new QFormLayout(pnlBank);
    edtBankName = AddRow(bank, "Bank Name:", NewEdit(pnlBank, "edtBankName"));
    mmAddress = AddRow(bank, "Address:", NewMemo(pnlBank, "mmAddress"));
    edtRoutingNumber = AddRow(bank, "Routing No:", NewEdit(pnlBank, "edtRoutingNumber"));
    edtBankAccountNumber = AddRow(bank, "Bank Account No:", NewEdit(pnlBank, "edtBankAccountNumber"));
    edtFederalTax = AddRow(bank, "Federal Tax:", NewEdit(pnlBank, "edtFederalTax"));
    edtPhone = AddRow(bank, "Phone:", NewEdit(pnlBank, "edtPhone"));
    layout->addWidget(pnlBank);

    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* bottom = new QHBoxLayout(pnlBottom);
    cbxActive = new QCheckBox(QStringLiteral("&Active"), pnlBottom);
    cbxActive->setObjectName(QStringLiteral("cbxActive"));
    bottom->addWidget(cbxActive);
    btnHistory = new TEditHistoryButton(pnlBottom);
    btnHistory->setObjectName(QStringLiteral("btnHistory"));
    bottom->addWidget(btnHistory);
    bottom->addStretch();
    bottom->addWidget(NewOkCancel(pnlBottom, "btnOk"));
    layout->addWidget(pnlBottom);

    // One undeposited-funds account per company: the box is offered while none has the marker.
    {
        IManage::TOwnedCollection chart = Manage()->GetCollection(QStringLiteral("collections.ChartOfAccounts"));
        chart->SetFilter(QStringLiteral("SystemAccount='U'"));
        chart->ApplyFilter();
        // The account that carries the marker is itself counted here, so its own box is disabled
        // at first; Load enables it again.
        cbxUndepositedFunds->setEnabled(chart->GetCount() == 0);
    }
    // The dialog keeps this collection and lends the combo a plain pointer, so it has to stay
    // alive until the destructor has detached the combo.
    FTypes = TEzAggregableObjectCollection::Create(Provider(), QStringLiteral("CAEAccountType"));
    // The type with the key W is left out of the choice.
    SetupCombo(cbType, {{QStringLiteral("Description")}, QStringLiteral("Description"), QStringLiteral("ObjectID<>'W'"), {}, {}, false});
    ColorByAccountType(cbType, QStringLiteral("ObjectID"));
    SetupCombo(cbParentAccount, {{QStringLiteral("AccountNumber"), QStringLiteral("Description")}, QStringLiteral("Description"),
                                 QStringLiteral("Status=1"), QStringLiteral("ParentAccount"), QStringLiteral("SubAccounts"), true});
    ColorByAccountType(cbParentAccount, QStringLiteral("AccountType"));
    cbType->SetCollection(FTypes.get());
    // Connected before Load, because TypeChanged is what gives cbParentAccount its collection; a
    // type set during loading can then reach it.
    connect(cbType, &TEZComboBoxEx::Changed, this, &TfrmAccount::TypeChanged);
    connect(cbParentAccount, &TEZComboBoxEx::Changed, this, &TfrmAccount::ParentChanged);

    setWindowTitle(IsNew() ? QStringLiteral("New Account") : QStringLiteral("Edit Account"));
    // The order matters: ApplyVisibility reads the type that Load puts in the combo and the
    // FHasOpeningBalance flag that SetupOpeningBalance sets.
    Load();
    SetupOpeningBalance();
    ApplyVisibility();
    CenterOnMainWindow();
}

// The combos are child widgets, deleted by the QWidget base after the members of this class are
// gone. Without detaching them here they would still point into the destroyed FTypes. The parent
// combo goes first, as its collection comes from one of the type objects.
TfrmAccount::~TfrmAccount()
{
    cbParentAccount->SetCollection(nullptr);
    cbType->SetCollection(nullptr);
}

// Fills the controls from a stored account, or gives a new one its company and active state. It
// leaves FBank null when the account has no bank row, which WriteProperties later takes as the
// sign to create one.
void TfrmAccount::Load()
{
    TEzAggregableObject* account = EditedObject();
    if (!IsNew()) {
        const auto text = [&](const char* name) { return account->GetPropertyByName(QString::fromLatin1(name))->GetAsString(); };
        cbType->setEnabled(false);   // the type of a stored account cannot change
        // The type goes in before the parent, because the list of parents depends on the type.
        SetComboValue(cbType, account->GetPropertyByName(QStringLiteral("AccountType"))->GetValue());
        SetComboValue(cbParentAccount, account->GetPropertyByName(QStringLiteral("ParentAccountID"))->GetValue());
        // Read back from the combo and not from the property, so it holds the value the combo
        // really shows.
        FPreviousParent = GetComboValue(cbParentAccount);
        edtName->setText(text("AccountNumber"));
        mmDescription->setPlainText(text("Description"));
        if (text("SystemAccount") == QLatin1String("U")) {
            cbxUndepositedFunds->setChecked(true);
            // The constructor disabled the box because this very account holds the marker;
            // enabling it lets the user take the marker away.
            cbxUndepositedFunds->setEnabled(true);
        }
        const Variant status = account->GetPropertyByName(QStringLiteral("Status"))->GetValue();
        // A null status counts as inactive, and so does a value other than 1.
        cbxActive->setChecked(!status.IsEmptyOrNull() && status.ToInt() == 1);
        TEzAggregableObjectCollection* banks = account->GetPropertyByName(QStringLiteral("BankMaster"))->GetAsCollection();
        if (banks->GetCount() > 0) {
            // The first bank row is the one edited. The pointer is borrowed from the account's
            // collection, unlike a row created in WriteProperties, which FOwnedBank owns.
            FBank = banks->GetItem(0);
            const auto bank = [&](const char* name) { return FBank->GetPropertyByName(QString::fromLatin1(name))->GetAsString(); };
            edtBankName->setText(bank("BankName"));
            mmAddress->setPlainText(bank("Address"));
            edtRoutingNumber->setText(bank("RoutingNumber"));
            edtBankAccountNumber->setText(bank("BankAccountNumber"));
            edtFederalTax->setText(bank("FederalTax"));
            edtPhone->setText(bank("Phone"));
        }
    } else {
        // Set on loading, so the company is already in the object when Validate has the account
        // number checked for uniqueness.
        account->GetPropertyByName(QStringLiteral("CompanyID"))->SetValue(CompanyID());
        // A new account starts active, as every new list object does: an inactive one
        // holding its opening entry would leave the ledger inconsistent.
        cbxActive->setChecked(true);
    }
    btnHistory->AttachObject(account);
    btnHistory->RecordEdit(Manage()->UserName());
}

// Decides whether an opening balance can still be typed. It first sets up empty input controls
// dated today; a stored account with a balance already posted then gets a read-only text in their
// place.
void TfrmAccount::SetupOpeningBalance()
{
    edtOpeningBalance->show();
    dtpOpeningB->show();
    BalanceDate->show();
    edtOpeningBalance->clear();
    dtpOpeningB->SetValue(lw::Today());
    lblOpeningBalanceDate->hide();
    if (IsNew())
        return;
    Variant ignored;
    // The answer comes back in output parameters, which are read after the call; the direct result
    // is not used.
    Provider()->ExecProc(QStringLiteral("de_opening_balance_sum"), QStringLiteral("account_id"), {EditedObject()->GetObjectID()},
                         ignored);
    const Variant sum = Provider()->GetOutputParam(QStringLiteral("opening_balance_sum"));
    // No sum or a sum of zero leaves the input open, so a balance can still be entered for this
    // account.
    if (sum.IsEmptyOrNull() || sum.ToCurrency() == Currency())
        return;
    // From here on the flag keeps Validate from testing the balance edit and Store from posting a
    // second opening balance.
    FHasOpeningBalance = true;
    edtOpeningBalance->hide();
    dtpOpeningB->hide();
    BalanceDate->hide();
    const Variant date = Provider()->GetOutputParam(QStringLiteral("opening_date"));
    // Without a date the text ends after "as of".
    lblOpeningBalanceDate->setText(lw::FormatMoney(sum, 2) + QStringLiteral("  as of ")
                                   + (date.IsEmptyOrNull() ? QString()
                                                           : QLocale().toString(lw::SerialToDate(date.ToDate()), QLocale::ShortFormat)));
    lblOpeningBalanceDate->show();
}

// Gives an empty string when no type is chosen, so callers can compare codes without testing for
// null.
QString TfrmAccount::TypeCode() const
{
    const Variant type = GetComboValue(cbType);
    return type.IsEmptyOrNull() ? QString() : type.ToString();
}

TEzAggregableObject* TfrmAccount::ChosenType() const
{
    return cbType->GetSelectedObject();
}

// Types R and P take no opening balance. With no type chosen yet the code is empty and matches
// neither, so a new account offers the input from the start.
bool TfrmAccount::OffersOpeningBalance() const
{
    const QString type = TypeCode();
    return !FHasOpeningBalance && type != QLatin1String("R") && type != QLatin1String("P");
}

// Must run again whenever the type changes. It hides controls without clearing them, so a hidden
// edit can still hold text; Store allows for that when it decides whether to post.
void TfrmAccount::ApplyVisibility()
{
    const QString type = TypeCode();
    const bool offered = OffersOpeningBalance();
    // The caption depends on the type alone, because it stands beside the input controls as well
    // as the text of a posted balance. The input controls also need that nothing has been posted.
    lblOpeningBalance->setVisible(type != QLatin1String("R") && type != QLatin1String("P"));
    for (QWidget* control : std::initializer_list<QWidget*>{edtOpeningBalance, BalanceDate, dtpOpeningB})
        control->setVisible(offered);
    lblOpeningBalanceDate->setVisible(FHasOpeningBalance && lblOpeningBalance->isVisible());
    pnlBank->setVisible(type == QLatin1String("B"));
    cbxUndepositedFunds->setVisible(type == QLatin1String("C"));
}

// Puts the new type into the object at once, without waiting for the save, and switches the parent
// list to the accounts of that type. With no type chosen the parent list stays as it was and only
// the visibility is refreshed.
void TfrmAccount::TypeChanged()
{
    TEzAggregableObject* type = ChosenType();
    if (type) {
        // The filter replaces the one from the constructor and is set before the collection it
        // applies to. Quotes in the company key are doubled, so a key A'B becomes 'A''B' and does
        // not end the literal early.
        EditedObject()->GetPropertyByName(QStringLiteral("AccountType"))->SetValue(type->GetObjectID());
        // Parents: active accounts of this type and of the current company.
        cbParentAccount->EZCollectionSettings().SetFilterStr(
            QStringLiteral("Status=1 AND CompanyID='%1'").arg(CompanyID().ToString().replace(QLatin1Char('\''), QStringLiteral("''"))));
        // The collection belongs to the type object and is merely lent to the combo, which is why
        // the destructor detaches it before FTypes goes.
        cbParentAccount->SetCollection(type->GetPropertyByName(QStringLiteral("Accounts"))->GetAsCollection());
    }
    ApplyVisibility();
}

// Load fills FPreviousParent after both combos are set, so a change signalled while loading is
// still guarded with its initial value.
void TfrmAccount::ParentChanged()
{
    GuardParent(cbParentAccount, FPreviousParent, QStringLiteral("CheckCyclicAccount"), QStringLiteral("You cannot choose this Account"));
}

// Tests run from the type downwards, and the first failure decides what the user is told. The type
// comes first because the later steps depend on it: WriteProperties and PostOpeningBalance use
// ChosenType() without testing for null.
void TfrmAccount::Validate()
{
    if (!ChosenType())
        Refuse(QStringLiteral("You should choose \"Account Type\"."), cbType);
    // Blanks alone count as empty here, but the number is stored as typed, with blanks around it
    // kept.
    if (edtName->text().trimmed().isEmpty())
        Refuse(QStringLiteral("You should fill \"Account Number\"."), edtName);
    // CheckUnique is not handed the number, so it has to be in the edited object before the call.
    // If a later test refuses the input, the object keeps this number until the next attempt
    // overwrites it.
    EditedObject()->GetPropertyByName(QStringLiteral("AccountNumber"))->SetAsString(edtName->text());
    CheckUnique(QStringLiteral("AccountNumberIsUnique"), QStringLiteral("The same \"Account Number\" already exists."), edtName);
    if (mmDescription->toPlainText().trimmed().isEmpty())
        Refuse(QStringLiteral("You should fill \"Description\"."), mmDescription);
    // An empty edit means no opening balance and passes. Once something is typed it must not be
    // zero, while a negative amount such as -50 is accepted.
    if (!FHasOpeningBalance && !edtOpeningBalance->text().trimmed().isEmpty()) {
        if (edtOpeningBalance->Value() == 0)
            Refuse(QStringLiteral("The Opening Balance can not be zero."), edtOpeningBalance);
        if (!Manage()->IsValidDate(dtpOpeningB->Value()))
            throw lw::EAbort();   // the date test showed its own box
    }
    // For type B the bank name and bank account number are required; the other bank fields may
    // stay empty.
    if (TypeCode() == QLatin1String("B")) {
        if (edtBankName->text().trimmed().isEmpty())
            Refuse(QStringLiteral("You should fill \"Bank Name\"."), edtBankName);
        if (edtBankAccountNumber->text().trimmed().isEmpty())
            Refuse(QStringLiteral("You should fill \"Bank Account Number\"."), edtBankAccountNumber);
    }
}

// Copies the controls into the account and its bank row in memory; saving is left to Store. It
// relies on Validate having made sure that a type is chosen.
void TfrmAccount::WriteProperties()
{
    TEzAggregableObject* account = EditedObject();
    // Has to come before SystemAccount is written below, which reads this box.
    if (!cbxActive->isChecked())
        cbxUndepositedFunds->setChecked(false);   // an inactive account cannot hold the marker
    // Creates the bank row the first time a type B account without one is saved. FOwnedBank keeps
    // it alive and FBank points to it, so a repeated attempt finds FBank set and does not create
    // another.
    if (TypeCode() == QLatin1String("B") && !FBank) {
        FOwnedBank = TEzAggregableObject::Create(Provider(), QStringLiteral("CAEBankMaster"));
        FBank = FOwnedBank.get();
    }
    const auto set = [&](const char* name, const Variant& value) { account->GetPropertyByName(QString::fromLatin1(name))->SetValue(value); };
    set("AccountNumber", edtName->text());
    set("Description", mmDescription->toPlainText());
    set("SystemAccount", cbxUndepositedFunds->isChecked() ? Variant(QStringLiteral("U")) : Variant::Null());
    account->GetPropertyByName(QStringLiteral("ParentAccount"))->GetAsObject()->SetLinkedObjectID(GetComboValue(cbParentAccount));
    account->GetPropertyByName(QStringLiteral("Type"))->GetAsObject()->SetLinkedObjectID(ChosenType()->GetObjectID());
    // The plus side is copied from the type, with a numeric form beside it: D gives SysPlusSide 1
    // and C gives -1. For another value SysPlusSide keeps what it had.
    const QString plusSide = ChosenType()->GetPropertyByName(QStringLiteral("PlusSide"))->GetAsString();
    set("PlusSide", plusSide);
    if (plusSide == QLatin1String("D"))
        set("SysPlusSide", 1);
    else if (plusSide == QLatin1String("C"))
        set("SysPlusSide", -1);
    set("Status", cbxActive->isChecked() ? 1 : 0);
    // Tests for the row and not for type B, so a row that exists under another type is filled as
    // well; Store then marks it deleted.
    if (FBank) {
        const auto bank = [&](const char* name, const QString& text) { FBank->GetPropertyByName(QString::fromLatin1(name))->SetValue(OrNull(text)); };
        bank("BankName", edtBankName->text());
        bank("Address", mmAddress->toPlainText());
        bank("RoutingNumber", edtRoutingNumber->text());
        bank("BankAccountNumber", edtBankAccountNumber->text());
        bank("FederalTax", edtFederalTax->text());
        bank("Phone", edtPhone->text());
    }
    account->GetPropertyByName(QStringLiteral("OwnerCompany"))->GetAsObject()->SetLinkedObjectID(CompanyID());
}

// The account, its bank row and its opening balance: one transaction (the caller's).
void TfrmAccount::Store()
{
    TEzAggregableObject* account = EditedObject();
    // The account is saved before the bank row, which takes over its key.
    account->Save(0);
    if (FBank) {
        // The bank row shares the account's key, which ties the two together one to one.
        FBank->SetExplicitObjectID(account->GetObjectID());
        // A bank row has no place under another type. The mark must be set before Save, which then
        // acts on it.
        if (TypeCode() != QLatin1String("B"))
            FBank->MarkDeleted();
        FBank->Save(0);
    }
    // A balance typed before the user switched to type R or P is still in the hidden edit, and the
    // visibility test keeps it from being posted. The dialog must still be on screen at this
    // point, because isVisible() is false for a child of a hidden window.
    if (!FHasOpeningBalance && !edtOpeningBalance->text().trimmed().isEmpty() && edtOpeningBalance->isVisible())
        PostOpeningBalance();
}

// Posts the typed balance as one operation between this account and the company's net equity
// account. Store calls it after the account is saved and under its own conditions; it does not
// test again whether a balance was typed.
void TfrmAccount::PostOpeningBalance()
{
    TEzAggregableObject* employee = Manage()->CurrentEmployee();
    TEzAggregableObject* company = employee->GetPropertyByName(QStringLiteral("Company"))->GetAsObject();
    TEzRegistry registry(Provider());
    registry.SetRootKey(QStringLiteral("HKEY_SERVER"));
    Variant netEquity;
    // The key of the net equity account is kept in the settings under the company's name. If the
    // entry cannot be opened, netEquity stays empty and the operation is given a null for that
    // side.
    if (registry.OpenKey(QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\Settings\\Companies\\%1\\DefaultAccount\\Net Equity")
                             .arg(company->GetPropertyByName(QStringLiteral("Name"))->GetAsString()),
                         false))
        registry.ReadValue(QStringLiteral("Account ID"), netEquity);
    const QString equity = netEquity.IsEmptyOrNull() ? QString() : netEquity.ToString();
    const Variant self = EditedObject()->GetObjectID();
    // The type's plus side decides the order of the two accounts. With D, a balance of 500 is
    // passed with net equity first and this account second; otherwise this account comes first.
    // Swapping them would reverse the entry.
    const bool debit = ChosenType()->GetPropertyByName(QStringLiteral("PlusSide"))->GetAsString() == QLatin1String("D");
    const Variant equityID = equity.isEmpty() ? Variant::Null() : Variant(equity);
    const Variant amount = Currency::FromDouble(edtOpeningBalance->Value());
    TAEBusinessRule rule(Provider());
    rule.AddOperation(QStringLiteral("Opening_Balance"), amount, QStringLiteral("Account Opening Balance Operation"),
                      debit ? equityID : self, debit ? self : equityID, nullptr, self, Variant::Null(), Variant::Null());
    // A date edit left at 0 holds no date, so today is used.
    const lw::TDateTime date = dtpOpeningB->Value() == 0 ? lw::Today() : dtpOpeningB->Value();
    // Nothing posted is a failure: the account must not be stored without the balance typed.
    if (rule.PostOperation(employee, date) < 0)
        throw lw::Exception(QStringLiteral("The opening balance could not be posted."));
}
