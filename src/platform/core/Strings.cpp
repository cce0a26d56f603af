#include "platform/core/Strings.h"

namespace lw {

QStringList SplitNameList(const QString& text, QChar separator)
{
    QStringList names;
    for (const QString& piece : text.split(separator)) {
        const QString name = piece.trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

bool SameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

int CompareText(const QString& a, const QString& b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace lw
