/*
 * Opens an object list inside a content pane from the pane's URL. Open takes the list name and the
 * options from the URL, asks the manager for permission, embeds a new list window in the pane and
 * then activates the action handler on it. Close and a renewed Open both go through CloseWindow,
 * so at most one list window exists at a time. The window is held by a QPointer because the pane's
 * panel, as its parent, can delete it too.
 */
#include "shell/lists/ObjectListContentHandler.h"

#include "shell/main/ClientActionManager.h"
#include "shell/navigator/ContentPane.h"
#include "shell/manage/Manage.h"
#include "shell/navigator/Navigator.h"
#include "shell/lists/ObjectListActionHandler.h"
#include "shell/lists/frmObjectListsContent.h"

#include "platform/core/DelimitedText.h"
#include "platform/core/Exception.h"
#include "platform/core/ScreenServices.h"
#include "platform/core/Strings.h"
#include "platform/core/Url.h"
#include "platform/ui/app/MessageBox.h"

#include <QApplication>
#include <QLayout>
#include <QTimer>


TObjectListContentHandler::TObjectListContentHandler(TContentPane* pane) : TContentHandler(pane)
{
    // Without a pane or a navigator the action handler is created with a null manager.
    TClientActionManager* manager = pane && pane->Navigator() ? pane->Navigator()->ClientActionManager() : nullptr;
    FClientActionHandler = std::make_unique<TObjectListActionHandler>(manager);
}

TObjectListContentHandler::~TObjectListContentHandler()
{
    // If the panel has already deleted the window, the pointer is null and the delete does
    // nothing.
    delete FWindow.data();
}

TfrmObjectListsContent* TObjectListContentHandler::Window() const
{
    return FWindow.data();
}

TObjectListActionHandler* TObjectListContentHandler::ActionHandler() const
{
    // The cast relies on the constructor, which creates the handler as this type.
    return static_cast<TObjectListActionHandler*>(ClientActionHandler());
}

void TObjectListContentHandler::Open()
{
    TContentHandler::Open();
    CloseWindow();

    const lw::UrlParts url = lw::UrlParts::Parse(URL());
    // "Vendor.lst" gives the list name "Vendor"; a document without ".lst" is taken whole.
    const int extension = url.Document.indexOf(QLatin1String(".lst"));
    FListName = extension < 0 ? url.Document : url.Document.left(extension);

    QString refusal;
    TManage* manage = TManage::Instance();
    if (manage && !manage->CanManage(FListName, refusal)) {
        lw::ui::MessageBox::Show(QString(), refusal, lw::mtWarning, lw::mbOK);
        // The navigator drops a navigation asked for while it navigates: go once it has ended.
        QTimer::singleShot(0, qApp, [] {
            if (TManage* current = TManage::Instance())
                current->OpenPage(RefusedStartURL, false);
        });
        return;
    }

    QString query = url.Query;
    // For "?tree=true&needinactive=false" the items are "tree=true" and "needinactive=false". A
    // missing "tree" means a flat list, a missing "needinactive" means true.
    query.remove(QLatin1Char('?'));
    const QStringList items = lw::SplitDelimited(query, QLatin1Char('&'));
    const QString treeText = lw::UrlDecode(lw::DelimitedValue(items, QStringLiteral("tree")));
    QString needInactive = lw::UrlDecode(lw::DelimitedValue(items, QStringLiteral("needinactive")));
    if (needInactive.isEmpty())
        needInactive = QStringLiteral("true");
    const bool tree = !treeText.isEmpty() && lw::StrToBool(treeText);

    FWindow = new TfrmObjectListsContent(nullptr, true, tree, FListName);
    QWidget* panel = ContentPane()->ClientPanel();
    // Qt::Widget makes the form an embedded child of the panel instead of a window of its own.
    FWindow->setParent(panel, Qt::Widget);
    if (panel->layout())
        panel->layout()->addWidget(FWindow);
    // A hierarchical list gets no inactive switch, whatever the URL says. Otherwise just the exact
    // text "false" turns it off.
    const bool inactiveSwitch = !FWindow->Hierarchical() && needInactive != QLatin1String("false");
    FWindow->SetInactiveAllowed(inactiveSwitch);
    FWindow->show();
    FWindow->FormShow();

    TObjectListActionHandler* handler = ActionHandler();
    // The handler gets its window, list name and switch before it is activated, since its
    // Initialize reads the last two.
    handler->SetWindow(FWindow);
    handler->SetListName(FListName);
    handler->SetInactiveSwitch(inactiveSwitch);
    handler->Activate();
}

void TObjectListContentHandler::Close()
{
    TContentHandler::Close();
    CloseWindow();
}

void TObjectListContentHandler::CloseWindow()
{
    if (!FWindow)
        return;
    // The commands are detached while the window still exists. Closing a widget may merely hide
    // it, so it is deleted explicitly; had closing deleted it already, the pointer would be null
    // here.
    ActionHandler()->Deactivate();
    FWindow->close();
    delete FWindow.data();
    FWindow.clear();
}
