/*
 * Parses a filter text by recursive descent into a tree of conditions and evaluates that tree
 * against objects or plain values. Parse drives a tokenizer through ParseCondition, ParseElement
 * and ParsePredicate; a parenthesis leads back into ParseCondition. Each of these starts on the
 * first token of its part and leaves the tokenizer on the token after it, whereas ParseValue stays
 * on its token. Evaluate walks an object's properties, while EvaluateValues looks values up by
 * name and answers -1 when that is not enough; both share Compare.
 */
#include "objmodel/collections/FilterParser.h"

#include "objmodel/core/EZObject.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectReference.h"
#include "objmodel/core/EzPropertyPath.h"
#include "objmodel/collections/FilterTokenizer.h"

#include <QLocale>
#include <QRegularExpression>

using TTokenKind = TFilterTokenizer::TTokenKind;

TPredicate::~TPredicate() = default;

TFilterParser::TFilterParser() = default;
TFilterParser::~TFilterParser() = default;

// A failed parse leaves no condition: the old one is dropped first, and the new one is stored only
// after the whole text was read. Code after an Error call counts on that call not returning.
void TFilterParser::Parse(const QString& filterText)
{
    FCondition.reset();
    FFilterText = filterText;
    FTokenizer = std::make_unique<TFilterTokenizer>(filterText);
    FDepth = 0;
    // Drops the tokenizer on every way out of Parse, an exception included.
    struct Release {
        std::unique_ptr<TFilterTokenizer>& Tokenizer;
        ~Release() { Tokenizer.reset(); }
    } release{FTokenizer};
    auto condition = ParseCondition();
    // ParseCondition stops at the first token that is neither AND nor OR, so a leftover such as
    // the last parenthesis in "(a = 1))" is caught here.
    if (FTokenizer->Kind() != TTokenKind::End)
        FTokenizer->Error(QStringLiteral("Error parsing Filter: \"AND\" or \"OR\" expected but %1 found")
                              .arg(FTokenizer->Text()));
    FCondition = std::move(condition);
}

// Collects the elements in one flat list without precedence between AND and OR; grouping comes
// from parentheses alone, which nest a whole condition as one element.
std::unique_ptr<TSearchCondition> TFilterParser::ParseCondition()
{
    auto condition = std::make_unique<TSearchCondition>();
    auto first = ParseElement();
    first->SetConnector(TSearchConditionElement::ConnectorFirst);
    condition->Elements().push_back(std::move(first));
    for (;;) {
        uint8_t connector;
        if (FTokenizer->IsWord("AND"))
            connector = TSearchConditionElement::ConnectorAnd;
        else if (FTokenizer->IsWord("OR"))
            connector = TSearchConditionElement::ConnectorOr;
        else
            break;
        FTokenizer->Next();
        auto element = ParseElement();
        element->SetConnector(connector);
        condition->Elements().push_back(std::move(element));
    }
    return condition;
}

std::unique_ptr<TSearchConditionElement> TFilterParser::ParseElement()
{
    bool negated = false;
    // NOT covers the next element only: in "NOT a = 1 AND b = 2" just the first comparison is
    // negated.
    if (FTokenizer->IsWord("NOT")) {
        negated = true;
        FTokenizer->Next();
    }
    std::unique_ptr<TSearchConditionElement> element;
    if (FTokenizer->IsChar('(')) {
        // Filter texts may come from users and files; deeper nesting would overflow the stack.
        if (++FDepth > MaxDepth)
            FTokenizer->Error(QStringLiteral("Error parsing Filter: parentheses nested too deeply"));
        FTokenizer->Next();
        element = ParseCondition();
        if (!FTokenizer->IsChar(')'))
            FTokenizer->Error(QStringLiteral("\")\" Expected but %1 found").arg(FTokenizer->Text()));
        FTokenizer->Next();
        // Counts the parentheses open at the moment, not their total: "(a = 1) AND (b = 2)" never
        // goes above 1.
        --FDepth;
    } else {
        element = ParsePredicate();
    }
    element->SetNegated(negated);
    return element;
}

