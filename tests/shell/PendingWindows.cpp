#include "PendingWindows.h"

#include "platform/core/Url.h"

const QList<TPendingWindow>& PendingWindowList()
{
    static const QList<TPendingWindow> list = {
        {"the item editor", {"TfrmItem"}, {"aNew_CDEItem"}},
        {"the employee editor", {"TfrmEmployee"}, {"aNew_CDEEmployee"}},
        {"Fiscal Period", {"TfrmFiscalPeriod"}, {"aFiscalPeriod"}},
        {"Items List", {}, {"aItemsList", "BranchInventory.lst"}},
        {"Physical Adjustment", {"TfrmPhysicalAdjustment"}, {"aPhysicalAdjustment", "PhysicalAdjustment.frm"}},
        // Reached from a list's "Advanced" button only.
        {"Advanced Search", {"TfrmAdvancedSearch"}, {}},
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
