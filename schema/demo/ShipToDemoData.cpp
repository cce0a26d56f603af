// The demo's ship-to records: C-ALDER delivers to two addresses, the first its default.
#include "schema/tables/Schema.h"
#include "schema/tables/SchemaHelpers.h"

#include "platform/db/Command.h"

namespace lw::schema {

namespace {

// The order matters: the last statement looks up S-0001, which the first one inserts. The inserts
// select from the customer's own row, so without a C-ALDER customer they add nothing and raise no
// error, and the update then matches no row. The person type is part of the lookups, which keeps
// customers ('C') and ship-tos ('S') apart.
const char* const ShipToRows[] = {
    "INSERT INTO V_SHIP_TOS (COMPANY_ID, CODE, NAME, FIRST_NAME, LAST_NAME, PHONE, ADDRESS, CITY, POSTAL_CODE, LOCATION_ID,"
    " CUSTOMER_ID, TAX_CODE_ID, TAX_JURISDICTION_ID, STATUS)"
    " SELECT 1, 'S-0001', 'Alder Street Bakery - Pearl', 'Mara', 'Quinn', '503-555-0143', '1020 NW Lovejoy St', 'Portland', '97209',"
    " (SELECT ID FROM DE_LOCATIONS WHERE LOCATION_CODE = 'OR'), p.ID, 1, 3, 1 FROM AE_PERSONS p"
    " WHERE p.CODE = 'C-ALDER' AND p.PERSON_TYPE = 'C'",
    "INSERT INTO V_SHIP_TOS (COMPANY_ID, CODE, NAME, PHONE, ADDRESS, CITY, POSTAL_CODE, LOCATION_ID,"
    " CUSTOMER_ID, TAX_CODE_ID, TAX_JURISDICTION_ID, STATUS)"
    " SELECT 1, 'S-0002', 'Alder Street Bakery - Farmers Market', '503-555-0144', 'SW Park Ave & Montgomery St', 'Portland', '97201',"
    " (SELECT ID FROM DE_LOCATIONS WHERE LOCATION_CODE = 'OR'), p.ID, 2, NULL, 1 FROM AE_PERSONS p"
    " WHERE p.CODE = 'C-ALDER' AND p.PERSON_TYPE = 'C'",
    "UPDATE AE_CUSTOMERS SET SHIP_TO_DEFAULT_ID = (SELECT ID FROM AE_PERSONS WHERE CODE = 'S-0001' AND PERSON_TYPE = 'S')"
    " WHERE ID = (SELECT ID FROM AE_PERSONS WHERE CODE = 'C-ALDER' AND PERSON_TYPE = 'C')",
};

}  // namespace

// Needs the customer C-ALDER and the location OR in place; a missing location would leave
// LOCATION_ID null.
void AddShipToDemoData(db::Connection& connection)
{
    // The rows take their codes as fixed text, not from the generator, so its counter has to be
    // moved by hand afterwards. Adding a third row above means raising the 3 below to 4.
    RunAll(connection, ShipToRows);
    // The next code the generator offers follows the two above.
    WriteServerSettings(connection, QStringLiteral("Companies\\Harbor Lane Consulting\\Generators\\Ship to Code"),
                        {{QStringLiteral("Value"), 3}});
}

}  // namespace lw::schema
