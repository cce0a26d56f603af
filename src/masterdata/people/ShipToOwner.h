#pragma once

#include "platform/core/Variant.h"

#include <QString>

// What a new ship-to starts from: the customer window's current input, saved or not.
struct TShipToPrefill {
    QString Name, FirstName, LastName, Phone, Fax, URL, EMail, City, Zip, County, Address;
    // Ids; Null where the customer window has none selected.
    Variant Country, State, TaxCode, Jurisdiction;
};

// The customer window as the ship-to dialog sees it: the input a new ship-to copies,
// and the settings the customer saves with itself.
class IShipToOwner {
public:
    virtual ~IShipToOwner() = default;
    virtual TShipToPrefill ShipToPrefill() const = 0;
    // The ship-to generator's next "Value", written with the customer's save.
    virtual void SetShipToGenerator(int value) = 0;
};
