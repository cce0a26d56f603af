/*
 * Finds and creates the handler that serves a page URL. Registrations collect in one process-wide
 * list; the factory parses the URL, scans the list in order, and lets the first matching entry
 * create a handler for its pane. The base Open, Show and Close do nothing, so a descendant
 * overrides just the steps it needs.
 */
#include "shell/navigator/ContentHandler.h"

#include "shell/main/ClientActionHandler.h"
#include "shell/main/ClientActionManager.h"
#include "shell/navigator/ContentPane.h"
#include "shell/navigator/Navigator.h"

#include "platform/core/Url.h"

namespace {

std::vector<TContentHandlerEntry>& Registry()
{
    // Built on first use, so registering does not depend on the order in which static objects are
    // initialised.
    static std::vector<TContentHandlerEntry> entries;
    return entries;
}

}  // namespace

TContentHandler::TContentHandler(TContentPane* pane) : FContentPane(pane) {}

TContentHandler::~TContentHandler() = default;

void TContentHandler::Open() {}

void TContentHandler::Show() {}

void TContentHandler::Close() {}

void TContentHandler::PostNavigate(unsigned msg, const QString& url)
{
    if (msg != TNavigator::WM_NAVIGATE_PENDING || !FContentPane || !FContentPane->Navigator())
        return;
    FContentPane->Navigator()->PostNavigate(url);
}

void RegisterContentHandler(const QString& className, TContentHandlerCreator create, const QString& protocol,
                            const QString& extension)
{
    Registry().push_back({className, std::move(create), protocol, extension});
}

const std::vector<TContentHandlerEntry>& ContentHandlers()
{
    return Registry();
}

// Pointers obtained from FindEntry dangle after this; a later registration can also invalidate
// them, as the vector may move its entries.
void ClearContentHandlers()
{
    Registry().clear();
}

const TContentHandlerEntry* TContentHandlerFactory::FindEntry(const QString& url)
{
    const lw::UrlParts parts = lw::UrlParts::Parse(url);
    // Entries are registered without a dot, so ".acn" has to become "acn" before the comparison.
    const QString extension = parts.Extension().remove(QLatin1Char('.'));
    for (const TContentHandlerEntry& entry : Registry()) {
        if (entry.Protocol == parts.Protocol
            && (entry.Extension == extension || entry.Extension == QLatin1String("@ANY")))
            return &entry;
    }
    return nullptr;
}

std::unique_ptr<TContentHandler> TContentHandlerFactory::CreateHandler(const QString& url) const
{
    const TContentHandlerEntry* entry = FindEntry(url);
    if (!entry || !entry->Create)
        return nullptr;
    std::unique_ptr<TContentHandler> handler = entry->Create(FPane);
    // A creator may return nullptr, which the caller receives just as it does for an unserved URL.
    if (handler)
        handler->FClassName = entry->ClassName;
    return handler;
}
