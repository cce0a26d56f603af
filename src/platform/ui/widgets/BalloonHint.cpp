/*
 * Shows a timed message under a control, in a borderless window cut to the shape of a balloon.
 * ShowBalloon stores the message, sizes the window from TextRect, places it, and starts the timer
 * that ends in Cancel. Outline gives the one shape that both the window mask and the painting use,
 * and it depends on the current size, so the mask is renewed on show and on resize while visible.
 */
#include "platform/ui/widgets/BalloonHint.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace lw::ui {

namespace {
constexpr int Arrow = 10;   // height of the pointer above the body
constexpr int Pad = 8;
constexpr int IconSize = 16;
constexpr int MaxTextWidth = 320;
}

BalloonHint::BalloonHint(QWidget* control)
    : QWidget(control, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), FControl(control)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, &BalloonHint::Cancel);
}

// Measures with the same fonts, wrap width and 4 pixel gap that paintEvent draws with; change them
// together or the text will not fit the window. The width is at least 60.
QRect BalloonHint::TextRect() const
{
    QFont bold = font();
    bold.setBold(true);
    const QRect title = QFontMetrics(bold).boundingRect(0, 0, MaxTextWidth, 1000, Qt::TextWordWrap, FTitle);
    const QRect text = fontMetrics().boundingRect(0, 0, MaxTextWidth, 1000, Qt::TextWordWrap, FText);
    return QRect(0, 0, std::max({title.width(), text.width(), 60}), title.height() + 4 + text.height());
}

void BalloonHint::ShowBalloon(int kind, const QString& title, const QString& text, int milliseconds)
{
    FKind = kind;
    FTitle = title;
    FText = text;
    const QRect content = TextRect();
    // Text 100 wide and 34 high gives a window of 8 + 16 + 8 + 100 + 8 = 140 by 10 + 8 + 34 + 8 =
    // 60.
    resize(Pad + IconSize + Pad + content.width() + Pad, Arrow + Pad + std::max(IconSize, content.height()) + Pad);
    // The pointer's tip lies Arrow pixels from the window's left edge, so subtracting Arrow puts
    // the tip 20 pixels into the control, or at its middle when it is narrower than 40.
    if (FControl)
        move(FControl->mapToGlobal(QPoint(std::min(20, FControl->width() / 2) - Arrow, FControl->height() - 2)));
    show();
    // show() does nothing to a balloon already on screen, so a replaced message needs its own
    // repaint. Starting the timer again also gives it the full time.
    update();
    FTimer.start(milliseconds);
}

void BalloonHint::Cancel()
{
    FTimer.stop();
    FKind = None;
    hide();
}

QPainterPath BalloonHint::Outline() const
{
    QPainterPath path;
    // The half-pixel inset centres the one-pixel border on whole pixels. The pointer below reaches
    // one pixel into the body so that the two merge into one outline.
    path.addRoundedRect(QRectF(0.5, Arrow + 0.5, width() - 1.0, height() - Arrow - 1.0), 6, 6);
    QPainterPath pointer;
    pointer.moveTo(Arrow, Arrow + 1);
    pointer.lineTo(Arrow, 0.5);
    pointer.lineTo(Arrow * 2.5, Arrow + 1);
    return path.united(pointer);
}

void BalloonHint::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A hidden balloon (most of them, most of the time) is shaped when it shows.
    if (isVisible())
        UpdateShape();
}

void BalloonHint::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    UpdateShape();
}

// The added rectangle spans the full width between the rounded corners, whose radius is 6, so
// converting the outline to whole pixels cannot trim the straight sides. At height 60 it covers
// rows 16 to 53.
void BalloonHint::UpdateShape()
{
    // The shape without relying on a compositor for transparency.
    setMask(QRegion(Outline().toFillPolygon().toPolygon()).united(QRect(0, Arrow + 6, width(), height() - Arrow - 12)));
}

void BalloonHint::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = Outline();
    p.setPen(QColor(118, 118, 118));
    p.setBrush(QColor(255, 255, 225));
    p.drawPath(path);

    // Any kind other than Warning gets the information icon.
    const QStyle::StandardPixmap icon = FKind == Warning ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxInformation;
    style()->standardIcon(icon, nullptr, this).paint(&p, QRect(Pad, Arrow + Pad, IconSize, IconSize));

    QFont bold = font();
    bold.setBold(true);
    const int x = Pad + IconSize + Pad;
    const QRect title = QFontMetrics(bold).boundingRect(0, 0, MaxTextWidth, 1000, Qt::TextWordWrap, FTitle);
    p.setPen(Qt::black);
    p.setFont(bold);
    p.drawText(QRect(x, Arrow + Pad, MaxTextWidth, title.height()), Qt::TextWordWrap, FTitle);
    p.setFont(font());
    p.drawText(QRect(x, Arrow + Pad + title.height() + 4, MaxTextWidth, 1000), Qt::TextWordWrap, FText);
}

}  // namespace lw::ui
