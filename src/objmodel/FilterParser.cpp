/*
 * Turns filter text into a tree of conditions and evaluates that tree against an object. The
 * tokenizer holds one current token, and the recursive-descent parser decides on it and then
 * advances. Brackets become nested conditions, and each comparison becomes a predicate with a
 * path, an operator code and a value. Evaluation folds the elements of a condition from left to
 * right; a predicate follows its path through linked objects and compares the last property. The
 * numeric connector, operator and value codes are the contract between parsing and evaluation, so
 * both sides must change together.
 */
#include "objmodel/FilterParser.h"

#include "objmodel/EZObject.h"
#include "objmodel/EzAggregableObject.h"
#include "objmodel/EzPropertyPath.h"
#include "platform/core/Exception.h"

namespace {

// Keywords, names and LIKE all arrive as Word. Char is one character that starts no other kind of
// token, so ">=" arrives as two tokens and the parser joins them.
enum class TokenKind { End, Word, String, Integer, HexInteger, Float, Char };

// For a String, Text is the decoded content without quotes; numbers keep their sign or leading
// "$".
struct Token {
    TokenKind Kind = TokenKind::End;
    QString Text;
};

// Reads one token ahead: the constructor already advances, so Current is valid at once.
class Tokenizer {
public:
    explicit Tokenizer(const QString& text) : FText(text) { Advance(); }

    const Token& Current() const { return FToken; }
    int Line() const { return FLine; }
    // The character right after the current token (0 at the end), without moving.
    void Advance();

    [[noreturn]] void Fail(const QString& message) const
    {
        // A string constant cannot span lines and fails before its line break is consumed, so
        // FLine is still the line on which the bad token stands.
        throw lw::Exception(QStringLiteral("%1 on line %2").arg(message).arg(FLine));
    }

private:
    // Past the end this gives a null character, which is no digit or quote, so the scanning loops
    // stop there without a bounds check of their own.
    QChar At(int i) const { return i < FText.size() ? FText[i] : QChar(); }

    QString FText;
    int FPos = 0;
    int FLine = 1;
    Token FToken;
};

void Tokenizer::Advance()
{
    while (FPos < FText.size() && FText[FPos].unicode() >= 1 && FText[FPos].unicode() <= 32) {
        // Only the line feed counts, so a CR LF pair advances the line number once.
        if (FText[FPos] == QLatin1Char('\n'))
            ++FLine;
        ++FPos;
    }
    // The token is reset to End before the bounds check, so advancing again at the end of the text
    // just yields End once more.
    FToken = Token();
    if (FPos >= FText.size())
        return;
    const QChar c = FText[FPos];
    const int start = FPos;
    if (c.isLetter() || c == QLatin1Char('_')) {
        while (FPos < FText.size() && (FText[FPos].isLetterOrNumber() || FText[FPos] == QLatin1Char('_')))
            ++FPos;
        FToken = {TokenKind::Word, FText.mid(start, FPos - start)};
        return;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('#')) {
        QString value;
        // Quoted pieces and "#" character codes that touch form one string: 'a'#66'c' gives aBc.
        while (At(FPos) == QLatin1Char('\'') || At(FPos) == QLatin1Char('#')) {
            if (At(FPos) == QLatin1Char('\'')) {
                ++FPos;
                for (;;) {
                    if (FPos >= FText.size() || FText[FPos] == QLatin1Char('\n') || FText[FPos] == QLatin1Char('\r'))
                        Fail(QStringLiteral("Invalid string constant"));
                    if (FText[FPos] == QLatin1Char('\'')) {
                        // A doubled quote stands for one quote and does not end the piece, so
                        // 'it''s' gives it's.
                        if (At(FPos + 1) == QLatin1Char('\'')) {
                            value += QLatin1Char('\'');
                            FPos += 2;
                            continue;
                        }
                        ++FPos;
                        break;
                    }
                    value += FText[FPos++];
                }
            } else {
                ++FPos;
                const int digits = FPos;
                while (At(FPos).isDigit())
                    ++FPos;
                value += QChar(FText.mid(digits, FPos - digits).toInt());
            }
        }
        FToken = {TokenKind::String, value};
        return;
    }
    if (c.isDigit() || c == QLatin1Char('-')) {
        // The first character is accepted unchecked because it may be the minus sign; the loop
        // then takes digits only.
        ++FPos;
        while (At(FPos).isDigit())
            ++FPos;
        TokenKind kind = TokenKind::Integer;
        auto floatChar = [](QChar ch) {
            return ch.isDigit() || ch == QLatin1Char('.') || ch == QLatin1Char('e') || ch == QLatin1Char('E')
                   || ch == QLatin1Char('+') || ch == QLatin1Char('-');
        };
        // The token becomes a Float only if a non-digit number character follows the leading
        // digits: 12 stays an Integer, while 12.5e-3 is taken whole as one Float.
        if (floatChar(At(FPos)) && !At(FPos).isDigit()) {
            kind = TokenKind::Float;
            while (floatChar(At(FPos)))
                ++FPos;
            if (QStringLiteral("cCdDsSfF").contains(At(FPos)) && !At(FPos).isNull())
                ++FPos;
        }
        FToken = {kind, FText.mid(start, FPos - start)};
        return;
    }
    if (c == QLatin1Char('$')) {
        ++FPos;
        // Takes hex digits only, so a name beginning with "$" is split: "$Customer" gives "$C"
        // here and "ustomer" as the next token, and "$Order" gives a bare "$". ParsePredicate
        // joins them again.
        while (FPos < FText.size() && isxdigit(FText[FPos].toLatin1()))
            ++FPos;
        FToken = {TokenKind::HexInteger, FText.mid(start, FPos - start)};
        return;
    }
    ++FPos;
    FToken = {TokenKind::Char, QString(c)};
}

QString TokenText(const Token& token)
{
    // End has no text of its own, so error messages need a visible substitute.
    return token.Kind == TokenKind::End ? QStringLiteral("<eof>") : token.Text;
}

// Each parsing method starts on the first token of its construct and leaves the first token after
// it as current. Errors leave by exception, and the unique_ptr locals free the partly built tree.
class Parser {
public:
    explicit Parser(const QString& text) : FTokens(text) {}

