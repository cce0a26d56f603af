/*
 * Expands format directives over Variant arguments, and writes and reads money amounts. Formatter
 * walks the format once, keeping a position in the text and the index of the next argument; a
 * directive takes its index, width and precision first, so any "*" arguments are consumed before
 * the value itself. Numeric text is laid out by the DecimalText functions after the rounding that
 * suits the value's type. A mismatch between format and argument raises EConvertError, while
 * ParseMoney returns nullopt for text it cannot read.
 */
#include "platform/core/Format.h"

#include "platform/core/DecimalText.h"
#include "platform/core/Exception.h"

#include <QLocale>

#include <cmath>
#include <optional>

namespace lw {

namespace {

// The one currency symbol money texts are written with.
QString MoneySymbol()
{
    return QStringLiteral("$");
}

using detail::DecimalDigits;

// Widths and precisions come from data; past this a format is refused rather
// than building a huge text.
constexpr int MaxWidth = 100000;

bool IsInteger(VarType t)
{
    return t == VarType::Byte || t == VarType::Int32 || t == VarType::Int64;
}

bool IsNumber(VarType t)
{
    return IsInteger(t) || t == VarType::Double || t == VarType::Currency;
}

// NaN and infinities have no decimal digits, so Convert returns these words before any digit work.
// The precision is ignored for them, but Directive still pads them to the width.
std::optional<QString> NonFinite(const Variant& v)
{
    if (v.Type() != VarType::Double)
        return std::nullopt;
    const double d = v.ToDouble();
    if (std::isnan(d))
        return QStringLiteral("NAN");
    if (std::isinf(d))
        return d < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    return std::nullopt;
}

// Digits rounded to `decimals` places: Currency half to even (its own rule),
// Double half away from zero, integers exact.
DecimalDigits FixedDigits(const Variant& v, int decimals)
{
    switch (v.Type()) {
    case VarType::Currency:
        // Rounding happens in Currency itself, so 0.125 at two decimals gives 0.12, where the
        // Double branch gives 0.13.
        return detail::CurrencyDigits(v.ToCurrency().RoundTo(decimals));
    case VarType::Double: {
        // With 40 digits the stored binary value decides the rounding: 1.005 is held slightly
        // below that, so two decimals give 1.00.
        DecimalDigits d = detail::PreciseDigits(v.ToDouble());
        detail::RoundDecimals(d, decimals);
        return d;
    }
    default:
        return detail::IntegerDigits(v.ToInt64());
    }
}

// Leaves rounding to the scientific and general layouts, which count significant digits rather
// than decimals.
DecimalDigits AllDigits(const Variant& v)
{
    switch (v.Type()) {
    case VarType::Currency: return detail::CurrencyDigits(v.ToCurrency());
    case VarType::Double: return detail::PreciseDigits(v.ToDouble());
    default: return detail::IntegerDigits(v.ToInt64());
    }
}

// For integers the precision is a minimum digit count and never shortens the number. The sign is
// added afterwards, so %.4d of -7 gives "-0007".
QString PadDigits(QString digits, int precision)
{
    if (digits.size() < precision)
        digits.prepend(QString(precision - digits.size(), QLatin1Char('0')));
    return digits;
}

class Formatter {
public:
    Formatter(const QString& format, const QVector<Variant>& args) : FFormat(format), FArgs(args) {}

    QString Run()
    {
        QString out;
        const qsizetype n = FFormat.size();
        while (FPos < n) {
            const QChar c = FFormat[FPos++];
            if (c != QLatin1Char('%')) {
                out += c;
                continue;
            }
            if (FPos < n && FFormat[FPos] == QLatin1Char('%')) {
                out += c;
                ++FPos;
                continue;
            }
            out += Directive();
        }
        return out;
    }

private:
    [[noreturn]] void Fail() const
    {
        throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(FFormat));
    }

    // At the end of the format this yields a null character, which matches no directive character,
    // so callers need no bounds check of their own.
    QChar Peek() const { return FPos < FFormat.size() ? FFormat[FPos] : QChar(); }

    const Variant& NextArg()
    {
        // This also catches an explicit index outside the argument list, including a negative one
        // supplied through "*".
        if (FArgIndex < 0 || FArgIndex >= FArgs.size())
            Fail();
        return FArgs[FArgIndex++];
    }

