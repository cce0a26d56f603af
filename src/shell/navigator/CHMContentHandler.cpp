/*
 * Shows a help topic in a viewer inside the pane. Open creates the viewer and activates the page's
 * action handler, Show sends the viewer to the address held in the URL's query, and Close undoes
 * Open. Show needs the viewer, so it does nothing before Open.
 */
#include "shell/navigator/CHMContentHandler.h"

#include "shell/navigator/ContentPane.h"
#include "shell/navigator/Navigator.h"

#include "platform/core/Url.h"
#include "platform/help/viewer/HelpViewer.h"

TCHMContentHandler::TCHMContentHandler(TContentPane* pane)
    : TBrowserContentHandler(pane),
      FActionHandler(std::make_unique<TCHMContentActionHandler>(pane->Navigator()->ClientActionManager(), this))
{
}

TCHMContentHandler::~TCHMContentHandler()
{
    // Runs while FActionHandler still exists; the base destructor would delete the viewer but not
    // deactivate the handler.
    TCHMContentHandler::Close();
}

void TCHMContentHandler::Open()
{
    TCHMContentHandler::Close();
    OpenBrowser();
    FActionHandler->Activate();
}

QString TCHMContentHandler::TopicAddress(const QString& url)
{
    QString query = lw::UrlParts::Parse(url).Query;
    query.remove(QLatin1Char('?'));
    for (const QString& pair : query.split(QLatin1Char('&'))) {
        // Splits at the first "=" only, so later ones stay in the value.
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        if (equals >= 0 && pair.left(equals) == QLatin1String("url"))
            return UrlDecode(pair.mid(equals + 1));
    }
    return {};
}

void TCHMContentHandler::Show()
{
    if (Browser())
        Browser()->Navigate(TopicAddress(URL()));
}

void TCHMContentHandler::Close()
{
    TContentHandler::Close();
    if (!Browser())
        return;
    CloseBrowser();
    FActionHandler->Deactivate();
}
