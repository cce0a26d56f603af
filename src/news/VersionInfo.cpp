/*
 * Parses, compares and prints four-part versions. Parse does the reading for the text constructor
 * too, which turns its error code into an exception.
 */
#include "news/VersionInfo.h"

#include "platform/core/Exception.h"

#include <tuple>

namespace {

// A whole decimal number with an optional sign and surrounding blanks, as the
// platform's integer conversion takes it.
bool ToInteger(const QString& text, int& value)
{
    bool ok = false;
    const int parsed = text.trimmed().toInt(&ok, 10);
    // On failure the caller's value stays untouched, so a bad part keeps its former number.
    if (ok)
        value = parsed;
    return ok;
}

}  // namespace

TVersionInfo::TVersionInfo(int major, int minor, int release, int build)
    : Major(major), Minor(minor), Release(release), Build(build)
{
}

TVersionInfo::TVersionInfo(const QString& text)
{
    if (Parse(text) != 0)
        throw EConvertError(QStringLiteral("'%1' is not a valid version").arg(text));
}

int TVersionInfo::Parse(const QString& text)
{
    QString rest = text;
    for (int* part : {&Major, &Minor, &Release}) {
        const qsizetype dot = rest.indexOf(QLatin1Char('.'));
        // Each of the first three parts must end at a dot. "1.2.3.4.5" sets 1, 2 and 3, then
        // leaves "4.5" for Build, which fails.
        if (dot < 0 || !ToInteger(rest.left(dot), *part))
            return -1;
        rest = rest.mid(dot + 1);
    }
    return ToInteger(rest, Build) ? 0 : -1;
}

bool TVersionInfo::IsEqual(const TVersionInfo& other) const
{
    return Equals(other.Major, other.Minor, other.Release, other.Build);
}

bool TVersionInfo::Equals(int major, int minor, int release, int build) const
{
    return Major == major && Minor == minor && Release == release && Build == build;
}

bool TVersionInfo::IsLess(const TVersionInfo& a, const TVersionInfo& b)
{
    return std::tie(a.Major, a.Minor, a.Release, a.Build) < std::tie(b.Major, b.Minor, b.Release, b.Build);
}

QString TVersionInfo::Text() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(Major).arg(Minor).arg(Release).arg(Build);
}
