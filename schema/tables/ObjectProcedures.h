#pragma once

namespace lw::db::embedded {
class ProcCatalog;
}

namespace lw::schema {

// The "ae_bs_" procedures: class metadata, object rows and class methods.
void RegisterObjectProcedures(lw::db::embedded::ProcCatalog& catalog);

}  // namespace lw::schema
