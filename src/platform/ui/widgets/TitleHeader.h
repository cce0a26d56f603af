#pragma once

#include <QHeaderView>

#include <functional>

namespace lw::ui {

// A grid's title row whose titles a painter may draw itself: the section's button is
// drawn first, then the painter is asked; unless it clears defaultDrawing the
// title's own text follows as usual.
class TitleHeader : public QHeaderView {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter& canvas, bool& defaultDrawing, const QRect& rect, int section)>;

    explicit TitleHeader(Qt::Orientation orientation, QWidget* parent = nullptr);
    void SetPainter(Painter painter);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    Painter FPainter;
};

}  // namespace lw::ui
