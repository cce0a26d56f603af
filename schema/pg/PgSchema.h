#pragma once

// The accounting schema's own objects on the PostgreSQL server: what the tables need
// before they exist (citext, MONEY_SUM) and after (the triggers as plpgsql functions, the
// class metadata's data version, identities kept past the keys written). CreateTables itself adds the references to tables made
// later and the views (SchemaHelpers.h: LaterObjects): the class links read them.

#include <span>

namespace lw::db {
class Connection;
class ProcCatalog;
}

namespace lw::schema::pg {

// Before CreateTables, inside the creation's transaction.
void PrepareDatabase(db::Connection& connection);
// After CreateTables, before any data, inside the creation's transaction.
void CompleteTables(db::Connection& connection);

// The procedures whose PostgreSQL form differs (the balance check's trigger texts), replacing
// the embedded server's.
void RegisterLedgerProcedures(db::ProcCatalog& catalog);

// The columns declared NOT NULL ON CONFLICT REPLACE: a Null written to one takes its default.
struct NullTakesDefault {
    const char* Table;
    const char* Column;
};
std::span<const NullTakesDefault> NullTakesDefaultColumns();

// The class-metadata tables: a write to one advances LW_DATA_VERSION.
std::span<const char* const> ClassMetadataTables();

}  // namespace lw::schema::pg
