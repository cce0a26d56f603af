/*
 * Turns a QLabel into a clickable link: a left-button release goes through click(), which
 * recolours the text before emitting clicked().
 */
#include "errorreport/dialogs/LinkLabel.h"

#include <QMouseEvent>

TLinkLabel::TLinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    SetVisited(false);
}

void TLinkLabel::SetVisited(bool visited)
{
    setStyleSheet(visited ? "color: purple; text-decoration: underline;"
                          : "color: blue; text-decoration: underline;");
}

void TLinkLabel::click()
{
    SetVisited(true);
    emit clicked();
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the label does nothing, so dragging off it cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
    QLabel::mouseReleaseEvent(event);
}
