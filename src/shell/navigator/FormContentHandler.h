#pragma once

#include "shell/navigator/ContentHandler.h"

#include <QPointer>

class QWidget;

// A "frm" page: the registered page window "Tfrm<document>" embedded in the pane's
// client panel, its declared text properties set from the URL's query.
class TFormContentHandler : public TContentHandler {
public:
    using TContentHandler::TContentHandler;
    // Frees a window still there (the pane closes first; this covers a handler freed
    // without Close).
    ~TFormContentHandler() override;

    // Closes, makes the window, sets its parameters, calls its ApplyParameters and
    // embeds it. Raises "Cannot Create Form Unregistered Class: %s" for a class that
    // is not a registered page; a window made before a failure stays until Close.
    void Open() override;
    // Frees the window when it still exists.
    void Close() override;

    // nullptr when none (or when it freed itself).
    QWidget* Window() const { return FWindow.data(); }
    const QString& FormClassName() const { return FFormClassName; }

    // Sets the window's parameters from "name=value" items: its own declared QString
    // properties (without regard to case), "Caption" (the title) and "Hint" (the tool
    // tip); the first value of a name counts, unknown names are ignored.
    static void SetParameters(QWidget& window, const QStringList& items);

private:
    // Held weakly: some page windows close and free themselves.
    QPointer<QWidget> FWindow;
    QString FFormClassName;
};
