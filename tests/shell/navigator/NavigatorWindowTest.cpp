// Navigator windows in the main window: their commands, the pages the manager opens in
// them, their picture, address bar and keys.
#include "NavigatorFixture.h"

#include "shell/main/ClientActionManager.h"
#include "shell/navigator/ContentNode.h"
#include "shell/navigator/ContentPane.h"
#include "shell/navigator/ContentTree.h"
#include "shell/navigator/Navigator.h"

#include "platform/ui/actions/ActionManager.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "platform/ui/app/WindowMessageEvent.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Drives navigator windows inside the fixture's main window through the same channels a user's
// action takes: command actions, key events, window messages and the manager's page opening.
// Results are read back from the window's history, its address bar, the registered action handlers
// and the error list. A fresh window already holds its start page, so the expected histories begin
// with that entry. Where a test changes the active window and then checks which handler serves a
// command, Process() runs before the check.
const QString B = QStringLiteral("acc://ledgerwick/company/contacts/");
const QString C = QStringLiteral("acc://ledgerwick/company/mtl/MTLedger.frm");

// Delivers only the key press, straight to the receiver and synchronously, so neither keyboard
// focus nor an active window is needed and the stack event is finished when the call returns.
void SendKey(QWidget* receiver, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(receiver, &press);
}

}  // namespace

