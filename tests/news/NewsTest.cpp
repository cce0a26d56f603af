/*
 * Checks the parsing and ordering of versions, the replacement of escapes in news text, and the
 * reading of a message list from XML. The version, escape and list date tests walk through tables
 * and print the input that failed. The list tests feed XML to TWebMessage and cast the items it
 * makes to their concrete types. They also check that refused input leaves the list as it was.
 */
#include "news/NewsText.h"
#include "news/TextMessage.h"
#include "news/UpdateMessage.h"
#include "news/VersionInfo.h"
#include "news/WebMessage.h"
#include "platform/core/Exception.h"

#include <gtest/gtest.h>

namespace {

TEST(VersionInfoTest, ParseKeepsThePartsReadBeforeAnError)
{
    struct Case {
        const char* text;
        int answer;
        int major, minor, release, build;
    };
    const Case cases[] = {
        {"1.2.3.4", 0, 1, 2, 3, 4},       {"10.0.0.700", 0, 10, 0, 0, 700}, {"1.2.x.4", -1, 1, 2, 9, 9},
        {"1.2", -1, 1, 9, 9, 9},          {"", -1, 9, 9, 9, 9},             {"1.2.3.4.5", -1, 1, 2, 3, 9},
        {"7.8.9.", -1, 7, 8, 9, 9},
    };
    for (const Case& c : cases) {
        TVersionInfo v(9, 9, 9, 9);
        EXPECT_EQ(v.Parse(QString::fromLatin1(c.text)), c.answer) << c.text;
        EXPECT_TRUE(v.Equals(c.major, c.minor, c.release, c.build)) << c.text << " -> " << v.Text().toStdString();
    }
    // The constructor has no answer to return, so it throws where Parse gives -1.
    EXPECT_THROW(TVersionInfo(QStringLiteral("1.x")), EConvertError);
    EXPECT_EQ(TVersionInfo(QStringLiteral("4.3.2.1")).Text(), QStringLiteral("4.3.2.1"));
}

TEST(VersionInfoTest, IsLessComparesMajorThenMinorThenReleaseThenBuild)
{
    struct Case {
        TVersionInfo a, b;
        bool less;
    };
    const Case cases[] = {
        {{1, 0, 0, 5}, {1, 0, 0, 7}, true}, {{1, 0, 0, 7}, {1, 0, 0, 5}, false}, {{1, 0, 0, 7}, {1, 0, 0, 7}, false},
        {{1, 9, 9, 9}, {2, 0, 0, 0}, true}, {{1, 2, 9, 9}, {1, 3, 0, 0}, true},  {{1, 2, 3, 9}, {1, 2, 4, 0}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TVersionInfo::IsLess(c.a, c.b), c.less) << c.a.Text().toStdString() << " < " << c.b.Text().toStdString();
        // Ties the two methods together: versions are equal exactly when neither is less than the
        // other.
        EXPECT_EQ(c.a.IsEqual(c.b), !TVersionInfo::IsLess(c.a, c.b) && !TVersionInfo::IsLess(c.b, c.a));
    }
}

TEST(NewsTextTest, EscapesAreReplacedExceptAtTheEnd)
{
    struct Case {
        const char* text;
        const char* result;
    };
    // The letter counts in either case, a doubled bracket form yields one bracket, and an unknown
    // escape such as [q] is dropped without a trace.
    const Case cases[] = {
        {"First.[b]Second.", "First.\r\nSecond."},
        {"First.[B]xy", "First.\r\nxy"},      // two characters after the escape are enough
        {"First.[b]", "First.[b]"},           // the escape as the last three characters stays
        {"First.[b]x", "First.[b]x"},
        {"a[[]bcd", "a[bcd"},
        {"a[]]bcd", "a]bcd"},
        {"a[q]bcd", "abcd"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnescapeNewsText(QString::fromLatin1(c.text)), QString::fromLatin1(c.result)) << c.text;
}

TEST(WebMessageTest, ListReadsItsDateAndMakesOneItemPerKnownElement)
{
    TWebMessage list;
    // Of the four elements the unknown one is skipped without an error, which leaves three items
    // in document order.
    list.SetXML(QStringLiteral(
        "<messages date=\"03/07/2024 14:05:09\"><text id=\"12\">Hello[b]world</text><other id=\"1\"/>"
        "<update id=\"7\" version=\"1.0.0.7\"/><command id=\"3\">restart</command></messages>"));
    EXPECT_EQ(TWebMessage::FormatListDate(list.ListDate()), QStringLiteral("03/07/2024 14:05:09"));
    ASSERT_EQ(list.GetCount(), 3);
    const auto* text = dynamic_cast<const TText*>(list.GetItem(0));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->TypeID(), 1);
    EXPECT_EQ(text->ServID(), 12);
    // The item keeps the escape as it came; replacing it is a separate step.
    EXPECT_EQ(text->Text(), QStringLiteral("Hello[b]world"));
    EXPECT_EQ(text->GetXML(), QStringLiteral("<text id=\"12\">Hello[b]world</text>"));
    const auto* update = dynamic_cast<const TUpdateMessage*>(list.GetItem(1));
    ASSERT_TRUE(update);
    EXPECT_EQ(update->TypeID(), 2);
    EXPECT_EQ(update->ServID(), 7);
    EXPECT_EQ(update->UpdateID(), 7);
    EXPECT_TRUE(update->Version().Equals(1, 0, 0, 7));
    ASSERT_TRUE(dynamic_cast<const TCommand*>(list.GetItem(2)));
    EXPECT_EQ(list.GetItem(2)->TypeID(), 3);

    // Deleting the update moves the command from index 2 to index 1.
    list.Delete(1);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetItem(1)->TypeID(), 3);
}

TEST(WebMessageTest, DatedItemsAndUnknownElements)
{
    TWebMessage list;
    // An unknown element gives a null pointer instead of an exception, and nothing is added.
    EXPECT_EQ(list.AddDatedItem(QStringLiteral("<note id=\"1\"/>"), 45000.5), nullptr);
    TBaseNodeClass* item = list.AddDatedItem(QStringLiteral("<text id=\"5\">x &amp; y</text>"), 45000.5);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->ReceivedDate(), 45000.5);
    EXPECT_EQ(static_cast<TText*>(item)->Text(), QStringLiteral("x & y"));
    EXPECT_EQ(list.GetCount(), 1);
    // Broken XML and an id that is not a number both throw, and the count below shows that neither
    // leaves a half-made item behind.
    EXPECT_ANY_THROW(list.AddItem(QStringLiteral("<text id=\"5\">broken")));
    EXPECT_THROW(list.AddItem(QStringLiteral("<text id=\"five\">x</text>")), EConvertError);
    EXPECT_EQ(list.GetCount(), 1);
}

TEST(WebMessageTest, ListDateMustHaveTheFixedForm)
{
    // The rows cover a wrong order of parts, a missing time, 13 in the month's place, which comes
    // first, and an empty date.
    for (const char* bad : {"2024-03-07 14:05:09", "03/07/2024", "13/07/2024 14:05:09", ""}) {
        TWebMessage list;
        EXPECT_THROW(list.SetXML(QStringLiteral("<messages date=\"%1\"/>").arg(QLatin1String(bad))), EConvertError) << bad;
    }
    // A missing date attribute is refused in the same way as an empty one.
    TWebMessage noDate;
    EXPECT_THROW(noDate.SetXML(QStringLiteral("<messages/>")), EConvertError);
}

}  // namespace
