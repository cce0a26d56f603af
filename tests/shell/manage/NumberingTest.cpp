/*
 * Checks how the manager forms document numbers, which dates it accepts, and a few small static
 * helpers. The plain tests call static functions and need no login; the NumberingTest cases log in
 * and write generators to the registry under the company's settings. NextNumber reads a generator
 * without changing it and IncrementGenerator moves it on, so using up a number takes both calls.
 * The registry is kept in the database, so a test can change a value with SQL behind the manager's
 * back.
 */
#include "ShellFixture.h"

#include "objmodel/settings/EzRegistry.h"
#include "objmodel/settings/SettingKey.h"
#include "objmodel/settings/SettingValue.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"

#include <QDate>

using lw::test::Boxes;

// Digits replace asterisks from the right and unused asterisks become zeros: 42 in INV-**** gives
// INV-0042, and 5 in **-** steps over the dash to give 00-05. Surplus digits are kept: with 123456
// the last four fill the asterisks and 12 goes in before them. A mask without asterisks gets the
// whole number in front, as in 12NO.
TEST(ApplyMask, FillsDigitsFromTheRight)
{
    struct Case {
        const char* Digits;
        const char* Mask;
        const char* Expected;
    };
    const Case cases[] = {
        {"42", "INV-****", "INV-0042"},
        {"123456", "INV-****", "INV-123456"},
        {"", "INV-****", "INV-0000"},
        {"7", "A***", "A007"},
        {"12", "NO", "12NO"},
        {"5", "**-**", "00-05"},
    };
    for (const Case& c : cases) {
        QString text;
        TManage::ApplyMask(QString::fromLatin1(c.Digits), QString::fromLatin1(c.Mask), text);
        EXPECT_EQ(text, QString::fromLatin1(c.Expected)) << c.Digits << " " << c.Mask;
    }
}

// The rows ask for exactly one @ with something before it, no spaces, and a dot in the domain with
// at least two characters on each side: ab.cd passes, while a.cd and mail.c fail.
TEST(SmallOperations, EMailAddresses)
{
    const std::pair<const char*, bool> cases[] = {
        {"ann@mail.com", true},   {"ann@ab.cd", true},       {"ann@a.cd", false},  {"an n@mail.com", false},
        {"@mail.com", false},     {"ann@mail.c", false},     {"ann@mail", false},  {"a@b@mail.com", false},
        {"a_b-c.d@x-y.org", true}, {"annmail.com", false},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(TManage::IsValidEMail(QString::fromLatin1(text)), valid) << text;
}

TEST(SmallOperations, PeriodDayCountsAndVariants)
{
    // The stray entry shows that the call replaces the contents: appending would give 93 entries,
    // not 92.
    QStringList list{QStringLiteral("x")};
    EXPECT_EQ(TManage::PeriodDayCount(QStringLiteral("Q"), &list), 92);
    EXPECT_EQ(list.size(), 92);
    EXPECT_EQ(list.first(), QStringLiteral("1"));
    EXPECT_EQ(TManage::PeriodDayCount(QStringLiteral("B"), nullptr), 730);
    EXPECT_EQ(TManage::PeriodDayCount(QStringLiteral("W"), nullptr), 7);
    // The count follows the current month, so the expected value is worked out at run time.
    EXPECT_EQ(TManage::PeriodDayCount(QStringLiteral("M"), nullptr), QDate::currentDate().daysInMonth());
    EXPECT_EQ(TManage::PeriodDayCount(QStringLiteral("X"), nullptr), 0);
    // An empty period answers -1 and leaves the list as it was, while the unknown X above answers
    // 0.
    EXPECT_EQ(TManage::PeriodDayCount(QString(), &list), -1);
    EXPECT_EQ(list.size(), 92);

    EXPECT_TRUE(TManage::VariantIsTrue(true));
    // As a number, -1 counts as true and 1 does not, so a flag stored as 1 would be read as false
    // here.
    EXPECT_TRUE(TManage::VariantIsTrue(-1));
    EXPECT_FALSE(TManage::VariantIsTrue(1));
    EXPECT_FALSE(TManage::VariantIsTrue(false));
    Variant v;
    TManage::BoolToVariant(true, v);
    EXPECT_EQ(v.Type(), lw::VarType::Byte);
    TManage::StrToVariant(QString(), v);
    EXPECT_TRUE(v.IsNull());
}

class NumberingTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        LogInWithArguments();
    }

    // Creates one generator as a subkey with three values. Lookups go by ClassName, so the key
    // name is just a label: Orders serves CDEPO. Value is a Variant, which lets a test store text
    // as well as numbers.
    void AddGenerator(const QString& key, const QString& className, const QString& mask, const Variant& value)
    {
        TEzRegistry registry(Manage().DataProvider());
        registry.SetRootKey(QStringLiteral("HKEY_SERVER"));
        registry.OpenKey(CompanyKey() + QStringLiteral("\\Generators\\") + key, true);
        registry.WriteValue(QStringLiteral("ClassName"), className);
        registry.WriteValue(QStringLiteral("Mask"), mask);
        registry.WriteValue(QStringLiteral("Value"), value);
    }
    // The path contains the company's name, so it has to match the company the login works in.
    static QString CompanyKey()
    {
        return TManage::InstallKey + QStringLiteral("\\Settings\\Companies\\Harbor Lane Consulting");
    }
};

