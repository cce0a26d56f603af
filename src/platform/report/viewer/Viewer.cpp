/*
 * Shows a report's pages in a scroll area below a toolbar and carries out the page, zoom, search,
 * print and export commands. ViewReport only marks a load as pending and queues FinishView; page
 * moves, search, print and export run Load themselves if it is still pending. FPage counts from 1,
 * with 0 for no page, while the match fields and PageView count pages from 0. Changes of page,
 * zoom or highlight reach the screen through UpdateView.
 */
#include "platform/report/viewer/Viewer.h"

#include "platform/report/viewer/DialogPrintExportService.h"
#include "platform/report/viewer/PageView.h"
#include "platform/ui/app/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace lw::report {

namespace {

// The zoom box lists these in the same order, so an index into one is an index into the other.
const int ZoomChoices[] = {Viewer::ZoomPageWidth, Viewer::ZoomWholePage, 400, 300, 200, 150, 100, 75, 50, 25};

void ShowError(QWidget* parent, const QString& text)
{
    lw::ui::MessageBox::Show(QApplication::applicationDisplayName(), text, mtError, mbOK, std::nullopt, parent);
}

}  // namespace

Viewer::Viewer(QWidget* parent) : QWidget(parent)
{
    FToolBar = new QToolBar(this);
    FToolBar->setObjectName(QStringLiteral("viewerToolBar"));
    auto add = [this](const QString& name, const QString& text, auto slot) {
        QAction* a = FToolBar->addAction(text, this, slot);
        a->setObjectName(name);
        return a;
    };
    add(QStringLiteral("firstPage"), tr("First"), [this] { ShowFirstPage(); });
    add(QStringLiteral("previousPage"), tr("Previous"), [this] { ShowPreviousPage(); });
    FPageLabel = new QLabel(this);
    FPageLabel->setObjectName(QStringLiteral("pageLabel"));
    FToolBar->addWidget(FPageLabel);
    add(QStringLiteral("nextPage"), tr("Next"), [this] { ShowNextPage(); });
    add(QStringLiteral("lastPage"), tr("Last"), [this] { ShowLastPage(); });
    FToolBar->addSeparator();
    FZoomBox = new QComboBox(this);
    FZoomBox->setObjectName(QStringLiteral("zoom"));
    for (int level : ZoomChoices)
        FZoomBox->addItem(level == ZoomPageWidth ? tr("Page width") : level == ZoomWholePage ? tr("Whole page") : QStringLiteral("%1%").arg(level));
    // Entry 6 is 100, the initial value of FZoomLevel.
    FZoomBox->setCurrentIndex(6);
    // activated fires for the user's choice but not for setCurrentIndex, so Zoom can set the box
    // without being called back.
    connect(FZoomBox, &QComboBox::activated, this, &Viewer::ZoomChosen);
    FToolBar->addWidget(FZoomBox);
    FToolBar->addSeparator();
    FSearchText = new QLineEdit(this);
    FSearchText->setObjectName(QStringLiteral("searchText"));
    FSearchText->setMaximumWidth(160);
    FToolBar->addWidget(FSearchText);
    auto find = [this] {
        if (!FSearchText->text().isEmpty())
            SearchForText(FSearchText->text());
    };
    connect(FSearchText, &QLineEdit::returnPressed, this, find);
    add(QStringLiteral("search"), tr("Find"), find);
    FToolBar->addSeparator();
    add(QStringLiteral("print"), tr("Print"), [this] { PrintReport(); });
    add(QStringLiteral("export"), tr("Export"), [this] { ExportReport(); });

    FView = new PageView;
    FScroll = new QScrollArea(this);
    FScroll->setObjectName(QStringLiteral("pageArea"));
    FScroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    FScroll->setBackgroundRole(QPalette::Dark);
    // The scroll area takes ownership of the page view, which was created without a parent.
    FScroll->setWidget(FView);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FToolBar);
    layout->addWidget(FScroll, 1);
    UpdateView();
}

