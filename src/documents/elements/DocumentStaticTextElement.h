/*
 * Holds a caption with its color and height, which come from the template and are written back to
 * it; the class offers no setters, so loading is what changes them.
 */
#pragma once

#include "documents/elements/DocumentElement.h"

// A fixed caption.
class TDocumentStaticTextElement : public TDocumentElement {
public:
    using TDocumentElement::TDocumentElement;

    QString ClassName() const override { return QStringLiteral("TDocumentStaticTextElement"); }
    void LoadFromEntity(TDOMEntity& entity) override;
    void SaveToEntity(TDOMEntity& entity) override;

    const QString& Caption() const { return FCaption; }
    int Color() const { return FColor; }
    int Height() const { return FHeight; }

private:
    QString FCaption;
    int FColor = 0;
    int FHeight = 0;
};
