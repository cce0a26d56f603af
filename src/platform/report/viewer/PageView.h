#pragma once

#include "platform/report/Document.h"

#include <QWidget>
#include <memory>

namespace lw::report {

// Paints one page of a document at a scale, with an optional highlight.
class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);

    void Show(std::shared_ptr<const Document> document, int pageIndex, double pixelsPerPoint, QRectF highlight);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<const Document> FDocument;
    int FPageIndex = -1;
    double FScale = 1;
    QRectF FHighlight;
};

}  // namespace lw::report
