#pragma once

#include "documents/elements/ElementLayout.h"
#include "objmodel/evaluator/DependencyScope.h"

#include <QString>
#include <memory>
#include <vector>

class TDOMEntity;
class TDocument;
class TDocumentView;
class TEzAggregableObject;
class TEzPropertyValue;

// The change kinds passed to NotifyDependents, Changed and ChangedAll.
enum TDocumentChangeKind { dckValue = 0, dckClearValidation = 1, dckCollectValidation = 2, dckShowValidation = 3 };

// A node of a document's element tree: placement, the property path it stands
// for, its sub-elements (owned, sorted by OrderIndex), the property elements to
// notify when it changes, and the views that show it.
class TDocumentElement : public TDependencyScope {
public:
    explicit TDocumentElement(TDocument* document);
    ~TDocumentElement() override;
    TDocumentElement(const TDocumentElement&) = delete;
    TDocumentElement& operator=(const TDocumentElement&) = delete;

    virtual QString ClassName() const { return QStringLiteral("TDocumentElement"); }

    virtual TEzPropertyValue* GetValue();
    virtual void ResetValue();
    virtual void AfterBind() {}
    virtual void Bind() {}
    virtual void Clear();
    virtual void LoadFromEntity(TDOMEntity& entity);
    virtual void SaveToEntity(TDOMEntity& entity);
    virtual void Unbind();
    virtual void NotifyDependents(int kind);
    virtual void Changed(int kind);
    virtual void ChangedAll(int kind);
    // Whether Changed passes a change on to the dependents (the document's cycle check).
    virtual bool PassesChanges() const { return true; }
    virtual bool IsPropertyElement() const { return false; }

    TDocumentElement* AddSubElement(std::unique_ptr<TDocumentElement> element);
    int SubElementCount() const { return int(FSubElements.size()); }
    TDocumentElement* GetSubElement(int index) const { return FSubElements.at(size_t(index)).get(); }
    void SortSubElements();
    void UpdateViews();
    // Every element of this subtree whose PropertyName equals path records the
    // dependent (once); the last one found, depth first, answers.
    TDependencyScope* RegisterDependent(const QString& path, TDependencyScope* dependent) override;

    int DependentCount() const { return int(FDependents.size()); }
    TDocumentElement* Dependent(int index) const { return FDependents.at(size_t(index)); }
    void AddView(TDocumentView* view);
    void RemoveView(TDocumentView* view);

    TElementLayout& Layout() { return FLayout; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible) { FVisible = visible; }
    const QString& PropertyName() const { return FPropertyName; }
    void SetPropertyName(const QString& name) { FPropertyName = name; }
    int OrderIndex() const { return FOrderIndex; }
    void SetOrderIndex(int index) { FOrderIndex = index; }
    TDocumentElement* Parent() const { return FParent; }
    TDocument* Document() const { return FDocument; }
    TEzPropertyValue* Value() const { return FValue; }
    TEzAggregableObject* BoundObject() const { return FBoundObject; }
    void SetBoundObject(TEzAggregableObject* object) { FBoundObject = object; }
    const QString& BoundClassName() const { return FBoundClassName; }
    bool Persistent() const { return FPersistent; }
    // The nesting depth below the document's top elements.
    int Depth() const;

protected:
    void SetValue(TEzPropertyValue* value) { FValue = value; }
    void SetBoundClassName(const QString& name) { FBoundClassName = name; }
    void SetPersistent(bool persistent) { FPersistent = persistent; }
    void BindSubElements();
    void AfterBindSubElements();
    void FreeSubElements();

private:
    TElementLayout FLayout;
    bool FVisible = true;
    QString FPropertyName;
    int FOrderIndex = 0;
    TDocumentElement* FParent = nullptr;
    TDocument* FDocument = nullptr;
    std::vector<std::unique_ptr<TDocumentElement>> FSubElements;
    std::vector<TDocumentElement*> FDependents;   // TElementDependency: the dependent property elements
    std::vector<TDocumentView*> FViews;
    TEzPropertyValue* FValue = nullptr;
    TEzAggregableObject* FBoundObject = nullptr;
    QString FBoundClassName;
    bool FPersistent = true;
};
