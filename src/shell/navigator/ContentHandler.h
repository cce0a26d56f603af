#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TClientActionHandler;
class TContentPane;

// The view of one page inside a navigator's content pane. A descendant builds its view
// in Open or Show inside the pane's client panel and tears it down in Close; Close
// always runs before the handler is freed.
class TContentHandler {
public:
    explicit TContentHandler(TContentPane* pane);
    virtual ~TContentHandler();
    TContentHandler(const TContentHandler&) = delete;
    TContentHandler& operator=(const TContentHandler&) = delete;

    virtual void Open();
    virtual void Show();
    virtual void Close();

    TContentPane* ContentPane() const { return FContentPane; }
    // The commands the page serves while its window is active; nullptr when none.
    TClientActionHandler* ClientActionHandler() const { return FClientActionHandler.get(); }
    const QString& URL() const { return FURL; }
    void SetURL(const QString& url) { FURL = url; }
    // Runs once and keeps no view (the pane's page stays as it was).
    bool Transient() const { return FTransient; }
    // The class name it was registered under.
    const QString& ClassName() const { return FClassName; }

    // For links and folder items: with WM_NAVIGATE_PENDING, makes the URL the
    // navigator's pending one and posts the message to it; any other code does nothing.
    void PostNavigate(unsigned msg, const QString& url);

protected:
    void SetTransient(bool transient) { FTransient = transient; }
    std::unique_ptr<TClientActionHandler> FClientActionHandler;

private:
    friend class TContentHandlerFactory;
    TContentPane* FContentPane;
    QString FURL;
    QString FClassName;
    bool FTransient = false;
};

using TContentHandlerCreator = std::function<std::unique_ptr<TContentHandler>(TContentPane* pane)>;

// One registration: the class that serves the protocol and extension (without dot;
// "@ANY" matches every extension, an empty one only an empty extension).
struct TContentHandlerEntry {
    QString ClassName;
    TContentHandlerCreator Create;
    QString Protocol;
    QString Extension;
};

// Appends an entry to the process-wide registry (start-up only). Duplicates are
// allowed; the first one wins.
void RegisterContentHandler(const QString& className, TContentHandlerCreator create, const QString& protocol,
                            const QString& extension);
template <class T>
void RegisterContentHandler(const QString& className, const QString& protocol, const QString& extension)
{
    RegisterContentHandler(
        className, [](TContentPane* pane) { return std::make_unique<T>(pane); }, protocol, extension);
}
const std::vector<TContentHandlerEntry>& ContentHandlers();
// Empties the registry (at the end, and between tests).
void ClearContentHandlers();

// Makes the handler of a URL for one pane.
class TContentHandlerFactory {
public:
    explicit TContentHandlerFactory(TContentPane* pane) : FPane(pane) {}

    // The first entry whose protocol equals the URL's and whose extension equals the
    // document's extension (dots removed) or is "@ANY", exact case; nullptr when none.
    static const TContentHandlerEntry* FindEntry(const QString& url);
    // A new handler of that entry's class; nullptr when none serves the URL.
    std::unique_ptr<TContentHandler> CreateHandler(const QString& url) const;

private:
    TContentPane* FPane;
};
