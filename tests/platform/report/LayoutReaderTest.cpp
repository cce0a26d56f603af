/*
 * Checks how layout XML is turned into a layout, and which message a bad one gives. Some tests
 * pass bytes straight to ReadLayout, where the file name serves the messages; others write files
 * into a temporary program folder and open them through the application, which also covers the
 * search for the file. The last test damages a valid layout in 2000 repeatable ways and takes
 * whatever still loads on through reading and paging.
 */
#include "ReportFixture.h"

#include "platform/report/Application.h"
#include "platform/report/ReportError.h"
#include "support/core/TempProgramDir.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace lw::report;
using namespace lw::report::test;

namespace {

// Turns the outcome of opening a report into a text that can be compared: the error's message, or
// "(opened)" if nothing was thrown. An exception of another type is not caught here and fails the
// test.
QString OpenError(const QString& name)
{
    try {
        CreateApplication()->OpenReport(ReportFolder() + name + QStringLiteral(".rpt"));
    } catch (const EReportError& e) {
        return e.Message();
    }
    return QStringLiteral("(opened)");
}

// One layout with groups, totals, parameters, two tables and the various items, so that the
// mutation test has many kinds of tags and attributes to damage. The widest items are 540 points:
// a Letter page of 612 less two margins of 36.
const char* const ValidLayout = R"XML(<?xml version="1.0" encoding="UTF-8"?>
<report format="ledgerwick-report" version="1" title="Customers">
  <page size="Letter" orientation="portrait" margin="36"/>
  <tables>
    <table number="1" name="Customers"><column name="NAME"/><column name="BALANCE"/><column name="CITY"/></table>
    <table number="2" name="Company"><column name="COMPANYNAME"/></table>
  </tables>
  <parameters><parameter number="1" name="DateFrom"/></parameters>
  <totals><total name="Sum" value="BALANCE" when="BALANCE &gt; 0" reset="group" group="City"/></totals>
  <groups>
    <group name="City" key="CITY" newPage="false">
      <groupHeader height="16"><text x="0" y="0" width="300" height="16" bold="true">{CITY}</text></groupHeader>
      <groupFooter height="16"><text x="300" y="0" width="100" height="16" format="money" align="right">{Sum}</text></groupFooter>
    </group>
  </groups>
  <reportHeader height="30"><text x="0" y="0" width="540" height="30" size="16">{T2.COMPANYNAME} from {Param.DateFrom}</text></reportHeader>
  <pageHeader height="20"><line x="0" y="19" width="540" height="0" lineWidth="1"/></pageHeader>
  <detail table="1" height="14" visible="not IsNull(NAME)">
    <text x="0" y="0" width="300" height="14" wrap="true">{NAME}</text>
    <text x="300" y="0" width="100" height="14" format="money" blankWhenZero="true" align="right">{BALANCE}</text>
    <box x="420" y="2" width="10" height="10" border="0.5" fill="#eeeeee"/>
    <image x="440" y="0" width="14" height="14" value="NAME" visible="false"/>
  </detail>
  <reportFooter height="20"><text x="0" y="0" width="200" height="20" italic="true">End</text></reportFooter>
  <pageFooter height="20"><text x="0" y="0" width="540" height="20" align="center">Page {PageNumber} of {PageCount}</text></pageFooter>
</report>
)XML";

QString WithBody(const QString& body)
{
    return QStringLiteral("<report format=\"ledgerwick-report\" version=\"1\">\n") + body + QStringLiteral("\n</report>");
}

}  // namespace

TEST(LayoutReader, ReadsTheValidLayout)
{
    const auto layout = ReadLayout(QByteArray(ValidLayout), QStringLiteral("x.rpt"));
    EXPECT_EQ(layout->Title, QStringLiteral("Customers"));
    ASSERT_EQ(layout->Tables.size(), 2);
    EXPECT_EQ(layout->Tables[0].Columns, (QStringList{"NAME", "BALANCE", "CITY"}));
    EXPECT_EQ(layout->Parameters, QStringList{"DateFrom"});
    EXPECT_EQ(layout->Page.Extent, QSizeF(612, 792));
    ASSERT_EQ(layout->Groups.size(), 1);
    // The total names its group as "City"; the reader has resolved that to the group's index, here
    // 0.
    EXPECT_EQ(layout->Totals[0].Group, 0);
    EXPECT_TRUE(layout->PageFooter->Items[0].UsesPageCount());
}

TEST(LayoutReader, PageSizesAndOrientation)
{
    // A page without a size is Letter. Sizes are in points, 72 to the inch, so Legal is 8.5 x 72 =
    // 612 by 14 x 72 = 1008. Landscape swaps the sides of A4, and an explicit width and height are
    // taken as they stand.
    const struct {
        const char* Page;
        QSizeF Extent;
    } cases[] = {
        {"<page/>", {612, 792}},
        {"<page size=\"Legal\"/>", {612, 1008}},
        {"<page size=\"A4\" orientation=\"landscape\"/>", {841.89, 595.28}},
        {"<page width=\"300\" height=\"400\" margin=\"10\"/>", {300, 400}},
    };
    for (const auto& c : cases) {
        const auto layout = ReadLayout(WithBody(QString::fromLatin1(c.Page)).toUtf8(), QStringLiteral("x.rpt"));
        // Half a point of tolerance lets A4 pass in whole points too: 842 by 595 is within 0.11
        // and 0.28 of the values above.
        EXPECT_NEAR(layout->Page.Extent.width(), c.Extent.width(), 0.5) << c.Page;
        EXPECT_NEAR(layout->Page.Extent.height(), c.Extent.height(), 0.5) << c.Page;
    }
}

