#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <vector>

namespace lw::ui {

// Pixel placement with Align and anchors inside one container, re-applied
// whenever the container is resized. Aligned children are stacked (tops from
// the top down, bottoms from the bottom up, then lefts, rights, and "Client"
// takes what remains); an unaligned child keeps, per axis, the margins of its
// anchors as they were against the container's size when it was set.
class AnchorLayout : public QObject {
    Q_OBJECT
public:
    enum Anchor { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
    enum class Align { None, Top, Bottom, Left, Right, Client };

    // "Top", "Bottom", "Left", "Right" or "Client", compared exactly; anything else is none.
    static Align AlignFromText(const QString& text);
    // The container's layout, made on first use (a child object of the container).
    static AnchorLayout* Of(QWidget* container);

    // Places child by its current geometry from now on; an aligned child is placed at once.
    void Set(QWidget* child, Align align, int anchors);
    void Remove(QWidget* child);
    void Apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit AnchorLayout(QWidget* container);
    struct Item {
        QPointer<QWidget> Widget;
        Align Kind = Align::None;
        int Anchors = akLeft | akTop;
        QRect Design;     // the child's geometry when it was set
        QSize Container;  // the container's size then
    };
    QWidget* FContainer;
    std::vector<Item> FItems;
};

}  // namespace lw::ui
