/*
 * Creates and deletes the help viewer that is laid out in a pane's client panel; descendants
 * choose when, and the destructor removes one still open.
 */
#include "shell/navigator/BrowserContentHandler.h"

#include "shell/navigator/ContentPane.h"

#include "platform/help/viewer/HelpViewer.h"

#include <QLayout>

TBrowserContentHandler::~TBrowserContentHandler()
{
    CloseBrowser();
}

void TBrowserContentHandler::OpenBrowser()
{
    QWidget* panel = ContentPane()->ClientPanel();
    FBrowser = new lw::help::HelpViewer(panel);
    FBrowser->setObjectName(QStringLiteral("WebBrowser"));
    FBrowser->setFrameShape(QFrame::NoFrame);
    panel->layout()->addWidget(FBrowser);
    FBrowser->setVisible(true);
}

void TBrowserContentHandler::CloseBrowser()
{
    delete FBrowser;
    // Browser() must read as nullptr after this, and a repeated close then deletes nothing.
    FBrowser = nullptr;
}
