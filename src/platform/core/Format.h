#pragma once

#include "platform/core/Variant.h"

#include <QString>
#include <QVector>

#include <optional>

namespace lw {

// Delphi-style Format for format strings that come from data: %d %u %x %e %f
// %g %n %m %s with "index:", "-", width and ".precision" (also "*").
// A mismatch raises EConvertError; nothing reaches printf.
QString Format(const QString& format, const QVector<Variant>& args);

// Money text in the program's currency format: "$1,234.50", negative
// "($1,234.50)". The one place that knows the currency symbol and layout.
// Takes Currency (rounded half to even), Double or integers; EConvertError otherwise.
QString FormatMoney(const Variant& value, int decimals = 2);

// Reads a money text back: what FormatMoney writes, in every locale, and a plain
// number as the user's locale writes it ("1.234,56" in German) or as the program
// does ("1234.56"); the locale's own currency symbol is allowed. None when the
// text is no amount or outside the money range.
std::optional<Currency> ParseMoney(const QString& text);

}  // namespace lw
