#pragma once

namespace lw::db {
class Connection;
}
namespace lw::db::embedded {
class ProcCatalog;
}

namespace lw::schema {

// The printed checks and their stub lines (PrintedCheckTables.cpp).
void CreatePrintedCheckTables(db::Connection& connection);
// The registers' filter procedures and their actions: adjustments, clearing marks,
// printed checks (RegisterProcedures.cpp).
void RegisterRegisterProcedures(db::embedded::ProcCatalog& catalog);

}  // namespace lw::schema
