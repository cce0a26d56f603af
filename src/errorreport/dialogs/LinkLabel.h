#pragma once

#include <QLabel>

// A label that acts as a link: blue until used, purple after, the hand cursor
// over it.
class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    TLinkLabel(const QString& text, QWidget* parent);

    void SetVisited(bool visited);
    // What a click does (also for tests).
    void click();

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