TEST(LayoutReader, EachErrorText)
{
    // Has to exist before a report is opened, because the expected messages carry paths inside
    // this folder.
    lw::test::TempProgramDir dir;
    // The binary content is given with its length of 12, since its zero bytes would otherwise end
    // it early. Expected texts that stop after a colon leave the parser's own wording open. In
    // TallBand the page is 100 high without margins and the page header takes 50, so the report
    // footer of 60 exceeds the 50 left. In TableGap two tables are numbered 1 and 3, so the
    // message asks for 1 to 2 and points at the line of the enclosing element.
    const struct {
        const char* Name;
        QByteArray Content;   // empty: no file
        const char* Expected; // %1 = the path
    } cases[] = {
        {"Missing", QByteArray(), "Report file \"%1\" not found."},
        {"Binary", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0\0", 12), "\"%1\" is not a report layout."},
        {"Empty", QByteArray(" "), "\"%1\" is not a report layout."},
        {"Html", QByteArray("<html><body>x</body></html>"), "\"%1\" is not a report layout."},
        {"OtherFormat", QByteArray("<report format=\"other\" version=\"1\"/>"), "\"%1\" is not a report layout."},
        {"Doctype", QByteArray("<!DOCTYPE report [<!ENTITY a \"aaaa\">]><report format=\"ledgerwick-report\" version=\"1\">&a;</report>"),
         "\"%1\" is not a report layout."},
        {"Version", WithBody("").replace("version=\"1\"", "version=\"2\"").toUtf8(), "Report layout \"%1\", line 1: unsupported version \"2\""},
        {"Malformed", WithBody("<page>\n</report>").toUtf8(), "Report layout \"%1\", line 3: Opening and ending tag mismatch."},
        {"UnknownElement", WithBody("<page/>\n<chart/>").toUtf8(), "Report layout \"%1\", line 3: unknown element <chart>"},
        {"UnknownAttribute", WithBody("<page colour=\"red\"/>").toUtf8(), "Report layout \"%1\", line 2: unknown attribute \"colour\" of <page>"},
        {"BadLength", WithBody("<detail height=\"tall\"/>").toUtf8(), "Report layout \"%1\", line 2: bad value \"tall\" for \"height\""},
        {"NegativeLength", WithBody("<detail height=\"-3\"/>").toUtf8(), "Report layout \"%1\", line 2: bad value \"-3\" for \"height\""},
        {"BadFormat", WithBody("<detail height=\"3\">\n<text format=\"percent\">x</text></detail>").toUtf8(),
         "Report layout \"%1\", line 3: bad value \"percent\" for \"format\""},
        {"BadExpression", WithBody("<detail height=\"3\">\n<text>{1 +}</text></detail>").toUtf8(),
         "Report layout \"%1\", line 3: bad expression \"1 +\": "},
        {"UnknownName", WithBody("<reportFooter height=\"3\">\n<text>{NAME}</text></reportFooter>").toUtf8(),
         "Report layout \"%1\", line 3: unknown name \"NAME\""},
        {"UnclosedInsert", WithBody("<reportFooter height=\"3\">\n<text>{PageNumber</text></reportFooter>").toUtf8(),
         "Report layout \"%1\", line 3: \"{\" without \"}\" in the text"},
        {"TableGap", WithBody("<tables>\n<table number=\"1\"/>\n<table number=\"3\"/></tables>").toUtf8(),
         "Report layout \"%1\", line 2: tables must be numbered 1 to 2 without gaps"},
        {"TallBand", WithBody("<page height=\"100\" width=\"100\" margin=\"0\"/>\n<pageHeader height=\"50\"/>\n<reportFooter height=\"60\"/>").toUtf8(),
         "Report layout \"%1\", line 4: the band is 60 points high; the page has room for 50"},
        {"TwoDetails", WithBody("<tables><table number=\"1\"/></tables>\n<detail height=\"1\"/>\n<detail height=\"1\"/>").toUtf8(),
         "Report layout \"%1\", line 4: <detail> appears twice"},
        {"TextAfterRoot", (WithBody("") + "<x/>").toUtf8(), "Report layout \"%1\", line 3: "},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.Name);
        // Empty content stands for a missing file, which is why the Empty case holds a single
        // blank.
        if (!c.Content.isEmpty())
            dir.WriteFile(QStringLiteral("Reports/") + name + QStringLiteral(".rpt"), c.Content);
        const QString path = dir.Path() + QStringLiteral("/Reports/") + name + QStringLiteral(".rpt");
        const QString expected = QString::fromLatin1(c.Expected).arg(path);
        const QString actual = OpenError(name);
        // Compares the beginning alone, so whatever follows the expected text is not checked.
        EXPECT_TRUE(actual.startsWith(expected)) << c.Name << ": " << actual.toStdString();
    }
}

