/*
 * Feeds texts to Parse and checks what comes back: an error with its description and position, or
 * a Program that keeps its text. Most bad texts sit in the ParseErrors table and run through one
 * loop, while the nesting test builds its texts by repetition to reach hundreds of levels. No
 * names are resolved and nothing is evaluated here.
 */
#include "platform/script/Interpreter.h"

#include "support/core/Assertions.h"

#include <gtest/gtest.h>

using namespace lw::script;

namespace {

struct ParseCase {
    const char* Text;
    const char* Description;
    int Position;
};

// Positions count from 1. At the end of the text they point one past it: "1 + " has four
// characters, so 5. An open string or comment is reported where it began. 1114112 is one above the
// highest Unicode code point, and div is an operator word and so no member name.
const ParseCase ParseErrors[] = {
    ParseCase{"", "Expression expected", 1},
    ParseCase{"  // only a comment", "Expression expected", 20},
    ParseCase{"1 + ", "Expression expected", 5},
    ParseCase{"begin Result := 1 end", "Statements are not supported", 1},
    ParseCase{"VAR x: Integer", "Statements are not supported", 1},
    ParseCase{"procedure P", "Statements are not supported", 1},
    ParseCase{"x := 1", "Statements are not supported", 3},
    ParseCase{"1; 2", "Only one expression is allowed", 4},
    ParseCase{"1 2", "Missing operator", 3},
    ParseCase{"Quantity Price", "Missing operator", 10},
    ParseCase{"(1 + 2", "')' expected", 7},
    ParseCase{"1 + 2)", "Unexpected ')'", 6},
    ParseCase{"F(1 2)", "')' or ',' expected", 5},
    ParseCase{"F(1, )", "Unexpected ')'", 6},
    ParseCase{"A.", "Member name expected", 3},
    ParseCase{"A.div", "Member name expected", 3},
    ParseCase{"1 * / 2", "Unexpected '/'", 5},
    ParseCase{"'abc", "Unterminated string", 1},
    ParseCase{"'a'#", "Character code expected after '#'", 4},
    ParseCase{"#1114112", "Invalid character code", 1},
    ParseCase{"1 { open", "Unterminated comment", 3},
    ParseCase{"1 (* open", "Unterminated comment", 3},
    ParseCase{"1 @ 2", "Invalid character '@'", 3},
    ParseCase{"$FF", "Invalid character '$'", 1},
    ParseCase{"[1, 2]", "Invalid character '['", 1},
    ParseCase{"12abc", "Invalid number", 1},
    ParseCase{"99999999999999999999", "Number out of range", 1},
};

TEST(Parse, ErrorsNameTheFaultAndWhere)
{
    for (const ParseCase& c : ParseErrors) {
        SCOPED_TRACE(c.Text);
        try {
            Parse(QString::fromUtf8(c.Text));
            ADD_FAILURE() << "parsed";
        } catch (const ParseError& e) {
            EXPECT_EQ(e.Description(), QString::fromUtf8(c.Description));
            EXPECT_EQ(e.Position(), c.Position);
            // Message carries the position at its end; Description leaves it out.
            EXPECT_TRUE(e.Message().endsWith(QStringLiteral(" at position %1").arg(c.Position)));
        }
    }
}

// Nesting is bounded so that no text can exhaust the stack, whichever way it nests.
TEST(Parse, DeepNestingIsAParseError)
{
    // Brackets, signs, not, call arguments and member calls nest in different ways, and each way
    // has to meet the limit.
    const QString texts[] = {
        QString(300, u'(') + u'1' + QString(300, u')'),
        QString(300, u'-') + u'1',
        QStringLiteral("not ").repeated(300) + u'1',
        QStringLiteral("F(").repeated(300) + u'1' + QString(300, u')'),
        QStringLiteral("A.B(").repeated(300) + u'1' + QString(300, u')'),
    };
    for (const QString& text : texts) {
        try {
            Parse(text);
            ADD_FAILURE() << text.left(20).toStdString();
        } catch (const ParseError& e) {
            EXPECT_EQ(e.Description(), QStringLiteral("Expression nested too deeply"));
        }
    }
    // 200 levels must pass and 300 must not, so the limit for brackets lies in between.
    EXPECT_NO_THROW(Parse(QString(200, u'(') + u'1' + QString(200, u')')));
}

TEST(Parse, KeepsItsText)
{
    EXPECT_EQ(Parse(QStringLiteral("A + 1;")).Text(), QStringLiteral("A + 1;"));
    EXPECT_TRUE(Program().IsEmpty());
}

}  // namespace
