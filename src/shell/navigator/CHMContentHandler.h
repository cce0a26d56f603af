#pragma once

#include "shell/navigator/BrowserContentHandler.h"
#include "shell/main/ClientActionHandler.h"
#include "shell/main/ClientActionManager.h"

#include <memory>

class TCHMContentHandler;

// The help page's commands: none of its own.
class TCHMContentActionHandler : public TClientActionHandler {
    Q_OBJECT
public:
    TCHMContentActionHandler(TClientActionManager* manager, TCHMContentHandler* handler)
        : TClientActionHandler(manager, QStringLiteral("CHMActions")), FContentHandler(handler)
    {
    }
    TCHMContentHandler* ContentHandler() const { return FContentHandler; }

private:
    TCHMContentHandler* FContentHandler;
};

// A help topic: ".../helpview.chm?url=<encoded help address>" shows that address.
class TCHMContentHandler : public TBrowserContentHandler {
public:
    explicit TCHMContentHandler(TContentPane* pane);
    ~TCHMContentHandler() override;

    void Open() override;
    void Show() override;
    void Close() override;

    // The decoded "url" value of the URL's query; empty without one.
    static QString TopicAddress(const QString& url);
    TCHMContentActionHandler* ActionHandler() const { return FActionHandler.get(); }

private:
    std::unique_ptr<TCHMContentActionHandler> FActionHandler;
};
