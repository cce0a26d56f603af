/*
 * Keeps a tree of display objects parallel to the document elements and passes layout, display and
 * store calls down through it. A node takes its container from the decorator's panel or from its
 * parent's control, so the parent's controls must exist before a child is constructed.
 * DisplayValue and StoreValue run the children first and then the node's own virtual hook. Realign
 * places a node and takes it out of its parent's AnchorLayout; AlignAll enters it there again with
 * its alignment and anchors.
 */
#include "documents/elements/DecorativeElement.h"

#include "documents/elements/DocumentDecorator.h"
#include "documents/elements/DocumentElement.h"
#include "documents/model/DocumentProperty.h"
#include "documents/validators/DocumentValidator.h"
#include "documents/elements/ElementFrame.h"
#include "objmodel/core/EzPropertyValue.h"
#include "platform/core/Exception.h"
#include "platform/ui/widgets/AnchorLayout.h"
#include "platform/ui/app/Application.h"

#include <QLabel>
#include <algorithm>

TDecorativeElement::TDecorativeElement(TDocumentDecorator* decorator, TDecorativeElement* parent,
                                       TDocumentElement* element)
    : FDecorator(decorator), FElement(element), FParent(parent)
{
    if (!parent)
        FContainer = decorator->Panel();
    else if (parent->IsWindowed())
        FContainer = parent->Control();
    else
        throw lw::Exception(QStringLiteral("Cannot Add SubElement Owner Is Not WinControl"));
    // Last on purpose: when the constructor throws above, the element has not been given a view
    // that no longer exists.
    element->AddView(this);
}

TDecorativeElement::~TDecorativeElement()
{
    FElement->RemoveView(this);
    ClearChildren();
}

void TDecorativeElement::SetColor(quint32) {}

void TDecorativeElement::ClearChildren()
{
    // The last child first, so a child never outlives what it was placed in.
    while (!FChildren.empty())
        FChildren.pop_back();
}

void TDecorativeElement::Unhook()
{
    for (const QMetaObject::Connection& hook : std::as_const(FHooks))
        QObject::disconnect(hook);
    FHooks.clear();
    for (const auto& child : FChildren)
        child->Unhook();
}

TDecorativeElement* TDecorativeElement::AddChild(std::unique_ptr<TDecorativeElement> child)
{
    TDecorativeElement* added = child.get();
    FChildren.push_back(std::move(child));
    // The stable sort keeps equal indexes in the order they were added: a new 2 among 1, 2, 5
    // lands after the old 2. Only the owning pointers move, so the returned pointer stays valid.
    std::stable_sort(FChildren.begin(), FChildren.end(), [](const auto& a, const auto& b) {
        return a->Element()->OrderIndex() < b->Element()->OrderIndex();
    });
    return added;
}

// Searches depth first, testing this node before its children, and returns the first match.
TDecorativeElement* TDecorativeElement::Find(const TDocumentElement* element)
{
    if (FElement == element)
        return this;
    for (const auto& child : FChildren)
        if (TDecorativeElement* found = child->Find(element))
            return found;
    return nullptr;
}

QWidget* TDecorativeElement::PlacedWidget() const
{
    if (FFrame)
        return FFrame->OuterPanel();
    return FControl;
}

// False as well before a control is set and after Qt has deleted it, since FControl is a QPointer.
bool TDecorativeElement::IsWindowed() const
{
    return FControl && !qobject_cast<QLabel*>(FControl.data());
}

void TDecorativeElement::SetControl(QWidget* control)
{
    FControl = control;
}

void TDecorativeElement::SetFrame(std::unique_ptr<TElementFrame> frame)
{
    FFrame = std::move(frame);
}

void TDecorativeElement::Place()
{
    QWidget* placed = PlacedWidget();
    if (!placed)
        return;
    // The widget leaves the anchoring of its parent before it is moved; AlignSelf registers it
    // again afterwards.
    lw::ui::AnchorLayout::Of(placed->parentWidget())->Remove(placed);
    const TElementLayout& layout = FElement->Layout();
    if (FFrame) {
        FFrame->ApplyLayout(layout);
    } else {
        placed->move(layout.Left, layout.Top);
        // Zero means the size it has now: a layout of 0 by 24 on a 100 by 30 widget gives 100 by
        // 24.
        placed->resize(layout.Width != 0 ? layout.Width : placed->width(),
                       layout.Height != 0 ? layout.Height : placed->height());
    }
}

void TDecorativeElement::Realign()
{
    Place();
    if (FFrame && FElement->IsPropertyElement()) {
        FFrame->SetCaption(static_cast<TDocumentProperty*>(FElement)->Caption());
        FFrame->ApplyLayout(FElement->Layout());
    }
    if (FControl)
        FControl->setVisible(true);
    // Tab order follows the children's OrderIndex (the children are sorted by it).
    QWidget* previous = nullptr;
    for (const auto& child : FChildren) {
        if (!OrdersTabs())
            break;
        QWidget* control = child->Control();
        // Skipped children do not break the chain: with an edit, a label and another edit,
        // previous still holds the first edit when the second is reached.
        if (!control || !child->Element()->IsPropertyElement() || control->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

void TDecorativeElement::AlignAll()
{
    AlignSelf();
    for (const auto& child : FChildren)
        child->AlignAll();
}

void TDecorativeElement::AlignSelf()
{
    Place();
    if (QWidget* placed = PlacedWidget()) {
        const TElementLayout& layout = FElement->Layout();
        using lw::ui::AnchorLayout;
        const int anchors = (layout.akLeft ? AnchorLayout::akLeft : 0) | (layout.akTop ? AnchorLayout::akTop : 0)
                            | (layout.akRight ? AnchorLayout::akRight : 0)
                            | (layout.akBottom ? AnchorLayout::akBottom : 0);
        AnchorLayout::Of(placed->parentWidget())->Set(placed, AnchorLayout::AlignFromText(layout.Align), anchors);
    }
}

void TDecorativeElement::SetEnabled(bool enabled)
{
    if (FControl)
        FControl->setEnabled(enabled);
}

void TDecorativeElement::DisplayValue()
{
    FObjectChanged = false;
    // Goes by index and reads the size on each pass, so children added during a call do not
    // invalidate the loop as they would an iterator.
    for (size_t i = 0; i < FChildren.size(); ++i)
        FChildren[i]->DisplayValue();
    ShowValue();
}

void TDecorativeElement::StoreValue()
{
    for (size_t i = 0; i < FChildren.size(); ++i)
        FChildren[i]->StoreValue();
    StoreOwnValue();
}

// Qt does not support exceptions passing through its signal delivery, so those derived from
// std::exception end here.
void TDecorativeElement::Guard(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        lw::ui::Application::HandleException(e);
    }
}

void TDecorativeElement::ShowMark(QWidget* control, const TEzPropertyValue* value)
{
    // No value counts as unmarked, so an old underline is taken away.
    const bool invalid = value && (value->Flags() & TDocumentValidator::InvalidMark);
    QFont font = control->font();
    // The font is set only when the underline differs, which spares the control a needless font
    // change.
    if (font.underline() != invalid) {
        font.setUnderline(invalid);
        control->setFont(font);
    }
}
