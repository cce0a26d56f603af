/*
 * Shows the page's URL in a browser that Open makes afresh, Show navigates and Close releases
 * after the base class's closing.
 */
#include "shell/navigator/WebContentHandler.h"

#include "platform/help/viewer/HelpViewer.h"

TWebContentHandler::~TWebContentHandler()
{
    TWebContentHandler::Close();
}

void TWebContentHandler::Open()
{
    TWebContentHandler::Close();
    OpenBrowser();
}

void TWebContentHandler::Show()
{
    if (Browser())
        Browser()->Navigate(URL());
}

void TWebContentHandler::Close()
{
    TContentHandler::Close();
    CloseBrowser();
}