// The stored value is trimmed and converted: " 7 " gives 7 and INV007. An empty value gives -1 and
// a mask filled with zeros. A class without a generator gives 0 and clears the text left by the
// call before, and a value that is no number raises.
TEST_F(NumberingTest, NextNumberReadsTheCompanysGenerator)
{
    AddGenerator(QStringLiteral("Bills"), QStringLiteral("CDEBill"), QStringLiteral("B-**"), QStringLiteral(""));
    AddGenerator(QStringLiteral("Invoices"), QStringLiteral("CDEInvoice"), QStringLiteral("INV***"), QStringLiteral(" 7 "));
    int number = 99;
    QString text = QStringLiteral("x");
    Manage().NextNumber(QStringLiteral("CDEInvoice"), number, text);
    EXPECT_EQ(number, 7);
    EXPECT_EQ(text, QStringLiteral("INV007"));
    Manage().NextNumber(QStringLiteral("CDEBill"), number, text);
    EXPECT_EQ(number, -1);
    EXPECT_EQ(text, QStringLiteral("B-00"));
    Manage().NextNumber(QStringLiteral("CDEPO"), number, text);
    EXPECT_EQ(number, 0);
    EXPECT_TRUE(text.isEmpty());
    AddGenerator(QStringLiteral("Orders"), QStringLiteral("CDEPO"), QStringLiteral("**"), QStringLiteral("x1"));
    EXPECT_THROW(Manage().NextNumber(QStringLiteral("CDEPO"), number, text), lw::EConvertError);
}

// The value starts at 7 and is set to 9 straight in the table. The increments must count from
// there, 9 + 1 + 1 = 11; counting from the 7 read earlier would give 9 and hand out a number
// twice.
TEST_F(NumberingTest, IncrementsAreNeverLostAndTheTreeFollows)
{
    AddGenerator(QStringLiteral("Invoices"), QStringLiteral("CDEInvoice"), QStringLiteral("***"), 7);
    TSettingKey* generator = Manage().SharedSettings()->GetKey(QStringLiteral("Companies"))
                                 ->GetKey(QStringLiteral("Harbor Lane Consulting"))
                                 ->GetKey(QStringLiteral("Generators"))
                                 ->GetKey(QStringLiteral("Invoices"));
    EXPECT_EQ(generator->GetValue(QStringLiteral("Value"))->GetAsInteger(), 7);
    // Another user takes a number meanwhile, straight in the database.
    Exec(QStringLiteral("UPDATE AE_RG_VALUES SET DATA_VALUE = 9 WHERE NAME = 'Value'"));
    int number = 0;
    QString text;
    Manage().NextNumber(QStringLiteral("CDEInvoice"), number, text);
    EXPECT_EQ(number, 9);
    Manage().IncrementGenerator(QStringLiteral("CDEInvoice"));
    Manage().IncrementGenerator(QStringLiteral("CDEInvoice"));
    Manage().NextNumber(QStringLiteral("CDEInvoice"), number, text);
    EXPECT_EQ(number, 11);
    EXPECT_EQ(text, QStringLiteral("011"));
    // This is the key object fetched before the increments, so the settings tree has to be brought
    // up to date in place.
    EXPECT_EQ(generator->GetValue(QStringLiteral("Value"))->GetAsInteger(), 11);
    Manage().IncrementGenerator(QStringLiteral("CDEPO"));  // no generator: nothing
}

// January 2026 is a closed period and the rest of the year an open one. Dates are day counts, so
// jan1 + 3 is 4 January and is refused, while jan1 + 40.5 is noon on 10 February and passes.
TEST_F(NumberingTest, DatesOutsideOpenPeriodsAreRefused)
{
    const double jan1 = lw::DateToSerial(QDate(2026, 1, 1));
    const double dec31 = lw::DateToSerial(QDate(2026, 12, 31));
    // Without fiscal years every date is valid, and the year has no bounds.
    EXPECT_TRUE(Manage().IsValidDate(jan1));
    EXPECT_EQ(Manage().FiscalYearStart(), 0);
    EXPECT_DOUBLE_EQ(Manage().FiscalYearEnd(), 2958465.99999 - 3650);

    Exec(QStringLiteral("INSERT INTO AE_FISCAL_YEARS (COMPANY_ID, START_DATE, END_DATE, STATUS) VALUES (1, :S, :E, 'A')"),
         {Variant::FromDate(jan1), Variant::FromDate(dec31)});
    // Both periods name fiscal year 1, which relies on the year inserted above being the first in
    // its table.
    Exec(QStringLiteral("INSERT INTO AE_FISCAL_PERIODS (FISCAL_YEAR_ID, START_DATE, END_DATE, STATUS) VALUES (1, :S, :E, 'C')"),
         {Variant::FromDate(jan1), Variant::FromDate(jan1 + 30)});
    Exec(QStringLiteral("INSERT INTO AE_FISCAL_PERIODS (FISCAL_YEAR_ID, START_DATE, END_DATE, STATUS) VALUES (1, :S, :E, 'O')"),
         {Variant::FromDate(jan1 + 31), Variant::FromDate(dec31)});
    EXPECT_TRUE(Manage().IsValidDate(jan1 + 40.5));
    EXPECT_TRUE(Boxes().Shown().empty());
    EXPECT_FALSE(Manage().IsValidDate(jan1 + 3));
    ASSERT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Unavailable Date"));
    EXPECT_EQ(Boxes().Last().Text, QStringLiteral("Selected Date doesn't belong to Open Periods of Active Year."));

    // "Used in system" switches the bounds to the active year's.
    {
        TEzRegistry registry(Manage().DataProvider());
        registry.SetRootKey(QStringLiteral("HKEY_SERVER"));
        registry.OpenKey(CompanyKey() + QStringLiteral("\\Fiscal Years"), true);
        registry.WriteValue(QStringLiteral("Used in system"), true);
    }
    EXPECT_DOUBLE_EQ(Manage().FiscalYearStart(), jan1);
    EXPECT_DOUBLE_EQ(Manage().FiscalYearEnd(), dec31);
}
