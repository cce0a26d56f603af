/*
 * Holds one fixed table of pending windows and answers from it the flat list of window classes and
 * the entry that a command name or page address belongs to.
 */
#include "PendingWindows.h"

#include "platform/core/Url.h"

const QList<TPendingWindow>& PendingWindowList()
{
    static const QList<TPendingWindow> list = {
        {"the item editor", {"TfrmItem"}, {"aNew_CDEItem"}},
        {"Items List", {}, {"aItemsList", "BranchInventory.lst"}},
        {"Physical Adjustment", {"TfrmPhysicalAdjustment"}, {"aPhysicalAdjustment", "PhysicalAdjustment.frm"}},
    };
    return list;
}

QStringList PendingWindows()
{
    QStringList names;
    for (const TPendingWindow& pending : PendingWindowList())
        names << pending.Windows;
    return names;
}

const TPendingWindow* PendingEntryPoint(const QString& commandOrUrl)
{
    const QString name = commandOrUrl.contains(QLatin1String("://")) ? lw::UrlParts::Parse(commandOrUrl).Document
                                                                      : commandOrUrl;
    for (const TPendingWindow& pending : PendingWindowList()) {
        if (pending.EntryPoints.contains(name, Qt::CaseInsensitive))
            return &pending;
    }
    return nullptr;
}
