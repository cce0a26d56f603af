#pragma once

#include <QMenuBar>
#include <QToolBar>

// A tool bar whose whole background is a gradient across, from button face (left) to
// button highlight (right); its buttons draw over it.
class TActionToolBarEx : public QToolBar {
    Q_OBJECT
public:
    explicit TActionToolBarEx(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The main menu bar, with the tool bars' gradient under its items.
class TActionMainMenuBarEx : public QMenuBar {
    Q_OBJECT
public:
    explicit TActionMainMenuBarEx(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
