#pragma once

#include "platform/core/Variant.h"

#include <QString>

namespace lw::db {
class Connection;
}
namespace lw::db {
class ProcCatalog;
class ProcContext;
}

namespace lw::schema {

// The printed checks and their stub lines (PrintedCheckTables.cpp).
void CreatePrintedCheckTables(db::Connection& connection);
// The registers' filter procedures and their actions: adjustments, clearing marks,
// printed checks (RegisterProcedures.cpp).
void RegisterRegisterProcedures(db::ProcCatalog& catalog);
// An entry's adjustments, customers' aging interest and its application (TransactionProcedures.cpp).
void RegisterTransactionProcedures(db::ProcCatalog& catalog);
// A person's open charges and credits, the company's default accounts by label (PaymentProcedures.cpp).
void RegisterPaymentProcedures(db::ProcCatalog& catalog);

}  // namespace lw::schema
