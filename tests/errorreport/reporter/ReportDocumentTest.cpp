// The report document as the file sender saves it: names and order, the
// time pattern, the UI state with masked passwords, and database information.
#include "ReporterFixture.h"

#include "errorreport/reporter/DBInfo.h"
#include "errorreport/reporter/EZError.h"
#include "errorreport/communicators/EZERFileCommunicator.h"
#include "platform/core/Exception.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>

#include <pugixml.hpp>

using namespace lw::test;

namespace {

// Names of the element children in document order, leaving out text and comments. Comparing the
// whole list checks presence, absence and order at once.
QStringList Children(pugi::xml_node node)
{
    QStringList names;
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element)
            names << child.name();
    return names;
}

QStringList Attributes(pugi::xml_node node)
{
    QStringList names;
    for (pugi::xml_attribute a : node.attributes())
        names << a.name();
    return names;
}

// pugixml gives an empty string for an attribute that is not there. An expected "" therefore
// cannot tell a missing attribute from an empty one; where that matters, the test compares the
// Attributes list too.
QString Attr(pugi::xml_node node, const char* name)
{
    return QString::fromUtf8(node.attribute(name).value());
}

class ReportDocumentTest : public ReporterTest {
protected:
    // Sends one report by file and answers the saved text.
    QByteArray SendOne(const QString& notes = QString())
    {
        // The answer for the dialog must be queued before the click. The calling test has to
        // create the reporter and open the throwing window first.
        QueueSend(notes);
        Click();
        // value(0) gives an empty string when no box was shown, so the check fails instead of
        // reading past the end of the list.
        EXPECT_EQ(BoxTexts().value(0), "The report has been sent successfully");
        const QStringList files = QDir(FBugDir.path()).entryList(QDir::Files);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a QByteArray.
        EXPECT_EQ(files.size(), 1);
        QFile file(FBugDir.filePath(files.value(0)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // An xml_node is only a handle into its document. The document is kept in the fixture so that
    // nodes from Parse stay valid until the next Parse or the end of the test.
    pugi::xml_document FDoc;
    pugi::xml_node Parse(const QByteArray& text)
    {
        EXPECT_TRUE(FDoc.load_buffer(text.constData(), size_t(text.size())));
        return FDoc.document_element();
    }
};

}  // namespace

TEST_F(ReportDocumentTest, FileHoldsTheDocumentInItsFixedOrder)
{
    // A locale with other date habits than the expected ones, so a report that followed the
    // default locale would fail. It is reset right after sending, before the first check on the
    // text.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    MakeReporter({{"Mode", "file"}, {"CustomerName", "Ada"}, {"CustomerMail", "ada@example.com"}});
    // Quotes and angle brackets have to be escaped in the attribute. The Message check below reads
    // them back through the parser and expects the same text.
    OpenWindow([] { throw lw::EConvertError("bad \"value\" <here>"); });

    const QByteArray text = SendOne("first\nsecond\nthird");
    QLocale::setDefault(QLocale::c());

    // Declaration and line ends are checked on the raw bytes, since the parsed tree no longer
    // shows them.
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    // Matches a line feed with some other character than a carriage return before it: "a\nb" is
    // found, "a\r\nb" is not.
    EXPECT_FALSE(QString::fromUtf8(text).contains(QRegularExpression("[^\r]\n")));
    const pugi::xml_node app = Parse(text);
    EXPECT_STREQ(app.name(), "APPLICATION");
    EXPECT_EQ(Attributes(app), (QStringList{"Name", "Version", "LicenceNumber"}));
    EXPECT_EQ(Attr(app, "Name"), "Accounting");
    EXPECT_EQ(Attr(app, "Version"), "1.0 (Build 0.1)");
    EXPECT_EQ(Children(app), (QStringList{"CUSTOMER", "ERROR", "USERNOTES"}));

    const pugi::xml_node customer = app.child("CUSTOMER");
    EXPECT_EQ(Attributes(customer), (QStringList{"Name", "Company", "Mail", "Phone"}));
    EXPECT_EQ(Attr(customer, "Name"), "Ada");
    EXPECT_EQ(Attr(customer, "Mail"), "ada@example.com");
    // Company was not configured. The attribute list above shows that it is written all the same,
    // with an empty value.
    EXPECT_EQ(Attr(customer, "Company"), "");

    const pugi::xml_node error = app.child("ERROR");
    EXPECT_EQ(Attributes(error),
              (QStringList{"Category", "Source", "SeverityLevel", "Message", "Time", "FormatTime"}));
    EXPECT_EQ(Attr(error, "Category"), "EConvertError");
    EXPECT_EQ(Attr(error, "Source"), "Unknown");
    EXPECT_EQ(Attr(error, "SeverityLevel"), "0");
    EXPECT_EQ(Attr(error, "Message"), "bad \"value\" <here>");
    // Checks the shape only, as the time is that of the run: "13:05:09 pm" fails because 13 fits
    // neither 0\d nor 1[0-2]. Exact values are the subject of TimePatternIsFixed.
    EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/\\d{4} (0\\d|1[0-2]):\\d\\d:\\d\\d (am|pm)$")
                    .match(Attr(error, "Time"))
                    .hasMatch())
        << Attr(error, "Time").toStdString();
    EXPECT_EQ(Attr(error, "FormatTime"), "mm/dd/yyyy hh:nn:ss am/pm");
    // The focus was in the name edit; no DATABASEINFO while "IncludeDbInfo" is off.
    EXPECT_EQ(Children(error), (QStringList{"ACTIVECONTROLS", "UISTATE"}));
    // The chain runs from the focused control outwards to its window, so the order of the entries
    // matters.
    QStringList chain;
    for (pugi::xml_node c : error.child("ACTIVECONTROLS").children("Control"))
        chain << Attr(c, "Name") + ":" + Attr(c, "ClassName");
    EXPECT_EQ(chain, (QStringList{"edtName:QLineEdit", "frmTest:QWidget"}));

    // The notes are split at line feeds and numbered from zero: "first\nsecond\nthird" becomes
    // line0, line1 and line2.
    EXPECT_EQ(Children(app.child("USERNOTES")), (QStringList{"line0", "line1", "line2"}));
    EXPECT_STREQ(app.child("USERNOTES").child("line2").text().get(), "third");
}

TEST_F(ReportDocumentTest, TimePatternIsFixed)
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // Day 7 and month 3 differ, so swapped fields would show: the month comes first, and hour 14
    // becomes 02 pm.
    const QDateTime afternoon(QDate(2024, 3, 7), QTime(14, 5, 9));
    // Hour 0 must be written as 12 am, not as 00.
    const QDateTime midnight(QDate(2024, 12, 31), QTime(0, 0, 1));
    EXPECT_EQ(TEZError::FormatTime(afternoon), "03/07/2024 02:05:09 pm");
    EXPECT_EQ(TEZError::FormatTime(midnight), "12/31/2024 12:00:01 am");
    QLocale::setDefault(QLocale::c());
}