TEST_F(NavigatorTest, TheActiveWindowServesTheTreeCommandsAndADialogReleasesNothing)
{
    TfrmNavigator* first = NewWindow();
    first->Navigator()->Navigate(B);
    first->Navigator()->Navigate(C);
    TfrmNavigator* second = NewWindow();
    second->Navigator()->Navigate(B);
    lw::ui::Action* back = FMain->ActionManager()->FindAction(QStringLiteral("aBack"));

    FMain->MdiArea()->setActiveSubWindow(first->SubWindow());
    back->Execute();
    Process();
    // HistoryIndex counts from 1. The first window stood at 3 (start page, B, C) and Back took it
    // to 2, while the second has stood at 2 (start page, B) all along, so only the active window
    // moved.
    EXPECT_EQ(first->Navigator()->HistoryIndex(), 2);
    EXPECT_EQ(second->Navigator()->HistoryIndex(), 2);

    FMain->MdiArea()->setActiveSubWindow(second->SubWindow());
    FMain->activateWindow();
    Process();
    QDialog dialog(FMain.get());
    QList<TClientActionHandler*> duringDialog;
    // The timer fires inside the nested event loop of exec(), the one moment the handlers can be
    // read while the dialog is up. Capturing locals by reference works because exec() returns only
    // after the lambda's accept().
    QTimer::singleShot(30, &dialog, [&] {
        duringDialog = FMain->ClientActionManager()->ActiveHandlers();
        dialog.accept();
    });
    dialog.exec();
    EXPECT_EQ(duringDialog, QList<TClientActionHandler*>{second->Navigator()->ContentTree()->ActionHandler()});
    // What the area reports when the frame loses the focus to another program.
    emit FMain->MdiArea()->subWindowActivated(nullptr);
    Process();
    back->Execute();
    Process();
    // The second window went from 2 to 1 although the area had just reported no active window, so
    // the last active handler must stay registered until its window goes.
    EXPECT_EQ(second->Navigator()->HistoryIndex(), 1);
    EXPECT_EQ(first->Navigator()->HistoryIndex(), 2);
    EXPECT_EQ(FMain->ClientActionManager()->ActiveHandlers(),
              QList<TClientActionHandler*>{second->Navigator()->ContentTree()->ActionHandler()});

    // The last window closed: its commands go with it.
    FMain->MdiArea()->closeAllSubWindows();
    // Deferred deletions wait for an event loop to take them, so they are delivered by hand before
    // the handler list is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FMain->ClientActionManager()->ActiveHandlers().isEmpty());
    EXPECT_TRUE(FErrors.isEmpty()) << FErrors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(NavigatorTest, PagesOpenInTheTopMostWindowUnlessANewOneIsAskedFor)
{
    TManage manage;
    // The local manager is never handed the main window, so the window has to be registered before
    // the first OpenPage.
    lw::ui::MainWindowRegistry::SetMainWindow(FMain.get());
    manage.OpenPage(B, false);
    manage.OpenPage(C, false);
    ASSERT_EQ(FMain->MdiArea()->subWindowList().size(), 1);
    auto* first = qobject_cast<TfrmNavigator*>(FMain->MdiArea()->subWindowList().first()->widget());
    EXPECT_EQ(first->Navigator()->History(), (QStringList{TfrmNavigator::StartURL, B, C}));

    manage.OpenPage(B, true);
    ASSERT_EQ(FMain->MdiArea()->subWindowList().size(), 2);
    // The list comes in creation order by default, so last() is the window just opened, whichever
    // one is in front.
    auto* second = qobject_cast<TfrmNavigator*>(FMain->MdiArea()->subWindowList().last()->widget());
    EXPECT_EQ(second->Navigator()->History(), (QStringList{TfrmNavigator::StartURL, B}));
    manage.OpenPage(C, false);
    EXPECT_EQ(second->Navigator()->History().last(), C);
    // The one in front, also while no window is active.
    FMain->MdiArea()->setActiveSubWindow(first->SubWindow());
    FMain->MdiArea()->setActiveSubWindow(nullptr);
    EXPECT_EQ(FMain->FindMDIChild(QStringLiteral("frmNavigator")), first);
    manage.OpenPage(B, false);
    EXPECT_EQ(first->Navigator()->History().last(), B);
    // Still the start page, B and C: the page opened while no window was active went to the first
    // window only.
    EXPECT_EQ(second->Navigator()->History().size(), 3);
    lw::ui::MainWindowRegistry::SetMainWindow(nullptr);
}

TEST_F(NavigatorTest, TheWindowAnswersThePictureOfItsPage)
{
    // The file has to be gone before the window is created, since opening the window loads the
    // start page and with it this section. The failed read is reported once, and the picture asked
    // for next is then 0.
    QFile::remove(FProgramDir->FilePath(QStringLiteral("NavigatorFiles/company.xml")));
    TfrmNavigator* window = NewWindow();
    EXPECT_EQ(FErrors.size(), 1);   // the start page's section could not be read
    EXPECT_EQ(lw::ui::SendMessage(window, TfrmNavigator::WM_CHILD_FORM), 0);
    window->Navigator()->Navigate(QStringLiteral("acc://ledgerwick/customers/customer.fp"));
    EXPECT_EQ(lw::ui::SendMessage(window, TfrmNavigator::WM_CHILD_FORM), 33);   // IMG_ID_CUSTOMER
}

TEST_F(NavigatorTest, AltUTogglesTheAddressBarAndEnterNavigatesAtOnce)
{
    TfrmNavigator* window = NewWindow();
    QWidget* tree = window->Navigator()->ContentTree()->TreeView();
    EXPECT_TRUE(window->CoolBar->isHidden());
    SendKey(tree, Qt::Key_U, Qt::AltModifier);
    EXPECT_FALSE(window->CoolBar->isHidden());
    // The key that showed the bar went to the tree, this one goes to the edit inside the bar, so
    // the toggle has to work from both places.
    SendKey(window->Edit1, Qt::Key_U, Qt::AltModifier);
    EXPECT_TRUE(window->CoolBar->isHidden());

    EXPECT_EQ(window->Edit1->text(), TfrmNavigator::StartURL);
    window->Edit1->setText(C);
    SendKey(window->Edit1, Qt::Key_Return, Qt::NoModifier);
    // Read without Process() in between: Return must have navigated before its key event comes
    // back.
    EXPECT_EQ(window->Navigator()->History().last(), C);
    EXPECT_EQ(window->Navigator()->ContentTree()->SelectedNode()->Caption(), QStringLiteral("Master Transaction Ledger"));
    window->Edit1->setText(B);
    // Qt reports the numeric keypad's Enter as a key of its own, separate from Key_Return, so both
    // need handling.
    SendKey(window->Edit1, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(window->Navigator()->History().last(), B);
}
