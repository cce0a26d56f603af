/*
 * Feeds filter texts straight to the parser and the LIKE matcher, with no objects or database
 * behind them. A text goes through TFilterParser::Parse, and the tests then read either the raised
 * EFilterParseError or the tree under Condition(): conditions hold elements, which are predicates
 * or nested conditions. A parser can be used again, and a new Parse replaces what the former one
 * left, also when it fails. The two helpers at the top reduce a parse to its error text or to its
 * one predicate, so that the tables of cases stay short.
 */
#include "objmodel/collections/FilterParser.h"
#include "objmodel/collections/FilterTokenizer.h"

#include <gtest/gtest.h>

namespace {

// Returns the message of the failed parse. A text that parses after all gives "(parsed)", which
// equals no expected message, so an error that has gone missing shows up as a plain mismatch.
QString ParseError(const QString& text)
{
    TFilterParser parser;
    try {
        parser.Parse(text);
    } catch (const EFilterParseError& e) {
        // Checked here so that the whole table of errors also proves that a failed parse leaves no
        // half-built tree behind.
        EXPECT_EQ(parser.Condition(), nullptr);
        return e.Message();
    }
    return QStringLiteral("(parsed)");
}

// The reference points into the parser's tree, so the parser must outlive its use and must not
// parse again meanwhile. The cast is to a reference: a nested condition in place of a predicate
// throws std::bad_cast.
const TPredicate& OnlyPredicate(const TFilterParser& parser)
{
    const auto& elements = parser.Condition()->Elements();
    EXPECT_EQ(elements.size(), 1u);
    return dynamic_cast<const TPredicate&>(*elements.front());
}

}  // namespace

