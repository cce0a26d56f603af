#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRegion>

#include <QWidget>

class TLVEditors;

// The editor of one column of an editable list: the control that edits the
// column, floated over the cell of the selected row, and how it is placed.
class TLVEditor : public QObject {
    Q_OBJECT
public:
    explicit TLVEditor(TLVEditors* editors);
    ~TLVEditor() override;

    QWidget* EditControl() const { return FEditControl; }
    // Hooks the control (focus, keys, wheel) and parents it on the list; the
    // previous control gets its parent back. nil leaves the column without editor.
    void SetEditControl(QWidget* control);
    bool Active() const { return FActive; }
    TLVEditors* Editors() const { return FEditors; }
    int Column() const;

    bool ClipToCell() const { return FClipToCell; }
    void SetClipToCell(bool value);
    bool HandleKeys() const { return FHandleKeys; }
    void SetHandleKeys(bool value) { FHandleKeys = value; }
    int MarginTop() const { return FMarginTop; }
    void SetMarginTop(int value);
    int MarginLeft() const { return FMarginLeft; }
    void SetMarginLeft(int value);
    int MarginRight() const { return FMarginRight; }
    void SetMarginRight(int value);
    int MarginBottom() const { return FMarginBottom; }
    void SetMarginBottom(int value);
    // 0 centre, 1 top (left), 2 bottom (right), 3 stretch.
    int VertAlignment() const { return FVertAlignment; }
    void SetVertAlignment(int value);
    int HorzAlignment() const { return FHorzAlignment; }
    void SetHorzAlignment(int value);
    bool PaintBackground() const { return FPaintBackground; }
    void SetPaintBackground(bool value) { FPaintBackground = value; }
    const QRect& LastPlacement() const { return FLastPlacement; }
    void ResetLastPlacement() { FLastPlacement = QRect(); }

    bool IsActive() const;
    bool IsShown() const;
    bool IsFocused() const;
    void Show();
    void Hide();
    void Focus();
    QColor GetColor() const;
    void PlaceInCell(const QRect& cell);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Unhook();

    TLVEditors* FEditors;
    QPointer<QWidget> FEditControl;
    QPointer<QWidget> FSavedParent;
    bool FActive = false;
    bool FClipToCell = false;
    bool FHandleKeys = true;
    int FMarginTop = 0;
    int FMarginLeft = 0;
    int FMarginRight = 0;
    int FMarginBottom = 0;
    int FVertAlignment = 3;
    int FHorzAlignment = 3;
    bool FPaintBackground = true;
    QRect FLastPlacement;
    QRegion FClipRegion;
};
