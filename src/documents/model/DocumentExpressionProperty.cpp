/*
 * Computes a property from an expression whenever its value is read and keeps the result in the
 * bound property. Bind registers the expression's dependencies, Changed passes a change on to the
 * dependents and refreshes the views, and GetValue evaluates and stores. ShownText computes
 * nothing: it reads the flag and the value the last GetValue left, so GetValue has to run first.
 */
#include "documents/model/DocumentExpressionProperty.h"

#include "documents/model/Document.h"
#include "documents/model/TemplateReading.h"
#include "objmodel/dom/DOMEntity.h"
#include "objmodel/evaluator/DocumentEvaluator.h"
#include "objmodel/collections/EzAggregableObject.h"

TEzPropertyValue* TDocumentExpressionProperty::GetValue()
{
    TDocumentEvaluator* evaluator = Document()->Evaluator();
    // The evaluator is the document's and other elements point it at their own objects, so the
    // current object is set before each evaluation.
    evaluator->SetCurrentObject(BoundObject());
    if (!Value())
        return nullptr;
    TEzPropertyValue* result = evaluator->Evaluate(FExpressionString);
    FFailed = !evaluator->DataError().isEmpty();
    // Only a plain value is stored; an object or a collection as result counts as Null.
    Variant computed = result->Kind() == TEzPropertyValue::TKind::Value ? result->GetValue() : Variant::Null();
    if (FFailed) {
        LogDataError(FExpressionString, evaluator->DataError());
        computed = Variant::Null();
    }
    if (computed.IsUnassigned())
        computed = Variant::Null();
    // Only a different value is written, so showing a stored document does not modify it.
    const Variant& current = Value()->Value();
    // Types are compared too, so a stored text "5" gives way to a computed number 5 whatever
    // Equals says of the two.
    if (current.Type() != computed.Type() || !current.Equals(computed))
        Value()->SetValue(computed);
    return Value();
}

QString TDocumentExpressionProperty::ShownText() const
{
    if (FFailed)
        return QStringLiteral("Error");
    return Value() ? Value()->GetAsString() : QString();
}

void TDocumentExpressionProperty::Bind()
{
    TDocumentProperty::Bind();
    if (!FExpressionString.isEmpty())
        Document()->RegisterDependenciesOf(FExpressionString, this);
}

void TDocumentExpressionProperty::Clear()
{
    TDocumentProperty::Clear();
}

void TDocumentExpressionProperty::LoadFromEntity(TDOMEntity& entity)
{
    // The base class gets this nested entity and looks for a "Property" of its own inside it, so
    // loading and saving must nest alike.
    std::unique_ptr<TDOMEntity> own = RequiredObject(entity, "Property");
    FExpressionString = RequiredValue(*own, "Expression").ToString();
    TDocumentProperty::LoadFromEntity(*own);
}

void TDocumentExpressionProperty::SaveToEntity(TDOMEntity& entity)
{
    std::unique_ptr<TDOMEntity> own =
        entity.GetObject(QStringLiteral("Property"), QStringLiteral("TDocumentExpressionProperty"), true);
    own->SetValue(QStringLiteral("Expression"), FExpressionString);
    TDocumentProperty::SaveToEntity(*own);
}

void TDocumentExpressionProperty::Changed(int kind)
{
    NotifyDependents(kind);
    if (kind == dckValue)
        UpdateViews();   // the views' next GetValue computes again
}
