#pragma once

#include "documents/elements/DocumentElement.h"

// The totals under a details section's lines; its elements bind to the WorkingCopy.
class TDocumentDetailFooter : public TDocumentElement {
public:
    using TDocumentElement::TDocumentElement;

    QString ClassName() const override { return QStringLiteral("TDocumentDetailFooter"); }
    void Bind() override;
};
