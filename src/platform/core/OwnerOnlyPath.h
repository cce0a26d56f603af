#pragma once

#include <QString>

namespace lw {

// Creates each missing folder of an absolute path owner-only (0700), outermost first,
// whatever the umask; folders that exist keep the permissions their owner gave them.
// Answers false with the folder and reason in *error when a level cannot be created.
bool MakeOwnerOnlyPath(const QString& path, QString* error = nullptr);

}  // namespace lw
