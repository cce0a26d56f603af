#pragma once

#include "masterdata/people/PersonEditor.h"

class IShipToOwner;

// The ship-to dialog ("CDEShipTo"): one ship-to record of a customer, its person's
// data with a tax code, jurisdiction and active flag. It never writes the database:
// it checks and writes its own copy, and only after a successful OK does the customer
// window have the input written into its "ShipTos" record (TakeInto), saved with the
// customer. So a failed OK followed by Cancel leaves the record as it was.
class TFrmShipTo : public TPersonEditor {
    Q_OBJECT
public:
    // shipTo: the record to edit (its copy is edited); nullptr for a new one, prefilled
    // from the customer. owner is the customer window (also the dialog's parent).
    TFrmShipTo(QWidget* parent, IShipToOwner& owner, bool isNew, TEzAggregableObject* shipTo);

    // The person then the ship-to, for the error report.
    QString GetDBInfo() override;
    // After OK: writes what was accepted into the customer's record and records the edit there.
    void TakeInto(TEzAggregableObject& shipTo);

protected:
    void Validate() override;
    void CheckFields() override;
    void WriteProperties() override;
    void WriteKind() override {}   // in WriteTo
    void CheckUniqueness() override;
    // The customer saves the ship-to: nothing is written here.
    void Store() override {}

private:
    // The input into a ship-to: its person's texts and address, status, tax code and jurisdiction.
    void WriteTo(TEzAggregableObject& shipTo);
    void PrefillFromCustomer();
    void LoadShipTo();
    void TaxCodeChanged();
    void SelectCountryAndState(const Variant& country, const Variant& state);

    IShipToOwner& FOwner;
    QCheckBox* DiscontinuedCheckBox;
    TEZComboBoxEx* cbTaxCode;
    TEZComboBoxEx* cbUrisdiction;
    IManage::TOwnedCollection FJurisdictions;
    IManage::TOwnedCollection FTaxCodes;
};
