/*
 * Embeds a report viewer in an owner widget, passing messages to the base class except the
 * viewer's destruction, which schedules the container's own deletion.
 */
#include "reports/windows/ReportFrameContainer.h"

#include "platform/report/viewer/Viewer.h"

TReportFrameContainer::TReportFrameContainer(QWidget* owner) : TReportContainer(QStringLiteral("ReportFrameContainer"))
{
    if (owner)
        FillOwner(this, owner);
}

void TReportFrameContainer::Update(const TReportMessage& message)
{
    if (message.Code == rmViewerDestroyed)
        deleteLater();
    else
        TReportContainer::Update(message);
}

bool TReportFrameContainer::ShowReport(TReportFactory& factory)
{
    // Painting is held back until ViewFactoryReport() returns.
    CRViewer->setUpdatesEnabled(false);
    ViewFactoryReport(factory);
    CRViewer->setUpdatesEnabled(true);
    EndWait();
    Notify(MakeReportMessage(rmDownloadFinished), nullptr);
    return true;
}
