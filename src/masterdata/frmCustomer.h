/*
 * Extends TPersonEditor with the controls a customer needs. The protected overrides supply the
 * customer's part of loading, checking and writing, and hand the account combo and its default
 * label to the base class. The collections are members next to the combos, so both belong to the
 * editor.
 */
#pragma once

#include "masterdata/PersonEditor.h"

class QWidget;
namespace lw::ui {
class CurrencyEdit;
}

// The customer editor ("CDECustomer"): the person's data with its master customer,
// credit terms and limits, tax code and jurisdiction, receivables account, customer
// class and flags.
class TfrmCustomer : public TPersonEditor {
    Q_OBJECT
public:
    TfrmCustomer(QWidget* owner, TEzAggregableObject* row);

protected:
    void LoadKind() override;
    QString DefaultAccountLabel() const override { return QStringLiteral("Accounts Receivable"); }
    // Lets code in the base class work on a combo that is declared only here.
    TEZComboBoxEx* AccountCombo() const override { return cbAccount; }
    void Validate() override;
    void CheckFields() override;
    void WriteKind() override;
    void CheckUniqueness() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TaxCodeChanged();
    void UpdateCreditEdit();
    void MasterChanged();

    TEZComboBoxEx* cbMasterCustomer;
    QCheckBox* UseAreaCheckBox;
    lw::ui::CurrencyEdit* CreditEdit;
    QLineEdit* SICEdit;
    TEZComboBoxEx* cbShipVia;
    QCheckBox* ckbCreditLimit;
    QCheckBox* ckbUseCreditLock;
    QLineEdit* EINEdit;
    QCheckBox* POCheckBox;
    TEZComboBoxEx* cbUrisdiction;
    TEZComboBoxEx* cbAccount;
    TEZComboBoxEx* cbCustomerClass;
    TEZComboBoxEx* cbTaxCode;
    QWidget* FShipToPage;
    // These are owning pointers, destroyed in reverse order of declaration before the base class
    // destructor runs.
    IManage::TOwnedCollection FMasters;
    IManage::TOwnedCollection FShipVias;
    IManage::TOwnedCollection FJurisdictions;
    IManage::TOwnedCollection FAccounts;
    IManage::TOwnedCollection FClasses;
    IManage::TOwnedCollection FTaxCodes;
    Variant FPreviousMaster;
};
