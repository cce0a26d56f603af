#pragma once

#include "masterdata/people/PersonEditor.h"

// The vendor editor ("CDEVendor"): the person's data, terms, payables account, EIN,
// ship via and a send-payment-to address of its own.
class TfrmVendor : public TPersonEditor {
    Q_OBJECT
public:
    TfrmVendor(QWidget* owner, TEzAggregableObject* row);

    // "Copy from Address Info >>": the address into the send-payment-to group.
    void CopyButtonClick();

protected:
    void LoadKind() override;
    QString DefaultAccountLabel() const override { return QStringLiteral("Accounts Payable"); }
    TEZComboBoxEx* AccountCombo() const override { return cbAccount; }
    void CheckFields() override;
    void WriteKind() override;
    void CheckUniqueness() override;

private:
    TEZComboBoxEx* cbAccount;
    QLineEdit* EINEdit;
    TEZComboBoxEx* cbShipVia;
    QPlainTextEdit* PayAddressMemo;
    QLineEdit* PayCityEdit;
    QLineEdit* PayZipEdit;
    QLineEdit* PayCountyEdit;
    TEZComboBoxEx* cbPayState;
    TEZComboBoxEx* cbPayCountry;
    std::unique_ptr<TEzAggregableObjectCollection> FPayCountries;
    std::unique_ptr<TEzAggregableObjectCollection> FPayStates;
    IManage::TOwnedCollection FAccounts;
    IManage::TOwnedCollection FShipVias;
};
