#pragma once

#include "ShellFixture.h"

#include "shell/navigator/ContentHandler.h"
#include "shell/main/frmMain.h"
#include "shell/navigator/frmNavigator.h"

#include "support/core/TempProgramDir.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// What the recording handlers did, "open <url>" / "close <url>", and what their Open
// does besides (a test's hook).
struct THandlerLog {
    QStringList Lines;
    std::function<void(TContentHandler& handler)> OnOpen;
};
THandlerLog& HandlerLog();

// Records its Open and Close.
class TRecordingPage : public TContentHandler {
public:
    using TContentHandler::TContentHandler;
    void Open() override;
    void Close() override;
};

// Runs once, keeping no view.
class TTransientPage : public TRecordingPage {
public:
    explicit TTransientPage(TContentPane* pane) : TRecordingPage(pane) { SetTransient(true); }
};

// The demo's navigator files in a fresh program folder, recording handlers for "fp",
// "lst", "frm", empty (folders) and transient ones for "acn", the node classes, a shown
// stand-in main window and the exceptions handed to the program's handler.
class NavigatorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new navigator window in the main window (it opens the company start page).
    TfrmNavigator* NewWindow();
    // Delivers posted navigations.
    static void Process();
    // Writes a section file into the program folder.
    void WriteSection(const QString& section, const QByteArray& xml);

    std::unique_ptr<lw::test::TempProgramDir> FProgramDir;
    std::unique_ptr<TfrmMain> FMain;
    QStringList FErrors;
};

// A logged-in shell: the demo's navigator files, recording handlers for "fp", "lst",
// "frm" and empty, the node classes and a shown main window of the manager.
class LoggedInMainWindowTest : public ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The handlers, node classes and navigator files, the log-in and a shown main window.
    void LogInToMainWindow();
    // A new shown main window in place of the current one.
    void ShowNewMainWindow();

    std::unique_ptr<TfrmMain> FMain;
};

// Copies the demo's section files into the program folder.
void CopyNavigatorFiles(const lw::test::TempProgramDir& dir);
// A section file with one root group node (name, resource, caption) holding the given
// node entities (see Node()).
QByteArray SectionXml(const QString& rootClass, const QString& name, const QString& resource, const QString& caption,
                      const QStringList& children = {});
// A node entity of that class with the common values.
QString NodeXml(const QString& nodeClass, const QString& name, const QString& resource, const QString& caption);
QString RaisedText(const std::function<void()>& step);
