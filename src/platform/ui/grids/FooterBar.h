#pragma once

#include <QFrame>
#include <QList>

class QLabel;

namespace lw::ui {

// A status-bar footer: one flat panel per column of a grid, right-aligned text,
// each as wide as its column.
class FooterBar : public QFrame {
    Q_OBJECT
public:
    explicit FooterBar(QWidget* parent = nullptr);

    void ClearPanels();
    void AddPanel(int width);
    int PanelCount() const { return int(FPanels.size()); }
    void SetPanelWidth(int index, int width);
    int PanelWidth(int index) const;
    void SetPanelText(int index, const QString& text);
    QString PanelText(int index) const;
    // Shifts the panels left by the pixels the grid's columns are scrolled.
    void SetOffset(int pixels);
    int Offset() const { return FOffset; }
    // The panel's left edge in the bar.
    int PanelLeft(int index) const;

private:
    void Arrange();
    QList<QLabel*> FPanels;
    int FOffset = 0;
};

}  // namespace lw::ui
