#pragma once

#include <QString>
#include <QStringList>

namespace lw {

// ";"-separated name lists: split, trim each piece, drop empty pieces.
QStringList SplitNameList(const QString& text, QChar separator = QLatin1Char(';'));

bool SameText(const QString& a, const QString& b);           // case-insensitive equality
int CompareText(QStringView a, QStringView b);                // case-insensitive order

// The platform's boolean texts: "true" and "false" in any case, or an integer (0 false);
// EConvertError for anything else.
bool StrToBool(const QString& text);

}  // namespace lw
