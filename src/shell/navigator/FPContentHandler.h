#pragma once

#include "shell/navigator/BrowserContentHandler.h"
#include "shell/main/ClientActionHandler.h"
#include "shell/main/ClientActionManager.h"

#include <memory>

class TFPContentHandler;

// The start page's commands: none of its own.
class TFPActionHandler : public TClientActionHandler {
    Q_OBJECT
public:
    TFPActionHandler(TClientActionManager* manager, TFPContentHandler* handler)
        : TClientActionHandler(manager, QStringLiteral("FrontPageActions")), FContentHandler(handler)
    {
    }
    TFPContentHandler* ContentHandler() const { return FContentHandler; }

private:
    TFPContentHandler* FContentHandler;
};

// A section's start page ("acc://ledgerwick/company/company.fp"): the page
// "<name>/<name>.html" of the program folder's NavigatorFiles/pages.chm. Links on it
// are not followed by the browser; each becomes a navigation of the navigator.
class TFPContentHandler : public TBrowserContentHandler {
public:
    explicit TFPContentHandler(TContentPane* pane);
    ~TFPContentHandler() override;

    void Open() override;
    void Show() override;
    void Close() override;

    // "mk:@MSITStore:<program folder>\NavigatorFiles\pages.chm::/<name>/<name>.html"
    // for the URL's document without ".fp".
    static QString PageAddress(const QString& url);
    TFPActionHandler* ActionHandler() const { return FActionHandler.get(); }

private:
    void BeforeNavigate(const QString& url, bool& cancel);

    std::unique_ptr<TFPActionHandler> FActionHandler;
};
