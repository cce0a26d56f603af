#pragma once

#include "documents/model/DocumentProperty.h"
#include "objmodel/collections/EzAggregableObject.h"

class TDocumentDetailFooter;

// A details section: its Value is the detail collection at PropertyName of the
// WorkingCopy; its elements bind to a blank line object of the detail class it
// owns (the grid later points BoundObject at the line being edited). A change
// stops here: the grid notifies the section's dependents itself.
class TDocumentDetail : public TDocumentProperty {
public:
    using TDocumentProperty::TDocumentProperty;
    ~TDocumentDetail() override;

    QString ClassName() const override { return QStringLiteral("TDocumentDetail"); }
    bool PassesChanges() const override { return false; }
    void AfterBind() override;
    void Bind() override;
    void Clear() override;
    void LoadFromEntity(TDOMEntity& entity) override;
    void SaveToEntity(TDOMEntity& entity) override;
    void Changed(int kind) override;

    TDocumentDetailFooter* FindDetailFooter() const;
    // Points the section's elements at a line of the collection (or back at the prototype with nil).
    void BindToLine(TEzAggregableObject* line);
    TEzAggregableObject* LinePrototype() const { return FLinePrototype.get(); }

private:
    std::unique_ptr<TEzAggregableObject> FLinePrototype;
};
