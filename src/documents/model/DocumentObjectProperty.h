#pragma once

#include "documents/model/DocumentProperty.h"

#include <memory>

class TEzAggregableObjectCollection;

// A link to another object, chosen from a source collection.
class TDocumentObjectProperty : public TDocumentProperty {
public:
    explicit TDocumentObjectProperty(TDocument* document);
    ~TDocumentObjectProperty() override;

    QString ClassName() const override { return QStringLiteral("TDocumentObjectProperty"); }
    void AfterBind() override;
    void Bind() override;
    void LoadFromEntity(TDOMEntity& entity) override;
    void SaveToEntity(TDOMEntity& entity) override;
    void Changed(int kind) override;

    // The collection the lookup offers: evaluated on the WorkingCopy when the text
    // starts with "_", else on the bound object; a named collection ("Classes.",
    // "Collections.") is obtained once and kept.
    TEzAggregableObjectCollection* GetSourceCollection();
    // Points the held object at the chosen one (or at what SourceObjectProperty
    // gives for it), writing its key into the owner, and notifies the dependents
    // when it changed.
    void SelectObject(TEzAggregableObject* chosen);

    const QString& DisplayProperty() const { return FDisplayProperty; }
    const QString& SourceObjectProperty() const { return FSourceObjectProperty; }
    const QString& SourceObjectCollection() const { return FSourceObjectCollection; }
    bool HierarchicalObjectCollection() const { return FHierarchicalObjectCollection; }
    bool IsNamedCollection() const { return FIsNamedCollection; }

private:
    QString FDisplayProperty;
    QString FSourceObjectProperty;
    QString FSourceObjectCollection;
    bool FHierarchicalObjectCollection = false;
    bool FIsNamedCollection = false;
    // The last source: the graph's, a caching provider's, or FOwnedSource.
    TEzAggregableObjectCollection* FSourceCollection = nullptr;
    // The source when the collection provider handed it over: kept until replaced or freed with the element.
    std::unique_ptr<TEzAggregableObjectCollection> FOwnedSource;
};
