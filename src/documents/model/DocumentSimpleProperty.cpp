/*
 * Holds a plain value with its type, line mode and length limit, and refills it from the property
 * source when something it depends on changes. Loading and saving handle this class's own settings
 * and leave the rest to the base on the nested entity. Changed evaluates the source, stores the
 * result, then refreshes the views.
 */
#include "documents/model/DocumentSimpleProperty.h"

#include "documents/model/Document.h"
#include "documents/model/TemplateReading.h"
#include "objmodel/dom/DOMEntity.h"
#include "objmodel/evaluator/DocumentEvaluator.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/core/EzPropertyPath.h"

void TDocumentSimpleProperty::Clear()
{
    TDocumentProperty::Clear();
}

void TDocumentSimpleProperty::LoadFromEntity(TDOMEntity& entity)
{
    std::unique_ptr<TDOMEntity> own = RequiredObject(entity, "Property");
    FSimpleType = RequiredValue(*own, "Type").ToString();
    const Variant multiLine = OptionalValue(*own, "MultiLine");
    // A missing setting means a single line; likewise a missing length is read as 0.
    FMultiLine = !multiLine.IsNull() && multiLine.ToBool();
    const Variant maxLength = OptionalValue(*own, "MaxLength");
    FMaxLength = maxLength.IsNull() ? 0 : maxLength.ToInt();
    FExpressionString = OptionalValue(*own, "Expression").ToString();
    TDocumentProperty::LoadFromEntity(*own);
}

void TDocumentSimpleProperty::SaveToEntity(TDOMEntity& entity)
{
    std::unique_ptr<TDOMEntity> own =
        entity.GetObject(QStringLiteral("Property"), QStringLiteral("TDocumentSimpleProperty"), true);
    own->SetValue(QStringLiteral("Type"), FSimpleType);
    own->SetValue(QStringLiteral("MultiLine"), FMultiLine);
    own->SetValue(QStringLiteral("MaxLength"), FMaxLength);
    TDocumentProperty::SaveToEntity(*own);
}

void TDocumentSimpleProperty::Changed(int kind)
{
    if (kind == dckValue && !PropertySource().isEmpty()) {
        TEzPropertyValue* result = EvaluateSource();
        if (Value()) {
            // An object cannot serve as a plain value, so its representation is stored; any other
            // result is written as it is, Null included.
            if (TEzAggregableObject* object = ResultObject(result))
                Value()->SetValue(GetRepresentation(object));
            else
                Value()->SetValue(result->GetValue());
        }
        UpdateViews();
    }
    // Dependents come last so that they evaluate with the new value.
    NotifyDependents(kind);
}
