#pragma once

#include "documents/elements/DocumentElement.h"

// The document's footer: its elements bind to the WorkingCopy (no AfterBind pass).
class TDocumentFooter : public TDocumentElement {
public:
    using TDocumentElement::TDocumentElement;

    QString ClassName() const override { return QStringLiteral("TDocumentFooter"); }
    void Bind() override;
    void LoadFromEntity(TDOMEntity& entity) override;
    void SaveToEntity(TDOMEntity& entity) override;
};
