#pragma once

#include "documents/model/DocumentProperty.h"

// A computed value. Each GetValue evaluates the expression on the bound object
// and stores the result in the bound property; a failed evaluation stores Null
// (never a text, never the old value). A failure of the data layer (a failing
// procedure or load) shows as "Error"; missing data, unknown names and syntax
// errors show empty, as half-filled documents must. Views show ShownText and
// never store it back.
class TDocumentExpressionProperty : public TDocumentProperty {
public:
    using TDocumentProperty::TDocumentProperty;

    QString ClassName() const override { return QStringLiteral("TDocumentExpressionProperty"); }
    TEzPropertyValue* GetValue() override;
    void Bind() override;
    void Clear() override;
    void LoadFromEntity(TDOMEntity& entity) override;
    void SaveToEntity(TDOMEntity& entity) override;
    void Changed(int kind) override;

    const QString& ExpressionString() const { return FExpressionString; }
    void SetExpressionString(const QString& text) { FExpressionString = text; }
    // Whether the last computation failed in the data layer.
    bool Failed() const { return FFailed; }
    // What a view shows: "Error" after a data-layer failure, else the value's text.
    QString ShownText() const;

private:
    QString FExpressionString;
    bool FFailed = false;
};
