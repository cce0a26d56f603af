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
    };
    for (const auto& c : cases) {
        const QString a = QString::fromLatin1(c.a), b = QString::fromLatin1(c.b);
        EXPECT_EQ(lw::CompareText(a, b), c.order) << c.a << " " << c.b;
        EXPECT_EQ(lw::CompareText(b, a), -c.order) << c.a << " " << c.b;
        EXPECT_EQ(lw::SameText(a, b), c.order == 0) << c.a << " " << c.b;
    }
}

}  // namespace
