/*
 * Pins down a printf-like formatter whose arguments are Variants, together with the functions that
 * write and read money text. One table pairs formats and arguments with the exact text expected,
 * another lists the mismatches that must raise EConvertError. The last test sends amounts through
 * FormatMoney and back through ParseMoney under several locales, as the two must stay inverse to
 * each other.
 */
#include "platform/core/Exception.h"
#include "platform/core/Format.h"
#include "Printers.h"
#include "support/core/ScopedLocale.h"

#include <gtest/gtest.h>

#include <limits>

using lw::Format;
using lw::FormatMoney;

namespace {

// Makes a Variant that holds a Currency, so a case runs under the Currency rules for rounding and
// not those of a Double.
Variant Cy(const char* text) { return Variant(Currency::FromString(QString::fromLatin1(text))); }

struct FormatCase {
    const char* format;
    // The type of each Variant matters as much as its value: it decides whether a directive
    // accepts the argument and how a tie is rounded.
    QVector<Variant> args;
    const char* expected;
};

TEST(Format, Directives)
{
    // Precision means different things here. Under %d it is the least number of digits, without
    // the sign, so -42 with .4 gives -0042. Under %f, %n and %m it is the decimals, two by
    // default. Under %e it counts all significant digits, so .3 gives 1.23. Under %s it cuts the
    // text. A negative number that rounds to zero loses its sign: -0.001 shows as 0.00.
    const FormatCase cases[] = {
        {"plain text", {}, "plain text"},
        {"100%%", {}, "100%"},
        // %d %u %x
        {"%d", {42}, "42"},
        {"%d", {-42}, "-42"},
        {"%d", {int64_t(9007199254740993)}, "9007199254740993"},
        {"%d", {Variant::FromByte(7)}, "7"},
        {"%.4d", {-42}, "-0042"},
        {"[%5d]", {42}, "[   42]"},
        {"[%-5d]", {42}, "[42   ]"},
        {"[%*d]", {4, 7}, "[   7]"},
        {"[%-*d]", {4, 7}, "[7   ]"},
        {"%u", {-1}, "4294967295"},
        {"%x", {255}, "FF"},
        {"%.4x", {255}, "00FF"},
        {"%x", {int64_t(-1)}, "FFFFFFFFFFFFFFFF"},
        // %f %n %e %g with Double, Currency and integers
        {"%f", {3.14159}, "3.14"},
        {"%.3f", {2.0}, "2.000"},
        {"%.0f", {2.5}, "3"},                       // a Double rounds half away from zero
        {"%.2f", {0.125}, "0.13"},
        {"%.2f", {Cy("0.125")}, "0.12"},            // a Currency rounds half to even
        {"%.2f", {Cy("0.135")}, "0.14"},
        {"%.2f", {-0.001}, "0.00"},
        {"%f", {7}, "7.00"},
        {"%.6f", {Cy("1.5")}, "1.500000"},
        {"%.1f", {2.675}, "2.7"},
        {"%.2f", {2.675}, "2.67"},                  // the double just below 2.675
        {"%n", {1234567.891}, "1,234,567.89"},
        {"%n", {-999.999}, "-1,000.00"},
        {"%.0n", {Cy("1234")}, "1,234"},
        {"%e", {1234.5}, "1.23450000000000E+003"},
        {"%.3e", {-0.00012345}, "-1.23E-004"},
        {"%.2e", {Cy("9.99")}, "1.0E+001"},
        {"%g", {0.5}, "0.5"},
        {"%g", {1234567.0}, "1234567"},
        {"%g", {1e20}, "1E020"},
        {"%g", {0.000001}, "1E-006"},
        {"%.3g", {3.14159}, "3.14"},
        {"%g", {Cy("2.5")}, "2.5"},
        {"%f", {std::numeric_limits<double>::infinity()}, "INF"},
        // %m: the currency format
        {"%m", {1234.5}, "$1,234.50"},
        {"%m", {-1234.5}, "($1,234.50)"},
        {"%m", {Cy("0.125")}, "$0.12"},
        {"%m", {Cy("-0.001")}, "$0.00"},
        {"%.0m", {Cy("-1234567")}, "($1,234,567)"},
        {"%m", {0}, "$0.00"},
        // %s with strings and Booleans
        {"%s", {"abc"}, "abc"},
        {"%s/%s", {true, false}, "True/False"},
        {"[%6s]", {"ab"}, "[    ab]"},
        {"[%-6s]", {"ab"}, "[ab    ]"},
        {"%.2s", {"abcdef"}, "ab"},
        {"[%-*.*s]", {5, 3, "abcdef"}, "[abc  ]"},
        // indexes; later directives continue after the indexed one
        {"%1:s %0:s", {"a", "b"}, "b a"},
        {"%1:s %s %0:s", {"a", "b", "c"}, "b c a"},
        {"%0:s-%0:s", {"x"}, "x-x"},
        {"%S %D %X", {"up", 5, 10}, "up 5 A"},
        {"%s", {"extra", "ignored"}, "extra"},
        {"%s", {"%d"}, "%d"},                        // argument text is not a format
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        // Arguments left over after the last directive are ignored, unlike a missing one, which
        // raises.
        EXPECT_EQ(Format(QString::fromLatin1(c.format), c.args), QString::fromUtf8(c.expected));
    }
}

// Arguments are not converted to suit a directive: the text "12" and a Boolean are both refused by
// %d, and a Double is refused even when it is whole, as 2.0 under %x. The one widening allowed is
// an integer under %f or %m.
TEST(Format, MismatchRaises)
{
    struct Arg {
        const char* format;
        QVector<Variant> args;
    };
    // Width and precision given through "*" must be checked as 64-bit numbers. 4294967297 is 2^32
    // + 1 and would become a harmless-looking 1 if it were cut to 32 bits first.
    const Arg cases[] = {
        {"%d", {1.5}},                  // a Double under %d
        {"%d", {Cy("1")}},
        {"%d", {"12"}},
        {"%d", {true}},
        {"%x", {2.0}},
        {"%f", {"1.5"}},
        {"%f", {true}},
        {"%m", {Variant::FromDate(1)}},
        {"%s", {5}},
        {"%s", {Variant::Null()}},
        {"%s", {Variant()}},
        {"%s %s", {"one"}},             // missing argument
        {"%2:s", {"a", "b"}},
        {"%q", {1}},                    // unknown directive
        {"%", {}},
        {"abc %5", {1}},
        {"%*d", {"5", 1}},              // "*" needs an integer
        {"%999999999d", {1}},           // absurd width
        {"%*d", {INT32_MIN, 1}},        // a "*" width past either limit, before any narrowing
        {"%*d", {-100001, 1}},
        {"%*d", {int64_t(-5000000000), 1}},
        {"%*d", {int64_t(4294967297), 1}},
        {"%.*f", {int64_t(-2147483653), 1.0}},
        {"%.*f", {100001, 1.0}},
        {"%10-d", {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const QString format = QString::fromLatin1(c.format);
        try {
            Format(format, c.args);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            // The message quotes the whole format as it was passed, not just the directive that
            // failed.
            EXPECT_EQ(e.Message(), QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
        }
    }
}

TEST(Format, MoneyTextIsOneFunction)
{
    EXPECT_EQ(FormatMoney(Cy("1234.5")), QStringLiteral("$1,234.50"));
    EXPECT_EQ(FormatMoney(Cy("-0.5"), 0), QStringLiteral("$0"));     // -0.5 -> -0 (half to even) shows as zero
    // A plain integer is accepted as an amount, and a negative one stands in parentheses without a
    // minus sign.
    EXPECT_EQ(FormatMoney(-7, 1), QStringLiteral("($7.0)"));
    // Text is refused even when it reads as a number.
    EXPECT_THROW(FormatMoney(Variant("1")), EConvertError);
}

TEST(Format, AMoneyTextReadsBackAsItsAmountInEveryLocale)
{
    // With two decimals the highest amount, 922337203685477.5807, would show as ...477.58, which
    // is above the range and could not be read back.
    const Currency lowest = Currency::FromRaw(std::numeric_limits<int64_t>::min());
    const Currency highest = Currency::FromRaw(std::numeric_limits<int64_t>::max());
    // The ends of the range need all four decimals; cents are shown with two.
    const std::pair<Currency, int> amounts[] = {{Currency(), 2},     {Cy("0.01").ToCurrency(), 2}, {Cy("-5.06").ToCurrency(), 2},
                                                {Cy("1234567.89").ToCurrency(), 2}, {lowest, 4},   {highest, 4}};
    for (const char* name : lw::test::MoneyLocales) {
        const lw::test::ScopedLocale locale(name);
        for (const auto& [amount, decimals] : amounts) {
            const QString text = FormatMoney(Variant(amount), decimals);
            EXPECT_EQ(lw::ParseMoney(text), amount) << name << " " << text.toStdString();
            // A plain number as the user's locale writes it reads too.
            const QString plain = QLocale().toString(amount.ToDouble(), 'f', 2);
            // The plain text goes through a double and two decimals, which cannot carry the ends
            // of the range, so only the amounts in cents are compared.
            if (decimals == 2) {
                EXPECT_EQ(lw::ParseMoney(plain), amount) << name << " " << plain.toStdString();
            }
        }
        // These texts use the dot as decimal sign and must read alike in every listed locale.
        // Parentheses make an amount negative, so "(-5)" with a second sign is refused. The last
        // text is one ten-thousandth above the highest amount.
        const std::pair<const char*, std::optional<Currency>> typed[] = {
            {"7.25", Cy("7.25").ToCurrency()}, {"-7", Cy("-7").ToCurrency()}, {"($1,000.10)", Cy("-1000.1").ToCurrency()},
            {"abc", std::nullopt},   {"", std::nullopt},   {"$", std::nullopt},   {"(-5)", std::nullopt},
            {"$922,337,203,685,477.5808", std::nullopt}};
        for (const auto& [text, amount] : typed)
            EXPECT_EQ(lw::ParseMoney(QString::fromLatin1(text)), amount) << name << " " << text;
    }
    // Under the German locale the dot groups digits and the comma marks decimals, so "1.234,56 €"
    // is 1234.56. The locale object must live until the last check.
    const lw::test::ScopedLocale german("de_DE.UTF-8");
    EXPECT_EQ(lw::ParseMoney(QStringLiteral("1.234,56 €")), Cy("1234.56").ToCurrency());
    EXPECT_EQ(lw::ParseMoney(QStringLiteral("5,63")), Cy("5.63").ToCurrency());
}

}  // namespace
