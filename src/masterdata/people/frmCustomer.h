#pragma once

#include "masterdata/people/PersonEditor.h"
#include "masterdata/people/ShipToOwner.h"

class QAction;
class QMenu;
class QWidget;
class TShipToListModel;
namespace lw::ui {
class CurrencyEdit;
class OwnerDataView;
}

// The customer editor ("CDECustomer"): the person's data with its master customer,
// credit terms and limits, tax code and jurisdiction, receivables account, customer
// class and flags, and its ship-to records with the default one.
class TfrmCustomer : public TPersonEditor, public IShipToOwner {
    Q_OBJECT
public:
    TfrmCustomer(QWidget* owner, TEzAggregableObject* row);
    ~TfrmCustomer() override;

    // The customer, then its ship-to records, for the error report.
    QString GetDBInfo() override;
    TShipToPrefill ShipToPrefill() const override;
    void SetShipToGenerator(int value) override;

    // The ship-to list's commands ("Add...", "Edit...", "Delete").
    void Add1Click();
    void EditClick();
    void DeleteClick();
    // The default ship-to's row (-1: none).
    int DefaultShipTo() const { return FDefaultShipTo; }

protected:
    void LoadKind() override;
    QString DefaultAccountLabel() const override { return QStringLiteral("Accounts Receivable"); }
    TEZComboBoxEx* AccountCombo() const override { return cbAccount; }
    void Validate() override;
    void CheckFields() override;
    void WriteKind() override;
    void CheckUniqueness() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadShipTos();
    void FindDefaultShipTo();
    void ShipToMouseDown(int x);
    void ShipToPopup();
    void ShipTosChanged();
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
    lw::ui::OwnerDataView* lvShipTo = nullptr;
    TShipToListModel* FShipToModel = nullptr;
    QMenu* pmShipTo;
    QAction* Add1;
    QAction* Edit;
    QAction* Delete;
    // The customer's "ShipTos" (the customer owns it).
    TEzAggregableObjectCollection* FShipToCollection = nullptr;
    int FDefaultShipTo = -1;
    QString FShipToDefaultID;
    int FPressX = -1;
    IManage::TOwnedCollection FMasters;
    IManage::TOwnedCollection FShipVias;
    IManage::TOwnedCollection FJurisdictions;
    IManage::TOwnedCollection FAccounts;
    IManage::TOwnedCollection FClasses;
    IManage::TOwnedCollection FTaxCodes;
    Variant FPreviousMaster;
};
