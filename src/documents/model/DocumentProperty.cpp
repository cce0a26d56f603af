/*
 * Ties a template element to one property of a document object and gives its subclasses the shared
 * parts: caption, source expression, validator and error log. Loading supplies the names, then
 * Bind takes the object from the parent and finds the value by path, so a parent must be bound
 * before its children. Value() points either into the object graph or at FOwnedValue, and the code
 * that frees the latter must also replace the pointer. Subclasses call EvaluateSource and
 * ResultObject when a change reaches them.
 */
#include "documents/model/DocumentProperty.h"

#include "documents/model/Document.h"
#include "documents/elements/DocumentValidatorElement.h"
#include "documents/model/TemplateReading.h"
#include "objmodel/dom/DOMEntity.h"
#include "objmodel/evaluator/DocumentEvaluator.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/core/EzPropertyPath.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDocuments, "lw.documents")

TDocumentProperty::TDocumentProperty(TDocument* document) : TDocumentElement(document)
{
    // The sub-elements own the validator; the plain pointer has to be taken before the move, which
    // leaves the local one empty.
    auto validator = std::make_unique<TDocumentValidatorElement>(document);
    FValidatorElement = validator.get();
    AddSubElement(std::move(validator));
}

TDocumentProperty::~TDocumentProperty() = default;

void TDocumentProperty::ResetValue()
{
    // The pointer is dropped before the value it may point at is freed.
    SetValue(nullptr);
    FOwnedValue.reset();
    for (int i = 0; i < SubElementCount(); ++i)
        GetSubElement(i)->ResetValue();
}

void TDocumentProperty::Bind()
{
    if (!FPropertySource.isEmpty())
        Document()->RegisterDependenciesOf(FPropertySource, this);
    if (Parent()) {
        SetBoundObject(Parent()->BoundObject());
        SetBoundClassName(Parent()->BoundClassName());
    } else {
        SetBoundObject(Document()->WorkingCopy());
        SetBoundClassName(Document()->DocumentClassName());
    }
    // Value() may still point at what is freed here, so both branches below must set it anew.
    FOwnedValue.reset();
    if (BoundObject() && !PropertyName().isEmpty()) {
        SetValue(GetPropertyByPath(BoundObject(), PropertyName()));
    } else {
        // Without a bound object or a property name the element gets a value of its own, which
        // OwnsValue reports.
        FOwnedValue = TEzPropertyValue::CreateOwned(nullptr);
        SetValue(FOwnedValue.get());
    }
}

void TDocumentProperty::Clear()
{
    Unbind();
    // The validator dies with the sub-elements, so its pointer is cleared first.
    FValidatorElement = nullptr;
    FreeSubElements();
}

void TDocumentProperty::LoadFromEntity(TDOMEntity& entity)
{
    std::unique_ptr<TDOMEntity> property = RequiredObject(entity, "Property");
    SetPropertyName(RequiredValue(*property, "PropertyName").ToString());
    FPropertySource = OptionalValue(*property, "PropertySource").ToString();
    FCaption = RequiredValue(*property, "Caption").ToString();
    const Variant order = OptionalValue(*property, "OrderIndex");
    SetOrderIndex(order.IsNull() ? 0 : order.ToInt());
    // Clear leaves the element without a validator, hence the test.
    if (FValidatorElement) {
        FValidatorElement->SetWatchedProperty(PropertyName());
        FValidatorElement->SetVisible(true);
    }
    TDocumentElement::LoadFromEntity(*property);
}

void TDocumentProperty::SaveToEntity(TDOMEntity& entity)
{
    std::unique_ptr<TDOMEntity> property = entity.GetObject(QStringLiteral("Property"), QStringLiteral("TDocumentProperty"), true);
    property->SetValue(QStringLiteral("PropertyName"), PropertyName());
    property->SetValue(QStringLiteral("PropertySource"), FPropertySource);
    property->SetValue(QStringLiteral("Caption"), FCaption);
    property->SetValue(QStringLiteral("OrderIndex"), OrderIndex());
    TDocumentElement::SaveToEntity(*property);
}

void TDocumentProperty::Unbind()
{
    TDocumentElement::Unbind();
}

void TDocumentProperty::LogDataError(const QString& text, const QString& error)
{
    // Texts are remembered, not errors: an expression that fails at every refresh is logged once,
    // and a later failure of the same text for another reason is not logged.
    if (FLoggedTexts.contains(text))
        return;
    FLoggedTexts.append(text);
    qCWarning(lcDocuments, "Document %s, element \"%s\": \"%s\" failed: %s", qPrintable(Document()->DocumentName()),
              qPrintable(PropertyName()), qPrintable(text), qPrintable(error));
}

TEzPropertyValue* TDocumentProperty::EvaluateSource()
{
    TDocumentEvaluator* evaluator = Document()->Evaluator();
    evaluator->SetCurrentObject(BoundObject());
    TEzPropertyValue* result = evaluator->Evaluate(PropertySource());
    // A data error is only logged; the result still goes back to the caller, which uses it like
    // any other.
    if (!evaluator->DataError().isEmpty())
        LogDataError(PropertySource(), evaluator->DataError());
    return result;
}

TEzAggregableObject* TDocumentProperty::ResultObject(TEzPropertyValue* result)
{
    return result->Kind() == TEzPropertyValue::TKind::Value ? nullptr : result->GetAsObject();
}