Viewer::~Viewer() = default;

void Viewer::SetReportSource(ReportPtr report)
{
    // The shown document stays until the next Load.
    FSource = std::move(report);
}

void Viewer::ViewReport()
{
    FLoadPending = true;
    // Two calls before the event loop runs queue two FinishView calls: the first loads, the second
    // finds nothing pending, and both emit their pair of signals.
    QMetaObject::invokeMethod(this, &Viewer::FinishView, Qt::QueuedConnection);
}

void Viewer::FinishView()
{
    emit DownloadStarted(LoadingPages);
    if (FLoadPending)
        Load();
    emit DownloadFinished(LoadingPages);
}

void Viewer::Load()
{
    // Cleared first, so that a FinishView running during the load or its error box does not load
    // again.
    FLoadPending = false;
    // Dropped before the new pages are asked for: if that fails, the view is blank instead of
    // showing the former report.
    FDocument.reset();
    if (FSource) {
        try {
            FDocument = FSource->Pages();
        } catch (const lw::Exception& e) {
            ShowError(this, e.Message());
        }
    }
    FPage = FDocument && FDocument->PageCount() > 0 ? 1 : 0;
    // Match positions index into the former document and would be wrong, or out of range, in the
    // new one.
    FMatchPage = FMatchElement = FMatchOffset = -1;
    FHighlight = QRectF();
    UpdateView();
}

int Viewer::PageCount() const
{
    return FDocument ? FDocument->PageCount() : 0;
}

void Viewer::ShowPage(int page)
{
    if (FLoadPending)
        Load();
    const int count = PageCount();
    // std::clamp needs its lower bound not above the upper one, so an empty document must leave
    // before it.
    if (count == 0)
        return;
    // On page 5 of 5 a move to 6 gives 5 again, which keeps the highlight.
    const int target = std::clamp(page, 1, count);
    if (target != FPage) {
        FPage = target;
        // The rectangle belongs to the page being left. The match fields stay, so the next search
        // still goes on from the last match.
        FHighlight = QRectF();
    }
    UpdateView();
}

void Viewer::ShowFirstPage() { ShowPage(1); }
void Viewer::ShowPreviousPage() { ShowPage(FPage - 1); }
void Viewer::ShowNextPage() { ShowPage(FPage + 1); }
void Viewer::ShowLastPage() { ShowPage(PageCount()); }
void Viewer::ShowNthPage(int page) { ShowPage(page); }

void Viewer::Zoom(int level)
{
    // Zero and negative levels mean 100, and 5000 becomes 1000.
    FZoomLevel = level <= 0 ? 100 : std::min(level, 1000);
    for (int i = 0; i < FZoomBox->count(); ++i)
        if (ZoomChoices[i] == FZoomLevel)
            FZoomBox->setCurrentIndex(i);
    UpdateView();
}

void Viewer::ZoomChosen(int index)
{
    if (index >= 0 && index < int(std::size(ZoomChoices)))
        Zoom(ZoomChoices[index]);
}

double Viewer::Scale() const
{
    // A point is 1/72 inch: at 96 dpi the actual size is 1.333 pixels per point, and a zoom of 150
    // gives 2.
    const double actual = logicalDpiX() / 72.0;
    if (!FDocument)
        return actual * FZoomLevel / 100.0;
    const QSizeF page = FDocument->PageExtent();
    // maximumViewportSize is the room without scroll bars, so the scale does not depend on whether
    // bars are showing at the moment.
    const QSize room = FScroll->maximumViewportSize() - QSize(2, 2);
    // The width of the vertical scroll bar is set aside in advance, so that its appearing does not
    // cover part of a page fitted to the width.
    const double widthScale = std::max(1, room.width() - FScroll->verticalScrollBar()->sizeHint().width()) / page.width();
    if (FZoomLevel == ZoomPageWidth)
        return widthScale;
    if (FZoomLevel == ZoomWholePage)
        return std::min(std::max(1, room.width()) / page.width(), std::max(1, room.height()) / page.height());
    return actual * FZoomLevel / 100.0;
}