TEST_F(ReportDocumentTest, UiStateDescribesOpenWindowsWithPasswordsMasked)
{
    MakeReporter({{"Mode", "file"}});
    TestWindow& form = OpenWindow([] { throw lw::Exception("x"); });
    new QLabel(QStringLiteral("Totals"), &form);   // a child without a name, owned by the form

    const QByteArray text = SendOne();

    // Searches the whole raw text, so the password would also be found in a place that the checks
    // below do not visit.
    EXPECT_FALSE(text.contains("hunter2"));
    const pugi::xml_node state = Parse(text).child("ERROR").child("UISTATE");
    const pugi::xml_node window = state.child("frmTest");
    ASSERT_TRUE(window);
    EXPECT_EQ(Attr(window, "Type"), "QWidget");
    EXPECT_EQ(Children(window), (QStringList{"PROPERTIES", "COMPONENTS"}));
    EXPECT_EQ(Attr(window.child("PROPERTIES").child("objectName"), "value"), "frmTest");
    EXPECT_EQ(Attr(window.child("PROPERTIES").child("objectName"), "type"), "QString");
    const pugi::xml_node components = window.child("COMPONENTS");
    EXPECT_EQ(Attr(components.child("edtName").child("PROPERTIES").child("text"), "value"), "Ada");
    EXPECT_EQ(Attr(components.child("edtPassword").child("PROPERTIES").child("text"), "value"), "***");
    // Enum properties are written with the name of their value, not its number.
    EXPECT_EQ(Attr(components.child("edtPassword").child("PROPERTIES").child("echoMode"), "value"), "Password");
    // Nameless children are written as such; the reporter's own windows are not described.
    const pugi::xml_node nameless = components.child("Nameless");
    ASSERT_TRUE(nameless);
    EXPECT_EQ(Attr(nameless, "Type"), "QLabel");
    // An XML element cannot have an empty name, so "Nameless" serves as the tag only; the
    // objectName property keeps its real, empty value.
    EXPECT_EQ(Attr(nameless.child("PROPERTIES").child("objectName"), "value"), "");
    EXPECT_EQ(Attr(nameless.child("PROPERTIES").child("text"), "value"), "Totals");
    // The label added above is the only nameless child described. A second entry would mean that
    // other unnamed objects had got into the report.
    EXPECT_FALSE(nameless.next_sibling("Nameless"));
    EXPECT_FALSE(state.child("FEZERReportUserView"));
    EXPECT_FALSE(state.child("fSendProgress"));
}