    std::unique_ptr<TSearchCondition> ParseFilter()
    {
        auto condition = ParseCondition();
        // ParseCondition stops at the first token that is neither AND nor OR; at the top level
        // that must be the end, so a stray ")" is reported here. Empty text fails earlier, in
        // ParsePredicate.
        if (FTokens.Current().Kind != TokenKind::End)
            FTokens.Fail(QStringLiteral("Error parsing Filter: \"AND\" or \"OR\" expected but %1 found")
                             .arg(TokenText(FTokens.Current())));
        return condition;
    }

private:
    bool IsKeyword(const char* keyword) const
    {
        // Requiring a Word keeps the quoted string 'and' from being taken for the keyword.
        return FTokens.Current().Kind == TokenKind::Word
               && FTokens.Current().Text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
    }

    // AND and OR have equal rank and are joined in the order written: "a OR b AND c" means (a OR
    // b) AND c. Another grouping needs brackets.
    std::unique_ptr<TSearchCondition> ParseCondition()
    {
        auto condition = std::make_unique<TSearchCondition>();
        auto first = ParseElement();
        // Connector 2 marks the first element, whose result starts the fold in
        // TSearchCondition::Evaluate; 0 is AND and 1 is OR.
        first->SetConnector(2);
        condition->Elements().push_back(std::move(first));
        while (IsKeyword("AND") || IsKeyword("OR")) {
            // Must be read before Advance, which replaces the keyword.
            const uint8_t connector = IsKeyword("AND") ? 0 : 1;
            FTokens.Advance();
            auto element = ParseElement();
            element->SetConnector(connector);
            condition->Elements().push_back(std::move(element));
        }
        return condition;
    }

    std::unique_ptr<TSearchConditionElement> ParseElement()
    {
        bool negated = false;
        if (IsKeyword("NOT")) {
            negated = true;
            FTokens.Advance();
        }
        std::unique_ptr<TSearchConditionElement> element;
        if (FTokens.Current().Kind == TokenKind::Char && FTokens.Current().Text == QLatin1String("(")) {
            FTokens.Advance();
            element = ParseCondition();
            if (!(FTokens.Current().Kind == TokenKind::Char && FTokens.Current().Text == QLatin1String(")")))
                FTokens.Fail(QStringLiteral("\")\" Expected but %1 found").arg(TokenText(FTokens.Current())));
            FTokens.Advance();
        } else {
            element = ParsePredicate();
        }
        // The flag covers just this element: in "NOT a AND b" only a is negated, while "NOT (a AND
        // b)" negates the nested condition as a whole.
        element->SetNegated(negated);
        return element;
    }

