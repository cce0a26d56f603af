/*
 * Hosts a report viewer and translates report messages into viewer calls, sending the end of
 * loading and of page moves back through Notify. Closing is a dialogue: closeEvent asks with
 * rmCloseQuery, and only an rmCloseViewer arriving in Update grants it. FCloseAllowed records that
 * grant and is never reset, while FAnsweringCloseQuery tells Update whether a close is already
 * under way.
 */
#include "reports/windows/ReportForm.h"

#include "platform/report/viewer/Viewer.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

TReportForm::TReportForm(QWidget* owner) : TReportContainer(QStringLiteral("ReportContainer")), FOwner(owner)
{
    resize(0, 0);
    connect(CRViewer, &lw::report::Viewer::DownloadFinished, this, [this] { CRViewerDownloadFinished(); });
}

void TReportForm::Update(const TReportMessage& message)
{
    switch (message.Code) {
    case rmCloseViewer:
        FCloseAllowed = true;
        // Inside our own close query the pending close goes on by itself.
        if (!FAnsweringCloseQuery)
            CloseWindow();
        break;
    case rmZoom:
        // A message whose payload has another type is ignored, here and in the cases below.
        if (const int* level = std::get_if<int>(&message.Payload))
            CRViewer->Zoom(*level);
        break;
    case rmPageInfo:
        // The reply object is shared with the sender, who reads the page number from it once the
        // message has been handled.
        if (const auto* reply = std::get_if<std::shared_ptr<TPageInfoReply>>(&message.Payload); reply && *reply)
            (*reply)->Page = CRViewer->CurrentPageNumber();
        break;
    case rmGoToPage:
        if (const int* page = std::get_if<int>(&message.Payload))
            CRViewer->ShowNthPage(*page);
        break;
    case rmPrint:
        CRViewer->PrintReport();
        break;
    case rmSearch:
        if (const QString* text = std::get_if<QString>(&message.Payload))
            CRViewer->SearchForText(*text);
        break;
    case rmFirstPage:
    case rmLastPage:
    case rmPrevPage:
    case rmNextPage:
        // Page moves are immediate: the move, then the end of the wait.
        if (message.Code == rmFirstPage)
            CRViewer->ShowFirstPage();
        else if (message.Code == rmLastPage)
            CRViewer->ShowLastPage();
        else if (message.Code == rmPrevPage)
            CRViewer->ShowPreviousPage();
        else
            CRViewer->ShowNextPage();
        Notify(MakeReportMessage(rmDownloadFinished), nullptr);
        break;
    default:
        TReportContainer::Update(message);
        break;
    }
}

bool TReportForm::ShowReport(TReportFactory& factory)
{
    // The viewer holds back its painting while it loads; its end arrives as DownloadFinished.
    ViewFactoryReport(factory);
    return true;
}

void TReportForm::CRViewerDownloadFinished()
{
    // The wait ends before the observers hear of it, so they find the form no longer waiting.
    EndWait();
    Notify(MakeReportMessage(rmDownloadFinished), nullptr);
}

void TReportForm::CloseWindow()
{
    // Closing an MDI frame makes Qt close the widget inside it first, so closeEvent runs either
    // way and its refusal keeps the frame open.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

bool TReportForm::FormCloseQuery()
{
    if (FCloseAllowed)
        return true;
    FAnsweringCloseQuery = true;
    Notify(MakeReportMessage(rmCloseQuery), nullptr);
    FAnsweringCloseQuery = false;
    // True only if the answer came during Notify. A later rmCloseViewer finds the flag down and
    // closes the window through CloseWindow.
    return FCloseAllowed;
}

void TReportForm::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose(event);
}

void TReportForm::FormClose(QCloseEvent* event)
{
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    // The form must survive while the build uses it. The grant stays in force, so the next close
    // goes through without another query.
    if (FBusy) {
        // A build is running: the window only gets out of the way.
        event->ignore();
        if (frame)
            frame->showMinimized();
        else
            hide();
        return;
    }
    event->accept();
    // Deferred: never destroyed inside its own handler.
    if (frame)
        frame->deleteLater();
    else
        deleteLater();
}
