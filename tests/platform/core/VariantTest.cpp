/*
 * Pins down the rules of the Variant type: the result type of each operator, the conversions,
 * comparison, the errors raised, and the handling of arrays and object pointers. Small helpers
 * build the operands, and Debug turns a result into a text holding both type and value, so one
 * string comparison checks the two together. Operations expected to raise are stored as functions
 * and run inside a try block. Null and Unassigned appear throughout, because they follow different
 * rules.
 */
#include "platform/core/Exception.h"
#include "platform/core/Variant.h"
#include "Printers.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

const Variant Un;                                 // Unassigned
const Variant Nul = Variant::Null();
// Building from text gives the exact decimal amount, with no rounding error from a double literal.
Variant Cy(const char* text) { return Variant(Currency::FromString(QString::fromLatin1(text))); }
// Dates are held as a count of days in which 0 is 12/30/1899; for example 01/01/2024 is 45292.
Variant Dt(int y, int m, int d) { return Variant::FromDate(lw::DateToSerial(QDate(y, m, d))); }
Variant I64(int64_t v) { return Variant(v); }

// Maps the operator text of a table row to the call under test. FAIL cannot be used here because
// it returns without a value, so an unknown operator is recorded with ADD_FAILURE and Unassigned
// is returned.
Variant Apply(const Variant& a, const std::string& op, const Variant& b)
{
    if (op == "+") return a + b;
    if (op == "-") return a - b;
    if (op == "*") return a * b;
    if (op == "/") return a / b;
    if (op == "div") return a.IntDiv(b);
    if (op == "mod") return a.Mod(b);
    if (op == "and") return a.And(b);
    if (op == "or") return a.Or(b);
    ADD_FAILURE() << "unknown op " << op;
    return Variant();
}

// Comparing this text instead of the value keeps Int32(3) and Double(3) apart, which Compare would
// report as equal.
std::string Debug(const Variant& v) { return v.DebugText().toStdString(); }

// The operands are built by implicit conversion from the literals in the table, so the C++ type of
// a literal decides the Variant type: 2 is an Int32 and 2.0 a Double.
struct BinaryCase {
    Variant a;
    std::string op;
    Variant b;
    std::string expected;   // DebugText of the result: type and value
};

