#include "shell/navigator/ReportContentActionHandler.h"

#include "shell/main/ClientActionManager.h"
#include "shell/navigator/ReportContentHandler.h"

#include "controls/manager/Pseudobserver.h"
#include "platform/ui/actions/Action.h"
#include "platform/ui/actions/ActionManager.h"
#include "reports/builders/ReportField.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <iterator>

namespace {

Q_LOGGING_CATEGORY(lcReportActions, "lw.reportpage")

QString PageItem(int page)
{
    return QStringLiteral("Page %1").arg(page);
}

}  // namespace

TReportContentActionHandler::TReportContentActionHandler(TClientActionManager* manager, TReportContentHandler* handler,
                                                         QWidget* reportPanel)
    : TClientActionHandler(manager, QStringLiteral("ReportActions")), FHandler(handler), FReportPanel(reportPanel)
{
}

TReportContentActionHandler::~TReportContentActionHandler()
{
    delete FFindDialog.data();
}

QDialog* TReportContentActionHandler::FindDialog() const
{
    return FFindDialog.data();
}

void TReportContentActionHandler::Initialize()
{
    if (!Initialized()) {
        using H = TReportContentActionHandler;
        AddRecord(TClentActionRecord(QStringLiteral("aSearch"), this, &H::Search));
        AddRecord(TClentActionRecord(QStringLiteral("aPrint"), this, &H::Print));
        AddRecord(TClentActionRecord(QStringLiteral("aExport"), this, &H::Export));
        AddRecord(TClentActionRecord(QStringLiteral("aRefresh"), this, &H::Refresh));
        AddRecord(TClentActionRecord(QStringLiteral("aZoom"), this, &H::Zoom));
        AddRecord(TClentActionRecord(QStringLiteral("aPageChange"), this, &H::PageChange));
        AddRecord(TClentActionRecord(QStringLiteral("aSortAsc"), this, &H::SortAsc));
        AddRecord(TClentActionRecord(QStringLiteral("aSortDesc"), this, &H::SortDesc));
        AddRecord(TClentActionRecord(QStringLiteral("aFirstPage"), this, &H::FirstPage));
        AddRecord(TClentActionRecord(QStringLiteral("aLastPage"), this, &H::LastPage));
        AddRecord(TClentActionRecord(QStringLiteral("aPrevPage"), this, &H::PrevPage));
        AddRecord(TClentActionRecord(QStringLiteral("aNextPage"), this, &H::NextPage));
    }
    TClientActionHandler::Initialize();
}

QComboBox* TReportContentActionHandler::Box(const char* name) const
{
    return FReportPanel ? FReportPanel->findChild<QComboBox*>(QLatin1String(name)) : nullptr;
}

QLabel* TReportContentActionHandler::PageNumberLabel() const
{
    return FReportPanel ? FReportPanel->findChild<QLabel*>(QStringLiteral("lbPageNumber")) : nullptr;
}

void TReportContentActionHandler::SetExportEnabled(bool enabled)
{
    TClientActionManager* manager = ClientActionManager();
    lw::ui::Action* action = manager && manager->ActionManager()
                                 ? manager->ActionManager()->FindAction(QStringLiteral("aExport"))
                                 : nullptr;
    if (!action)
        return;
    if (enabled)
        action->SetVisible(true);
    action->SetEnabled(enabled);
}

void TReportContentActionHandler::Activate()
{
    // A page whose report was not built (or is gone) has nothing to drive: it binds no
    // command and shows no panel.
    if (!FHandler->Report())
        return;
    TClientActionHandler::Activate();
    if (FSetUpDone || !ClientActionManager())
        return;
    FSetUpDone = true;
    FPageLabel = QStringLiteral("of 1+");
    FPages = {PageItem(1), PageItem(2) + QLatin1Char('+')};
    if (QLabel* label = PageNumberLabel())
        label->setText(FPageLabel);
    if (QComboBox* pages = Box("fcbPages")) {
        pages->clear();
        pages->addItems(FPages);
        pages->setCurrentIndex(0);
    }
    if (FReportPanel)
        FReportPanel->show();
    SetExportEnabled(true);

    auto reply = std::make_shared<TSortFieldsReply>();
    Send(rmGetSortFields, reply);
    FSortFields.clear();
    for (const TReportFieldPtr& field : reply->Fields) {
        if (field && field->IsOrderUsed)
            FSortFields.push_back(field);
    }
    if (QComboBox* sort = Box("fcbSortParams")) {
        sort->clear();
        for (const TReportFieldPtr& field : FSortFields)
            sort->addItem(field->Name);
        sort->setCurrentIndex(-1);   // the placeholder "Default"
    }
    SendZoom();
}

