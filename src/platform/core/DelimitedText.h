#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace lw {

// Splits a delimited text the way the original platform's string lists read it:
// leading blanks are skipped; an item ends at the delimiter or at any character up to
// and including a blank; an item that starts with '"' runs to its closing quote (a
// doubled quote stands for one) and loses the quotes. Empty items stand before a
// leading delimiter, between two delimiters and after a trailing one.
//   SplitDelimited("/\"a/b\"/c", '/') gives "", "a/b", "c".
QStringList SplitDelimited(const QString& text, QChar delimiter);

// The name of a "name=value" item (all of it when it has no "=").
QString DelimitedName(const QString& item);
// The value of the first item whose name equals the name without regard to case;
// empty when none.
QString DelimitedValue(const QStringList& items, const QString& name);

}  // namespace lw
