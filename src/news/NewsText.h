#pragma once

#include <QString>

// A news text with its escapes replaced: "[b]" a line break (CR LF), "[[]" a "[",
// "[]]" a "]", any other "[x]" nothing. A "[" among the last four characters is
// an ordinary character.
QString UnescapeNewsText(const QString& text);
