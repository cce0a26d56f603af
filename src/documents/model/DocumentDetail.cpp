/*
 * Binds a details section to its part of the document and supplies the line object that its
 * elements work on. Bind resolves the class of a line and creates a blank prototype of it;
 * BindToLine later switches the elements to a real line and back. The section owns the prototype,
 * not the lines.
 */
#include "documents/model/DocumentDetail.h"

#include "documents/model/Document.h"
#include "documents/elements/DocumentDetailFooter.h"
#include "documents/model/TemplateReading.h"
#include "objmodel/dom/DOMEntity.h"
#include "objmodel/collections/EzAggregableObject.h"

TDocumentDetail::~TDocumentDetail() = default;

void TDocumentDetail::AfterBind()
{
    AfterBindSubElements();
}

void TDocumentDetail::Bind()
{
    TDocumentProperty::Bind();
    if (PropertyName().isEmpty())
        return;
    // A name that does not resolve gives an empty class name, and then the section has neither
    // prototype nor bound object.
    SetBoundClassName(Document()->ResolveDetailClass(Document()->DocumentClassName(), PropertyName()));
    // The sub-elements may still point at the previous prototype until they bind again.
    FLinePrototype = BoundClassName().isEmpty() ? nullptr
                                                : TEzAggregableObject::Create(Document()->Provider(), BoundClassName());
    SetBoundObject(FLinePrototype.get());
    BindSubElements();
}

void TDocumentDetail::Clear()
{
    TDocumentProperty::Clear();
    // Elements may be bound to the prototype, so it goes after the base class has been cleared.
    FLinePrototype.reset();
}

void TDocumentDetail::LoadFromEntity(TDOMEntity& entity)
{
    std::unique_ptr<TDOMEntity> own = RequiredObject(entity, "Detail");
    TDocumentProperty::LoadFromEntity(*own);
}

void TDocumentDetail::SaveToEntity(TDOMEntity& entity)
{
    std::unique_ptr<TDOMEntity> own = entity.GetObject(QStringLiteral("Detail"), QStringLiteral("TDocumentDetail"), true);
    TDocumentProperty::SaveToEntity(*own);
}

void TDocumentDetail::Changed(int)
{
}

TDocumentDetailFooter* TDocumentDetail::FindDetailFooter() const
{
    TDocumentDetailFooter* found = nullptr;
    // Where several exist, the last one is returned.
    for (int i = 0; i < SubElementCount(); ++i)
        if (GetSubElement(i)->ClassName() == QLatin1String("TDocumentDetailFooter"))
            found = static_cast<TDocumentDetailFooter*>(GetSubElement(i));
    return found;
}

void TDocumentDetail::BindToLine(TEzAggregableObject* line)
{
    SetBoundObject(line ? line : FLinePrototype.get());
    for (int i = 0; i < SubElementCount(); ++i) {
        GetSubElement(i)->ResetValue();
        GetSubElement(i)->Bind();
    }
}