std::unique_ptr<TPredicate> TFilterParser::ParsePredicate()
{
    auto predicate = std::make_unique<TPredicate>();
    for (;;) {
        if (FTokenizer->Kind() == TTokenKind::End)
            FTokenizer->Error(QStringLiteral("Error parsing Filter: field identifier expected but <eof> found"));
        QString name = FTokenizer->Text();
        FTokenizer->Next();
        // "$ClassName" reads as "$C" (hexadecimal) and "lassName": one name.
        if (name.startsWith(QLatin1Char('$')) && FTokenizer->Kind() == TTokenKind::Word && FTokenizer->Adjacent()) {
            name += FTokenizer->Text();
            FTokenizer->Next();
        }
        predicate->Path().Names.append(name);
        if (!FTokenizer->IsChar('.'))
            break;
        FTokenizer->Next();
    }

    if (FTokenizer->Kind() == TTokenKind::End)
        FTokenizer->Error(QStringLiteral("Error parsing Filter: condition operator expected but <eof> found"));
    QString op = FTokenizer->Text();
    FTokenizer->Next();
    // Two-character operators are put together from single tokens: "<" and "=" give "<=", "<" and
    // ">" give "<>". A mix such as "<=>" is built too, and then rejected by the list below.
    if (FTokenizer->IsChar('=')) {
        op += QLatin1Char('=');
        FTokenizer->Next();
    }
    if (FTokenizer->IsChar('>')) {
        op += QLatin1Char('>');
        FTokenizer->Next();
    }
    static const QStringList operators = {QStringLiteral("LIKE"), QStringLiteral("="), QStringLiteral("<>"),
                                          QStringLiteral(">"),    QStringLiteral("<"), QStringLiteral(">="),
                                          QStringLiteral("<="),   QStringLiteral("IS")};
    // The position in the list becomes the operator code, LIKE being 0 and IS 7, so the list's
    // order must stay in step with the Op constants that Compare tests.
    const qsizetype code = operators.indexOf(op);
    if (code < 0)
        FTokenizer->Error(QStringLiteral("Error parsing Filter: invalid condition operator \"%1\"").arg(op));
    predicate->SetOperator(uint8_t(code));

    ParseValue(predicate->Value());
    // ParseValue reads the token without stepping past it, so that its text stays available for
    // the error message.
    FTokenizer->Next();
    return predicate;
}

void TFilterParser::ParseValue(TPredicate::TValue& value)
{
    const QString& text = FTokenizer->Text();
    auto invalidNumber = [&] {
        FTokenizer->Error(QStringLiteral("Error parsing Filter: invalid number \"%1\"").arg(text));
    };
    switch (FTokenizer->Kind()) {
    case TTokenKind::Word:
        value.Kind = TPredicate::KindWord;
        value.StrValue = text;
        return;
    case TTokenKind::String:
        value.Kind = TPredicate::KindString;
        value.StrValue = text;
        return;
    case TTokenKind::Integer: {
        bool ok = false;
        // The value must fit 32 bits signed: 2147483647 is taken, 2147483648 is reported as
        // invalid.
        value.IntValue = text.toInt(&ok);
        if (!ok)
            invalidNumber();
        value.Kind = TPredicate::KindInteger;
        return;
    }
    case TTokenKind::HexInteger: {
        bool ok = false;
        // Read as unsigned after cutting the "$", so the full 32-bit pattern is allowed:
        // "$FFFFFFFF" becomes 4294967295 and then -1 as int32_t.
        const uint v = text.mid(1).toUInt(&ok, 16);
        if (!ok)
            invalidNumber();
        value.IntValue = int32_t(v);
        value.Kind = TPredicate::KindInteger;
        return;
    }
    case TTokenKind::Float: {
        // Only a decimal number (with an optional exponent) is a value; a date
        // or a dotted version would otherwise compare silently with ''.
        static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]*)?([eE][+-]?[0-9]+)?$"));
        const QChar suffix = FTokenizer->FloatType();
        // A type suffix is part of the token's text and has to go before the number check:
        // "12.50c" is checked as "12.50".
        const QString digits = suffix.isNull() ? text : text.chopped(1);
        if (!number.match(digits).hasMatch())
            invalidNumber();
        bool ok = false;
        const double d = digits.toDouble(&ok);
        if (!ok)
            invalidNumber();
        if (suffix == QLatin1Char('c') || suffix == QLatin1Char('C')) {
            try {
                // Without an exponent the currency is made from the text, not from the double,
                // which keeps binary rounding out of it.
                value.NumValue = Variant(digits.contains(QLatin1Char('e'), Qt::CaseInsensitive)
                                             ? Currency::FromDouble(d)
                                             : Currency::FromString(digits));
            } catch (const lw::Exception&) {
                invalidNumber();
            }
        } else {
            value.NumValue = Variant(d);
        }
        value.Kind = TPredicate::KindNumber;
        return;
    }
    // Any other token kind, the end of the text included, gives the empty string, so "Name ="
    // compares with an empty text.
    default:
        value.Kind = TPredicate::KindString;
        value.StrValue.clear();
        return;
    }
}

