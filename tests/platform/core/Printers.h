#pragma once

#include <QString>
#include <ostream>

// Readable QString values in assertion failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
