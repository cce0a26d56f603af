/*
 * Checks the reading of compiled help (CHM) files: their streams, the errors for missing or cut
 * files, the splitting of help addresses and the parsing of contents lists. The last test guards
 * the committed files: it copies the help sources, runs the page script over the copy and compares
 * each source named in a project with the stream in the compiled file. Paths start at
 * LW_SOURCE_DIR, so the tests need the source tree at run time, and the last one also needs cp and
 * the script.
 */
#include "platform/help/ChmFile.h"
#include "platform/help/Sitemap.h"
#include "support/core/Assertions.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using lw::help::ChmFile;

namespace {

// LW_SOURCE_DIR must be defined by the build as a string literal, since it is joined to the path
// at compile time.
const QString Fixture = QStringLiteral(LW_SOURCE_DIR "/tests/data/help/fixture.chm");

QByteArray SourceBytes(const QString& path)
{
    QFile file(path);
    // The marker stands in for an unreadable file, so that a missing source does not pass as equal
    // to an empty stream.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

}  // namespace

TEST(ChmFileTest, EnumeratesTopLevelStreamsAndReadsCompressedOnes)
{
    const ChmFile file(Fixture);
    const QStringList entries = file.TopLevelEntries();
    EXPECT_TRUE(entries.contains(QStringLiteral("/a.hhc")));
    EXPECT_TRUE(entries.contains(QStringLiteral("/z.hhc")));
    EXPECT_TRUE(entries.contains(QStringLiteral("/popup.txt")));
    // indexOf gives -1 for an absent entry, so this says something about the order only while the
    // two entries are known to be there.
    EXPECT_LT(entries.indexOf(QStringLiteral("/a.hhc")), entries.indexOf(QStringLiteral("/z.hhc")));
    // Past the leading slash no other may follow: "/popup.txt" passes, "/topics/intro.html" would
    // not. Streams in folders are left out of this list but can still be read, as below.
    for (const QString& entry : entries)
        EXPECT_FALSE(entry.mid(1).contains(QLatin1Char('/'))) << entry.toStdString();

    const QByteArray intro = SourceBytes(QStringLiteral(LW_SOURCE_DIR "/help-src/fixture/topics/intro.html"));
    EXPECT_EQ(file.Read(QStringLiteral("/topics/intro.html")), intro);
    // Another case, no leading slash, a backslash and a doubled separator all find it.
    EXPECT_EQ(file.Read(QStringLiteral("TOPICS/Intro.HTML")), intro);
    // Four backslashes in the source are two in the string, so this name has both the other
    // separator and a doubled one.
    EXPECT_EQ(file.Read(QStringLiteral("topics\\\\intro.html")), intro);
    EXPECT_TRUE(file.Contains(QStringLiteral("/images/pic.png")));
    EXPECT_FALSE(file.Contains(QStringLiteral("/images/none.png")));
    // The message names the file and the stream that was asked for.
    lw::test::ExpectRaised([&] { file.Read(QStringLiteral("/none.html")); },
                           QStringLiteral("Cannot read the help file \"%1\": it holds no \"/none.html\"").arg(Fixture));
}

TEST(ChmFileTest, MissingAndDamagedFilesRaiseNamingTheFile)
{
    const QString missing = QDir::temp().filePath(QStringLiteral("no-such-help.chm"));
    EXPECT_TRUE(lw::test::RaisedText([&] { ChmFile file(missing); }).contains(missing));

    QTemporaryDir dir;
    const QByteArray whole = SourceBytes(Fixture);
    // Cut at several places: the header, the directory, the compressed content.
    for (const qsizetype size : {qsizetype(40), qsizetype(300), whole.size() / 3, whole.size() / 2, whole.size() - 200}) {
        // The size in the name keeps the cut files apart, and the error must then name the very
        // file that was opened.
        const QString path = dir.filePath(QStringLiteral("cut%1.chm").arg(size));
        QFile cut(path);
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        cut.write(whole.left(size));
        // Closing writes out what is still buffered, so ChmFile finds all the bytes of the cut.
        cut.close();
        // A short cut may fail in the constructor, a longer one only when a stream's bytes are
        // needed. Opening and reading therefore share one action, and the streams are spread over
        // pages, an image, text and contents.
        const QString text = lw::test::RaisedText([&] {
            ChmFile file(path);
            for (const QString& stream : {QStringLiteral("/z.hhc"), QStringLiteral("/topics/intro.html"),
                                          QStringLiteral("/topics/second.html"), QStringLiteral("/images/pic.png"),
                                          QStringLiteral("/popup.txt")})
                file.Read(stream);
        });
        EXPECT_TRUE(text.contains(path)) << size << ": " << text.toStdString();
    }
}

TEST(ChmFileTest, AddressesOfCompiledHelp)
{
    struct Case {
        const char* address;
        const char* file;
        const char* stream;
        const char* anchor;
    };
    // A doubled backslash here is one in the address. "::" parts the file from the stream,
    // backslashes become slashes, doubled slashes become one, and a stream without a leading slash
    // gets one. "topics//a.html#top" thus gives "/topics/a.html" and the anchor "top".
    const Case cases[] = {
        {"mk:@MSITStore:/opt/lw\\NavigatorFiles\\pages.chm::/company/company.html", "/opt/lw/NavigatorFiles/pages.chm",
         "/company/company.html", ""},
        {"mk:@MSITStore:/opt/lw//Help/Accounting.chm::topics//a.html#top", "/opt/lw/Help/Accounting.chm", "/topics/a.html",
         "top"},
        {"MK:@msitstore:/x.chm::/a.html", "/x.chm", "/a.html", ""},
        {"http://example.com/a.html", "", "", ""},
    };
    for (const Case& c : cases) {
        const auto parsed = lw::help::ChmAddress::Parse(QLatin1String(c.address));
        EXPECT_EQ(parsed.File, QLatin1String(c.file)) << c.address;
        // An empty file marks an address that is not compiled help; its stream and anchor are not
        // checked.
        if (*c.file) {
            EXPECT_EQ(parsed.Stream, QLatin1String(c.stream)) << c.address;
            EXPECT_EQ(parsed.Anchor, QLatin1String(c.anchor)) << c.address;
        }
    }
}

// Nesting as a browser does it, entities, tag case; param names in exact case.
TEST(SitemapTest, NestsLikeABrowser)
{
    const QByteArray text = R"(<HTML><BODY>
<OBJECT type="text/site properties"><param name="ImageType" value="Folder"></OBJECT>
<p>not a list</p>
<ul>
<LI><OBJECT type="text/sitemap"><PARAM name="Name" value="Book &amp; more"><param name="Local" value="a.html"></OBJECT>
<UL>
  <li><object><param name="Name" value="Page one"><param name="local" value="ignored.html"></object>
  <li><object><param name="Name" value="Page two"><param name="Local" value="b.html"></object>
</UL>
<LI><OBJECT><param name="Name" value="No page"></OBJECT>
<li><object><param name="Name" value="Empty book"></object><ul></ul>
</ul>
<ul><li><object><param name="Name" value="Second list"></object></ul>
</BODY></HTML>)";
    const auto entries = lw::help::ParseSitemap(text);
    // The three are "Book & more", "No page" and "Empty book". The site properties object before
    // the list makes no entry, and neither does the second top-level list. The items have no
    // closing tags, so a new <li> has to end the one before it.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Name, QStringLiteral("Book & more"));
    EXPECT_EQ(entries[0].Local, QStringLiteral("a.html"));
    EXPECT_TRUE(entries[0].HasList);
    ASSERT_EQ(entries[0].Children.size(), 2u);
    EXPECT_EQ(entries[0].Children[0].Name, QStringLiteral("Page one"));
    // Its parameter is spelled "local", and only the exact "Local" counts, so "ignored.html" is
    // not taken as its page.
    EXPECT_FALSE(entries[0].Children[0].HasLocal);
    EXPECT_TRUE(entries[0].Children[1].HasLocal);
    EXPECT_EQ(entries[0].Children[1].Local, QStringLiteral("b.html"));
    EXPECT_FALSE(entries[0].Children[1].HasList);
    EXPECT_EQ(entries[1].Name, QStringLiteral("No page"));
    EXPECT_TRUE(entries[1].Local.isEmpty());
    EXPECT_FALSE(entries[1].HasList);
    // HasList tells an item with an empty <ul> from one with no list at all; the count of children
    // is 0 for both.
    EXPECT_TRUE(entries[2].HasList);
    EXPECT_TRUE(entries[2].Children.empty());
    EXPECT_TRUE(lw::help::ParseSitemap(QByteArray()).empty());
    // Empty input and bytes that form no tag give an empty list, not an error.
    EXPECT_TRUE(lw::help::ParseSitemap(QByteArray("\xff\xfe<<<", 5)).empty());
}

