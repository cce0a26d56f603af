/*
 * Lays out a row of fixed-width labels edge to edge, shifted left by a scroll offset. Adding a
 * panel, changing a width or changing the offset ends in Arrange, which places all labels again.
 * Calls with an index outside the list do nothing, or return 0 or an empty string.
 */
#include "platform/ui/grids/FooterBar.h"

#include <QLabel>

namespace lw::ui {

FooterBar::FooterBar(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    setFixedHeight(fontMetrics().height() + 6);
}

void FooterBar::ClearPanels()
{
    qDeleteAll(FPanels);
    FPanels.clear();
}

void FooterBar::AddPanel(int width)
{
    auto* panel = new QLabel(this);
    panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    panel->setContentsMargins(2, 0, 4, 0);
    panel->setFixedWidth(width);
    // A child created after its parent is already visible stays hidden until it is shown
    // explicitly.
    panel->show();
    FPanels.append(panel);
    Arrange();
}

void FooterBar::SetPanelWidth(int index, int width)
{
    if (index < 0 || index >= FPanels.size())
        return;
    FPanels[index]->setFixedWidth(width);
    Arrange();
}

int FooterBar::PanelWidth(int index) const
{
    return index >= 0 && index < FPanels.size() ? FPanels[index]->width() : 0;
}

void FooterBar::SetPanelText(int index, const QString& text)
{
    if (index >= 0 && index < FPanels.size())
        FPanels[index]->setText(text);
}

QString FooterBar::PanelText(int index) const
{
    return index >= 0 && index < FPanels.size() ? FPanels[index]->text() : QString();
}

int FooterBar::PanelLeft(int index) const
{
    return index >= 0 && index < FPanels.size() ? FPanels[index]->x() : 0;
}

void FooterBar::SetOffset(int pixels)
{
    if (pixels == FOffset)
        return;
    FOffset = pixels;
    Arrange();
}

// The running x starts each panel where the one before ends: with an offset of 30 and widths of 50
// and 40, the left edges are -30 and 20.
void FooterBar::Arrange()
{
    int x = -FOffset;
    for (QLabel* panel : std::as_const(FPanels)) {
        panel->setGeometry(x, 0, panel->width(), height());
        x += panel->width();
    }
}

}  // namespace lw::ui