void TReportContentActionHandler::Deactivate()
{
    // Only the handler bound now owns the panel: a page released earlier (another
    // report page took the commands over) must not hide the current one's.
    TClientActionManager* manager = ClientActionManager();
    const bool bound = manager && manager->ActiveHandlers().contains(this);
    TClientActionHandler::Deactivate();
    if (!bound)
        return;
    if (FReportPanel)
        FReportPanel->hide();
    if (QComboBox* pages = Box("fcbPages"))
        FPageIndex = pages->currentIndex();
    if (QComboBox* zoom = Box("fcbZoom"))
        FZoomIndex = zoom->currentIndex();
    if (QComboBox* sort = Box("fcbSortParams"))
        FSortIndex = sort->currentIndex();
    SetExportEnabled(false);
}

void TReportContentActionHandler::UpdateAction(lw::ui::Action* action)
{
    TClientActionHandler::UpdateAction(action);
    if (!FReportPanel)
        return;
    FReportPanel->show();
    if (QLabel* label = PageNumberLabel())
        label->setText(FPageLabel);
    if (QComboBox* sort = Box("fcbSortParams")) {
        sort->clear();
        for (const TReportFieldPtr& field : FSortFields)
            sort->addItem(field->Name);
        sort->setCurrentIndex(FSortIndex);
    }
    if (QComboBox* pages = Box("fcbPages")) {
        pages->clear();
        pages->addItems(FPages);
        pages->setCurrentIndex(FPageIndex);
    }
    if (QComboBox* zoom = Box("fcbZoom"))
        zoom->setCurrentIndex(FZoomIndex);
}

void TReportContentActionHandler::Send(int32_t code, TReportPayload payload)
{
    TPseudobserver* relay = FHandler->Relay();
    if (!relay)
        return;
    TReportMessage message = MakeReportMessage(code);
    message.Payload = std::move(payload);
    relay->Notify(message, nullptr);
}

int TReportContentActionHandler::PageInfo()
{
    auto reply = std::make_shared<TPageInfoReply>();
    Send(rmPageInfo, reply);
    return reply->Page;
}

void TReportContentActionHandler::SendZoom()
{
    QComboBox* zoom = Box("fcbZoom");
    const int index = zoom ? zoom->currentIndex() : -1;
    if (index >= 0 && index < int(std::size(ZoomValues)))
        Send(rmZoom, ZoomValues[index]);
}

void TReportContentActionHandler::SendSearch()
{
    if (FFindText)
        Send(rmSearch, FFindText->text());
}

void TReportContentActionHandler::Search(QObject*)
{
    if (!FFindDialog) {
        auto* dialog = new QDialog(FReportPanel ? FReportPanel->window() : nullptr);
        dialog->setObjectName(QStringLiteral("FindDialog"));
        dialog->setWindowTitle(QStringLiteral("Find"));
        dialog->setModal(false);
        auto* layout = new QHBoxLayout(dialog);
        auto* text = new QLineEdit(dialog);
        text->setObjectName(QStringLiteral("edFindText"));
        auto* find = new QPushButton(QStringLiteral("Find"), dialog);
        find->setObjectName(QStringLiteral("btnFind"));
        find->setDefault(true);
        layout->addWidget(new QLabel(QStringLiteral("Find what:"), dialog));
        layout->addWidget(text, 1);
        layout->addWidget(find);
        connect(find, &QPushButton::clicked, this, &TReportContentActionHandler::SendSearch);
        FFindDialog = dialog;
        FFindText = text;
    }
    FFindDialog->show();
    FFindDialog->raise();
    FFindDialog->activateWindow();
}