TEST(Variant, ArithmeticFollowsTheTypeRules)
{
    const int32_t maxInt = std::numeric_limits<int32_t>::max();
    const int64_t maxInt64 = std::numeric_limits<int64_t>::max();
    // Some rows tell near-alike rules apart. 7.9 div 2 rounds 7.9 to 8 and gives 4, where cutting
    // it to 7 would give 3. 100 times 0.07125 gives 7.125, where a factor first rounded to four
    // places would give 7.12 or 7.13. Two numeric texts are subtracted and multiplied as numbers,
    // but "+" joins two texts.
    const BinaryCase cases[] = {
        // Null propagates through everything; Unassigned is the other side's zero.
        {Nul, "+", 1, "Null"},
        {"abc", "+", Nul, "Null"},
        {Nul, "*", Un, "Null"},
        {Dt(2024, 1, 1), "-", Nul, "Null"},
        {Nul, "and", true, "Null"},
        {Un, "+", 5, "Int32(5)"},
        {Un, "+", "x", "String(\"x\")"},
        {Un, "+", Un, "Unassigned"},
        // Integers keep their type and widen on overflow: Int32 -> Int64 -> Double.
        {2, "+", 3, "Int32(5)"},
        {Variant::FromByte(200), "+", Variant::FromByte(100), "Int32(300)"},
        {maxInt, "+", 1, "Int64(2147483648)"},
        {65536, "*", 65536, "Int64(4294967296)"},
        {I64(maxInt64), "+", 1, "Double(9.223372036854776E18)"},
        {I64(5), "+", 1, "Int64(6)"},
        {true, "+", 1, "Int32(0)"},            // True is -1 in arithmetic
        // "/" gives Double; div and mod truncate toward zero.
        {7, "/", 2, "Double(3.5)"},
        {6, "/", 3, "Double(2)"},
        {-7, "div", 2, "Int32(-3)"},
        {-7, "mod", 2, "Int32(-1)"},
        {7, "mod", -2, "Int32(1)"},
        {7.9, "div", 2, "Int32(4)"},            // operands round half to even first
        {I64(10), "div", 3, "Int64(3)"},
        // Doubles.
        {0.1, "+", 0.2, "Double(0.30000000000000004)"},
        {1.5, "*", 2, "Double(3)"},
        // Texts: concatenate with texts, add numerically with numbers.
        {"ab", "+", "cd", "String(\"abcd\")"},
        {"12", "+", 3, "Double(15)"},
        {3, "+", " 1.5 ", "Double(4.5)"},
        {"10", "-", "4", "Double(6)"},
        {"2", "*", "2.5", "Double(5)"},
        // Currency stays Currency with integers, doubles and other Currency.
        {Cy("1.10"), "+", 2, "Currency(3.1)"},
        {Cy("10"), "/", 3, "Currency(3.3333)"},
        {Cy("10"), "/", Cy("4"), "Currency(2.5)"},
        {Cy("0.5"), "*", Cy("0.5"), "Currency(0.25)"},
        {Cy("100"), "*", 0.07125, "Currency(7.125)"},   // the factor is not rounded first
        {Cy("1.25"), "-", "0.25", "Currency(1)"},
        {3, "*", Cy("1.5"), "Currency(4.5)"},
        // Dates: plus a number adds days; date minus date is a number of days.
        {Dt(2024, 2, 28), "+", 2, "Date(03/01/2024)"},
        {1, "+", Dt(2023, 12, 31), "Date(01/01/2024)"},
        {Dt(2024, 3, 1), "-", 0.25, "Date(02/29/2024 18:00:00)"},
        {Dt(2024, 3, 1), "-", Dt(2024, 2, 1), "Double(29)"},
        {Dt(2024, 1, 2), "-", "01/01/2024", "Double(1)"},
        // Logical on Booleans, bitwise on integers.
        {true, "and", false, "Boolean(False)"},
        {false, "or", "TRUE", "Boolean(True)"},
        {Un, "or", true, "Boolean(True)"},
        {12, "and", 10, "Int32(8)"},
        {12, "or", 3, "Int32(15)"},
        {I64(1) , "or", 2, "Int64(3)"},
    };
    for (const auto& c : cases) {
        // The trace adds the operands and the operator to a failure, as the result text alone
        // would not show which row it came from.
        SCOPED_TRACE(Debug(c.a) + " " + c.op + " " + Debug(c.b));
        EXPECT_EQ(Debug(Apply(c.a, c.op, c.b)), c.expected);
    }
}

TEST(Variant, UnaryOperators)
{
    const struct {
        // Held as a function so that the operator runs in the loop below and not while the table
        // is being built.
        std::function<Variant()> op;
        std::string expected;
    } cases[] = {
        {[] { return -Variant(5); }, "Int32(-5)"},
        {[] { return -Variant(std::numeric_limits<int32_t>::min()); }, "Int64(2147483648)"},
        {[] { return -Nul; }, "Null"},
        {[] { return -Cy("1.5"); }, "Currency(-1.5)"},
        {[] { return -Variant("2.5"); }, "Double(-2.5)"},
        {[] { return Variant(true).Not(); }, "Boolean(False)"},
        {[] { return Variant(0).Not(); }, "Int32(-1)"},
        {[] { return Nul.Not(); }, "Null"},
        {[] { return Variant("false").Not(); }, "Boolean(True)"},
    };
    // Negating the smallest Int32, -2147483648, gives a value one above the largest Int32, so it
    // widens to Int64. Not is logical on a Boolean and on the text "false", but flips the bits of
    // an integer, which turns 0 into -1.
    for (const auto& c : cases)
        EXPECT_EQ(Debug(c.op()), c.expected);
}

struct ErrorCase {
    std::string what;
    // Run inside the try block of the test; a direct call in the table would throw before the loop
    // began.
    std::function<void()> action;
    std::string exceptionClass;
    std::string message;   // empty: not checked
};