namespace {

// The condition so far joined with the next element's answer.
bool Join(bool result, bool answer, const TSearchConditionElement& element)
{
    if (element.Negated())
        answer = !answer;
    // Folding from the left makes "a OR b AND c" mean "(a OR b) AND c": with a true and b and c
    // false, the steps give true, true, false. The first element ignores the result passed in.
    switch (element.Connector()) {
    case TSearchConditionElement::ConnectorFirst: return answer;
    case TSearchConditionElement::ConnectorAnd: return result && answer;
    default: return result || answer;
    }
}

}  // namespace

// An empty condition accepts every object. There is no short cut: each element is evaluated even
// when the result is already settled.
bool TSearchCondition::Evaluate(TEzAggregableObject* object) const
{
    bool result = true;
    for (const auto& element : FElements)
        result = Join(result, element->Evaluate(object), *element);
    return result;
}

// Answers 1 for true, 0 for false and -1 for undecided. The -1 is returned before Join, so a NOT
// cannot turn it into an answer, and nested conditions pass it upwards.
int TSearchCondition::EvaluateValues(const TFilterValueLookup& lookup) const
{
    // Every element is evaluated, as Evaluate does: one that cannot be decided on
    // values leaves the whole condition undecided.
    bool result = true;
    for (const auto& element : FElements) {
        const int answer = element->EvaluateValues(lookup);
        if (answer < 0)
            return -1;
        result = Join(result, answer > 0, *element);
    }
    return result ? 1 : 0;
}

// Goes by the master field that holds the link's key; the linked object is not asked for. A
// missing object and a name that is no master link both count as empty.
bool IsLinkEmpty(TEzAggregableObject* object, const QString& name)
{
    if (!object)
        return true;
    object->Row()->Load();
    TEZLink* link = object->Row()->FindMasterLink(name);
    if (!link)
        return true;
    return !VarHasValue(object->GetPropertyByName(link->MasterFieldName())->Value());
}

namespace {

// The left side of a comparison: a linked object by its display text, a plain value as it is.
Variant LeftValue(TEzPropertyValue* property)
{
    TEzAggregableObject* linked = nullptr;
    switch (property->Kind()) {
    case TEzPropertyValue::TKind::Object:
    case TEzPropertyValue::TKind::Reference:
        linked = property->GetAsObject();
        break;
    default:
        return property->Value();
    }
    // An empty link becomes Null, which Compare treats like any property without a value.
    if (!linked)
        return Variant::Null();
    return Variant(GetRepresentation(linked));
}

}  // namespace

