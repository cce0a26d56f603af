/*
 * Implements the tree node that document templates are built from. Loading reads a node's layout
 * and visibility, then creates its sub-elements by class name and lets each load itself, so one
 * call on a top element builds the whole subtree; saving walks the same way. Binding, resetting
 * and unbinding also run from parent to children. A change travels separately, along the
 * dependents recorded by RegisterDependent, while UpdateViews refreshes the views attached to a
 * single element. Sub-elements are owned; parent, dependents, views, value and bound object are
 * plain pointers.
 */
#include "documents/elements/DocumentElement.h"

#include "documents/elements/DocumentElementClasses.h"
#include "documents/model/DocumentView.h"
#include "documents/model/TemplateReading.h"
#include "objmodel/dom/DOMEntity.h"
#include "objmodel/dom/DOMEntitySet.h"
#include "platform/core/Exception.h"

#include <algorithm>

namespace {

// Deeper templates are refused instead of exhausting the stack.
constexpr int MaxElementDepth = 32;

}  // namespace

TDocumentElement::TDocumentElement(TDocument* document) : FDocument(document) {}

TDocumentElement::~TDocumentElement() = default;

TEzPropertyValue* TDocumentElement::GetValue()
{
    return FValue;
}

// Only the value pointers of the subtree are dropped; the bound object and class name stay as they
// were.
void TDocumentElement::ResetValue()
{
    FValue = nullptr;
    for (const auto& e : FSubElements)
        e->ResetValue();
}

void TDocumentElement::Clear()
{
    FreeSubElements();
}

void TDocumentElement::FreeSubElements()
{
    FSubElements.clear();
}

// Counts the parents above: 0 for an element without a parent, 2 for a grandchild of one.
int TDocumentElement::Depth() const
{
    int depth = 0;
    for (const TDocumentElement* p = FParent; p; p = p->FParent)
        ++depth;
    return depth;
}

void TDocumentElement::LoadFromEntity(TDOMEntity& entity)
{
    std::unique_ptr<TDOMEntity> element = RequiredObject(entity, "Element");
    std::unique_ptr<TDOMEntity> layout = RequiredObject(*element, "Layout");
    FLayout.LoadFromEntity(*layout);
    // Reset first, so that an entity without "Visible" gives a visible element even if this one
    // was hidden before.
    FVisible = true;
    const Variant visible = OptionalValue(entity, "Visible");
    if (!visible.IsNull())
        FVisible = visible.ToBool();
    std::unique_ptr<TDOMEntitySet> subElements = OptionalSet(entity, "SubElements", "TSubElement");
    if (!subElements)
        return;
    // Checks the depth the children would have: an element at depth 31 may still hold some (32 is
    // not above 32), one at depth 32 may not. The test comes before the count, so even an empty
    // set is refused there.
    if (Depth() + 1 > MaxElementDepth)
        RaiseTemplateError(entity, QStringLiteral("elements are nested deeper than %1 levels").arg(MaxElementDepth));
    for (int i = 0; i < subElements->GetCount(); ++i) {
        std::unique_ptr<TDOMEntity> item = subElements->GetItem(i);
        const QString className = RequiredValue(*item, "ElementClassName").ToString();
        std::unique_ptr<TDocumentElement> created = CreateDocumentElement(className, FDocument);
        if (!created)
            throw lw::Exception(QStringLiteral("Cannot Create Element Instance Unknown Class: %1").arg(className));
        // Adding comes before loading because Depth follows the parent pointers: a child loaded
        // while still detached would count itself as depth 0, and the nesting limit would never be
        // reached.
        TDocumentElement* added = AddSubElement(std::move(created));
        added->LoadFromEntity(*item);
    }
}

