#pragma once

#include "shell/navigator/ContentHandler.h"

namespace lw::help {
class HelpViewer;
}

// A page shown in a browser placed over the whole client panel: the start, web and
// help pages.
class TBrowserContentHandler : public TContentHandler {
public:
    using TContentHandler::TContentHandler;
    ~TBrowserContentHandler() override;

    // nullptr while closed.
    lw::help::HelpViewer* Browser() const { return FBrowser; }

protected:
    void OpenBrowser();
    void CloseBrowser();

private:
    lw::help::HelpViewer* FBrowser = nullptr;
};
