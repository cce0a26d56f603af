/*
 * Pins down the arithmetic and text rules of two value types. A Currency is a 64-bit count of
 * ten-thousandths, so 12.3456 is held as 123456. A date is a double that counts days from
 * 12/30/1899, with the time of day as its fraction. Tables of values run through parsing,
 * calculation and formatting, and unreadable texts must raise EConvertError with an exact message.
 */
#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "Printers.h"

#include <gtest/gtest.h>

#include <limits>

using namespace lw;

namespace {

// Parsing already rounds to four decimals, so "1.00015" is 1.0002 before a test does anything with
// it.
Currency C(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

// A tie goes to the even neighbour: 0.125 lies midway between 12 and 13 cents and gives 0.12,
// while 0.135 gives 0.14. 0.1251 is past the middle and goes up. ToString drops trailing zeros,
// hence "10" for 9.995.
TEST(Currency, RoundsHalfToEven)
{
    const struct {
        const char* value;
        int decimals;
        const char* rounded;
    } cases[] = {
        {"0.125", 2, "0.12"},
        {"0.135", 2, "0.14"},
        {"-0.125", 2, "-0.12"},
        {"-0.135", 2, "-0.14"},
        {"0.1251", 2, "0.13"},
        {"2.5", 0, "2"},
        {"3.5", 0, "4"},
        {"1.00005", 4, "1"},              // parsing rounds the fifth decimal half to even
        {"1.00015", 4, "1.0002"},
        {"9.995", 2, "10"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(C(c.value).RoundTo(c.decimals).ToString(), QString::fromLatin1(c.rounded)) << c.value;
    EXPECT_EQ(C("0.125").ToFixed(2), QStringLiteral("0.12"));
    EXPECT_EQ(C("-1.5").ToFixed(2), QStringLiteral("-1.50"));
    EXPECT_EQ(C("7").ToFixed(0), QStringLiteral("7"));
    // Decimals beyond the four that are stored are filled with zeros.
    EXPECT_EQ(C("0.0001").ToFixed(6), QStringLiteral("0.000100"));
}

TEST(Currency, ArithmeticIsExact)
{
    Currency sum;
    // Ten additions of 0.1 as doubles would end just below 1; whole ten-thousandths add up
    // exactly.
    for (int i = 0; i < 10; ++i)
        sum += C("0.10");
    EXPECT_EQ(sum, Currency::FromInt(1));
    EXPECT_EQ(sum.ToFixed(4), QStringLiteral("1.0000"));

    // Products and quotients are brought back to four decimals. 0.0003 * 0.5 is 3 * 5000 / 10000 =
    // 1.5 ten-thousandths, which goes to the even 2.
    const struct {
        Currency result;
        const char* expected;
    } cases[] = {
        {C("19.99") * C("3"), "59.97"},
        {C("0.0001") * C("0.5"), "0"},               // 0.00005 -> even
        {C("0.0003") * C("0.5"), "0.0002"},          // 0.00015 -> even
        {C("10") / C("3"), "3.3333"},
        {C("2") / C("3"), "0.6667"},
        {C("-1.5") - C("0.25"), "-1.75"},
        {-C("1.5"), "-1.5"},
        {Currency::FromDouble(0.1) + Currency::FromDouble(0.2), "0.3"},
        {Currency::FromDouble(-2.00005), "-2"},
        {Currency::FromDouble(1234.56789), "1234.5679"},
        {Currency::FromInt(-42), "-42"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result.ToString(), QString::fromLatin1(c.expected));
    EXPECT_DOUBLE_EQ(C("1234.5678").ToDouble(), 1234.5678);
}

TEST(Currency, ParsesTexts)
{
    // Commas are accepted only between full groups of three digits, so "1,234.50" reads but
    // "12,34" and "1,2345" raise. The largest amount is 2^63 - 1 ten-thousandths; a text one step
    // above it raises EConvertError, not EOverflow.
    const struct {
        const char* text;
        int64_t raw;
    } good[] = {
        {"12.3456", 123456}, {"-0.1", -1000}, {"1,234.50", 12345000}, {" 7 ", 70000},
        {"+3", 30000}, {".5", 5000}, {"1,000,000", 10000000000}, {"922337203685477.5807", std::numeric_limits<int64_t>::max()},
    };
    for (const auto& c : good)
        EXPECT_EQ(C(c.text).Raw(), c.raw) << c.text;
    for (const char* bad : {"", "abc", "1.2.3", "12,34", "1e5", "$5", "922337203685477.5808", "1,2345"}) {
        try {
            C(bad);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid floating point value").arg(QLatin1String(bad)));
        }
    }
}

TEST(Currency, OverflowAndZeroDivideRaise)
{
    const Currency max = Currency::FromRaw(std::numeric_limits<int64_t>::max());
    EXPECT_THROW(max + C("0.0001"), lw::EOverflow);
    EXPECT_THROW(max * C("2"), lw::EOverflow);
    // The lowest raw value, -2^63, has no positive counterpart in 64 bits.
    EXPECT_THROW(-Currency::FromRaw(std::numeric_limits<int64_t>::min()), lw::EOverflow);
    // The integer itself fits in 64 bits, but not once it is multiplied by 10000.
    EXPECT_THROW(Currency::FromInt(std::numeric_limits<int64_t>::max() / 1000), lw::EOverflow);
    EXPECT_THROW(Currency::FromDouble(1e16), lw::EOverflow);
    EXPECT_THROW(Currency::FromDouble(std::numeric_limits<double>::quiet_NaN()), lw::EOverflow);
    EXPECT_THROW(C("1") / Currency(), lw::EZeroDivide);
}

// Serial 61 for 03/01/1900 follows the true calendar, in which 1900 has no February 29: 02/28/1900
// is 60.
TEST(DateSerial, MatchesCalendarDays)
{
    const struct {
        QDate date;
        double serial;
        const char* text;
    } cases[] = {
        {QDate(1899, 12, 30), 0, "12/30/1899"},
        {QDate(1899, 12, 31), 1, "12/31/1899"},
        {QDate(1899, 12, 29), -1, "12/29/1899"},
        {QDate(1900, 3, 1), 61, "03/01/1900"},
        {QDate(2000, 2, 29), 36585, "02/29/2000"},
        {QDate(2024, 7, 4), 45477, "07/04/2024"},
        {QDate(9999, 12, 31), 2958465, "12/31/9999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DateToSerial(c.date), c.serial);
        EXPECT_EQ(SerialToDate(c.serial), c.date);
        EXPECT_EQ(FormatMDY(c.serial), QString::fromLatin1(c.text));
        EXPECT_EQ(ParseMDY(QString::fromLatin1(c.text)), c.serial);
    }
    // An invalid date gives 0, the same serial as 12/30/1899, so the number alone cannot tell them
    // apart.
    EXPECT_EQ(DateToSerial(QDate()), 0);
    EXPECT_EQ(ParseMDY(QStringLiteral("7/4/2024")), 45477);
}

// Before day zero the fraction still counts forward from midnight: -1.25 is day -1 plus a quarter
// day, 6:00 on 12/29/1899. Within such a day a later time is therefore a smaller number.
TEST(DateSerial, TimeIsTheFraction)
{
    const struct {
        double serial;
        QDateTime dateTime;
    } cases[] = {
        {0.5, QDateTime(QDate(1899, 12, 30), QTime(12, 0))},
        {45477.25, QDateTime(QDate(2024, 7, 4), QTime(6, 0))},
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},       // day toward zero, time absolute
        {-2.75, QDateTime(QDate(1899, 12, 28), QTime(18, 0))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SerialToDateTime(c.serial), c.dateTime) << c.serial;
        // Exact comparison works because quarters and halves of a day have exact binary forms.
        EXPECT_EQ(DateTimeToSerial(c.dateTime), c.serial) << c.serial;
    }
    // Millisecond-exact round trips, including the last millisecond of a day.
    for (const QDateTime& dt : {QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)),
                                QDateTime(QDate(1999, 12, 31), QTime(0, 0, 0, 1)),
                                QDateTime(QDate(1850, 6, 15), QTime(13, 14, 15, 678)),
                                QDateTime(QDate(2100, 1, 1), QTime(7, 8, 9, 10))})
        EXPECT_EQ(SerialToDateTime(DateTimeToSerial(dt)), dt) << dt.toString(Qt::ISODateWithMs).toStdString();
    // The time is cut off, not rounded up to the next day.
    EXPECT_EQ(SerialToDate(45477.99), QDate(2024, 7, 4));
    EXPECT_FALSE(SerialToDate(std::numeric_limits<double>::infinity()).isValid());
    EXPECT_EQ(Today(), DateToSerial(QDate::currentDate()));
}

TEST(DateSerial, TextBothWays)
{
    // A whole serial is written without a time; a fraction adds one.
    EXPECT_EQ(FormatDateTimeText(45477), QStringLiteral("07/04/2024"));
    EXPECT_EQ(FormatDateTimeText(45477.5), QStringLiteral("07/04/2024 12:00:00"));
    EXPECT_EQ(ParseDateTimeText(QStringLiteral("07/04/2024 12:00:00")), 45477.5);
    EXPECT_EQ(ParseDateTimeText(QStringLiteral("7/4/2024 6:00")), 45477.25);
    // Single-digit months and days are read, but two-digit years, year-first order and impossible
    // dates or hours are not.
    for (const char* bad : {"", "2024-07-04", "13/01/2024", "02/30/2024", "07/04/24", "x07/04/2024", "07/04/2024 25:00"}) {
        try {
            ParseDateTimeText(QString::fromLatin1(bad));
            ADD_FAILURE() << "accepted " << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid date").arg(QLatin1String(bad)));
        }
    }
    // ParseMDY takes a date alone, where ParseDateTimeText also accepts a time.
    EXPECT_THROW(ParseMDY(QStringLiteral("07/04/2024 12:00")), EConvertError);
}

}  // namespace
