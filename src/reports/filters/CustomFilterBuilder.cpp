/*
 * Turns a field, a condition and a value into a query fragment and a matching text for the user.
 * Build checks the input, picks column and operator from two constant tables, writes the value as
 * a literal, and either fills the line or returns a refusal. Joined puts a connector before later
 * lines, and MultipleFragment or SingleFragment adds the parentheses. SortText is independent of
 * those steps but reads the same field table. Nothing is remembered between calls.
 */
#include "reports/filters/CustomFilterBuilder.h"

#include "platform/core/Currency.h"
#include "platform/core/Exception.h"

#include <cmath>

const char* const TCustomFilterBuilder::IncorrectCondition = "You should enter correct condition.";

namespace {

struct TFieldDef {
    const char* Caption;
    const char* Column;   // the condition column (the reference's first part)
    const char* Sort;
};

// Indexed directly by TField, so the rows must keep the enum's order. Check Number and Reference
// Number test the same column but sort by different ones, which is why Column and Sort are
// separate.
const TFieldDef Fields[TCustomFilterBuilder::FieldCount] = {
    {"Entry Date", "gjh.ENTRY_DATE", "ENTRY_DATE"},
    {"Name", "gjd.SUBACCOUNT_ID", "NAME"},
    {"Account No.", "gjd.ACCOUNT_ID", "ACCOUNT_NAME"},
    {"Debit Amt", "gjd.DEBIT_AMOUNT", "DEBIT_AMOUNT"},
    {"Credit Amt", "gjd.CREDIT_AMOUNT", "CREDIT_AMOUNT"},
    {"Check Number", "gjh.SOURCE_NUMBER", "CHECK_NUMBER"},
    {"Reference Number", "gjh.SOURCE_NUMBER", "REFERENCE"},
    {"Entry No.", "gjh.OPERATION_ID", "OPERATION_ID"},
    {"Effective Account No.", "gjd.EFFECTING_ACCOUNT", "EFFECTING_ACCOUNT_NAME"},
    {"Source", "ot.TYPE", "OPER_TYPE"},
};

struct TConditionDef {
    const char* Caption;
    const char* Operator;
    const char* Shown;
};

// Indexed by TCondition. "Contains" must stay last, because ConditionsOf hides it by dropping the
// final caption.
const TConditionDef Conditions[] = {
    {"Equal to", "=", "="},
    {"Greater than", ">", ">"},
    {"Smaller than", "<", "<"},
    {"Greater than or equal to", ">=", ">="},
    {"Smaller than or equal to", "<=", "<="},
    {"Not equal to", "<>", "<>"},
    {"Empty", "IS NULL", "Empty"},
    {"Not empty", "IS NOT NULL", "Not Empty"},
    {"Contains", "LIKE", "Contains"},
};

// Used in two ways: it narrows a check number condition to these rows, and it limits where
// cr.REFERENCE_NO is compared for a reference number.
const QString CheckSource = QStringLiteral("gjh.SOURCE_TYPE ='CR'");

// A text literal: between single quotes, each quote inside doubled.
QString Quoted(const QString& text)
{
    QString doubled = text;
    // Doubling keeps a typed quote inside the literal: O'Brien becomes 'O''Brien'.
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

// A typed number as a literal: a point, no grouping; nothing when it is no number.
std::optional<QString> NumberLiteral(const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    try {
        // The number is parsed and written out again, so the fragment carries the parsed amount
        // and not the typed characters. A parse failure arrives as an exception and is turned into
        // "no number" here.
        return lw::Currency::FromString(text).ToString();
    } catch (const lw::Exception&) {
        return std::nullopt;
    }
}

// The captions of a table of definitions, in its order.
template <class Def, std::size_t N>
QStringList CaptionsOf(const Def (&defs)[N])
{
    QStringList list;
    for (const Def& def : defs)
        list << QLatin1String(def.Caption);
    return list;
}

// Fields whose value is the id of a chosen object; Build shows the object's display text for them
// instead of the id.
bool Lookup(int field)
{
    return field == TCustomFilterBuilder::fName || field == TCustomFilterBuilder::fAccountNo
           || field == TCustomFilterBuilder::fEffAccountNo || field == TCustomFilterBuilder::fSource;
}

bool HasContains(int field)
{
    return field == TCustomFilterBuilder::fCheckNumber || field == TCustomFilterBuilder::fReferenceNumber
           || field == TCustomFilterBuilder::fEntryNo;
}

}  // namespace

const QStringList& TCustomFilterBuilder::FieldCaptions()
{
    static const QStringList captions = CaptionsOf(Fields);
    return captions;
}

const QStringList& TCustomFilterBuilder::ConditionCaptions()
{
    static const QStringList captions = CaptionsOf(Conditions);
    return captions;
}

QStringList TCustomFilterBuilder::ConditionsOf(int field)
{
    QStringList list = ConditionCaptions();
    if (!HasContains(field))
        list.removeLast();
    return list;
}

QString TCustomFilterBuilder::SortColumn(int field)
{
    return field >= 0 && field < FieldCount ? QLatin1String(Fields[field].Sort) : QString();
}

std::optional<QString> TCustomFilterBuilder::Build(const TInput& input, TLine& line)
{
    const int field = input.Field;
    const int condition = input.Condition;
    // The range checks must precede the table lookups below, which index with these values
    // unchecked. "Contains" is refused for the fields where ConditionsOf does not offer it.
    if (field < 0 || field >= FieldCount || condition < 0 || condition > cContains || (condition == cContains && !HasContains(field)))
        return QLatin1String(IncorrectCondition);
    // These three refusals come before the branch on the condition, so a person or an account must
    // be chosen even for "Empty" and "Not empty".
    const bool none = input.Value.IsEmptyOrNull() || input.Value.ToString().isEmpty();
    if (field == fName && none)
        return QStringLiteral("You should enter person name.");
    if (field == fAccountNo && none)
        return QStringLiteral("You should enter account.");
    if (field == fEffAccountNo && none)
        return QStringLiteral("You should enter effective account.");

    const QString column = QLatin1String(Fields[field].Column);
    const QString op = QLatin1String(Conditions[condition].Operator);
    const QString typed = input.Value.ToString();
    const QString caption = QLatin1Char('\'') + QLatin1String(Fields[field].Caption) + QLatin1Char('\'');
    QString shownValue;
    QString fragment;

    // Null tests take no literal and leave shownValue empty. "Empty" on a check number gives
    // "gjh.SOURCE_NUMBER IS NULL", without the source type test that its other conditions get.
    if (condition == cEmpty || condition == cNotEmpty) {
        fragment = field == fReferenceNumber
                       ? QStringLiteral("(gjh.SOURCE_NUMBER %1 or (%2 and cr.REFERENCE_NO %1))").arg(op, CheckSource)
                       : column + QLatin1Char(' ') + op;
    } else {
        // The literal and the shown value of the field.
        QString literal;
        // A number typed: its literal, shown as typed; false when it is no number.
        const auto typedNumber = [&] {
            const std::optional<QString> number = NumberLiteral(typed);
            if (number) {
                literal = *number;
                shownValue = typed;
            }
            return number.has_value();
        };
        // The text typed (between '%' for "Contains"): its literal, shown quoted.
        const QString pattern = condition == cContains ? QLatin1Char('%') + typed + QLatin1Char('%') : typed;
        switch (field) {
        case fEntryDate: {
            if (input.Value.IsEmptyOrNull())
                return QLatin1String(IncorrectCondition);
            // Dropping the time of day gives a whole day to compare with. Equality becomes a
            // half-open range, from the day up to but excluding the next, so entries with a time
            // on that day still match; "Not equal to" is the exact opposite. The remaining
            // operators leave fragment empty and use the plain form after the switch.
            const lw::TDateTime day = std::floor(input.Value.ToDate());
            literal = Quoted(lw::FormatMDY(day));
            shownValue = literal;
            if (condition == cEqual || condition == cNotEqual) {
                const QString next = Quoted(lw::FormatMDY(day + 1));
                fragment = condition == cEqual ? QStringLiteral("%1 <= %2 and %2 <%3").arg(literal, column, next)
                                               : QStringLiteral("(%1 > %2 or %2 >=%3)").arg(literal, column, next);
            }
            break;
        }
        case fName:
        case fSource:
            literal = Quoted(typed);
            break;
        case fAccountNo:
        case fEffAccountNo: {
            bool number = false;
            // Ids go in as bare digits rewritten from the parsed integer; an id that is not a
            // whole number is refused.
            literal = QString::number(typed.toLongLong(&number));
            if (!number)
                return QLatin1String(IncorrectCondition);
            break;
        }
        case fDebitAmt:
        case fCreditAmt:
            if (!typedNumber())
                return QLatin1String(IncorrectCondition);
            break;
        case fCheckNumber:
            literal = Quoted(pattern);
            // The shown text leaves out the percent signs here, whereas a reference number keeps
            // them: "Contains" with 12 shows '12' for a check and '%12%' for a reference.
            shownValue = QLatin1Char('\'') + typed + QLatin1Char('\'');
            break;
        case fReferenceNumber:
            literal = Quoted(pattern);
            shownValue = QLatin1Char('\'') + pattern + QLatin1Char('\'');
            break;
        case fEntryNo:
            // "Contains" matches text, so any characters are accepted and the result is like
            // "gjh.OPERATION_ID LIKE'%12%'". The other operators compare numbers and refuse
            // anything else.
            if (condition == cContains) {
                literal = Quoted(pattern);
                shownValue = QLatin1Char('\'') + pattern + QLatin1Char('\'');
            } else if (!typedNumber()) {
                return QLatin1String(IncorrectCondition);
            }
            break;
        default: break;
        }
        // Runs after the switch so that the literal keeps the id while the user sees the name.
        if (Lookup(field))
            shownValue = QLatin1Char('\'') + input.Display + QLatin1Char('\'');
        if (fragment.isEmpty()) {
            if (field == fReferenceNumber)
                fragment = QStringLiteral("(gjh.SOURCE_NUMBER %1 %2 or (%3 and cr.REFERENCE_NO %1 %2))").arg(op, literal, CheckSource);
            else
                fragment = column + QLatin1Char(' ') + op + literal;
            if (field == fCheckNumber)
                fragment += QStringLiteral(" and ") + CheckSource;
        }
    }
    // Written only once nothing can be refused any more, so after a refusal the caller's line is
    // unchanged.
    line.Fragment = fragment;
    line.Shown = caption + QLatin1Char(' ') + QLatin1String(Conditions[condition].Shown) + QLatin1Char(' ') + shownValue;
    return std::nullopt;
}

TCustomFilterBuilder::TLine TCustomFilterBuilder::Joined(const TLine& line, bool orJoin)
{
    const QString join = orJoin ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
    return {join + line.Fragment, join + line.Shown};
}

QString TCustomFilterBuilder::MultipleFragment(const QStringList& fragments)
{
    // The first entry should be a plain fragment and later ones come from Joined: "a" and " AND b"
    // give " (a  AND b )".
    QString text = QStringLiteral(" (");
    for (const QString& fragment : fragments)
        text += fragment + QLatin1Char(' ');
    return text + QLatin1Char(')');
}

QString TCustomFilterBuilder::SingleFragment(const QString& fragment)
{
    return QStringLiteral(" (") + fragment + QLatin1Char(')');
}

QString TCustomFilterBuilder::SortText(bool sort, int field, bool descending)
{
    // An unknown field falls back to the default order as well, so the text never starts with an
    // empty column name. Field fName ascending gives "NAME ASC".
    if (!sort || field < 0 || field >= FieldCount)
        return QStringLiteral("OPERATION_ID DESC");
    return SortColumn(field) + (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}
