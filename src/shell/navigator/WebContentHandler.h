#pragma once

#include "shell/navigator/BrowserContentHandler.h"

// Any "http" or "file" page, its links followed inside the browser.
class TWebContentHandler : public TBrowserContentHandler {
public:
    using TBrowserContentHandler::TBrowserContentHandler;
    ~TWebContentHandler() override;

    void Open() override;
    void Show() override;
    void Close() override;
};
