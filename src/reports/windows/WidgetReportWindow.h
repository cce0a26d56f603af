#pragma once

// The bounds of a panel or container as IReportWindow answers them: the widget's
// own geometry, each setter changing it only when the value differs.

#include "controls/manager/IReportControl.h"

#include <QWidget>

class TWidgetReportWindow : public IReportWindow {
public:
    explicit TWidgetReportWindow(QWidget* widget) : FWidget(widget) {}

    QWidget* GetHandle() const override { return FWidget; }
    void SetWidth(int value) override
    {
        if (FWidget->width() != value)
            FWidget->resize(value, FWidget->height());
    }
    int GetWidth() const override { return FWidget->width(); }
    void SetTop(int value) override
    {
        if (FWidget->y() != value)
            FWidget->move(FWidget->x(), value);
    }
    int GetTop() const override { return FWidget->y(); }
    // A fixed height holds inside a layout too.
    void SetHeight(int value) override
    {
        if (FWidget->height() != value)
            FWidget->setFixedHeight(value);
    }
    int GetHeight() const override { return FWidget->height(); }
    void SetLeft(int value) override
    {
        if (FWidget->x() != value)
            FWidget->move(value, FWidget->y());
    }
    int GetLeft() const override { return FWidget->x(); }

private:
    QWidget* FWidget;
};
