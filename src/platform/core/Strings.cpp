#include "platform/core/Strings.h"

#include "platform/core/Exception.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

namespace {

// How many first UTF-16 units two texts share, compared four at a time.
qsizetype SameStart(const QChar* x, const QChar* y, qsizetype n)
{
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        uint64_t p = 0;
        uint64_t q = 0;
        std::memcpy(&p, x + i, sizeof p);
        std::memcpy(&q, y + i, sizeof q);
        if (p != q)
            break;
    }
    while (i < n && x[i] == y[i])
        ++i;
    return i;
}

}  // namespace

int CompareText(QStringView a, QStringView b)
{
    // Sorting lists compares mostly ASCII: fold it here, the rest as the platform folds.
    const qsizetype common = std::min(a.size(), b.size());
    const QChar* x = a.constData();
    const QChar* y = b.constData();
    // A start the two share folds alike: it is passed over unfolded (sorted names share
    // long ones), never into the middle of a surrogate pair.
    qsizetype i = SameStart(x, y, common);
    if (i > 0 && x[i - 1].isHighSurrogate())
        --i;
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