void TReportContentActionHandler::Print(QObject*)
{
    // The report layer shows its own print errors; what still reaches here is logged.
    try {
        Send(rmPrint);
    } catch (const std::exception& e) {
        qCWarning(lcReportActions).noquote() << "print" << FHandler->URL() << "failed:" << e.what();
    } catch (...) {
        qCWarning(lcReportActions).noquote() << "print" << FHandler->URL() << "failed";
    }
}

void TReportContentActionHandler::Export(QObject*)
{
    Send(rmExport);
}

void TReportContentActionHandler::Refresh(QObject*)
{
    Send(rmPreviewReport);
    SendZoom();
}

void TReportContentActionHandler::Zoom(QObject*)
{
    SendZoom();
}

void TReportContentActionHandler::Sort(bool descending)
{
    QComboBox* sort = Box("fcbSortParams");
    const int index = sort ? sort->currentIndex() : -1;
    if (index < 0 || index >= int(FSortFields.size()))
        return;
    const TReportFieldPtr& field = FSortFields[size_t(index)];
    field->Descending = descending;
    Send(rmRunReport, field);
}

void TReportContentActionHandler::SortAsc(QObject*)
{
    Sort(false);
}

void TReportContentActionHandler::SortDesc(QObject*)
{
    Sort(true);
}

void TReportContentActionHandler::SelectPage(int page)
{
    QComboBox* pages = Box("fcbPages");
    if (pages && page >= 1 && page <= pages->count())
        pages->setCurrentIndex(page - 1);
}

void TReportContentActionHandler::FillPages(int count, bool plus)
{
    QStringList items;
    for (int page = 1; page <= count; ++page)
        items << PageItem(page);
    if (plus && !items.isEmpty())
        items.last() += QLatin1Char('+');
    if (QComboBox* pages = Box("fcbPages")) {
        pages->clear();
        pages->addItems(items);
    }
}

void TReportContentActionHandler::FirstPage(QObject*)
{
    Send(rmFirstPage);
    SelectPage(1);
}

void TReportContentActionHandler::PrevPage(QObject*)
{
    Send(rmPrevPage);
    SelectPage(PageInfo());
}

void TReportContentActionHandler::LastPage(QObject*)
{
    Send(rmLastPage);
    const int last = PageInfo();
    if (last <= 0)
        return;   // nobody answered: the panel stays as it was
    FLastPageKnown = true;
    // The last page is also the highest one seen, or later page choices would
    // remove real pages as if they were the "+" entry.
    FHighestPage = last;
    FPageLabel = QStringLiteral("of %1").arg(last);
    if (QLabel* label = PageNumberLabel())
        label->setText(FPageLabel);
    FillPages(last, false);
    SelectPage(last);
    if (QComboBox* pages = Box("fcbPages")) {
        FPages.clear();
        for (int i = 0; i < pages->count(); ++i)
            FPages << pages->itemText(i);
    }
}

void TReportContentActionHandler::PageBookkeeping(bool next)
{
    QComboBox* pages = Box("fcbPages");
    if (!pages)
        return;
    int page = 0;
    bool lastReached = false;
    if (next) {
        const int index = pages->currentIndex();
        Send(rmNextPage);
        page = PageInfo();
        lastReached = page == index + 1;
    } else {
        const int requested = pages->currentIndex() + 1;
        Send(rmGoToPage, requested);
        page = PageInfo();
        lastReached = page < requested;
    }
    if (page <= 0)
        return;   // nobody answered: the panel stays as it was
    if (lastReached)
        FLastPageKnown = true;
    FHighestPage = qMax(FHighestPage, page);
    FPageLabel = QStringLiteral("of %1").arg(FHighestPage);
    if (!FLastPageKnown)
        FPageLabel += QLatin1Char('+');
    if (QLabel* label = PageNumberLabel())
        label->setText(FPageLabel);
    if (FLastPageKnown) {
        while (pages->count() > FHighestPage)
            pages->removeItem(pages->count() - 1);
    } else {
        FillPages(FHighestPage + 1, true);
    }
    SelectPage(page);
    FPages.clear();
    for (int i = 0; i < pages->count(); ++i)
        FPages << pages->itemText(i);
    if (FReportPanel)
        FReportPanel->update();
}

void TReportContentActionHandler::PageChange(QObject*)
{
    PageBookkeeping(false);
}

void TReportContentActionHandler::NextPage(QObject*)
{
    PageBookkeeping(true);
}
