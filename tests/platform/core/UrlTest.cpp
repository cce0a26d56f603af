/*
 * Checks how an address is cut into its parts, how texts are percent-encoded and decoded, and how
 * delimited lists with quotes are split and searched by name. The tests are tables of input and
 * expected output, with the input shown on failure. Encoding is checked in both directions, while
 * the malformed escapes are checked in decoding only.
 */
#include "platform/core/DelimitedText.h"
#include "platform/core/Url.h"
#include "Printers.h"

#include <gtest/gtest.h>

namespace {

// The parts keep the letter case and the escapes as written: "/a%20b/" stays encoded and
// "Ledgerwick" keeps its capital. Backslashes are turned into slashes. The query keeps its "?",
// but the bookmark loses its "#". A text without the double slash, such as "about:unknown",
// becomes the document as a whole, with no protocol.
TEST(Url, PartsFollowTheWrittenText)
{
    const struct {
        const char* url;
        const char* protocol;
        const char* host;
        const char* path;
        const char* document;
        const char* extension;
        const char* query;
        const char* bookmark;
    } cases[] = {
        {"acc://ledgerwick/company/inventory/items/BranchInventory.lst?tree=true", "acc", "ledgerwick",
         "/company/inventory/items/", "BranchInventory.lst", "lst", "?tree=true", ""},
        {"acc://ledgerwick/reports/", "acc", "ledgerwick", "/reports/", "", "", "", ""},
        {"about:unknown", "", "", "", "about:unknown", "", "", ""},
        {"acc:\\\\Ledgerwick\\Company\\Page.FP", "acc", "Ledgerwick", "/Company/", "Page.FP", "FP", "", ""},
        {"acc://ledgerwick/a.b.c", "acc", "ledgerwick", "/", "a.b.c", "c", "", ""},
        {"acc://ledgerwick/help/helpview.chm?url=mk:@x/y/z.htm", "acc", "ledgerwick", "/help/", "helpview.chm", "chm",
         "?url=mk:@x/y/z.htm", ""},
        {"acc://ledgerwick/company/company.fp#top", "acc", "ledgerwick", "/company/", "company.fp", "fp", "", "top"},
        {"acc://ledgerwick/a%20b/C+D.frm?X=%41", "acc", "ledgerwick", "/a%20b/", "C+D.frm", "frm", "?X=%41", ""},
    };
    for (const auto& c : cases) {
        const lw::UrlParts parts = lw::UrlParts::Parse(QString::fromLatin1(c.url));
        EXPECT_EQ(parts.Protocol, QString::fromLatin1(c.protocol)) << c.url;
        EXPECT_EQ(parts.Host, QString::fromLatin1(c.host)) << c.url;
        EXPECT_EQ(parts.Path, QString::fromLatin1(c.path)) << c.url;
        EXPECT_EQ(parts.Document, QString::fromLatin1(c.document)) << c.url;
        EXPECT_EQ(parts.Extension(), QString::fromLatin1(c.extension)) << c.url;
        EXPECT_EQ(parts.Query, QString::fromLatin1(c.query)) << c.url;
        EXPECT_EQ(parts.Bookmark, QString::fromLatin1(c.bookmark)) << c.url;
    }
}

TEST(Url, EncodingWorksOnUtf8BytesAndDecodingNeverReadsPastTheEnd)
{
    // The letter é is U+00E9, which UTF-8 writes as the two bytes C3 A9, hence two escapes for one
    // character. A blank becomes "+", and the percent sign must itself be escaped or decoding
    // would take it for the start of an escape.
    const std::pair<QString, QString> encoded[] = {
        {QStringLiteral("A \u00e9"), QStringLiteral("A+%C3%A9")},
        {QStringLiteral("a/b"), QStringLiteral("a%2Fb")},
        {QStringLiteral("x%y"), QStringLiteral("x%25y")},
    };
    for (const auto& [plain, text] : encoded) {
        EXPECT_EQ(UrlEncode(plain), text);
        EXPECT_EQ(UrlDecode(text), plain);
    }
    const std::pair<const char*, QString> decoded[] = {
        {"a+b%20c", QStringLiteral("a b c")},
        {"a%00b", QStringLiteral("ab")},     // a zero escape is dropped
        {"a%zzb", QStringLiteral("ab")},     // so is a malformed one, with its two characters
        {"ab%4", QStringLiteral("ab")},      // and one cut short by the end
        {"ab%", QStringLiteral("ab")},
        {"%C3%A9t%C3%A9", QStringLiteral("\u00e9t\u00e9")},
    };
    for (const auto& [text, plain] : decoded)
        EXPECT_EQ(UrlDecode(QString::fromLatin1(text)), plain) << text;
    // The round trip mixes characters with a meaning in addresses, a three-byte euro sign and an
    // emoji that takes a surrogate pair in UTF-16, so splitting the text at the wrong unit would
    // show.
    const QString any = QStringLiteral("Ledger & Co. \"Q1\" \u20ac/\u00fc?=#%+ \U0001F600");
    EXPECT_EQ(UrlDecode(UrlEncode(any)), any);
}

// Outside quotes a blank ends an item just as the delimiter does, but blanks around a delimiter
// add no empty item: "a / b" gives two items, while "a//b" gives three. Inside quotes a doubled
// quote stands for one. An empty text gives no items, not one empty item.
TEST(DelimitedText, QuotesBlanksAndEmptyItems)
{
    const struct {
        const char* text;
        char delimiter;
        QStringList items;
    } cases[] = {
        {"/\"a/b\"/c", '/', {"", "a/b", "c"}},
        {"/company/contacts/", '/', {"", "company", "contacts", ""}},
        {"a//b", '/', {"a", "", "b"}},
        {"  a b/c", '/', {"a", "b", "c"}},
        {"a / b", '/', {"a", "b"}},
        {"\"say \"\"hi\"\"\"&x=1", '&', {"say \"hi\"", "x=1"}},
        {"x=1&Y=2&x=3", '&', {"x=1", "Y=2", "x=3"}},
        {"", '/', {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lw::SplitDelimited(QString::fromLatin1(c.text), QLatin1Char(c.delimiter)), c.items) << c.text;

    const QStringList items = lw::SplitDelimited(QStringLiteral("AccountNo=10&accountno=20&Flag"), QLatin1Char('&'));
    // Names match without regard to case and the first match wins, so the later 20 is not
    // returned.
    EXPECT_EQ(lw::DelimitedValue(items, QStringLiteral("ACCOUNTNO")), QStringLiteral("10"));
    EXPECT_EQ(lw::DelimitedName(items[2]), QStringLiteral("Flag"));
    // An item without "=" has a name but yields an empty value.
    EXPECT_EQ(lw::DelimitedValue(items, QStringLiteral("Flag")), QString());
}

}  // namespace