    std::unique_ptr<TPredicate> ParsePredicate()
    {
        auto predicate = std::make_unique<TPredicate>();
        // path := name { "." name }
        for (;;) {
            if (FTokens.Current().Kind == TokenKind::End)
                FTokens.Fail(QStringLiteral("Error parsing Filter: field identifier expected but <eof> found"));
            QString name = FTokens.Current().Text;
            if (FTokens.Current().Kind == TokenKind::HexInteger || name == QLatin1String("$")) {
                // "$ClassName": the "$" and the word after it form one name.
                if (name == QLatin1String("$")) {
                    // Only the "$" is consumed here; the shared Advance further down then steps
                    // over the word.
                    FTokens.Advance();
                    name += FTokens.Current().Text;
                } else {
                    // "$" followed by hex digits then letters: take the rest of the word too.
                    FTokens.Advance();
                    if (FTokens.Current().Kind == TokenKind::Word)
                        name += FTokens.Current().Text;
                    else {
                        // The token after the digits has already been read and is no part of the
                        // name, so the shared Advance is jumped over; otherwise it would swallow
                        // the "." or the operator.
                        predicate->Path().Names.append(name);
                        goto afterName;
                    }
                }
            }
            FTokens.Advance();
            predicate->Path().Names.append(name);
        afterName:
            if (FTokens.Current().Kind == TokenKind::Char && FTokens.Current().Text == QLatin1String(".")) {
                FTokens.Advance();
                continue;
            }
            break;
        }
        // operator
        if (FTokens.Current().Kind == TokenKind::End)
            FTokens.Fail(QStringLiteral("Error parsing Filter: condition operator expected but <eof> found"));
        QString op = FTokens.Current().Text;
        FTokens.Advance();
        // Two-character operators are assembled from single tokens: ">" followed by "=" becomes
        // ">=", and "<" followed by ">" becomes "<>".
        if (FTokens.Current().Kind == TokenKind::Char && FTokens.Current().Text == QLatin1String("=")) {
            op += QLatin1Char('=');
            FTokens.Advance();
            if (FTokens.Current().Kind == TokenKind::Char && FTokens.Current().Text == QLatin1String(">")) {
                op += QLatin1Char('>');
                FTokens.Advance();
            }
        } else if (op == QLatin1String("<") && FTokens.Current().Kind == TokenKind::Char
                   && FTokens.Current().Text == QLatin1String(">")) {
            op += QLatin1Char('>');
            FTokens.Advance();
        }
        // The position in this list is the operator code that TPredicate::Evaluate tests, from 0
        // for LIKE to 7 for IS, so entries must not be reordered on their own.
        static const QStringList operators = {QStringLiteral("LIKE"), QStringLiteral("="), QStringLiteral("<>"),
                                              QStringLiteral(">"),    QStringLiteral("<"), QStringLiteral(">="),
                                              QStringLiteral("<="),   QStringLiteral("IS")};
        const int code = operators.indexOf(op);
        if (code < 0)
            FTokens.Fail(QStringLiteral("Error parsing Filter: invalid condition operator \"%1\"").arg(op));
        predicate->SetOperator(uint8_t(code));
        // value
        TPredicate::TValue& value = predicate->Value();
        // This refers to the tokenizer's own token, which Advance overwrites, so the value has to
        // be copied out before the final Advance.
        const Token& token = FTokens.Current();
        switch (token.Kind) {
        case TokenKind::Word:
            // A bare word, as in "Customer IS NULL", selects the empty-link test in
            // TPredicate::Evaluate.
            value.Kind = 2;
            value.StrValue = token.Text;
            break;
        case TokenKind::String:
            value.Kind = 0;
            value.StrValue = token.Text;
            break;
        case TokenKind::Integer:
            value.Kind = 1;
            value.IntValue = token.Text.toInt();
            break;
        case TokenKind::HexInteger:
            value.Kind = 1;
            // Drops the "$" and converts by way of unsigned, so all 32 bits can be written: $1F
            // gives 31 and $FFFFFFFF gives -1.
            value.IntValue = int32_t(token.Text.mid(1).toUInt(nullptr, 16));
            break;
        default:
            value.Kind = 0;
            value.StrValue.clear();
            break;
        }
        FTokens.Advance();
        return predicate;
    }

    Tokenizer FTokens;
};

}  // namespace

TFilterParser::TFilterParser() = default;
TFilterParser::~TFilterParser() = default;

void TFilterParser::Parse(const QString& filterText)
{
    // The old condition goes first, so when parsing throws, the parser holds no condition rather
    // than one that belongs to an earlier text.
    FCondition.reset();
    FFilterText = filterText;
    Parser parser(filterText);
    FCondition = parser.ParseFilter();
}

// A condition without elements is true. There is no short-circuit: each element is evaluated even
// when the result is already settled.
bool TSearchCondition::Evaluate(TEzAggregableObject* object) const
{
    bool result = true;
    for (const auto& element : FElements) {
        bool r = element->Evaluate(object);
        // Negation comes before joining. It also turns the false of a path that broke off at a
        // missing object into true.
        if (element->Negated())
            r = !r;
        switch (element->Connector()) {
        case 2: result = r; break;
        case 0: result = result && r; break;
        default: result = result || r; break;
        }
    }
    return result;
}

