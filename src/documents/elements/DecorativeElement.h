#pragma once

#include "documents/model/DocumentView.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class TDocumentDecorator;
class TDocumentElement;
class TElementFrame;
class TEzPropertyValue;

// The controls that show one document element in the document panel: an
// optional caption frame, the element's control, and the decorative elements
// of its sub-elements. It is one of the element's views while it lives.
// Widgets belong to their Qt parents (so to the panel); this object only
// knows them.
class TDecorativeElement : public TDocumentView {
public:
    TDecorativeElement(TDocumentDecorator* decorator, TDecorativeElement* parent, TDocumentElement* element);
    ~TDecorativeElement() override;
    TDecorativeElement(const TDecorativeElement&) = delete;
    TDecorativeElement& operator=(const TDecorativeElement&) = delete;

    // The second half of creation: the controls (virtual, so after the base is set up).
    virtual void CreateControls() {}
    virtual void SetColor(quint32 color);
    // Lays the children of a container out in rows (no layout of the program relies on it).
    virtual void SetupFrame() {}
    virtual void Realign();
    // Clears ObjectChanged, shows the children, then the element's value.
    void DisplayValue() override;
    // Stores the children, then the element's value.
    virtual void StoreValue();
    virtual void ClearChildren();
    // Disconnects the change and focus hooks of this element and its children.
    virtual void Unhook();

    // Place, then Align and anchors from the layout; the children likewise.
    virtual void AlignAll();
    void SetEnabled(bool enabled);

    int ChildCount() const { return int(FChildren.size()); }
    TDecorativeElement* GetChild(int index) const { return FChildren.at(size_t(index)).get(); }
    // Appends, then keeps the children sorted by their elements' OrderIndex.
    TDecorativeElement* AddChild(std::unique_ptr<TDecorativeElement> child);
    // This element or a descendant shown for element (nil for none).
    TDecorativeElement* Find(const TDocumentElement* element);

    TDocumentDecorator* Decorator() const { return FDecorator; }
    TDocumentElement* Element() const { return FElement; }
    TDecorativeElement* Parent() const { return FParent; }
    QWidget* Container() const { return FContainer; }
    QWidget* Control() const { return FControl; }
    TElementFrame* Frame() const { return FFrame.get(); }
    // The frame's outer panel, or the control.
    QWidget* PlacedWidget() const;
    // Whether sub-elements can be placed in the control (every control but a label).
    virtual bool IsWindowed() const;
    bool ObjectChanged() const { return FObjectChanged; }

protected:
    // Whether Realign chains the children's tab order by OrderIndex.
    virtual bool OrdersTabs() const { return true; }
    // The element's own value shown and stored (the children are done).
    virtual void ShowValue() {}
    virtual void StoreOwnValue() {}
    void SetControl(QWidget* control);
    void SetFrame(std::unique_ptr<TElementFrame> frame);
    // Puts the frame or control at the layout's place.
    void Place();
    // Place, then Align and anchors from the layout (not the children).
    void AlignSelf();
    // Runs a control's event handler: an exception goes to the application's handler.
    void Guard(const std::function<void()>& handler);
    void Hook(QMetaObject::Connection connection) { FHooks << connection; }
    void SetObjectChanged(bool value) { FObjectChanged = value; }
    // Shows the control's text underlined when the value carries the invalid mark.
    void ShowMark(QWidget* control, const TEzPropertyValue* value);

    std::vector<std::unique_ptr<TDecorativeElement>> FChildren;

private:
    TDocumentDecorator* FDecorator;
    TDocumentElement* FElement;
    TDecorativeElement* FParent;
    QWidget* FContainer;
    QPointer<QWidget> FControl;
    std::unique_ptr<TElementFrame> FFrame;
    QList<QMetaObject::Connection> FHooks;
    bool FObjectChanged = false;
};
