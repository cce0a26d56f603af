#pragma once

#include "platform/core/Variant.h"

#include <QString>
#include <QVector>

namespace lw {

// Delphi-style Format for format strings that come from data: %d %u %x %e %f
// %g %n %m %s with "index:", "-", width and ".precision" (also "*").
// A mismatch raises EConvertError; nothing reaches printf.
QString Format(const QString& format, const QVector<Variant>& args);

}  // namespace lw
