/*
 * Links a property to an object picked from a source collection. Loading gives the texts, Bind
 * tells from the source text whether it names a collection, and AfterBind fills in a blank source.
 * GetSourceCollection evaluates that text for the lookup, and SelectObject then moves the held
 * object to the chosen key. Changed does the same without a user when the property source gives
 * another object. All evaluation goes through the document's one evaluator, so each use sets the
 * current object first.
 */
#include "documents/model/DocumentObjectProperty.h"

#include "objmodel/collections/CollectionProvider.h"

#include "documents/model/Document.h"
#include "documents/model/TemplateReading.h"
#include "objmodel/dom/DOMEntity.h"
#include "objmodel/evaluator/DocumentEvaluator.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/EZObject.h"
#include "objmodel/core/EzPropertyPath.h"

TDocumentObjectProperty::TDocumentObjectProperty(TDocument* document) : TDocumentProperty(document) {}

TDocumentObjectProperty::~TDocumentObjectProperty() = default;

void TDocumentObjectProperty::AfterBind()
{
    // A blank source falls back to the class the document resolves for this property: if that is
    // "Terms", the text becomes "Classes.Terms". A source given in the template is left alone.
    if (FSourceObjectCollection.trimmed().isEmpty())
        FSourceObjectCollection = QStringLiteral("Classes.") + Document()->ResolveMasterClass(BoundClassName(), PropertyName());
}

void TDocumentObjectProperty::Bind()
{
    TDocumentProperty::Bind();
    // The part before the first dot decides: "Classes.Terms" gives "Classes" and counts as named,
    // "Customer.Addresses" gives "Customer" and does not.
    const QString prefix = FSourceObjectCollection.section(QLatin1Char('.'), 0, 0);
    FIsNamedCollection = prefix.compare(QLatin1String("classes"), Qt::CaseInsensitive) == 0
                         || prefix.compare(QLatin1String("collections"), Qt::CaseInsensitive) == 0;
}

void TDocumentObjectProperty::LoadFromEntity(TDOMEntity& entity)
{
    std::unique_ptr<TDOMEntity> own = RequiredObject(entity, "ObjectProperty");
    FDisplayProperty = RequiredValue(*own, "DisplayProperty").ToString();
    FSourceObjectProperty = OptionalValue(*own, "SourceObjectProperty").ToString();
    FSourceObjectCollection = OptionalValue(*own, "CollectionSource").ToString();
    const Variant hierarchical = OptionalValue(*own, "HierarchicalObjectCollection");
    FHierarchicalObjectCollection = !hierarchical.IsNull() && hierarchical.ToBool();
    TDocumentProperty::LoadFromEntity(*own);
}

void TDocumentObjectProperty::SaveToEntity(TDOMEntity& entity)
{
    std::unique_ptr<TDOMEntity> own =
        entity.GetObject(QStringLiteral("ObjectProperty"), QStringLiteral("TDocumentObjectProperty"), true);
    own->SetValue(QStringLiteral("DisplayProperty"), FDisplayProperty);
    own->SetValue(QStringLiteral("SourceObjectProperty"), FSourceObjectProperty);
    own->SetValue(QStringLiteral("CollectionSource"), FSourceObjectCollection);
    own->SetValue(QStringLiteral("HierarchicalObjectCollection"), FHierarchicalObjectCollection);
    TDocumentProperty::SaveToEntity(*own);
}

void TDocumentObjectProperty::Changed(int kind)
{
    if (kind == dckValue && !PropertySource().isEmpty()) {
        TEzPropertyValue* result = EvaluateSource();
        TEzAggregableObject* found = ResultObject(result);
        TEzAggregableObject* held = Value() ? Value()->GetAsObject() : nullptr;
        // A source that names no object (a customer without terms) leaves the choice as it is.
        if (found && held && VarHasValue(found->GetObjectID())) {
            // With key 7 held, a source giving 7 goes through SetObjectID, and one giving 9
            // through SetLinkedObjectID, which also writes the key into the owner.
            if (held->GetObjectID().Equals(found->GetObjectID()))
                held->SetObjectID(found->GetObjectID());   // read again, the key stays
            else
                held->SetLinkedObjectID(found->GetObjectID());
        }
        UpdateViews();
    }
    // Dependents are told last, and for every kind of change, so their own evaluations meet the
    // link already moved.
    NotifyDependents(kind);
}

TEzAggregableObjectCollection* TDocumentObjectProperty::GetSourceCollection()
{
    // Only a named collection is reused. Any other text is evaluated on each call, because its
    // result hangs on the object it starts from.
    if (FIsNamedCollection && FSourceCollection)
        return FSourceCollection;
    TDocumentEvaluator* evaluator = Document()->Evaluator();
    evaluator->SetCurrentObject(FSourceObjectCollection.startsWith(QLatin1Char('_')) ? Document()->WorkingCopy()
                                                                                    : BoundObject());
    TEzPropertyValue* result = evaluator->Evaluate(FSourceObjectCollection);
    FSourceCollection = result->GetAsCollection();
    // A collection the program's provider built for a "Classes." or "Collections." text is
    // this element's; one of the object graph stays the graph's.
    TCollectionProvider* provider = Document()->CollectionProvider();
    const QString name = FSourceObjectCollection.trimmed();
    const bool built = name.startsWith(QLatin1String("classes."), Qt::CaseInsensitive)
                       || name.startsWith(QLatin1String("collections."), Qt::CaseInsensitive);
    // The test protects a collection that comes back a second time: reset with the pointer already
    // owned would delete it and keep the dead address. When the source does change, the old owned
    // collection is freed here, so callers must not hold on to an earlier result.
    if (FSourceCollection != FOwnedSource.get())
        FOwnedSource.reset(built && provider && provider->HandsOver(name) ? FSourceCollection : nullptr);
    return FSourceCollection;
}

void TDocumentObjectProperty::SelectObject(TEzAggregableObject* chosen)
{
    TEzAggregableObject* held = Value() ? Value()->GetAsObject() : nullptr;
    // Choosing nothing does not clear the link; the views are only refreshed to show the held
    // object again.
    if (!chosen) {
        UpdateViews();
        return;
    }
    if (!held)
        return;
    TEzAggregableObject* target = chosen;
    // An object of the held object's own class is linked directly, even when a source object
    // property is set. If either side has no row, the classes count as different.
    const bool sameClass = held->Row() && chosen->Row() && held->Row()->ClassName() == chosen->Row()->ClassName();
    if (!FSourceObjectProperty.trimmed().isEmpty() && !sameClass) {
        TDocumentEvaluator* evaluator = Document()->Evaluator();
        // The path starts at the chosen object, not at the bound one: with "Person" as the text,
        // choosing a document links that document's person.
        evaluator->SetCurrentObject(chosen);
        TEzPropertyValue* result = evaluator->Evaluate(FSourceObjectProperty);
        TEzAggregableObject* derived = result->Kind() == TEzPropertyValue::TKind::Value ? nullptr : result->GetAsObject();
        // A path that ends in a plain value or in no object leaves the link untouched.
        if (!derived)
            return;
        target = derived;
    }
    // Choosing the key already held writes nothing and notifies nobody, so picking 7 over 7 does
    // not modify the document.
    if (!held->GetObjectID().Equals(target->GetObjectID())) {
        held->SetLinkedObjectID(target->GetObjectID());
        NotifyDependents(dckValue);
    }
}
