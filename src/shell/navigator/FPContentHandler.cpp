/*
 * Shows a section's start page in an embedded browser and hands the links on it to the navigator.
 * Open creates the browser and hooks BeforeNavigate, Show loads the address built by PageAddress,
 * and Close undoes Open.
 */
#include "shell/navigator/FPContentHandler.h"

#include "shell/navigator/ContentPane.h"
#include "shell/navigator/Navigator.h"

#include "platform/core/ProgramInfo.h"
#include "platform/core/Url.h"
#include "platform/help/viewer/HelpViewer.h"

TFPContentHandler::TFPContentHandler(TContentPane* pane)
    : TBrowserContentHandler(pane),
      FActionHandler(std::make_unique<TFPActionHandler>(pane->Navigator()->ClientActionManager(), this))
{
}

TFPContentHandler::~TFPContentHandler()
{
    // Runs while FActionHandler still exists, since members are destroyed only after this body.
    TFPContentHandler::Close();
}

void TFPContentHandler::Open()
{
    TFPContentHandler::Close();
    OpenBrowser();
    Browser()->SetBeforeNavigateEnabled(true);
    QObject::connect(Browser(), &lw::help::HelpViewer::BeforeNavigate, Browser(),
                     [this](const QString& url, bool& cancel) { BeforeNavigate(url, cancel); });
    FActionHandler->Activate();
}

QString TFPContentHandler::PageAddress(const QString& url)
{
    // For a document "company.fp" the name becomes "company" and the address ends in
    // "pages.chm::/company/company.html".
    QString name = lw::UrlParts::Parse(url).Document;
    name.remove(QStringLiteral(".fp"));
    return QStringLiteral("mk:@MSITStore:") + lw::ProgramDir() + QStringLiteral("\\NavigatorFiles\\pages.chm::/") +
           name + QLatin1Char('/') + name + QStringLiteral(".html");
}

void TFPContentHandler::Show()
{
    // The browser asks BeforeNavigate only for navigations the page starts, not this one.
    if (Browser())
        Browser()->Navigate(PageAddress(URL()));
}

void TFPContentHandler::BeforeNavigate(const QString& url, bool& cancel)
{
    // Cancelled whatever the URL is, so the browser stays on the start page.
    cancel = true;
    PostNavigate(TNavigator::WM_NAVIGATE_PENDING, url);
}

void TFPContentHandler::Close()
{
    TContentHandler::Close();
    // No browser means not open, so a repeated Close deactivates nothing twice.
    if (!Browser())
        return;
    FActionHandler->Deactivate();
    CloseBrowser();
}