TEST_F(ReportDocumentTest, DatabaseInfoJoinsTheDumpsOfDescribingWindows)
{
    MakeReporter({{"Mode", "file"}, {"IncludeDbInfo", "on"}});
    OpenWindow([] { throw lw::Exception("x"); });
    // The dump holds two root elements, and only the first has an XML declaration in front. Both
    // have to arrive side by side under DATABASEINFO.
    DumpWindow customer("frmCustomer",
                        "<?xml version=\"1.0\"?><EzObjectDebugInfo Form=\"frmCustomer\">"
                        "<TCustomer VariableName=\"FCustomer\"/></EzObjectDebugInfo>\n"
                        "<EzObjectDebugInfo Form=\"frmCustomer\"><TShipTo VariableName=\"FShipTo\"/>"
                        "</EzObjectDebugInfo>");
    customer.show();
    QueueSend();
    // With database information switched on, sending also asks for a confirmation. SendOne queues
    // no answer for that, so this test goes through the steps itself.
    QueueConfirm();

    Click();
    ASSERT_EQ(BoxTexts(), QStringList{"The report has been sent successfully"});
    QFile file(FBugDir.filePath(QDir(FBugDir.path()).entryList(QDir::Files).value(0)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pugi::xml_node error = Parse(file.readAll()).child("ERROR");

    EXPECT_EQ(Children(error), (QStringList{"ACTIVECONTROLS", "UISTATE", "DATABASEINFO"}));
    QStringList dumps;
    // Each entry joins the form with the variable of its first child, so the comparison below
    // covers both dumps and their order.
    for (pugi::xml_node dump : error.child("DATABASEINFO").children())
        dumps << Attr(dump, "Form") + "/" + Attr(dump.first_child(), "VariableName");
    EXPECT_EQ(dumps, (QStringList{"frmCustomer/FCustomer", "frmCustomer/FShipTo"}));
}

TEST_F(ReportDocumentTest, MalformedDumpIsSkippedAfterItsBox)
{
    // Two rules are kept apart here: malformed text adds nothing and shows a box, while an empty
    // dump adds nothing and stays silent.
    struct Case {
        QString dump;
        int elements;
        bool box;
    };
    for (const Case& c : {Case{"<a><b></a>", 0, true}, Case{"not xml at all", 0, true},
                          Case{"<a/>", 1, false}, Case{"", 0, false}}) {
        // Starts each case with an empty record of boxes, so the count below belongs to this dump
        // alone.
        Boxes() = ScriptedBoxes();
        pugi::xml_document doc;
        pugi::xml_node info = doc.append_child("DATABASEINFO");
        TDBInfo().AddContribution(c.dump, info);
        // For "<a><b></a>" the expected count is 0, so no half-parsed <a> may be left behind in
        // the report.
        EXPECT_EQ(Children(info).size(), c.elements) << c.dump.toStdString();
        EXPECT_EQ(Boxes().Shown().size(), c.box ? 1u : 0u) << c.dump.toStdString();
        if (c.box) {
            EXPECT_TRUE(Boxes().Last().Text.startsWith("Can't add to report information from database. "));
        }
    }
}

TEST_F(ReportDocumentTest, ReportsInTheSameSecondDoNotOverwriteEachOther)
{
    MakeReporter({{"Mode", "file"}});
    // Uses the sender directly, without dialogs. It takes its settings from the reporter's
    // storage, so MakeReporter has to come first.
    TEZERFileCommunicator sender(FReporter->Storage());
    // The three sends follow each other so closely that names made from the second alone would
    // normally collide. Should the clock tick in between, the expectations still hold.
    EXPECT_EQ(sender.Send("<first/>"), 0);
    EXPECT_EQ(sender.Send("<second/>"), 0);
    EXPECT_EQ(sender.Send("<third/>"), 0);

    QStringList contents;
    for (const QString& name : QDir(FBugDir.path()).entryList(QDir::Files, QDir::Name)) {
        QFile file(FBugDir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        contents << QString::fromUtf8(file.readAll());
        EXPECT_FALSE(name.contains('/'));
    }
    // File names need not sort in the order of sending, so the contents are sorted before they are
    // compared.
    contents.sort();
    EXPECT_EQ(contents, (QStringList{"<first/>", "<second/>", "<third/>"}));
    const QDateTime t(QDate(2024, 3, 7), QTime(14, 5, 9));
    // The second argument appears as a number before the extension, which keeps names for the same
    // time apart.
    EXPECT_TRUE(TEZERFileCommunicator::FileName(t, 2).endsWith(" (2).xml"));
}
