#pragma once

// The data-access classes the schema's headers name without needing their definitions.

namespace lw::db {
class Connection;
class ProcCatalog;
class ProcContext;
}  // namespace lw::db