TEST(FilterParse, ErrorsCarryTheirTextAndLine)
{
    const struct {
        const char* Text;
        const char* Message;
    } cases[] = {
        {"", "Error parsing Filter: field identifier expected but <eof> found on line 1"},
        {"   \n\n  ", "Error parsing Filter: field identifier expected but <eof> found on line 3"},
        {"Name", "Error parsing Filter: condition operator expected but <eof> found on line 1"},
        {"A = 1 AND Name\n", "Error parsing Filter: condition operator expected but <eof> found on line 2"},
        {"Name like 'A%'", "Error parsing Filter: invalid condition operator \"like\" on line 1"},
        {"Name is Nothing", "Error parsing Filter: invalid condition operator \"is\" on line 1"},
        {"A => 1", "Error parsing Filter: invalid condition operator \"=>\" on line 1"},
        {"A == 1", "Error parsing Filter: invalid condition operator \"==\" on line 1"},
        {"A = 1 B = 2", "Error parsing Filter: \"AND\" or \"OR\" expected but B found on line 1"},
        {"A = 1\nAND\nB = 2 'x'", "Error parsing Filter: \"AND\" or \"OR\" expected but x found on line 3"},
        {"A = 1 )", "Error parsing Filter: \"AND\" or \"OR\" expected but ) found on line 1"},
        {"(A = 1", "\")\" Expected but  found on line 1"},
        {"(A = 1\n B = 2)", "\")\" Expected but B found on line 2"},
        {"A = 'abc", "Invalid string constant on line 1"},
        {"A = 1 OR\nB = 'x\ny'", "Invalid string constant on line 2"},
        {"A = 2024-01-15", "Error parsing Filter: invalid number \"2024-01-15\" on line 1"},
        {"A = 1.2.3", "Error parsing Filter: invalid number \"1.2.3\" on line 1"},
        {"A = 1e", "Error parsing Filter: invalid number \"1e\" on line 1"},
        {"A = -", "Error parsing Filter: invalid number \"-\" on line 1"},
        {"A = 99999999999", "Error parsing Filter: invalid number \"99999999999\" on line 1"},
        {"A = $", "Error parsing Filter: invalid number \"$\" on line 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseError(QString::fromUtf8(c.Text)), QString::fromUtf8(c.Message)) << c.Text;
}

TEST(FilterParse, ValuesByKind)
{
    // A suffix c or C makes a number a Currency, while d leaves it a floating number. Hexadecimal
    // digits fill 32 bits, so $FFFFFFFF wraps to -1. Outside the quotes #65 and #10 are character
    // codes, giving "A" and a line feed inside the one text. A missing value, or a lone comma,
    // counts as the empty text.
    const struct {
        const char* Text;
        uint8_t Kind;
        Variant Expected;   // the text, the integer or the number
    } cases[] = {
        {"A = 'it''s'", TPredicate::KindString, Variant("it's")},
        {"A = 'x'#65#10'y'", TPredicate::KindString, Variant("xA\ny")},
        {"A = ''", TPredicate::KindString, Variant("")},
        {"A = 12", TPredicate::KindInteger, Variant(12)},
        {"A = -7", TPredicate::KindInteger, Variant(-7)},
        {"A = $FF", TPredicate::KindInteger, Variant(255)},
        {"A = $FFFFFFFF", TPredicate::KindInteger, Variant(-1)},
        {"A = 1.5", TPredicate::KindNumber, Variant(1.5)},
        {"A = -2.5e3", TPredicate::KindNumber, Variant(-2500.0)},
        {"A = 1.5d", TPredicate::KindNumber, Variant(1.5)},
        {"A = 10.1234c", TPredicate::KindNumber, Variant(Currency::FromString(QStringLiteral("10.1234")))},
        {"A = 7C", TPredicate::KindNumber, Variant(Currency::FromInt(7))},
        {"A IS Nothing", TPredicate::KindWord, Variant("Nothing")},
        {"A = ,", TPredicate::KindString, Variant("")},
        {"A =", TPredicate::KindString, Variant("")},
    };
    for (const auto& c : cases) {
        TFilterParser parser;
        parser.Parse(QString::fromUtf8(c.Text));
        const TPredicate::TValue& v = OnlyPredicate(parser).Value();
        EXPECT_EQ(v.Kind, c.Kind) << c.Text;
        // The kind decides which member holds the value. Texts and words such as Nothing share
        // StrValue, so for them the kind alone tells 'Nothing' from Nothing.
        switch (v.Kind) {
        case TPredicate::KindInteger: EXPECT_EQ(Variant(v.IntValue).DebugText(), c.Expected.DebugText()) << c.Text; break;
        case TPredicate::KindNumber: EXPECT_EQ(v.NumValue.DebugText(), c.Expected.DebugText()) << c.Text; break;
        default: EXPECT_EQ(v.StrValue, c.Expected.ToString()) << c.Text; break;
        }
    }
}

TEST(FilterParse, OperatorsAreExactAndJoinFromTheirCharacters)
{
    // Blanks between the characters do not matter, so "< >" is the same as "<>". In "A<=-1" the
    // operator ends before the minus, which belongs to the number.
    const struct {
        const char* Text;
        uint8_t Operator;
    } cases[] = {
        {"A LIKE 'x%'", TPredicate::OpLike}, {"A = 1", TPredicate::OpEqual},
        {"A <> 1", TPredicate::OpNotEqual}, {"A < > 1", TPredicate::OpNotEqual},
        {"A>1", TPredicate::OpGreater},     {"A<1", TPredicate::OpLess},
        {"A>=1", TPredicate::OpGreaterEqual}, {"A<=-1", TPredicate::OpLessEqual},
        {"A IS Nothing", TPredicate::OpIs},
    };
    for (const auto& c : cases) {
        TFilterParser parser;
        parser.Parse(QString::fromUtf8(c.Text));
        EXPECT_EQ(OnlyPredicate(parser).Operator(), c.Operator) << c.Text;
    }
}

TEST(FilterParse, TreeOfConditionsPathsAndConnectors)
{
    TFilterParser parser;
    parser.Parse(QStringLiteral("not (Customer.Terms.Code = 'N30' or Active = 1) AND $ClassName IS Nothing\n"
                                "Or _Lines.Item.Name LIKE '%x%'"));
    EXPECT_EQ(parser.FilterText().left(3), QStringLiteral("not"));
    const auto& top = parser.Condition()->Elements();
    // AND and OR do not nest: the parenthesised group and the two predicates after it stand side
    // by side, and only parentheses open a deeper level.
    ASSERT_EQ(top.size(), 3u);

    const auto* group = dynamic_cast<const TSearchCondition*>(top[0].get());
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->Negated());
    // An element carries the connector written before it. The first of a condition has none,
    // whether the condition is the whole filter or a group.
    EXPECT_EQ(group->Connector(), TSearchConditionElement::ConnectorFirst);
    ASSERT_EQ(group->Elements().size(), 2u);
    const auto& terms = dynamic_cast<const TPredicate&>(*group->Elements()[0]);
    EXPECT_EQ(terms.Path().Names, QStringList({"Customer", "Terms", "Code"}));
    EXPECT_EQ(terms.Value().StrValue, QStringLiteral("N30"));
    EXPECT_EQ(group->Elements()[1]->Connector(), TSearchConditionElement::ConnectorOr);

    const auto& className = dynamic_cast<const TPredicate&>(*top[1]);
    // The leading "not" belongs to the group alone and does not spread to what follows it.
    EXPECT_FALSE(className.Negated());
    EXPECT_EQ(className.Connector(), TSearchConditionElement::ConnectorAnd);
    EXPECT_EQ(className.Path().Names, QStringList({"$ClassName"}));
    EXPECT_EQ(className.Operator(), TPredicate::OpIs);

    const auto& lines = dynamic_cast<const TPredicate&>(*top[2]);
    EXPECT_EQ(lines.Connector(), TSearchConditionElement::ConnectorOr);
    EXPECT_EQ(lines.Path().Names, QStringList({"_Lines", "Item", "Name"}));
    EXPECT_EQ(lines.Operator(), TPredicate::OpLike);

    // "$" names: "$Parent" has no hexadecimal digit after "$", "$ClassName" has one.
    parser.Parse(QStringLiteral("$Parent.$CDEItem IS Nothing"));
    // The second parse has replaced the tree of three elements with one predicate, as
    // OnlyPredicate requires.
    EXPECT_EQ(OnlyPredicate(parser).Path().Names, QStringList({"$Parent", "$CDEItem"}));
}

TEST(FilterParse, FailedParseLeavesNoCondition)
{
    // A good parse comes first, so the null condition below shows that the old tree was dropped
    // and not merely that none was built. The text kept is that of the failed parse.
    TFilterParser parser;
    parser.Parse(QStringLiteral("A = 1"));
    ASSERT_TRUE(parser.Condition());
    EXPECT_THROW(parser.Parse(QStringLiteral("A = 1 B")), EFilterParseError);
    EXPECT_EQ(parser.Condition(), nullptr);
    EXPECT_EQ(parser.FilterText(), QStringLiteral("A = 1 B"));
}

TEST(FilterLike, MatchesWithBacktracking)
{
    // The pattern must cover the whole text, without regard to case. "%AB" on "ABAB" first matches
    // AB at the start with two characters left over, so it has to go back and let % take the first
    // AB. "a_%_c" needs four characters or more: "axxc" fits with % empty, "axc" is too short.
    const struct {
        const char* Pattern;
        const char* Text;
        bool Match;
    } cases[] = {
        {"%A_C", "AXAYC", true},  {"%%", "anything", true}, {"%%", "", true},
        {"%_", "", false},        {"%_", "x", true},        {"A_C", "ABC", true},
        {"%AB", "ABAB", true},    {"%AB", "XAB", true},     {"%AB", "ABX", false},
        {"A_C", "ABBC", false},   {"A%", "abc", true},      {"%b%", "ABC", true},
        {"%", "", true},          {"", "", true},           {"", "x", false},
        {"_", "", false},         {"a_%_c", "axxc", true},  {"a_%_c", "axc", false},
        {"%x%y%z", "xxyyzz", true}, {"%x%y%z", "xzy", false}, {"ABC", "abc", true},
        {"ÄB%", "äbc", true},     {"A%C%E", "ABCDCE", true}, {"%a%", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LikeMatch(QString::fromUtf8(c.Text), QString::fromUtf8(c.Pattern)), c.Match)
            << c.Pattern << " / " << c.Text;
}
