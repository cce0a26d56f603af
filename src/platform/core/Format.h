#pragma once

#include "platform/core/Variant.h"

#include <QString>
#include <QVector>

namespace lw {

// Delphi-style Format for format strings that come from data: %d %u %x %e %f
// %g %n %m %s with "index:", "-", width and ".precision" (also "*").
// A mismatch raises EConvertError; nothing reaches printf.
QString Format(const QString& format, const QVector<Variant>& args);

// Money text in the program's currency format: "$1,234.50", negative
// "($1,234.50)". The one place that knows the currency symbol and layout.
// Takes Currency (rounded half to even), Double or integers; EConvertError otherwise.
QString FormatMoney(const Variant& value, int decimals = 2);

}  // namespace lw
