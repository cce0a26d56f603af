#pragma once

// The data-access classes the schema's headers name without needing their definitions.

namespace lw::db {
class Connection;
namespace embedded {
class ProcCatalog;
class ProcContext;
}  // namespace embedded
}  // namespace lw::db
