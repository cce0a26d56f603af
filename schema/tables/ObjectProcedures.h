#pragma once

namespace lw::db {
class ProcCatalog;
}

namespace lw::schema {

// The "ae_bs_" procedures: class metadata, object rows and class methods.
void RegisterObjectProcedures(lw::db::ProcCatalog& catalog);

}  // namespace lw::schema
