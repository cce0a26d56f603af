#pragma once

#include "schema/tables/DbForward.h"

namespace lw::schema {

// The stored class methods of the master-data editors: "CodeIsUnique",
// "NameIsUnique", "PayableToIsUnique", "AccountNumberIsUnique",
// "CheckCyclicTaxJur" and "CheckCyclicAccount".
void AddMasterDataMethods(db::Connection& connection);
// Their procedures and "de_opening_balance_sum".
void RegisterMasterDataProcedures(db::ProcCatalog& catalog);
// The demo company's countries, states and provinces, units, customer classes,
// terms, ship-via methods, tax codes and tax jurisdictions with their taxes.
void AddMasterDataDemoData(db::Connection& connection);

}  // namespace lw::schema