// Every source named in a help project is in its committed compiled file, byte for byte
// (the pages as scripts/help-pages writes them from their sources).
TEST(HelpSourcesTest, CompiledFilesHoldTheirSources)
{
    QTemporaryDir written;
    ASSERT_TRUE(written.isValid());
    QProcess copy;
    // The script works on the folder it is given, so it gets a copy and the source tree stays as
    // it is. "/." copies the contents of help-src and not the folder itself.
    copy.start(QStringLiteral("cp"), {QStringLiteral("-r"), QStringLiteral(LW_SOURCE_DIR "/help-src/."), written.path()});
    ASSERT_TRUE(copy.waitForFinished(60000) && copy.exitCode() == 0);
    QProcess pages;
    pages.start(QStringLiteral(LW_SOURCE_DIR "/scripts/help-pages"), {written.path()});
    // waitForFinished is also false when the script could not start or took over 60 seconds.
    ASSERT_TRUE(pages.waitForFinished(60000) && pages.exitCode() == 0) << pages.readAllStandardError().toStdString();

    const struct {
        const char* project;
        const char* compiled;
    } projects[] = {
        {"help-src/pages/pages.hhp", "data/NavigatorFiles/pages.chm"},
        {"help-src/help/Accounting.hhp", "data/Help/Accounting.chm"},
        {"help-src/fixture/fixture.hhp", "tests/data/help/fixture.chm"},
    };
    const QDir root(QStringLiteral(LW_SOURCE_DIR));
    for (const auto& project : projects) {
        // The copy has no "help-src" level: "help-src/pages/pages.hhp" is found as
        // "pages/pages.hhp".
        const QString hhp = QDir(written.path()).filePath(QLatin1String(project.project).mid(9));   // past "help-src/"
        const QDir sourceDir = QFileInfo(hhp).dir();
        QStringList sources;
        bool inFiles = false;
        // Trimming also removes the carriage return of a CRLF line. Any heading in brackets ends
        // the [FILES] section unless it is that heading itself. "Contents file=" is 14 characters
        // long, so "Contents file=a.hhc" adds "a.hhc".
        for (QString line : QString::fromUtf8(SourceBytes(hhp)).split(QLatin1Char('\n'))) {
            line = line.trimmed();
            if (line.startsWith(QLatin1Char('[')))
                inFiles = line == QLatin1String("[FILES]");
            else if (line.startsWith(QLatin1String("Contents file=")))
                sources << line.mid(14);
            else if (inFiles && !line.isEmpty())
                sources << line;
        }
        // With no sources the loop below would compare nothing and the test would pass.
        ASSERT_FALSE(sources.isEmpty()) << project.project;
        const ChmFile file(root.filePath(QLatin1String(project.compiled)));
        // One name serves twice: as a path from the project's folder in the copy, and as the
        // stream's name, which Read takes without a leading slash.
        for (const QString& source : sources)
            EXPECT_EQ(file.Read(source), SourceBytes(sourceDir.filePath(source)))
                << project.compiled << " does not hold the current " << source.toStdString()
                << ": run scripts/build-help and commit its output";
    }
}