TEST(Variant, InvalidOperationsRaise)
{
    // Two elements, so 0 and 1 are the valid indexes and At(2) is the first one past the end. The
    // lambdas capture the array by value.
    Variant arr(QVector<Variant>{1, 2});
    // The overflow rows lie just outside or well outside the target range: 3e9 exceeds the Int32
    // limit of 2147483647, and 1e19 exceeds the Int64 limit of about 9.22e18. For Currency, the
    // largest raw value plus one whole unit no longer fits. The class also depends on the
    // conversion: the text "abc" raises EConvertError for an integer, but a bad text raises
    // EVariantError for a double.
    const ErrorCase cases[] = {
        {"text plus number", [] { (void)(Variant("abc") + 1); }, "EVariantError",
         "Could not convert variant of type (String) into type (Double)"},
        {"integer division by zero", [] { (void)Variant(1).IntDiv(0); }, "EZeroDivide", "Division by zero"},
        {"division by zero", [] { (void)(Variant(1.5) / 0); }, "EZeroDivide", "Division by zero"},
        {"currency division by zero", [] { (void)(Cy("1") / Cy("0")); }, "EZeroDivide", "Division by zero"},
        {"array arithmetic", [arr] { (void)(arr + 1); }, "EVariantError", "Invalid variant operation"},
        {"currency overflow", [] { (void)(Variant(Currency::FromRaw(std::numeric_limits<int64_t>::max())) + Cy("1")); },
         "EOverflow", ""},
        {"null to integer", [] { (void)Nul.ToInt(); }, "EVariantError",
         "Could not convert variant of type (Null) into type (Integer)"},
        {"null to boolean", [] { (void)Nul.ToBool(); }, "EVariantError",
         "Could not convert variant of type (Null) into type (Boolean)"},
        {"text to integer", [] { (void)Variant("abc").ToInt(); }, "EConvertError", "'abc' is not a valid integer value"},
        {"empty text to integer", [] { (void)Variant("").ToInt(); }, "EConvertError", "'' is not a valid integer value"},
        {"text to double", [] { (void)Variant("1.2.3").ToDouble(); }, "EVariantError",
         "Could not convert variant of type (String) into type (Double)"},
        {"text to boolean", [] { (void)Variant("yes").ToBool(); }, "EConvertError", "'yes' is not a valid boolean value"},
        {"text to date", [] { (void)Variant("13/45/2024").ToDate(); }, "EConvertError", "'13/45/2024' is not a valid date"},
        {"integer overflow", [] { (void)Variant(3e9).ToInt(); }, "EOverflow", ""},
        {"int64 to int overflow", [] { (void)Variant(int64_t(1) << 40).ToInt(); }, "EOverflow", ""},
        {"double to int64 overflow", [] { (void)Variant(1e19).ToInt64(); }, "EOverflow", ""},
        {"array to string", [arr] { (void)arr.ToString(); }, "EVariantError",
         "Could not convert variant of type (Array Variant) into type (String)"},
        {"index out of bounds", [arr] { (void)arr.At(2); }, "EVariantArrayIndexError", ""},
        {"scalar as array", [] { (void)Variant(1).ArrayLength(); }, "EVariantError", ""},
        {"null compared with number", [] { (void)Nul.Compare(1); }, "EVariantError", ""},
        {"text compared with number", [] { (void)Variant("x").Compare(1); }, "EVariantError", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.action();
            // Records the missing exception without leaving the test, so the remaining rows still
            // run.
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            // The handler catches the base class, so the precise class is checked by its name. An
            // exception not derived from Exception would pass this handler and end the test.
            EXPECT_EQ(e.ClassName().toStdString(), c.exceptionClass);
            if (!c.message.empty()) {
                EXPECT_EQ(e.Message().toStdString(), c.message);
            }
        }
    }
}

TEST(Variant, UnassignedAndNullAreDistinct)
{
    EXPECT_TRUE(Un.IsUnassigned());
    EXPECT_FALSE(Un.IsNull());
    EXPECT_TRUE(Nul.IsNull());
    EXPECT_FALSE(Nul.IsUnassigned());
    EXPECT_TRUE(Un.IsEmptyOrNull() && Nul.IsEmptyOrNull());
    // Two Nulls are equal here, unlike in SQL, but Null and Unassigned are not, although
    // IsEmptyOrNull accepts both.
    EXPECT_FALSE(Un == Nul);
    EXPECT_TRUE(Nul == Nul);
    EXPECT_TRUE(Un == Un);
    // Unassigned converts as zero / empty / false; Null only to text.
    EXPECT_EQ(Un.ToInt(), 0);
    EXPECT_FALSE(Un.ToBool());
    EXPECT_EQ(Un.ToString(), QString());
    // Both give an empty text, so the text form cannot tell them apart; callers need IsNull or
    // IsUnassigned for that.
    EXPECT_EQ(Nul.ToString(), QString());
}

