#pragma once

#include <QString>
#include <functional>
#include <ostream>
#include <source_location>

// Readable QString values in assertion failures.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace lw::test {

// The message the action raised (an lw::Exception or one derived from it), or "(nothing raised)".
QString RaisedText(const std::function<void()>& action);
// Fails the test (at the caller's line) unless the action raises exactly the text.
void ExpectRaised(const std::function<void()>& action, const QString& text,
                  std::source_location where = std::source_location::current());

}  // namespace lw::test
