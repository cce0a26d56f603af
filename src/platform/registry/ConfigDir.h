#pragma once

#include <QString>

namespace lw::registry {

// The configuration folder both programs share: $LEDGERWICK_CONFIG_DIR when
// set, else ~/.config/ledgerwick of the user the process runs as. Missing
// folders are created owner-only (0700). Answers the absolute path.
QString ConfigDir();

}  // namespace lw::registry