bool TPredicate::Evaluate(TEzAggregableObject* object) const
{
    TEzAggregableObject* o = object;
    // Follows all names but the last: for "Customer.City.Name" the loop steps to Customer and
    // City, and Name is tested on what it reached.
    for (qsizetype i = 0; i + 1 < FPath.Names.size(); ++i) {
        o = o->GetPropertyByName(FPath.Names[i])->GetAsObject();
        // A step to nothing (an empty collection, a reference to a freed object):
        // nothing is linked there, and nothing compares equal.
        if (!o)
            return FValue.Kind == KindWord;
    }
    const QString& last = FPath.Names.last();
    // A bare word as the value, as in "Customer IS NULL", asks whether the link is empty. The
    // value's kind decides this, not the operator.
    if (FValue.Kind == KindWord)
        return IsLinkEmpty(o, last);

    return Compare(LeftValue(o->GetPropertyByName(last)));
}

// Decides only single names compared with a literal; longer paths and link tests need the object.
// A null pointer from lookup means the value is unknown, whereas a pointer to an empty Variant is
// known and gets compared.
int TPredicate::EvaluateValues(const TFilterValueLookup& lookup) const
{
    if (FPath.Names.size() != 1 || FValue.Kind == KindWord)
        return -1;
    const Variant* left = lookup(FPath.Names.first());
    if (!left)
        return -1;
    return Compare(*left) ? 1 : 0;
}

bool TPredicate::Compare(const Variant& left) const
{
    const Variant right = FValue.Kind == KindInteger ? Variant(int(FValue.IntValue))
                          : FValue.Kind == KindNumber ? FValue.NumValue
                                                      : Variant(FValue.StrValue);
    if (FOperator == OpLike)
        return LikeMatch(left.IsEmptyOrNull() ? QString() : left.ToString(), right.ToString());
    // Word values were dealt with before Compare, so IS arrives here only with a literal and
    // matches nothing.
    if (FOperator == OpIs)
        return false;
    // A property without a value equals only the empty text and orders before every value.
    int c;
    // Against 5, a missing value gives c = -1, so "<", "<=" and "<>" hold; against '' it gives 0,
    // so "=", "<=" and ">=" hold.
    if (left.IsEmptyOrNull())
        c = right.Type() == VarType::String && right.ToString().isEmpty() ? 0 : -1;
    else
        c = left.Compare(right);
    switch (FOperator) {
    case OpEqual: return c == 0;
    case OpNotEqual: return c != 0;
    case OpGreater: return c > 0;
    case OpLess: return c < 0;
    case OpGreaterEqual: return c >= 0;
    // Only "<=" is left here, since LIKE and IS have already returned.
    default: return c <= 0;
    }
}

// Matches the whole text regardless of case: "%" stands for any run of characters, also an empty
// one, and "_" for exactly one. "AB" does not match "ABC", but "AB%" does.
bool LikeMatch(const QString& textIn, const QString& patternIn)
{
    const QLocale locale;
    const QString text = locale.toUpper(textIn);
    const QString pattern = locale.toUpper(patternIn);
    // Greedy scan that returns to the last "%" when the rest fails: linear
    // memory, and every way of splitting the text is tried that could match.
    qsizetype t = 0, p = 0;
    qsizetype starP = -1, starT = 0;
    while (t < text.size()) {
        // Tested before the literal comparison, so a "%" in the pattern is a wildcard even where
        // the text has a "%" too.
        if (p < pattern.size() && pattern[p] == QLatin1Char('%')) {
            starP = ++p;
            starT = t;
        } else if (p < pattern.size() && (pattern[p] == QLatin1Char('_') || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            // Lets the last "%" take one character more and retries. For "ABCBD" and "A%BD", the B
            // at index 1 matches but C is no D; the scan resumes at index 2, then 3, where "BD"
            // fits.
            p = starP;
            t = ++starT;
        } else {
            return false;
        }
    }
    // The text is used up, so what remains of the pattern may only be "%" signs, each matching
    // nothing.
    while (p < pattern.size() && pattern[p] == QLatin1Char('%'))
        ++p;
    return p == pattern.size();
}
