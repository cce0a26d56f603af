/*
 * Prepares main windows for the navigator tests and builds the XML sections that they show.
 * Content handlers are registered for recording pages, which write their opening and closing to
 * one shared log instead of showing content. One fixture makes a main window without a manager,
 * the other logs in first and hands the manager to the window. Both put handlers and section files
 * in place before the window is made, and take the window down before clearing the handlers.
 */
#include "NavigatorFixture.h"

#include "shell/navigator/ContentNode.h"

#include "platform/core/Exception.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/MainWindowRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

// One log for the whole process, created at first use. It outlives a test, so NavigatorTest
// empties it before and after.
THandlerLog& HandlerLog()
{
    static THandlerLog log;
    return log;
}

void TRecordingPage::Open()
{
    // The line is written before the hook runs, so an opening is on record even if OnOpen raises.
    HandlerLog().Lines << QStringLiteral("open ") + URL();
    if (HandlerLog().OnOpen)
        HandlerLog().OnOpen(*this);
}

void TRecordingPage::Close()
{
    HandlerLog().Lines << QStringLiteral("close ") + URL();
}

// Copies the program's own sections into the test's directory, so a test can add or change a
// section without touching the source files.
void CopyNavigatorFiles(const lw::test::TempProgramDir& dir)
{
    const QDir source(QStringLiteral(LW_DATA_DIR "/NavigatorFiles"));
    for (const QString& name : source.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        QFile file(source.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            dir.WriteFile(QStringLiteral("NavigatorFiles/") + name, file.readAll());
    }
}

void NavigatorTest::SetUp()
{
    HandlerLog() = {};
    // Registrations are kept for the whole process; whatever an earlier test left is removed
    // before this one registers its own.
    ClearContentHandlers();
    // The empty string stands for addresses without an extension, so these reach a recording page
    // as well.
    for (const char* extension : {"fp", "lst", "frm", ""})
        RegisterContentHandler<TRecordingPage>(QStringLiteral("TRecordingPage"), QStringLiteral("acc"),
                                                  QLatin1String(extension));
    RegisterContentHandler<TTransientPage>(QStringLiteral("TTransientPage"), QStringLiteral("acc"),
                                              QStringLiteral("acn"));
    RegisterContentNodeClasses();
    FProgramDir = std::make_unique<lw::test::TempProgramDir>();
    CopyNavigatorFiles(*FProgramDir);
    lw::ui::Application::SetExceptionHandler([this](const std::exception& e) { FErrors << lw::ExceptionMessage(e); });
    FMain = std::make_unique<TfrmMain>(nullptr);
    FMain->resize(1000, 700);
    FMain->show();
}

void NavigatorTest::TearDown()
{
    FMain.reset();
    // Objects given to deleteLater wait for an event loop, which is not running here. Sending
    // their events now destroys them while the handlers and the directory still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ClearContentHandlers();
    FProgramDir.reset();
    HandlerLog() = {};
}

void LoggedInMainWindowTest::SetUp()
{
    // The base is set up before the log-in, and in TearDown it goes last, after the window that
    // uses its manager.
    ShellTest::SetUp();
    LogInToMainWindow();
}

void LoggedInMainWindowTest::TearDown()
{
    FMain.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ClearContentHandlers();
    ShellTest::TearDown();
}

void LoggedInMainWindowTest::LogInToMainWindow()
{
    ClearContentHandlers();
    for (const char* extension : {"fp", "lst", "frm", ""})
        RegisterContentHandler<TRecordingPage>(QStringLiteral("TRecordingPage"), QStringLiteral("acc"),
                                                  QLatin1String(extension));
    RegisterContentNodeClasses();
    // Handlers and section files come before the log-in and the window, so both are there whenever
    // the navigator asks for them.
    CopyNavigatorFiles(*FProgramDir);
    LogInWithArguments();
    ShowNewMainWindow();
}

void LoggedInMainWindowTest::ShowNewMainWindow()
{
    // The old window is destroyed first. Assigning alone would build the new one while the old one
    // still existed, and two main windows would overlap.
    FMain.reset();
    FMain = std::make_unique<TfrmMain>(&Manage());
    lw::ui::MainWindowRegistry::SetMainWindow(FMain.get());
    FMain->show();
    QCoreApplication::processEvents();
}

TfrmNavigator* NavigatorTest::NewWindow()
{
    return new TfrmNavigator(FMain.get());
}

// Tests call this after a step that posts events, since without a running event loop these would
// stay in the queue.
void NavigatorTest::Process()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void NavigatorTest::WriteSection(const QString& section, const QByteArray& xml)
{
    FProgramDir->WriteFile(QStringLiteral("NavigatorFiles/") + section + QStringLiteral(".xml"), xml);
}

namespace {

// Builds the innermost part shared by all node classes. The values go in as they are, so a caption
// with an ampersand must already be written as an entity. Filling all three places in one call
// keeps a "%1" inside a caption from being replaced by a later argument.
QString Common(const QString& name, const QString& resource, const QString& caption, const QStringList& children)
{
    QString xml = QStringLiteral("<ENTITY Type=\"Object\" Name=\"Node\" ClassName=\"TEntityNode\">"
                                 "<ENTITY Type=\"Simple\" Name=\"Caption\" Value=\"%1\"/>"
                                 "<ENTITY Type=\"Simple\" Name=\"ImageID\" Value=\"IMG_ID_FOLDER\"/>"
                                 "<ENTITY Type=\"Simple\" Name=\"Resource\" Value=\"%2\"/>"
                                 "<ENTITY Type=\"Simple\" Name=\"Name\" Value=\"%3\"/>")
                      .arg(caption, resource, name);
    // A node without children gets no SubNodes element at all, not an empty one.
    if (!children.isEmpty())
        xml += QStringLiteral("<ENTITYSET Type=\"ObjectSet\" Name=\"SubNodes\" ClassName=\"TSubNodes\">")
               + children.join(QString()) + QStringLiteral("</ENTITYSET>");
    return xml + QStringLiteral("</ENTITY>");
}

// Wraps the common part in as many layers as the class needs. TWebContentNode takes it directly,
// other classes put a TGroupNode around it, and TReportRootNode adds one more layer:
// TReportRootNode, then TGroupNode, then TEntityNode. The class name comes first, ahead of the
// node.
QString Body(const QString& nodeClass, const QString& name, const QString& resource, const QString& caption,
             const QStringList& children)
{
    const QString head = QStringLiteral("<ENTITY Type=\"Simple\" Name=\"NodeClassName\" Value=\"%1\"/>").arg(nodeClass);
    if (nodeClass == QLatin1String("TWebContentNode"))
        return head + Common(name, resource, caption, children);
    QString group = QStringLiteral("<ENTITY Type=\"Object\" Name=\"Node\" ClassName=\"TGroupNode\">")
                    + Common(name, resource, caption, children) + QStringLiteral("</ENTITY>");
    if (nodeClass == QLatin1String("TReportRootNode"))
        group = QStringLiteral("<ENTITY Type=\"Object\" Name=\"Node\" ClassName=\"TReportRootNode\">") + group
                + QStringLiteral("</ENTITY>");
    return head + group;
}

}  // namespace

// Gives one node without children, in the form that SectionXml takes in its list of children.
QString NodeXml(const QString& nodeClass, const QString& name, const QString& resource, const QString& caption)
{
    return QStringLiteral("<ENTITY Type=\"Object\" ClassName=\"TSubNodes\">") + Body(nodeClass, name, resource, caption, {})
           + QStringLiteral("</ENTITY>");
}

// Makes a whole section file: the root node's body inside three nested entities, which is why
// three are closed at the end. The result is UTF-8 bytes, ready for WriteSection.
QByteArray SectionXml(const QString& rootClass, const QString& name, const QString& resource, const QString& caption,
                      const QStringList& children)
{
    return (QStringLiteral("<ENTITY Type=\"Object\"><ENTITY Type=\"Object\" Name=\"ContentTree\" ClassName=\"TContentTree\">"
                           "<ENTITY Type=\"Object\" Name=\"Root\" ClassName=\"TRootNode\">")
            + Body(rootClass, name, resource, caption, children) + QStringLiteral("</ENTITY></ENTITY></ENTITY>"))
        .toUtf8();
}

// Returns the message, so a test can compare it directly. The fixed text for a step that passes
// makes such a comparison fail readably; exceptions not derived from std::exception go through to
// the caller.
QString RaisedText(const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        return lw::ExceptionMessage(e);
    }
    return QStringLiteral("(nothing raised)");
}
