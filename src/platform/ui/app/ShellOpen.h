#pragma once

#include <QUrl>
#include <functional>

namespace lw::ui {

// Hands an address to the desktop (the browser, the mail program). One seam, so tests
// record what would have opened.
class ShellOpen {
public:
    using Opener = std::function<void(const QUrl& url)>;

    static void Open(const QUrl& url);
    // Replaces the opener (empty: the desktop's); answers the previous one.
    static Opener SetOpener(Opener opener);
};

}  // namespace lw::ui
