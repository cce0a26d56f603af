#include "shell/navigator/ReportContentHandler.h"

#include "shell/navigator/ContentPane.h"
#include "shell/manage/Manage.h"

#include "controls/IReportManager.h"
#include "controls/Pseudobserver.h"
#include "platform/core/DelimitedText.h"
#include "platform/core/Url.h"
#include "reports/PrintContextManager.h"

TReportContentHandler::~TReportContentHandler()
{
    Close();
}

void TReportContentHandler::Open()
{
    Close();
    FRelay = std::make_unique<TPseudobserver>();
}

void TReportContentHandler::Show()
{
    TContentHandler::Show();
    if (!FRelay)
        FRelay = std::make_unique<TPseudobserver>();
    const lw::UrlParts url = lw::UrlParts::Parse(URL());
    QString query = url.Query;
    query.remove(QLatin1Char('?'));
    FPackageName = lw::UrlDecode(lw::DelimitedValue(lw::SplitDelimited(query, QLatin1Char('&')), QStringLiteral("package")));
    FReportName = url.Document;
    FReportName.remove(QStringLiteral(".rpt"));

    TManage* manage = TManage::Instance();
    if (!manage || !manage->ReportManager())
        return;
    QWidget* panel = ContentPane()->ClientPanel();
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
    FReport = report;
    FRelay->Attach(report);
    report->Attach(FRelay->Self());
}

void TReportContentHandler::Close()
{
    if (!FRelay)
        return;
    if (FReport) {
        FRelay->Notify(MakeReportMessage(rmCloseQuery), nullptr);
        FRelay->Notify(MakeReportMessage(rmDetach), nullptr);
    }
    FReport = TObserverPtr();
    FRelay.reset();
}
