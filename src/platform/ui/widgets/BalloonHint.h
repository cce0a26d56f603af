#pragma once

#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace lw::ui {

// A message balloon pointing at a control: a frameless tool window that never
// takes the focus, with the style's warning (kind 1) or information (kind 2)
// icon, a bold title and the text. It hides by itself when its time is up,
// when cancelled, and goes with the control (its parent).
class BalloonHint : public QWidget {
    Q_OBJECT
public:
    enum Kind { None = 0, Warning = 1, Information = 2 };

    explicit BalloonHint(QWidget* control);

    void ShowBalloon(int kind, const QString& title, const QString& text, int milliseconds = 5000);
    void Cancel();

    int MessageKind() const { return FKind; }
    const QString& Title() const { return FTitle; }
    const QString& Text() const { return FText; }
    QTimer& Timer() { return FTimer; }
    QWidget* Control() const { return FControl; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void UpdateShape();
    QPainterPath Outline() const;
    QRect TextRect() const;
    QPointer<QWidget> FControl;
    QTimer FTimer;
    int FKind = None;
    QString FTitle;
    QString FText;
};

}  // namespace lw::ui