TEST(LayoutReader, FileNamesAreCaseSensitive)
{
    lw::test::TempProgramDir dir;
    dir.WriteFile(QStringLiteral("Reports/Customers.rpt"), QByteArray(ValidLayout));
    EXPECT_EQ(OpenError(QStringLiteral("Customers")), QStringLiteral("(opened)"));
    // The name differs from the written file in case alone. "Report file" begins just the
    // not-found message, so a layout that was found but rejected would not pass.
    EXPECT_TRUE(OpenError(QStringLiteral("customers")).startsWith(QStringLiteral("Report file")));
    EXPECT_TRUE(ReportFolder().endsWith(QStringLiteral("/Reports/")));
}

// Mutated layouts (bytes flipped, elements and attributes cut or duplicated) either
// load or fail with one of the three texts; nothing else escapes and nothing crashes.
TEST(LayoutReader, MutatedLayoutsLoadOrFailCleanly)
{
    const QByteArray valid(ValidLayout);
    // The dot has to match line breaks as well, because a message may quote damaged text that
    // contains them.
    const QRegularExpression allowed(QStringLiteral(
        "^(\"x\\.rpt\" is not a report layout\\.|Report layout \"x\\.rpt\", line \\d+: .+)$"),
        QRegularExpression::DotMatchesEverythingOption);
    // The fixed seed gives the same mutations on every run, so a failure can be repeated.
    QRandomGenerator random(20261214);
    // The spans of elements and attributes to cut or duplicate.
    QVector<QPair<qsizetype, qsizetype>> spans;
    // A span runs from "<" to the next ">", both included, and so covers a single tag, not an
    // element with its content. Cutting one tag of a pair leaves the other unmatched. The layout
    // writes ">" inside values as an entity, so the search does not stop early.
    for (qsizetype i = valid.indexOf('<'); i >= 0; i = valid.indexOf('<', i + 1)) {
        const qsizetype end = valid.indexOf('>', i);
        spans.push_back({i, end + 1 - i});
    }
    // Walks back from the equals sign to the blank before the attribute's name, then forward to
    // the closing quote. For name="NAME" the span starts at the "n" and is 11 characters long.
    for (qsizetype i = valid.indexOf("=\""); i >= 0; i = valid.indexOf("=\"", i + 1)) {
        qsizetype start = i;
        while (start > 0 && valid[start - 1] != ' ')
            --start;
        const qsizetype end = valid.indexOf('"', i + 2);
        spans.push_back({start, end + 1 - start});
    }
    int loaded = 0, failed = 0;
    for (int n = 0; n < 2000; ++n) {
        // The four kinds take turns, 500 layouts each, with one to three edits per layout.
        QByteArray data = valid;
        const int kind = n % 4;
        const int edits = 1 + int(random.bounded(3));
        for (int e = 0; e < edits; ++e) {
            // Flips one bit of one byte. The lower bound of 1 keeps the random range valid for
            // empty data, and the check on the position then skips the edit.
            if (kind == 0 || data.isEmpty()) {
                const qsizetype at = random.bounded(int(std::max<qsizetype>(1, data.size())));
                if (at < data.size())
                    data[at] = char(data[at] ^ char(1 << random.bounded(8)));
            } else {
                // Spans are offsets into the valid layout. After an earlier edit has moved the
                // text they may start in the middle of a tag, which is welcome damage; one that
                // now reaches past the end is skipped.
                const auto span = spans[random.bounded(int(spans.size()))];
                if (span.first + span.second > data.size())
                    continue;
                // Kind 1 cuts the span, kind 2 puts a copy directly before it, and kind 3 puts the
                // copy at a random place.
                if (kind == 1)
                    data.remove(span.first, span.second);
                else if (kind == 2)
                    data.insert(span.first, data.mid(span.first, span.second));
                else
                    data.insert(random.bounded(int(data.size())), data.mid(span.first, span.second));
            }
        }
        std::shared_ptr<const Layout> layout;
        try {
            layout = ReadLayout(data, QStringLiteral("x.rpt"));
            ++loaded;
        } catch (const EReportError& e) {
            EXPECT_TRUE(allowed.match(e.Message()).hasMatch()) << e.Message().toStdString();
            ++failed;
            // Without a layout there is nothing to lay out.
            continue;
        }
        // What loads also lays out, or names the expression that failed.
        try {
            // No record set is given to the tables, so reading and paging also have to cope with a
            // report without data.
            LayoutReport report(layout, QStringLiteral("x"));
            report.ReadRecords();
            report.Pages();
        } catch (const EReportError& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Report \"x\": "))) << e.Message().toStdString();
        }
    }
    // Guards the test itself: if nearly all mutations loaded, or nearly all failed, one of the two
    // paths would hardly be tried.
    EXPECT_GT(loaded, 100);
    EXPECT_GT(failed, 100);
}
