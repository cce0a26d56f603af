// Printed checks: what was printed for a check (number, date) and the lines of its stub.
#include "schema/ledger/Registers.h"
#include "schema/tables/SchemaHelpers.h"

#include "platform/db/Command.h"

namespace lw::schema {

void CreatePrintedCheckTables(db::Connection& connection)
{
    const char* const tables[] = {
        // A stored printed check is always status 0; the check's coming print (status 1)
        // is not stored but answered by "ae_printed_check" while the check is to be printed or printed.
        "CREATE TABLE AE_PRINTED_CHECKS (ID INTEGER PRIMARY KEY AUTOINCREMENT, CHECK_ID INT NOT NULL,"
        " PRINTED_NUMBER VARCHAR(20), PRINTED_DATE DATETIME, LOGIN_ID INT)",
        "CREATE INDEX AE_PRINTED_CHECKS_CHECK ON AE_PRINTED_CHECKS (CHECK_ID)",
        "CREATE TABLE AE_PRINTED_CHECK_ITEMS (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
        " PRINTED_CHECK_ID INT NOT NULL REFERENCES AE_PRINTED_CHECKS(ID) ON DELETE CASCADE,"
        " INVOICE_NUMBER VARCHAR(40), INVOICE_DATE DATETIME, INVOICE_AMOUNT MONEY, AMOUNT_PAID MONEY,"
        " DISCOUNT_TAKEN MONEY, ADJUSTMENT_AMOUNT MONEY, LOGIN_ID INT)",
        "CREATE INDEX AE_PRINTED_CHECK_ITEMS_CHECK ON AE_PRINTED_CHECK_ITEMS (PRINTED_CHECK_ID)",
    };
    RunAll(connection, tables);
}

}  // namespace lw::schema
