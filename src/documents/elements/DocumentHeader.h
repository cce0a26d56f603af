#pragma once

#include "documents/elements/DocumentElement.h"

// The document's header: its elements bind to the WorkingCopy.
class TDocumentHeader : public TDocumentElement {
public:
    using TDocumentElement::TDocumentElement;

    QString ClassName() const override { return QStringLiteral("TDocumentHeader"); }
    void AfterBind() override;
    void Bind() override;
    void LoadFromEntity(TDOMEntity& entity) override;
    void SaveToEntity(TDOMEntity& entity) override;
};