    // Digits or "*" (the next argument, an integer); nullopt when neither.
    std::optional<int> Number()
    {
        if (Peek() == QLatin1Char('*')) {
            ++FPos;
            const Variant& v = NextArg();
            if (!IsInteger(v.Type()))
                Fail();
            // Negative means left-justified (a width) or none (a precision); both ways the
            // size is bounded before the value is narrowed.
            const int64_t value = v.ToInt64();
            if (value > MaxWidth || value < -MaxWidth)
                Fail();
            return static_cast<int>(value);
        }
        // isDigit accepts digits of other scripts as well; the upper bound leaves only 0 to 9, for
        // which subtracting '0' works.
        if (!Peek().isDigit() || Peek().unicode() > '9')
            return std::nullopt;
        int64_t value = 0;
        while (Peek().isDigit() && Peek().unicode() <= '9') {
            value = value * 10 + (Peek().unicode() - '0');
            // Testing after each digit stops a long run of digits before the value could overflow.
            if (value > MaxWidth)
                Fail();
            ++FPos;
        }
        return static_cast<int>(value);
    }

    QString Directive()
    {
        // The first number may be an argument index or a width, and only a following ":" tells
        // which. Indexes start at 0: "%1:8d" prints the second argument in width 8, and the next
        // directive goes on with the third.
        std::optional<int> width = Number();
        if (width && Peek() == QLatin1Char(':')) {
            ++FPos;
            FArgIndex = *width;
            width.reset();
        }
        bool left = false;
        if (!width) {
            if (Peek() == QLatin1Char('-')) {
                left = true;
                ++FPos;
            }
            width = Number();
        }
        std::optional<int> precision;
        if (Peek() == QLatin1Char('.')) {
            ++FPos;
            // A point without a number means precision 0, not the default.
            precision = Number().value_or(0);
        }
        // A negative width from "*" left-justifies, as a leading "-" would.
        if (width && *width < 0) {
            left = true;
            width = -*width;
        }
        // A negative precision from "*" counts as none, so Convert applies its default.
        if (precision && *precision < 0)
            precision.reset();
        if (FPos >= FFormat.size())
            Fail();
        const char type = static_cast<char>(FFormat[FPos++].toLower().unicode());
        QString text = Convert(type, precision);
        const int w = width.value_or(0);
        if (text.size() < w) {
            const QString pad(w - text.size(), QLatin1Char(' '));
            text = left ? text + pad : pad + text;
        }
        return text;
    }

    QString Convert(char type, std::optional<int> precision)
    {
        switch (type) {
        case 'd': case 'u': case 'x': {
            const Variant& v = NextArg();
            if (!IsInteger(v.Type()))
                Fail();
            const int64_t value = v.ToInt64();
            const int prec = precision.value_or(0);
            if (type == 'd') {
                // The magnitude is taken in unsigned arithmetic because the smallest int64_t
                // cannot be negated.
                const uint64_t mag = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
                return (value < 0 ? QStringLiteral("-") : QString()) + PadDigits(QString::number(mag), prec);
            }
            // %u and %x show the two's complement of the argument's own width.
            const uint64_t bits = v.Type() == VarType::Int64 ? static_cast<uint64_t>(value)
                                                             : static_cast<uint32_t>(static_cast<int32_t>(value));
            // For example, %x of -1 gives FFFFFFFF for an Int32 and sixteen Fs for an Int64.
            return PadDigits(type == 'u' ? QString::number(bits) : QString::number(bits, 16).toUpper(), prec);
        }
        case 'e': case 'f': case 'g': case 'n': case 'm': {
            const Variant& v = NextArg();
            if (!IsNumber(v.Type()))
                Fail();
            if (const auto special = NonFinite(v))
                return *special;
            switch (type) {
            // The precision counts all mantissa digits, not just those after the point: %.3e of
            // 1234 gives "1.23E+003".
            case 'e': return detail::ScientificText(AllDigits(v), precision.value_or(15), 3, true);
            case 'g': return detail::GeneralText(AllDigits(v), precision.value_or(15), 3, false);
            case 'f': {
                const int decimals = precision.value_or(2);
                return detail::FixedText(FixedDigits(v, decimals), decimals, false);
            }
            case 'n': {
                const int decimals = precision.value_or(2);
                return detail::FixedText(FixedDigits(v, decimals), decimals, true);
            }
            default:
                return FormatMoney(v, precision.value_or(2));
            }
        }
        case 's': {
            const Variant& v = NextArg();
            if (v.Type() != VarType::String && v.Type() != VarType::Boolean)
                Fail();
            QString text = v.ToString();
            // For text the precision is a maximum length.
            if (precision && text.size() > *precision)
                text.truncate(*precision);
            return text;
        }
        default:
            Fail();
        }
    }