TEST(Variant, ConvertsToText)
{
    // The Int64 row is 2^53 + 1 with a minus sign, which a double cannot hold, so a detour through
    // double would change its last digit. Doubles switch to an exponent between 123456789012345
    // and 1E15. For a negative date the whole part counts days back, but the fraction still counts
    // forward within the day: -1.25 is one day before 12/30/1899, at 06:00.
    const struct {
        Variant value;
        const char* text;
    } cases[] = {
        {true, "True"},
        {false, "False"},
        {Variant::FromByte(7), "7"},
        {-42, "-42"},
        {I64(-9007199254740993), "-9007199254740993"},
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {-2.5, "-2.5"},
        {100.0, "100"},
        {1e15, "1E15"},
        {123456789012345.0, "123456789012345"},
        {1.5e-7, "1.5E-7"},
        {0.00001, "0.00001"},
        {Cy("1234.5"), "1234.5"},
        {Cy("-0.125"), "-0.125"},
        {Cy("3"), "3"},
        {Dt(2024, 7, 4), "07/04/2024"},
        {Variant::FromDate(0), "12/30/1899"},
        {Variant::FromDate(45000.75), "03/15/2023 18:00:00"},
        {Variant::FromDate(-1.25), "12/29/1899 06:00:00"},
        {"text", "text"},
        {Nul, ""},
        {Un, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.ToString(), QString::fromUtf8(c.text)) << Debug(c.value);
}

TEST(Variant, ConvertsToNumbersAndBoolean)
{
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, with the same pattern below
    // zero. Numeric texts take the same path: "2.5" gives 2 and ".5" gives 0. The Boolean column
    // follows the unrounded value, which is why ".5" is true although its integer is 0.
    const struct {
        Variant value;
        int asInt;
        double asDouble;
        bool asBool;
    } cases[] = {
        {2.5, 2, 2.5, true},                  // half to even
        {3.5, 4, 3.5, true},
        {-2.5, -2, -2.5, true},
        {-3.5, -4, -3.5, true},
        {2.4999, 2, 2.4999, true},
        {Cy("2.5"), 2, 2.5, true},
        {Cy("-3.5"), -4, -3.5, true},
        {Cy("0"), 0, 0, false},
        {1, 1, 1, true},
        {0, 0, 0, false},
        {-7, -7, -7, true},
        {true, -1, -1, true},
        {false, 0, 0, false},
        {"12", 12, 12, true},
        {" -3 ", -3, -3, true},
        {"0", 0, 0, false},
        {"2.5", 2, 2.5, true},
        {"1e3", 1000, 1000, true},
        {".5", 0, 0.5, true},
        {Variant::FromByte(255), 255, 255, true},
        {Dt(1900, 1, 1), 2, 2, true},
        {Un, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Debug(c.value));
        EXPECT_EQ(c.value.ToInt(), c.asInt);
        // Uses the same expected number as ToInt, so both conversions must round alike.
        EXPECT_EQ(c.value.ToInt64(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.ToDouble(), c.asDouble);
        EXPECT_EQ(c.value.ToBool(), c.asBool);
    }
    // Letter case and outer blanks do not matter, but the word does: "yes" is refused in
    // InvalidOperationsRaise.
    for (const char* text : {"True", "true", "TRUE", " tRuE "})
        EXPECT_TRUE(Variant(text).ToBool()) << text;
    for (const char* text : {"False", "false", "FALSE"})
        EXPECT_FALSE(Variant(text).ToBool()) << text;
    // Grouping commas are accepted in the text. The raw value counts ten-thousandths, so 1234.50
    // is 12345000.
    EXPECT_EQ(Variant("1,234.50").ToCurrency(), Currency::FromRaw(12345000));
    // The time becomes a fraction of the day: 18:00 is 18/24, or 0.75.
    EXPECT_EQ(Variant("03/15/2023 18:00").ToDate(), 45000.75);
    // 0.125 times 10000 is 1250, so no rounding is involved.
    EXPECT_EQ(Variant(0.125).ToCurrency().Raw(), 1250);
}

TEST(Variant, Comparison)
{
    // The types of both sides choose the rule. "10" against the number 9 compares by value and is
    // greater, but against the text "9" it compares by character, and "1" comes before "9". A
    // Boolean against a text compares as Booleans and against a number as -1 or 0. Unassigned
    // takes the other side's empty value, so it equals both 0 and "".
    const struct {
        Variant a;
        Variant b;
        int expected;
    } cases[] = {
        {1, 2, -1},
        {2, 2.0, 0},
        {I64(5), Variant::FromByte(5), 0},
        {Cy("1.5"), 1.5, 0},
        {Cy("1.0001"), 1, 1},
        {"10", 9, 1},                          // numeric text against a number compares as numbers
        {" 2.50", 2.5, 0},
        {"10", "9", -1},                       // two texts compare as texts
        {"abc", "ABC", 1},                     // case-sensitive
        {"abc", "abc", 0},
        {true, false, 1},
        {true, "true", 0},
        {true, -1, 0},                         // True is -1 as a number
        {Dt(2024, 1, 2), Dt(2024, 1, 1), 1},
        {Dt(2024, 1, 1), "01/01/2024", 0},
        {Dt(2024, 1, 1), 45292, 0},
        {Un, 0, 0},
        {Un, "", 0},
        {Un, 1, -1},
        {Nul, Nul, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Debug(c.a) + " vs " + Debug(c.b));
        EXPECT_EQ(c.a.Compare(c.b), c.expected);
        // The reversed call must give the opposite sign, which also tests each mixed pair with its
        // types swapped.
        EXPECT_EQ(c.b.Compare(c.a), -c.expected);
        // Equality must agree with Compare wherever Compare gives an answer.
        EXPECT_EQ(c.a == c.b, c.expected == 0);
    }
    // Incomparable pairs are unequal rather than raising.
    EXPECT_FALSE(Variant("x") == Variant(1));
    // Compare raises for Null against a number, as InvalidOperationsRaise shows, whereas equality
    // answers false, so it can be used without a prior type check.
    EXPECT_FALSE(Nul == Variant(0));
    EXPECT_FALSE(Nul == Un);
}

TEST(Variant, ArraysAndObjects)
{
    Variant a(QVector<Variant>{1, "two", Nul});
    EXPECT_EQ(a.Type(), VarType::Array);
    EXPECT_EQ(a.ArrayLength(), 3);
    EXPECT_EQ(a.At(1).ToString(), QStringLiteral("two"));
    EXPECT_TRUE(a.At(2).IsNull());

    // Assignment must behave as a value copy: the write to the copy leaves the element of the
    // original at 1.
    Variant copy = a;
    copy.SetAt(0, 10);                          // a copy is independent
    EXPECT_EQ(a.At(0).ToInt(), 1);
    EXPECT_EQ(copy.At(0).ToInt(), 10);
    EXPECT_FALSE(a == copy);
    copy.SetAt(0, 1);
    // Arrays are equal by content, not by identity, so putting the old value back makes them equal
    // again. This also relies on Null being equal to Null, since the third element is Null.
    EXPECT_TRUE(a == copy);

    // Both objects are locals, so a Variant must hold only the pointer and not delete the object.
    struct Thing : lw::VariantObject {} thing, other;
    const Variant o = Variant::FromObject(&thing);
    EXPECT_EQ(o.ToObject(), &thing);
    EXPECT_TRUE(o == Variant::FromObject(&thing));
    // Two objects of the same type and content differ, since object Variants compare by address.
    EXPECT_FALSE(o == Variant::FromObject(&other));
    // Null converts to a null pointer, unlike ToInt and ToBool, which raise for it.
    EXPECT_EQ(Nul.ToObject(), nullptr);
}

}  // namespace
