// The header, footer, details footer and static text elements.
#include "documents/model/Document.h"
#include "documents/elements/DocumentDetailFooter.h"
#include "documents/elements/DocumentFooter.h"
#include "documents/elements/DocumentHeader.h"
#include "documents/elements/DocumentStaticTextElement.h"
#include "documents/model/TemplateReading.h"
#include "objmodel/dom/DOMEntity.h"

void TDocumentHeader::Bind()
{
    // The object and class name are set before the sub-elements bind, so that these can already
    // read them from their parent.
    SetBoundObject(Document()->WorkingCopy());
    SetBoundClassName(Document()->DocumentClassName());
    BindSubElements();
}

// The inherited AfterBind is empty, so without this override the pass would stop at the header.
void TDocumentHeader::AfterBind()
{
    AfterBindSubElements();
}

void TDocumentHeader::LoadFromEntity(TDOMEntity& entity)
{
    // The section's data sits in its own "Header" object; the inherited loader is given that
    // object and so looks for "Element", "Visible" and "SubElements" inside it.
    std::unique_ptr<TDOMEntity> own = RequiredObject(entity, "Header");
    TDocumentElement::LoadFromEntity(*own);
}

void TDocumentHeader::SaveToEntity(TDOMEntity& entity)
{
    // Uses the same nesting as LoadFromEntity; the two have to change together.
    std::unique_ptr<TDOMEntity> own = entity.GetObject(QStringLiteral("Header"), QStringLiteral("TDocumentHeader"), true);
    TDocumentElement::SaveToEntity(*own);
}

void TDocumentFooter::Bind()
{
    SetBoundObject(Document()->WorkingCopy());
    SetBoundClassName(Document()->DocumentClassName());
    BindSubElements();
}

void TDocumentFooter::LoadFromEntity(TDOMEntity& entity)
{
    // Same scheme as the header, under the name "Footer".
    std::unique_ptr<TDOMEntity> own = RequiredObject(entity, "Footer");
    TDocumentElement::LoadFromEntity(*own);
}

void TDocumentFooter::SaveToEntity(TDOMEntity& entity)
{
    std::unique_ptr<TDOMEntity> own = entity.GetObject(QStringLiteral("Footer"), QStringLiteral("TDocumentFooter"), true);
    TDocumentElement::SaveToEntity(*own);
}

// Binds to the document's working copy like the header and footer, not to a single line of the
// details.
void TDocumentDetailFooter::Bind()
{
    SetBoundObject(Document()->WorkingCopy());
    SetBoundClassName(Document()->DocumentClassName());
    BindSubElements();
}

void TDocumentStaticTextElement::LoadFromEntity(TDOMEntity& entity)
{
    // Caption, color and height lie beside the common element data in the "StaticText" object, so
    // the inherited loader gets that object too.
    std::unique_ptr<TDOMEntity> own = RequiredObject(entity, "StaticText");
    FCaption = RequiredValue(*own, "Caption").ToString();
    FColor = RequiredValue(*own, "Color").ToInt();
    FHeight = RequiredValue(*own, "Height").ToInt();
    TDocumentElement::LoadFromEntity(*own);
}

void TDocumentStaticTextElement::SaveToEntity(TDOMEntity& entity)
{
    std::unique_ptr<TDOMEntity> own =
        entity.GetObject(QStringLiteral("StaticText"), QStringLiteral("TDocumentStaticTextElement"), true);
    // All three values are written even when unchanged from their defaults, because loading reads
    // each of them as required.
    own->SetValue(QStringLiteral("Caption"), FCaption);
    own->SetValue(QStringLiteral("Color"), FColor);
    own->SetValue(QStringLiteral("Height"), FHeight);
    TDocumentElement::SaveToEntity(*own);
}