void Viewer::UpdateView()
{
    const int count = PageCount();
    FPageLabel->setText(count > 0 ? tr("%1 of %2").arg(FPage).arg(count) : QString());
    FView->Show(FDocument, FPage - 1, Scale(), FHighlight);
}

void Viewer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Percentages do not depend on the window's size; the two fitted levels do.
    if (FZoomLevel == ZoomPageWidth || FZoomLevel == ZoomWholePage)
        UpdateView();
}

void Viewer::SetDisplayToolbar(bool show)
{
    FToolBar->setVisible(show);
}

bool Viewer::DisplayToolbar() const
{
    // isHidden tells the toolbar's own state; isVisible would also be false while the viewer
    // itself is not on screen.
    return !FToolBar->isHidden();
}

bool Viewer::SearchForText(const QString& text)
{
    if (FLoadPending)
        Load();
    // The page count must not be 0 below, where it is the divisor of the wrap.
    if (text.isEmpty() || PageCount() == 0)
        return false;
    // Walk the texts from just after the current match (or the top of the current
    // page), through the end and round once to where the walk began.
    int page = FMatchPage >= 0 ? FMatchPage : FPage - 1;
    int element = FMatchPage >= 0 ? FMatchElement : 0;
    // One past the last hit, so overlapping hits count: "aa" in "aaa" is found at 0 and then at 1.
    int from = FMatchPage >= 0 ? FMatchOffset + 1 : 0;
    const int count = PageCount();
    // One round more than there are pages, to visit the starting page again from its top: from
    // page 2 of 3 the walk goes 2, 3, 1, 2. A sole match is therefore found again.
    for (int visited = 0; visited <= count; ++visited) {
        const auto& elements = FDocument->Pages[size_t(page)].Elements;
        // The offset holds for the first element alone; the loop step resets it, also after a
        // continue.
        for (; element < int(elements.size()); ++element, from = 0) {
            const Element& e = elements[size_t(element)];
            if (e.Type != Element::Kind::Text)
                continue;
            const qsizetype at = e.Text.indexOf(text, from, Qt::CaseInsensitive);
            if (at < 0)
                continue;
            FMatchPage = page;
            FMatchElement = element;
            FMatchOffset = int(at);
            FPage = page + 1;
            // The whole text element is highlighted, not just the characters found.
            FHighlight = e.Rect;
            UpdateView();
            // Comes after UpdateView, which gives the page view the size that the scrolling relies
            // on; the centre is turned from points into pixels.
            FScroll->ensureVisible(qRound(e.Rect.center().x() * Scale()), qRound(e.Rect.center().y() * Scale()));
            return true;
        }
        page = (page + 1) % count;
        element = 0;
        from = 0;
    }
    lw::ui::MessageBox::Show(QApplication::applicationDisplayName(), tr("Text \"%1\" not found.").arg(text), mtInformation,
                             mbOK, std::nullopt, this);
    return false;
}

void Viewer::PrintReport()
{
    if (FLoadPending)
        Load();
    if (!FDocument)
        return;
    try {
        // Calls the static form directly, with the viewer as parent, whichever service is
        // installed.
        DialogPrintExportService::Print(*FDocument, this);
    } catch (const EAbort&) {
        // The user cancelled: nothing printed, nothing to say.
    } catch (const lw::Exception& e) {
        ShowError(this, e.Message());
    }
}

void Viewer::ExportReport()
{
    if (FLoadPending)
        Load();
    // Export shows its own error box, so there is nothing to catch here.
    if (FDocument)
        DialogPrintExportService::Export(*FDocument, this);
}

}  // namespace lw::report
