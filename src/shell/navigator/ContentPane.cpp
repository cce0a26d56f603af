/*
 * Runs the page side of a navigator: a header strip over a client panel that one handler at a time
 * fills. Navigate has the factory make a handler for a URL, lets a transient one run and go, and
 * otherwise puts the new one in place of the current handler. Each handler gets its URL first,
 * then Open, then Show. The header's caption and picture are not set by Navigate; they arrive
 * through SetCaption and SetImageIndex, which the content tree calls.
 */
#include "shell/navigator/ContentPane.h"

#include "shell/navigator/ContentHandler.h"
#include "shell/navigator/ContentTree.h"
#include "shell/navigator/Navigator.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace {

constexpr int HeaderHeight = 22;
constexpr int ImageSize = 20;

// A header strip: button-shadow background, a white bold caption at 4,2.
QWidget* MakeHeader(QWidget* parent, QLabel*& label, const QString& caption)
{
    // Qt parents own these widgets: the strip belongs to parent and the caption to the strip, so
    // label is only a borrowed pointer.
    auto* header = new QWidget(parent);
    header->setFixedHeight(HeaderHeight);
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Dark));
    palette.setColor(QPalette::WindowText, Qt::white);
    header->setPalette(palette);
    label = new QLabel(caption, header);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(12);
    font.setBold(true);
    label->setFont(font);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(4, 0, 1, 0);
    layout->setSpacing(0);
    // The stretch of 1 gives the caption the free width, so a widget added later, like the pane's
    // picture, sits at the right edge.
    layout->addWidget(label, 1);
    return header;
}

}  // namespace

QWidget* MakeNavigatorHeader(QWidget* parent, QLabel*& label, const QString& caption)
{
    return MakeHeader(parent, label, caption);
}

TContentPane::TContentPane(TNavigator* navigator, QWidget* hostPanel)
    : FNavigator(navigator), FHandlerFactory(std::make_unique<TContentHandlerFactory>(this))
{
    // The header runs over the page only; the tree has its own.
    FPanel = new QWidget(hostPanel);
    FPanel->setObjectName(QStringLiteral("ContentPane"));
    auto* layout = new QVBoxLayout(FPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FHeaderPanel = MakeHeader(FPanel, FHeaderLabel, QStringLiteral("Folder List"));
    FHeaderPanel->setObjectName(QStringLiteral("ContentHeader"));
    FHeaderImage = new QLabel(FHeaderPanel);
    FHeaderImage->setFixedSize(ImageSize, ImageSize);
    // The cast holds only while MakeHeader gives the strip a QHBoxLayout.
    static_cast<QHBoxLayout*>(FHeaderPanel->layout())->addWidget(FHeaderImage, 0, Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(FHeaderPanel);
    FClientPanel = new QWidget(FPanel);
    FClientPanel->setObjectName(QStringLiteral("ClientPanel"));
    auto* clientLayout = new QVBoxLayout(FClientPanel);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);
    layout->addWidget(FClientPanel, 1);
}

TContentPane::~TContentPane()
{
    CloseHandler();
    FHandlerFactory.reset();
}

void TContentPane::Navigate(const QString& url)
{
    if (url == FCurrentURL)
        return;
    // Made before the current handler is touched, so a URL without a handler leaves the shown page
    // open.
    std::unique_ptr<TContentHandler> handler = FHandlerFactory->CreateHandler(url);
    if (!handler)
        return;
    if (handler->Transient()) {
        handler->SetURL(url);
        // Close runs on both paths and an error still reaches the caller. FCurrentURL is not
        // changed, so the same transient URL can run again.
        try {
            handler->Open();
            handler->Show();
        } catch (...) {
            handler->Close();
            throw;
        }
        handler->Close();
        handler.reset();
        RepaintTreePanel();
        return;
    }
    CloseHandler();
    RepaintTreePanel();
    FCurrentHandler = std::move(handler);
    // Current before Open: a page whose Open fails is still the one shown.
    FCurrentURL = url;
    FCurrentHandler->SetURL(url);
    FCurrentHandler->Open();
    FCurrentHandler->Show();
}

void TContentPane::CloseHandler()
{
    if (!FCurrentHandler)
        return;
    // Freed even when Close raises: the pane must not keep a half-closed view.
    std::unique_ptr<TContentHandler> handler = std::move(FCurrentHandler);
    handler->Close();
}

void TContentPane::SetCaption(const QString& text)
{
    FHeaderLabel->setText(text);
    if (FNavigator)
        FNavigator->SetWindowCaption(text);
}

void TContentPane::SetImageIndex(const QList<QIcon>* images, int index)
{
    // With a one-pixel pen drawRect covers its width plus one: 19 paints pixels 0 to 19 and 17
    // paints 1 to 18, which leaves 2 to 17 for the 16-pixel picture.
    QPixmap picture(ImageSize, ImageSize);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, ImageSize - 1, ImageSize - 1);
    painter.setPen(FHeaderPanel->palette().color(QPalette::Button));
    painter.drawRect(1, 1, ImageSize - 3, ImageSize - 3);
    // An index outside the list leaves the frame empty but is still remembered below.
    if (images && index >= 0 && index < images->size())
        painter.drawPixmap(2, 2, images->at(index).pixmap(16, 16));
    painter.end();
    FHeaderImage->setPixmap(picture);
    FImageIndex = index;
}

void TContentPane::RepaintTreePanel()
{
    if (FNavigator && FNavigator->ContentTree())
        FNavigator->ContentTree()->TreePanel()->update();
}