    // Both are references, so the format and the arguments must outlive the Formatter; Format runs
    // it within a single expression.
    const QString& FFormat;
    const QVector<Variant>& FArgs;
    qsizetype FPos = 0;
    qsizetype FArgIndex = 0;
};

}  // namespace

QString Format(const QString& format, const QVector<Variant>& args)
{
    return Formatter(format, args).Run();
}

QString FormatMoney(const Variant& value, int decimals)
{
    if (!IsNumber(value.Type()))
        throw EConvertError(QStringLiteral("Could not convert variant of type (%1) into type (Currency)")
                                .arg(VarTypeName(value.Type())));
    if (decimals < 0)
        decimals = 0;
    DecimalDigits d = FixedDigits(value, decimals);
    const bool negative = d.Negative && !d.Digits.empty();
    // Brackets replace the minus sign: -1234.5 becomes "($1,234.50)".
    d.Negative = false;
    const QString amount = MoneySymbol() + detail::FixedText(d, decimals, true);
    // Rounding dropped every digit of a tiny negative: it shows as zero.
    return negative ? QStringLiteral("(%1)").arg(amount) : amount;
}

namespace {

// The plain number in the locale's separators turned into the program's ("1.234,56" ->
// "1,234.56"); none when the locale writes numbers as the program does or the text
// uses a separator the locale does not.
std::optional<QString> FromLocaleNumber(const QString& text)
{
    const QLocale locale;
    const QString point = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    // FromLocaleNumber compares character by character, so a locale whose separators are not
    // single characters is left out.
    if (point.size() != 1 || group.size() != 1 || (point == QLatin1String(".") && group == QLatin1String(",")))
        return std::nullopt;
    QString number;
    // Where the locale uses a comma as the point and a space between groups, "1.5" gives none, and
    // ParseMoney then reads the text as it stands.
    for (const QChar c : text) {
        if (c == point[0])
            number += QLatin1Char('.');
        else if (c == group[0])
            number += QLatin1Char(',');
        else if (c == QLatin1Char('.') || c == QLatin1Char(','))
            return std::nullopt;
        else
            number += c;
    }
    return number;
}

std::optional<Currency> ReadNumber(const QString& text)
{
    // FromString reports bad text by raising; turning that into nullopt lets ParseMoney go on to
    // its second reading.
    try {
        return Currency::FromString(text);
    } catch (const Exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<Currency> ParseMoney(const QString& text)
{
    QString amount = text.trimmed();
    const bool bracketed = amount.startsWith(QLatin1Char('(')) && amount.endsWith(QLatin1Char(')'));
    if (bracketed)
        amount = amount.mid(1, amount.size() - 2).trimmed();
    // Our own symbol means our own layout, whatever the locale.
    const bool ours = amount.startsWith(MoneySymbol());
    if (ours) {
        amount.remove(0, MoneySymbol().size());
    } else {
        const QString symbol = QLocale().currencySymbol();
        // The locale's symbol may stand before or after the number, so it is removed wherever it
        // occurs.
        if (!symbol.isEmpty())
            amount.remove(symbol);
    }
    amount = amount.trimmed();
    // Brackets already mean negative, so a sign inside them, as in "(-5)", is refused rather than
    // combined.
    if (amount.isEmpty() || (bracketed && (amount.startsWith(QLatin1Char('-')) || amount.startsWith(QLatin1Char('+')))))
        return std::nullopt;
    if (bracketed)
        amount.prepend(QLatin1Char('-'));   // the magnitude of the most negative amount does not fit on its own
    // The locale's reading comes first because the same text can mean two amounts: where the point
    // separates groups, "1.234" is tried as "1,234" before it is tried unchanged.
    if (!ours)
        if (const std::optional<QString> number = FromLocaleNumber(amount))
            if (const std::optional<Currency> value = ReadNumber(*number))
                return value;
    return ReadNumber(amount);
}

}  // namespace lw
