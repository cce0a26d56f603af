#pragma once

#include "platform/core/Exception.h"

namespace lw::report {

// An error of the report runtime: a missing or unreadable layout, a binding the
// layout does not have, a record set that lacks a layout column.
class EReportError : public lw::Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EReportError"); }
};

}  // namespace lw::report
