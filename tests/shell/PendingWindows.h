#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The windows and commands still to come: the one list the start-up registration test,
// the entry-point walk and the README check read. A window that lands comes off here and
// off the README's "What it does not do" in the same change; the list must end empty.
struct TPendingWindow {
    // As the README's list names it.
    QString Name;
    // The window classes it would register (a window the manager opens or a page's form).
    QStringList Windows;
    // What reaches it: main-window commands ("aWriteCheck") and page documents
    // ("PrintChecks.frm", "aNew_CDEItem.acn"), matched without regard to case.
    QStringList EntryPoints;
};

const QList<TPendingWindow>& PendingWindowList();
// Every window class of the list.
QStringList PendingWindows();
// The pending window a command name or a page address (its document) belongs to; nullptr
// when it is not on the list.
const TPendingWindow* PendingEntryPoint(const QString& commandOrUrl);
