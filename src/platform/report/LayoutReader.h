#pragma once

#include "platform/report/Layout.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace lw::report {

// Reads our XML layout format. The file is outside data: every fault becomes one of
//   Report file "<path>" not found.
//   "<path>" is not a report layout.        (not our XML at all: a binary layout, HTML, ...)
//   Report layout "<path>", line <n>: <what>  (our layout, but malformed or with a bad value)
// raised as EReportError; nothing else escapes.
std::shared_ptr<const Layout> ReadLayoutFile(const QString& path);
std::shared_ptr<const Layout> ReadLayout(const QByteArray& data, const QString& path);

}  // namespace lw::report
