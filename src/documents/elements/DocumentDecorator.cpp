/*
 * Turns a bound document into controls by walking its element tree and picking a decorative
 * element by class and SimpleType. Decorate clears the old sections, builds new ones into
 * FSections and then aligns them; DisplayAll and StoreAll later move values between document and
 * controls, section by section. The digest, blank-line and failing-line methods walk the same tree
 * but treat a grid as one unit, reading its lines through the grid and not through its children.
 * FSections owns the top elements, and Clear takes everything down in a fixed order: listeners,
 * widgets, elements.
 */
#include "documents/elements/DocumentDecorator.h"

#include "documents/elements/DecorativeElements.h"
#include "documents/model/Document.h"
#include "documents/model/DocumentDetail.h"
#include "documents/elements/DocumentDetailsDecorativeElement.h"
#include "documents/model/DocumentExpressionProperty.h"
#include "documents/elements/DocumentFooter.h"
#include "documents/elements/DocumentHeader.h"
#include "documents/model/DocumentObjectProperty.h"
#include "documents/model/DocumentSimpleProperty.h"
#include "documents/elements/DocumentStaticTextElement.h"
#include "documents/elements/DocumentValidatorElement.h"
#include "documents/validators/DocumentValidator.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectReference.h"
#include "platform/ui/widgets/AnchorLayout.h"

#include <QStringList>
#include <functional>

namespace {

// CreateControls is virtual, so it runs as a second step once T is fully constructed. It also runs
// before the element joins its parent; if it throws, the unique_ptr frees the half-built element.
template <class T>
std::unique_ptr<TDecorativeElement> Make(TDocumentDecorator* decorator, TDecorativeElement* parent,
                                         TDocumentElement* element)
{
    std::unique_ptr<TDecorativeElement> made = std::make_unique<T>(decorator, parent, element);
    made->CreateControls();
    return made;
}

// The decorative element for an element's class (the later test wins); nil for none.
std::unique_ptr<TDecorativeElement> MakeFor(TDocumentDecorator* decorator, TDecorativeElement* parent,
                                            TDocumentElement* element)
{
    if (dynamic_cast<TDocumentObjectProperty*>(element))
        return Make<TObjectDecorativeElement>(decorator, parent, element);   // shown even when invisible
    if (!element->Visible())
        return nullptr;
    if (dynamic_cast<TDocumentExpressionProperty*>(element))
        return Make<TTextDecorativeElement>(decorator, parent, element);
    if (auto* simple = dynamic_cast<TDocumentSimpleProperty*>(element)) {
        const QString& type = simple->SimpleType();
        if (type == QLatin1String("String"))
            return Make<TTextDecorativeElement>(decorator, parent, element);
        if (type == QLatin1String("Money"))
            return Make<TCurrencyDecorativeElement>(decorator, parent, element);
        if (type == QLatin1String("Integer"))
            return Make<TSpinDecorativeElement>(decorator, parent, element);
        if (type == QLatin1String("Date"))
            return Make<TDateDecorativeElement>(decorator, parent, element);
        return nullptr;
    }
    if (dynamic_cast<TDocumentStaticTextElement*>(element))
        return Make<TStaticTextDecorativeElement>(decorator, parent, element);
    if (dynamic_cast<TDocumentDetail*>(element))
        return Make<TDocumentDetailsDecorativeElement>(decorator, parent, element);
    if (dynamic_cast<TDocumentFooter*>(element))
        return Make<TFooterDecorativeElement>(decorator, parent, element);
    if (dynamic_cast<TDocumentValidatorElement*>(element))
        return Make<TValidatorDecorativeElement>(decorator, parent, element);
    if (dynamic_cast<TDocumentHeader*>(element))
        return Make<THeaderDecorativeElement>(decorator, parent, element);
    return nullptr;
}

// A value as the user sees it set: empty, Null and zero alike (a control shows them alike and
// may store one for another), a link as the key it points at.
QString ValueDigest(TEzPropertyValue* value)
{
    if (!value)
        return QString();
    Variant shown;
    if (value->Kind() == TEzPropertyValue::TKind::Value)
        shown = value->GetValue();
    else if (value->Kind() == TEzPropertyValue::TKind::Object && value->GetAsObject())
        shown = value->GetAsObject()->GetObjectID();
    // Null, an empty text and 0 all give an empty digest, so a spin edit that stores 0 over Null
    // does not count as a change, while 5 gives "5".
    if (shown.IsEmptyOrNull() || (shown.IsNumeric() && shown.ToDouble() == 0))
        return QString();
    return shown.ToString();
}

// Adds the texts of the children before the element's own. A grid's children are not walked: they
// are bound to the selected line, and the digest would change with the selection.
void AddDigest(TDecorativeElement* shown, QStringList& parts)
{
    if (auto* grid = dynamic_cast<TDocumentDetailsDecorativeElement*>(shown)) {
        // LineValues ends a line with a null, which becomes a newline text here. A line holding 5
        // and an empty value adds "5", "" and the newline, so a further line changes the digest
        // even when its values are all empty.
        for (TEzPropertyValue* value : grid->LineValues())
            parts << (value ? ValueDigest(value) : QStringLiteral("\n"));
        return;
    }
    for (int i = 0; i < shown->ChildCount(); ++i)
        AddDigest(shown->GetChild(i), parts);
    auto* property = dynamic_cast<TDocumentProperty*>(shown->Element());
    // A computed value is left out: the user cannot edit it, and it can change without an edit of
    // its own.
    if (property && !dynamic_cast<TDocumentExpressionProperty*>(property))
        parts << ValueDigest(property->GetValue());
}

}  // namespace

