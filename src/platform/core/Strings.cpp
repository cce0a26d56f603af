#include "platform/core/Strings.h"

#include "platform/core/Exception.h"

#include <algorithm>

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

int CompareText(QStringView a, QStringView b)
{
    // Sorting lists compares mostly ASCII: fold it here, the rest as the platform folds.
    const qsizetype common = std::min(a.size(), b.size());
    const QChar* x = a.constData();
    const QChar* y = b.constData();
    qsizetype i = 0;
    for (; i < common; ++i) {
        char16_t p = x[i].unicode();
        char16_t q = y[i].unicode();
        if (p >= 0x80 || q >= 0x80)
            break;
        if (p >= u'A' && p <= u'Z')
            p += 0x20;
        if (q >= u'A' && q <= u'Z')
            q += 0x20;
        if (p != q)
            return p < q ? -1 : 1;
    }
    if (i == common)
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    const int c = a.sliced(i).compare(b.sliced(i), Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool StrToBool(const QString& text)
{
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(text));
    return number != 0;
}

}  // namespace lw
