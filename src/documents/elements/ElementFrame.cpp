/*
 * Builds the widgets around a property's control in two styles, with a caption bar above the
 * control or a caption at its left. Each constructor creates the outer panel, caption label and
 * inner panel at a provisional size; PlaceControl puts the control into the inner panel, and
 * ApplyLayout sets the final geometry. Anchors carry a new size on to the children. With the
 * caption at the left, the inner panel's position depends on the label's width, so the caption
 * should be set before ApplyLayout runs.
 */
#include "documents/elements/ElementFrame.h"

#include "documents/elements/ElementLayout.h"
#include "platform/ui/widgets/AnchorLayout.h"
#include "platform/ui/widgets/TemplateColor.h"

#include <QLabel>
#include <QPainter>

using lw::ui::AnchorLayout;

namespace {

constexpr int CaptionHeight = 13;
const QSize DefaultPanelSize(185, 41);
constexpr int AllSides = AnchorLayout::akLeft | AnchorLayout::akTop | AnchorLayout::akRight | AnchorLayout::akBottom;

// A filled rectangle with a one-pixel outline.
class TShape : public QWidget {
public:
    TShape(QWidget* parent, quint32 pen, quint32 brush) : QWidget(parent), FPen(pen), FBrush(brush) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(lw::ui::TemplateColor(FPen));
        p.setBrush(lw::ui::TemplateColor(FBrush));
        // An outline drawn by drawRect reaches one pixel past the rectangle's width and height, so
        // the rectangle is shrunk by one to keep the right and bottom edges visible: a bar 14 high
        // is drawn on rows 0 to 13.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    quint32 FPen;
    quint32 FBrush;
};

void Anchor(QWidget* child, int anchors)
{
    AnchorLayout::Of(child->parentWidget())->Set(child, AnchorLayout::Align::None, anchors);
}

}  // namespace

QWidget* MakeFlatPanel(QWidget* parent, quint32 color)
{
    auto* panel = new QWidget(parent);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, lw::ui::TemplateColor(color));
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
    return panel;
}

TElementFrame::TElementFrame(QWidget* container) : FContainer(container) {}

void TElementFrame::PlaceControl(QWidget* control)
{
    // The parent comes first, since the geometry is relative to it.
    control->setParent(FInnerPanel);
    control->setGeometry(0, 0, FInnerPanel->width(), FInnerPanel->height());
    Anchor(control, AllSides);
}

void TElementFrame::SetCaption(const QString& caption)
{
    FCaptionLabel->setText(caption);
    CaptionChanged();
}

THeaderElementFrame::THeaderElementFrame(QWidget* container) : TElementFrame(container)
{
    FOuterPanel = new QWidget(container);
    FOuterPanel->resize(DefaultPanelSize);
    const int w = FOuterPanel->width();
    const int h = FOuterPanel->height();
    // Siblings created later lie on top, so the order border, bar, label, inner panel is also the
    // order from back to front.
    auto* border = new TShape(FOuterPanel, lw::ui::clGray, lw::ui::clWhite);
    border->setGeometry(0, 0, w, h);
    Anchor(border, AllSides);
    auto* bar = new TShape(FOuterPanel, lw::ui::clGray, lw::ui::clGray);
    bar->setGeometry(0, 0, w, 14);
    Anchor(bar, AnchorLayout::akLeft | AnchorLayout::akTop | AnchorLayout::akRight);
    FCaptionLabel = new QLabel(QStringLiteral("Header"), FOuterPanel);
    FCaptionLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    QPalette palette = FCaptionLabel->palette();
    palette.setColor(QPalette::WindowText, lw::ui::TemplateColor(lw::ui::clWhite));
    FCaptionLabel->setPalette(palette);
    FCaptionLabel->setGeometry(0, 0, w, CaptionHeight);
    Anchor(FCaptionLabel, AnchorLayout::akLeft | AnchorLayout::akTop | AnchorLayout::akRight);
    FInnerPanel = new QWidget(FOuterPanel);
    // At the default 185 by 41 this gives 181 by 24 at (2, 15), which leaves two pixels free at
    // the left, right and bottom.
    FInnerPanel->setGeometry(2, CaptionHeight + 2, w - 4, h - CaptionHeight - 4);
    Anchor(FInnerPanel, AllSides);
}

void THeaderElementFrame::ApplyLayout(const TElementLayout& layout)
{
    FOuterPanel->move(layout.Left, layout.Top);
    // A width or height of 0 keeps the current one, at first the default panel size.
    if (layout.Width != 0)
        FOuterPanel->resize(layout.Width, FOuterPanel->height());
    if (layout.Height != 0)
        FOuterPanel->resize(FOuterPanel->width(), layout.Height);
    AnchorLayout::Of(FOuterPanel)->Apply();
}

TFooterElementFrame::TFooterElementFrame(QWidget* container) : TElementFrame(container)
{
    FOuterPanel = MakeFlatPanel(container, lw::ui::clWindow);
    FOuterPanel->resize(DefaultPanelSize);
    FCaptionLabel = new QLabel(QStringLiteral("Header"), FOuterPanel);
    FCaptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = FCaptionLabel->palette();
    palette.setColor(QPalette::WindowText, lw::ui::TemplateColor(lw::ui::clBlack));
    FCaptionLabel->setPalette(palette);
    FCaptionLabel->move(2, 3);
    CaptionChanged();
    FInnerPanel = MakeFlatPanel(FOuterPanel, lw::ui::clWindow);
}

void TFooterElementFrame::CaptionChanged()
{
    FCaptionLabel->resize(FCaptionLabel->fontMetrics().horizontalAdvance(FCaptionLabel->text()), CaptionHeight);
}

void TFooterElementFrame::ApplyLayout(const TElementLayout& layout)
{
    FOuterPanel->setGeometry(layout.Left, layout.Top, layout.Width, layout.Height);
    const int label = FCaptionLabel->width();
    // With a label 50 wide in a panel 200 wide, the inner panel starts at 60 and is 138 wide,
    // ending two pixels before the right edge.
    FInnerPanel->setGeometry(label + 10, 0, FOuterPanel->width() - label - 12, FOuterPanel->height());
    Anchor(FInnerPanel, AllSides);
    AnchorLayout::Of(FInnerPanel)->Apply();
}
