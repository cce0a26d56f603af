/*
 * Turns a raised lw::Exception into its message and compares that text exactly; an exception of
 * another type passes through both functions to the caller.
 */
#include "support/core/Assertions.h"

#include "platform/core/Exception.h"

#include <gtest/gtest.h>

namespace lw::test {

QString RaisedText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const lw::Exception& e) {
        return e.Message();
    }
    return QStringLiteral("(nothing raised)");
}

void ExpectRaised(const std::function<void()>& action, const QString& text, std::source_location where)
{
    // Raising nothing yields the placeholder text, which then appears in the failure.
    const QString raised = RaisedText(action);
    if (raised != text)
        ADD_FAILURE_AT(where.file_name(), int(where.line()))
            << "raised \"" << raised.toStdString() << "\"\n  expected \"" << text.toStdString() << '"';
}

}  // namespace lw::test