TDocumentDecorator::TDocumentDecorator(QWidget* panel, TEZDataProvider* provider) : FPanel(panel), FProvider(provider)
{
}

TDocumentDecorator::~TDocumentDecorator()
{
    Clear();
}

void TDocumentDecorator::Decorate(TDocument* document)
{
    FDocument = document;
    Build();
    AlignAll();
}

// The order used here becomes the order of FSections, and so the order in which values are
// displayed, stored and written to the digest.
void TDocumentDecorator::Build()
{
    Clear();
    DecorateElement(FDocument->Header(), nullptr);
    for (int i = 0; i < FDocument->DetailCount(); ++i)
        DecorateElement(FDocument->GetDetail(i), nullptr);
    DecorateElement(FDocument->Footer(), nullptr);
}

// An element that gets no decorative element ends the walk there: its sub-elements are not shown
// either. Ownership moves to the parent or, for a top element, to FSections, so the raw pointer is
// taken before the move.
TDecorativeElement* TDocumentDecorator::DecorateElement(TDocumentElement* element, TDecorativeElement* parent)
{
    std::unique_ptr<TDecorativeElement> made = MakeFor(this, parent, element);
    if (!made)
        return nullptr;
    TDecorativeElement* shown = made.get();
    if (parent)
        parent->AddChild(std::move(made));
    else
        FSections.push_back(std::move(made));
    for (int i = 0; i < element->SubElementCount(); ++i)
        DecorateElement(element->GetSubElement(i), shown);
    // Must follow the children: a grid's Realign turns them into column editors and would find
    // none if it ran earlier.
    shown->Realign();
    return shown;
}

void TDocumentDecorator::AlignAll()
{
    for (const auto& section : FSections)
        section->AlignAll();
    // The panel's own layout comes after the sections are aligned. FPanel is a QPointer, so it
    // reads null once the panel has been deleted.
    if (FPanel)
        lw::ui::AnchorLayout::Of(FPanel)->Apply();
}

void TDocumentDecorator::DisplayAll()
{
    for (size_t i = 0; i < FSections.size(); ++i) {
        FSections[i]->DisplayValue();
        // Applied again with each display, so a read-only flag set before the sections were built
        // reaches their new controls too.
        FSections[i]->SetEnabled(!FReadOnly);
    }
}

void TDocumentDecorator::StoreAll()
{
    for (size_t i = 0; i < FSections.size(); ++i)
        FSections[i]->StoreValue();
}

void TDocumentDecorator::SetReadOnly(bool flag)
{
    FReadOnly = flag;
    for (const auto& section : FSections)
        section->SetEnabled(!flag);
}

void TDocumentDecorator::Clear()
{
    // A focused editor reports focus-out while it is deleted: nothing may listen by then.
    for (const auto& section : FSections)
        section->Unhook();
    // The widgets go while their elements still live, because PlacedWidget is asked of the
    // element; the elements are freed only in the last loop, from the last section to the first.
    for (const auto& section : FSections)
        delete section->PlacedWidget();
    while (!FSections.empty())
        FSections.pop_back();
}

TDecorativeElement* TDocumentDecorator::Find(const TDocumentElement* element) const
{
    for (const auto& section : FSections)
        if (TDecorativeElement* found = section->Find(element))
            return found;
    return nullptr;
}

QString TDocumentDecorator::ContentDigest() const
{
    QStringList parts;
    for (const auto& section : FSections)
        AddDigest(section.get(), parts);
    return parts.join(QLatin1Char('|'));
}

namespace {

// A grid ends the descent, so action is not run for anything nested inside a grid.
void ForEachGrid(TDecorativeElement* shown, const std::function<void(TDocumentDetailsDecorativeElement*)>& action)
{
    if (auto* grid = dynamic_cast<TDocumentDetailsDecorativeElement*>(shown)) {
        action(grid);
        return;
    }
    for (int i = 0; i < shown->ChildCount(); ++i)
        ForEachGrid(shown->GetChild(i), action);
}

}  // namespace

void TDocumentDecorator::DropBlankLines()
{
    for (const auto& section : FSections)
        ForEachGrid(section.get(), [](TDocumentDetailsDecorativeElement* grid) {
            grid->DropBlankLine();
        });
}

// Takes the messages in the validator's order and passes over those that are not errors, that
// refer to no line, or whose line no grid holds.
bool TDocumentDecorator::ShowFirstFailingLine(const TDocumentValidator* validator)
{
    if (!validator)
        return false;
    for (int i = 0; i < validator->MessageCount(); ++i) {
        const TValidationMessage* message = validator->GetMessage(i);
        TEzAggregableObjectReference* reference = message->ObjectReference();
        TEzAggregableObject* line = reference ? reference->GetReferencedObject() : nullptr;
        if (message->Kind() != TValidationMessage::mkError || !line)
            continue;
        bool shown = false;
        for (const auto& section : FSections)
            ForEachGrid(section.get(), [&](TDocumentDetailsDecorativeElement* grid) {
                // Once one grid has shown the line, the short circuit keeps the later grids from
                // being asked, so their selection stays where it was.
                shown = shown || grid->ShowLine(line);
            });
        if (shown)
            return true;
    }
    return false;
}
