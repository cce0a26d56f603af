#pragma once

#include <QString>

namespace lw::notificator {

// Readies the place of a file written from an update package below base, never
// passing through a symbolic link: the folders between base and the file are made
// where missing and refused (false) where one is a link or no folder; a link standing
// at the file's own name is removed, so the write replaces it instead of following it
// (false when it cannot be). base itself is the installation's choice and may be a
// link. file must lie below base.
bool PrepareLinkFreeTarget(const QString& base, const QString& file);

}  // namespace lw::notificator
