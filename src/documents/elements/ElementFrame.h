#pragma once

#include <QPointer>
#include <QWidget>

#include <QLabel>
class TElementLayout;

// The caption around a property's control: an outer panel in the container,
// a caption label and an inner panel that holds the control. The widgets
// belong to their parents; the frame only knows them.
class TElementFrame {
public:
    explicit TElementFrame(QWidget* container);
    virtual ~TElementFrame() = default;
    TElementFrame(const TElementFrame&) = delete;
    TElementFrame& operator=(const TElementFrame&) = delete;

    virtual void ApplyLayout(const TElementLayout& layout) = 0;
    // The control fills the inner panel and follows its size.
    void PlaceControl(QWidget* control);
    void SetCaption(const QString& caption);

    QWidget* OuterPanel() const { return FOuterPanel; }
    QLabel* CaptionLabel() const { return FCaptionLabel; }
    QWidget* InnerPanel() const { return FInnerPanel; }

protected:
    virtual void CaptionChanged() {}
    QWidget* FContainer;
    QPointer<QWidget> FOuterPanel;
    QPointer<QLabel> FCaptionLabel;
    QPointer<QWidget> FInnerPanel;
};

// A gray caption bar, 14 pixels high, above the control, in a gray border.
class THeaderElementFrame : public TElementFrame {
public:
    explicit THeaderElementFrame(QWidget* container);
    void ApplyLayout(const TElementLayout& layout) override;
};

// The caption to the left of the control.
class TFooterElementFrame : public TElementFrame {
public:
    explicit TFooterElementFrame(QWidget* container);
    void ApplyLayout(const TElementLayout& layout) override;

protected:
    void CaptionChanged() override;
};

// A panel in a template colour without bevels.
QWidget* MakeFlatPanel(QWidget* parent, quint32 color);
