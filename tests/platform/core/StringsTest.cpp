/*
 * Checks the splitting of separated name lists and the case-insensitive comparison of texts. Each
 * test walks a table of inputs with expected results and streams the inputs into the failure
 * message, so the failing row can be found. The non-ASCII pairs are also checked against Qt's own
 * case-insensitive compare.
 */
#include "platform/core/Strings.h"
#include "Printers.h"

#include <gtest/gtest.h>

namespace {

TEST(Strings, SplitNameList)
{
    const struct {
        const char* text;
        QStringList names;
    } cases[] = {
        {"A;B;C", {"A", "B", "C"}},
        {" Name ; Amount;;  ; Date ", {"Name", "Amount", "Date"}},
        {"", {}},
        {";;", {}},
        {"Only", {"Only"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lw::SplitNameList(QString::fromLatin1(c.text)), c.names) << c.text;
    // The second argument replaces the default semicolon; the blank after the comma is still
    // trimmed.
    EXPECT_EQ(lw::SplitNameList(QStringLiteral("a, b"), QLatin1Char(',')), (QStringList{"a", "b"}));
}

TEST(Strings, CaseInsensitiveComparison)
{
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"Amount", "AMOUNT", 0},
        {"amount", "Balance", -1},
        {"Zeta", "alpha", 1},
        {"", "", 0},
        {"ab", "abc", -1},
        // A long shared start, then a difference of case only, of letters, of length.
        {"Vendor Alder Street", "Vendor aLDER street", 0},
        {"Vendor 1234", "Vendor 1235", -1},
        {"Same start, longer", "Same start, long", 1},
    };
    for (const auto& c : cases) {
        const QString a = QString::fromLatin1(c.a), b = QString::fromLatin1(c.b);
        EXPECT_EQ(lw::CompareText(a, b), c.order) << c.a << " " << c.b;
        // Swapping the arguments must flip the sign, or a sort could get contradictory answers.
        EXPECT_EQ(lw::CompareText(b, a), -c.order) << c.a << " " << c.b;
        EXPECT_EQ(lw::SameText(a, b), c.order == 0) << c.a << " " << c.b;
    }
    // Past ASCII the platform's folding decides, from the first such character on.
    const struct {
        const char16_t* a;
        const char16_t* b;
        int order;
    } wide[] = {
        {u"Äpfel", u"äPFEL", 0},     {u"zä", u"ZÖ", -1},        {u"aé", u"AZ", 1},
        {u"Straße", u"STRASSE", 1}, {u"Ωmega", u"ωMEGA", 0}, {u"x\U0001D400", u"X\U0001D401", -1},
        {u"long name \U0001D400", u"long name \U0001D401", -1},   // the pairs share their first half
    };
    // Folding maps one character to one, so ß meets a single S and sorts after it. The U+1D400 and
    // U+1D401 letters share their first UTF-16 unit, D835, and differ only in the second, DC00
    // against DC01.
    for (const auto& c : wide) {
        const QString a = QString::fromUtf16(c.a), b = QString::fromUtf16(c.b);
        EXPECT_EQ(lw::CompareText(a, b), c.order) << a.toStdString() << " " << b.toStdString();
        EXPECT_EQ(lw::CompareText(b, a), -c.order) << a.toStdString() << " " << b.toStdString();
        const int platform = a.compare(b, Qt::CaseInsensitive);
        // QString::compare promises only a sign, so its result is reduced to -1, 0 or 1 first.
        EXPECT_EQ(lw::CompareText(a, b), platform < 0 ? -1 : (platform > 0 ? 1 : 0));
    }
}

}  // namespace
