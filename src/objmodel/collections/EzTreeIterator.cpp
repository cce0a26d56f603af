/*
 * Flattens a tree of business objects into the rows a tree display shows. Build clears everything,
 * adds containers depth first and then lets UpdateVisible pick the shown ones. That pass relies on
 * each parent standing before its children. The containers are handed to the base class to own;
 * the root and the visible list hold bare pointers to them.
 */
#include "objmodel/collections/EzTreeIterator.h"

#include "objmodel/core/EZObject.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/EzPropertyPath.h"

namespace {

// Two business objects stand for the same row: the same class and ObjectID
// (or, unsaved, the same object).
bool SameRow(TEzAggregableObject* a, TEzAggregableObject* b)
{
    if (a == b)
        return true;
    const Variant ida = a->GetObjectID();
    // Without the VarHasValue test, two different unsaved objects could pass as one row.
    return VarHasValue(ida) && a->Row()->ClassName() == b->Row()->ClassName() && ida.Equals(b->GetObjectID());
}

}  // namespace

TEzTreeIterator::TEzTreeIterator(TEzAggregableObjectCollection* collection, const QString& childLinkName)
    : TEzIterator(collection), FChildLinkName(childLinkName),
      FRoot(std::make_unique<TEzTreeContainer>(this, nullptr, 0))
{
}

TEzTreeIterator::~TEzTreeIterator()
{
    FVisible.clear();
    TEzTreeIterator::Clear();
}

void TEzTreeIterator::Clear()
{
    FRoot->Clear();
    FVisible.clear();
    TEzIterator::Clear();
}

void TEzTreeIterator::Build()
{
    Clear();
    TEzAggregableObjectCollection* collection = Collection();
    const int count = collection->GetCount();
    for (int i = 0; i < count; ++i)
        AddNode(collection->GetItem(i), FRoot.get());
    UpdateVisible();
}

void TEzTreeIterator::AddNode(TEzAggregableObject* object, TEzTreeContainer* parent)
{
    // Only the chain of parents is searched, up to the root, which holds no object. A below B
    // below A is dropped with its subtree, while the same row in two separate branches stays.
    for (TEzTreeContainer* ancestor = parent; ancestor && ancestor->Object(); ancestor = ancestor->Parent())
        if (SameRow(ancestor->Object(), object))
            return;
    auto owned = std::make_unique<TEzTreeContainer>(this, parent, parent->Level() + 1);
    TEzTreeContainer* container = owned.get();
    container->SetObject(object);
    parent->AddChild(container);
    AddContainer(std::move(owned));

    TEzPropertyValue* property = GetPropertyByPath(object, FChildLinkName);
    TEzAggregableObjectCollection* children = property ? property->GetAsCollection() : nullptr;
    if (!children)
        return;
    const int count = children->GetCount();
    for (int i = 0; i < count; ++i)
        AddNode(children->GetItem(i), container);
}

void TEzTreeIterator::UpdateVisible()
{
    FVisible.clear();
    TEzTreeContainer* marker = nullptr;
    for (int i = 0; i < ContainerCount(); ++i) {
        auto* c = static_cast<TEzTreeContainer*>(Container(i));
        if (marker && (marker == c->Parent() || marker->Level() >= c->Level()))
            marker = nullptr;
        if (!marker)
            FVisible.push_back(c);
        // The marker is the collapsed node's parent: with A1 collapsed below A, the marker is A,
        // A1's children are skipped, and the next child of A, or any node at A's level or above,
        // ends the skipping.
        if (c->Collapsed() && !marker)
            marker = c->Parent();
    }
}