void TDocumentElement::SaveToEntity(TDOMEntity& entity)
{
    std::unique_ptr<TDOMEntity> element = entity.GetObject(QStringLiteral("Element"), QStringLiteral("TDocumentElement"), true);
    std::unique_ptr<TDOMEntity> layout = element->GetObject(QStringLiteral("Layout"), QStringLiteral("TElementLayout"), true);
    FLayout.SaveToEntity(*layout);
    entity.SetValue(QStringLiteral("Visible"), FVisible);
    // The set is requested only when some sub-element is persistent; an element with none is saved
    // without "SubElements", which loading accepts.
    bool any = false;
    for (const auto& e : FSubElements)
        any = any || e->Persistent();
    if (!any)
        return;
    std::unique_ptr<TDOMEntitySet> set = entity.GetObjectSet(QStringLiteral("SubElements"), QStringLiteral("TSubElement"), true);
    for (const auto& e : FSubElements) {
        if (!e->Persistent())
            continue;
        std::unique_ptr<TDOMEntity> item = set->Add();
        // The class name is written here, next to what the element saves itself, because loading
        // needs it before there is an object to call.
        item->SetValue(QStringLiteral("ElementClassName"), e->ClassName());
        e->SaveToEntity(*item);
    }
}

// Only passes the call down; clearing anything of its own is left to an override.
void TDocumentElement::Unbind()
{
    for (const auto& e : FSubElements)
        e->Unbind();
}

void TDocumentElement::NotifyDependents(int kind)
{
    // Registration may not add dependents while they are notified; index access keeps it safe anyway.
    for (size_t i = 0; i < FDependents.size(); ++i)
        FDependents[i]->Changed(kind);
}

void TDocumentElement::Changed(int kind)
{
    NotifyDependents(kind);
}

// Notifies this element's dependents first, then those of each sub-element, depth first.
void TDocumentElement::ChangedAll(int kind)
{
    Changed(kind);
    for (size_t i = 0; i < FSubElements.size(); ++i)
        FSubElements[i]->ChangedAll(kind);
}

// Takes ownership. The returned pointer survives later sorting, which moves the owning pointers
// and not the elements themselves.
TDocumentElement* TDocumentElement::AddSubElement(std::unique_ptr<TDocumentElement> element)
{
    TDocumentElement* added = element.get();
    added->FParent = this;
    FSubElements.push_back(std::move(element));
    SortSubElements();
    return added;
}

void TDocumentElement::SortSubElements()
{
    // The sort is stable, so equal indexes keep their present order: elements A, B, C with indexes
    // 2, 1, 1 end as B, C, A.
    std::stable_sort(FSubElements.begin(), FSubElements.end(),
                     [](const auto& a, const auto& b) { return a->FOrderIndex < b->FOrderIndex; });
}

void TDocumentElement::UpdateViews()
{
    for (size_t i = 0; i < FViews.size(); ++i)
        FViews[i]->DisplayValue();
}

// A dependent that is not a document element is not recorded, yet the matching element is still
// returned. The search goes on after a match, since several elements may stand for the same path
// and each has to notify the dependent.
TDependencyScope* TDocumentElement::RegisterDependent(const QString& path, TDependencyScope* dependent)
{
    TDependencyScope* found = nullptr;
    if (path == FPropertyName) {
        auto* element = dynamic_cast<TDocumentElement*>(dependent);
        if (element && std::find(FDependents.begin(), FDependents.end(), element) == FDependents.end())
            FDependents.push_back(element);
        found = this;
    }
    for (const auto& e : FSubElements)
        if (TDependencyScope* inner = e->RegisterDependent(path, dependent))
            found = inner;
    return found;
}

// A view is held once however often it is added, so a single RemoveView detaches it. Views are not
// owned.
void TDocumentElement::AddView(TDocumentView* view)
{
    if (std::find(FViews.begin(), FViews.end(), view) == FViews.end())
        FViews.push_back(view);
}

void TDocumentElement::RemoveView(TDocumentView* view)
{
    FViews.erase(std::remove(FViews.begin(), FViews.end(), view), FViews.end());
}

// Bind does nothing in this class, so a container has to call this from its own override for its
// sub-elements to be bound.
void TDocumentElement::BindSubElements()
{
    for (size_t i = 0; i < FSubElements.size(); ++i)
        FSubElements[i]->Bind();
}

void TDocumentElement::AfterBindSubElements()
{
    for (size_t i = 0; i < FSubElements.size(); ++i)
        FSubElements[i]->AfterBind();
}
