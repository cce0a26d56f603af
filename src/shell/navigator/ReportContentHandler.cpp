/*
 * Shows a report for the page's URL and keeps the page and the report linked. Show splits the URL
 * into a package and a report name, has one of two managers build the report, and passes the
 * result to Link. Link joins report and relay and turns the report commands on, and Close undoes
 * this in reverse. The relay marks the page as open: Close does nothing without one, so it may be
 * called repeatedly.
 */
#include "shell/navigator/ReportContentHandler.h"

#include "shell/main/ClientActionManager.h"
#include "shell/navigator/ContentPane.h"
#include "shell/navigator/Navigator.h"
#include "shell/navigator/NavigatorHost.h"
#include "shell/navigator/ReportContentActionHandler.h"
#include "shell/manage/Manage.h"

#include "controls/manager/IReportManager.h"
#include "controls/manager/Pseudobserver.h"
#include "platform/core/DelimitedText.h"
#include "platform/core/Url.h"
#include "reports/builders/PrintContextManager.h"

TReportContentHandler::TReportContentHandler(TContentPane* pane) : TContentHandler(pane)
{
    TNavigator* navigator = pane ? pane->Navigator() : nullptr;
    INavigatorHost* host = navigator ? navigator->Host() : nullptr;
    FClientActionHandler = std::make_unique<TReportContentActionHandler>(
        navigator ? navigator->ClientActionManager() : nullptr, this, host ? host->ReportPanel() : nullptr);
}

TReportContentHandler::~TReportContentHandler()
{
    Close();
}

TReportContentActionHandler* TReportContentHandler::ActionHandler() const
{
    return static_cast<TReportContentActionHandler*>(ClientActionHandler());
}

void TReportContentHandler::Open()
{
    Close();
    FRelay = std::make_unique<TPseudobserver>();
}

void TReportContentHandler::Show()
{
    TContentHandler::Show();
    // Close frees the relay, so a Show that follows it without Open needs a new one.
    if (!FRelay)
        FRelay = std::make_unique<TPseudobserver>();
    const lw::UrlParts url = lw::UrlParts::Parse(URL());
    QString query = url.Query;
    query.remove(QLatin1Char('?'));
    // The query is split before the value is decoded, so an encoded ampersand stays inside the
    // package name. For "sales.rpt?package=Stock" the package is "Stock" and the report "sales".
    FPackageName = lw::UrlDecode(lw::DelimitedValue(lw::SplitDelimited(query, QLatin1Char('&')), QStringLiteral("package")));
    FReportName = url.Document;
    FReportName.remove(QStringLiteral(".rpt"));

    TManage* manage = TManage::Instance();
    if (!manage || !manage->ReportManager())
        return;
    QWidget* panel = ContentPane()->ClientPanel();
    // Stays empty when neither manager builds a report, and then nothing is linked.
    TObserverPtr report;
    TConstraintPrintContextManager* contexts = manage->PrintContextManager();
    if (contexts && contexts->CanPrint(FReportName)) {
        contexts->SetOwner(panel);
        contexts->Print(FReportName, query, report, Variant());
    } else {
        manage->ReportManager()->ShowReport(FPackageName, FReportName, report, nullptr, true, panel);
    }
    if (!report)
        return;
    Link(report);
}

void TReportContentHandler::Link(const TObserverPtr& report)
{
    if (!report)
        return;
    if (!FRelay)
        FRelay = std::make_unique<TPseudobserver>();
    FReport = report;
    FRelay->Attach(report);
    report->Attach(FRelay->Self());
    FClientActionHandler->Activate();
}

void TReportContentHandler::Close()
{
    if (!FRelay)
        return;
    FClientActionHandler->Deactivate();
    // Without a linked report there is nobody to notify, only the relay to free.
    if (FReport) {
        FRelay->Notify(MakeReportMessage(rmCloseQuery), nullptr);
        FRelay->Notify(MakeReportMessage(rmDetach), nullptr);
    }
    FReport = TObserverPtr();
    FRelay.reset();
}