bool IsLinkEmpty(TEzAggregableObject* object, const QString& name)
{
    object->Row()->Load();
    TEZLink* link = object->Row()->FindMasterLink(name);
    // A name that is no master link of the row's class counts as empty. Otherwise the link is
    // empty when its key field has no value; the linked object itself is not fetched.
    if (!link)
        return true;
    return !VarHasValue(object->GetPropertyByName(link->MasterFieldName())->Value());
}

// The object must not be null. Kind 2 values are settled by the link test before an operator is
// looked at; LIKE compares texts, and the remaining operators use the sign of Variant::Compare.
bool TPredicate::Evaluate(TEzAggregableObject* object) const
{
    TEzAggregableObject* o = object;
    // Follows all names but the last: for "Customer.City" it steps to Customer and leaves City for
    // the comparison. A missing object on the way makes the predicate false.
    for (int i = 0; i + 1 < FPath.Names.size(); ++i) {
        o = o->GetPropertyByName(FPath.Names[i])->GetAsObject();
        if (!o)
            return false;
    }
    const QString last = FPath.Names.isEmpty() ? QString() : FPath.Names.last();
    if (FValue.Kind == 2)
        return IsLinkEmpty(o, last);
    TEzPropertyValue* property = o->GetPropertyByName(last);
    // A linked object has no plain value to compare, so its representation text is used instead.
    const Variant left = property->Kind() == TEzPropertyValue::TKind::Object
                             ? Variant(GetRepresentation(static_cast<TEzAggregableObject*>(property)))
                             : property->Value();
    const Variant right = FValue.Kind == 1 ? Variant(int(FValue.IntValue)) : Variant(FValue.StrValue);
    // A missing value is matched as empty text, so LIKE '%' accepts it. This must stay ahead of
    // the missing-value rules below.
    if (FOperator == 0)
        return LikeMatch(left.IsUnassigned() || left.IsNull() ? QString() : left.ToString(), right.ToString());
    if (FOperator == 7)
        return false;
    // A property without a value equals nothing and orders before everything.
    if (left.IsUnassigned() || left.IsNull()) {
        // Without a value, "<>", "<" and "<=" hold, while "=", ">" and ">=" do not.
        switch (FOperator) {
        case 2: return true;
        case 4: case 6: return true;
        default: return false;
        }
    }
    const int c = left.Compare(right);
    switch (FOperator) {
    case 1: return c == 0;
    case 2: return c != 0;
    case 3: return c > 0;
    case 4: return c < 0;
    case 5: return c >= 0;
    // Only code 6, "<=", is left here: 0 and 7 have returned above.
    default: return c <= 0;
    }
}

// Matches without regard to case by cutting matched pieces off the front of both upper-cased
// copies. For "Berlin" against "B_r%", B is cut, "_" drops E, R is cut, and the "%" that is left
// accepts LIN.
bool LikeMatch(const QString& textIn, const QString& patternIn)
{
    QString text = textIn.toUpper();
    QString pattern = patternIn.toUpper();
    for (;;) {
        if (pattern == QLatin1String("%"))
            return true;
        // With the pattern used up, leftover text means no match.
        if (pattern.isEmpty())
            return text.isEmpty();
        if (pattern.startsWith(QLatin1Char('%'))) {
            pattern.remove(0, 1);
            int k = -1;
            for (int i = 0; i < pattern.size(); ++i)
                if (pattern[i] == QLatin1Char('%') || pattern[i] == QLatin1Char('_')) {
                    k = i;
                    break;
                }
            if (k < 0) {
                if (pattern.isEmpty())
                    return true;
                int at;
                while ((at = text.indexOf(pattern)) >= 0)
                    text.remove(0, at + pattern.size());
                return text.isEmpty();
            }
            const QString literal = pattern.left(k);
            if (literal.isEmpty())
                return false;
            const int at = text.indexOf(literal);
            if (at < 0)
                return false;
            text.remove(0, at + literal.size());
            // Leaves the wildcard that ended the literal at the front, where the next pass handles
            // it.
            pattern.remove(0, k);
            continue;
        }
        if (pattern.startsWith(QLatin1Char('_'))) {
            // "_" needs exactly one character, so it cannot match at the end of the text.
            if (text.isEmpty())
                return false;
            text.remove(0, 1);
            pattern.remove(0, 1);
            continue;
        }
        // The pattern starts with an ordinary character here, so a wildcard is found at 1 or
        // later. The literal is then never empty, and each pass shortens the pattern.
        int k = -1;
        for (int i = 0; i < pattern.size(); ++i)
            if (pattern[i] == QLatin1Char('%') || pattern[i] == QLatin1Char('_')) {
                k = i;
                break;
            }
        // With no wildcard left, the whole remaining text must equal the pattern, not just begin
        // with it.
        if (k < 0)
            return text == pattern;
        const QString literal = pattern.left(k);
        if (!text.startsWith(literal))
            return false;
        text.remove(0, literal.size());
        pattern.remove(0, k);
    }
}
