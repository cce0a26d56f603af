/*
 * Runs the expression texts of documents and lists through the script interpreter and supplies the
 * meaning of the names in them. The interpreter calls Resolve back for the names it meets; Resolve
 * recognises the namespaces, then tries the built-in functions, business methods and object
 * properties. Objects travel through script values in boxes that live until the next run. In
 * dependency mode the same texts are run only to register which elements they refer to. Sum and
 * nested registrations use inner evaluators that share the interpreter and the tax rules but keep
 * their own run state.
 */
#include "objmodel/evaluator/DocumentEvaluator.h"

#include "objmodel/evaluator/BusinessMethods.h"
#include "objmodel/collections/CollectionProvider.h"
#include "objmodel/evaluator/DependencyScope.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/collections/EzAggregableObjectReference.h"
#include "objmodel/core/EzPropertyPath.h"
#include "objmodel/evaluator/ListExpressionEvaluator.h"
#include "platform/db/DatabaseError.h"
#include "platform/script/Interpreter.h"

#include <atomic>
#include <cmath>

using lw::script::Arguments;

namespace {

// Shared by all evaluators of the process. It also counts the inner evaluations of Sum, one per
// item, but not dependency runs.
std::atomic<int64_t> Evaluations{0};

const QString NsClasses = QStringLiteral("Classes");
const QString NsCollections = QStringLiteral("Collections");
const QString NsBusinessMethods = QStringLiteral("BusinessMethods");

// The interpreter cannot read "$" inside a name ("$ClassName"); the resolver maps it
// back. Most texts have none and are shared as they are.
QString ScriptText(const QString& text)
{
    if (!text.contains(QLatin1Char('$')))
        return text;
    QString replaced = text;
    // "$CDEMeasurableItem" becomes "_z_CDEMeasurableItem" for the interpreter, and Resolve turns
    // it back before any look-up.
    replaced.replace(QLatin1Char('$'), QStringLiteral("_z_"));
    return replaced;
}

const Variant& Arg(const Arguments& args, int index)
{
    // The exception is caught in Resolve, so a business method with too few arguments leaves its
    // name unanswered.
    if (index >= args.Count())
        throw lw::Exception(QStringLiteral("Not enough actual parameters"));
    return args.Values[size_t(index)];
}

}  // namespace

// How an object travels through the interpreter's values.
struct TDocumentEvaluator::TBox : lw::VariantObject {
    // The kind tells which pointer below is filled: Value for Property, CollectionProvider for
    // Provider, Element for Element. Evaluator and Nothing carry no pointer, so check the kind
    // before using one.
    enum class TKind { Property, Provider, Evaluator, Nothing, Element };
    TKind Kind = TKind::Property;
    TEzPropertyValue* Value = nullptr;
    TCollectionProvider* CollectionProvider = nullptr;
    TDependencyScope* Element = nullptr;
};

// The outer evaluator, which owns a fresh interpreter and rule store. The delegated constructor
// marks the evaluator as inner, so the flag has to be set back in the body.
TDocumentEvaluator::TDocumentEvaluator(TEzAggregableObject* currentObject, TEZDataProvider* provider)
    : TDocumentEvaluator(provider, std::make_shared<lw::script::Interpreter>(), std::make_shared<TTaxRules>())
{
    FCurrentObject = currentObject;
    FInner = false;
}

// Used directly for inner evaluators. They start without a current object and share the
// interpreter, which is therefore entered again while the outer text is still running.
TDocumentEvaluator::TDocumentEvaluator(TEZDataProvider* provider, std::shared_ptr<lw::script::Interpreter> interpreter,
                                       std::shared_ptr<TTaxRules> taxRules)
    : FProvider(provider),
      FInterpreter(std::move(interpreter)),
      FTaxRules(std::move(taxRules)),
      FInner(true),
      FNothingStub(std::make_unique<TNothingStub>()),
      FResultValue(TEzPropertyValue::CreateOwned(nullptr)),
      FSelfBox(std::make_unique<TBox>()),
      FNothingBox(std::make_unique<TBox>())
{
    // These two boxes are kept outside FBoxes, so clearing the boxes of a run does not free them.
    FSelfBox->Kind = TBox::TKind::Evaluator;
    FNothingBox->Kind = TBox::TKind::Nothing;
}

// Defined in this file because the unique_ptr members need the complete TBox to delete it.
TDocumentEvaluator::~TDocumentEvaluator() = default;

int64_t TDocumentEvaluator::EvaluationCount()
{
    return Evaluations.load(std::memory_order_relaxed);
}

void TDocumentEvaluator::BeginRun(bool dependencyMode)
{
    // Also empties the value that the previous Evaluate may have handed out, so callers must read
    // it before the next run.
    FResultValue->SetValue(Variant());
    FNamespace.clear();
    FDependencyMode = dependencyMode;
    FDataError.clear();
    // Frees the boxes of the last run; a script value kept from that run would point to freed
    // memory. The index goes with them because it refers to the same boxes.
    FBoxes.clear();
    FBoxIndex.clear();
    // Only an outer evaluator forgets the tax rules. An inner one would otherwise drop them
    // between two items of a running Sum.
    if (!FInner && !FKeepTaxRules)
        FTaxRules->clear();
}

// Looks for the rule in three steps: the last one used, the map by ID, then the database. A Sum
// over a hundred lines with the same tax code therefore calls the procedure once.
void TDocumentEvaluator::CalcTax(TEzAggregableObject* taxCode, Currency amount, Currency& tax, QString& viewText)
{
    // A code without an ID is answered directly, so no entry with an empty key gets into the map.
    if (!taxCode || !VarHasValue(taxCode->GetObjectID())) {
        TBusinessMethods::CalcTax(taxCode, amount, tax, viewText);
        return;
    }
    const Variant id = taxCode->GetObjectID();
    if (FTaxRules->LastID.IsUnassigned() || !FTaxRules->LastID.Equals(id)) {
        const QString key = id.ToString();
        auto found = FTaxRules->ById.constFind(key);
        // If reading the rule raises, nothing is inserted and Last and LastID still belong
        // together.
        if (found == FTaxRules->ById.cend())
            found = FTaxRules->ById.insert(key, TBusinessMethods::ReadTaxRule(taxCode));
        // Kept as a copy, since a later insert may move the entries of the map.
        FTaxRules->Last = *found;
        FTaxRules->LastID = id;
    }
    const TBusinessMethods::TTaxRule& rule = FTaxRules->Last;
    viewText = rule.ViewText;
    tax = TBusinessMethods::ComputeTax(rule.TaxType, amount, rule.Rate, rule.Additional);
}

void TDocumentEvaluator::NoteDataError(const QString& message)
{
    // The first failure is kept, because later ones are often only its consequences.
    if (FDataError.isEmpty())
        FDataError = message;
}

// The returned pointer is never null and does not belong to the caller. It is either a property of
// the object model or the evaluator's single result value, which the next run overwrites.
TEzPropertyValue* TDocumentEvaluator::Evaluate(const QString& text)
{
    Evaluations.fetch_add(1, std::memory_order_relaxed);
    BeginRun(false);
    FSourceText = ScriptText(text);
    try {
        const Variant result = FInterpreter->Evaluate(FSourceText, *this);
        if (const TBox* box = BoxOf(result)) {
            // Hands back the property itself instead of a copy, so the caller can go on with the
            // object or collection behind it.
            if (box->Kind == TBox::TKind::Property && box->Value)
                return box->Value;
            return FResultValue.get();   // no object of the object model: no result
        }
        FResultValue->SetValue(result);
    } catch (const lw::db::DatabaseError& e) {
        // A database failure gives an empty result like other faults, but leaves its message in
        // DataError so that callers can tell them apart.
        NoteDataError(e.Message());
        FResultValue->SetValue(Variant());
    } catch (...) {
        FResultValue->SetValue(Variant());
    }
    return FResultValue.get();
}

// Runs the text for its side effect only: names that are met register the dependent in the scope,
// and the computed result is thrown away.
void TDocumentEvaluator::RegisterDependencies(const QString& text, TDependencyScope* dependent, TDependencyScope* scope)
{
    BeginRun(true);
    FDependencyProperty = dependent;
    FDependencyScope = scope;
    FSourceText = ScriptText(text);
    lw::script::Options options;
    options.Tolerant = true;   // operators on element values must not stop the run
    try {
        FInterpreter->Evaluate(FSourceText, *this, options);
    } catch (...) {
        // What was met before the failure stays registered.
    }
    FDependencyMode = false;
}

void TDocumentEvaluator::RegisterDependenciesIn(const QString& text, TDependencyScope* dependent, TDependencyScope* element)
{
    // A separate evaluator is needed because the calling one is in the middle of its own run, and
    // its path, scope and boxes must stay intact.
    TDocumentEvaluator inner(FProvider, FInterpreter, FTaxRules);
    inner.RegisterDependencies(text, dependent, element);
}

// The interpreter's callback. Returning true means that the name is answered, even if value was
// left untouched; false leaves it unresolved.
bool TDocumentEvaluator::Resolve(const QString& name, const Arguments& args, Variant& value)
{
    QString id = name;
    if (id.contains(QLatin1String("_z_")))
        id.replace(QLatin1String("_z_"), QLatin1String("$"));

    if (id == NsClasses || id == NsCollections) {
        // The namespace stays in force for the rest of the run, until another namespace name
        // replaces it, and decides how later members are read.
        FNamespace = id;
        if (FDependencyMode)
            return false;   // the run stops: nothing after it registers
        TCollectionProvider* provider = FProvider ? FProvider->CollectionProvider() : nullptr;
        if (!provider)
            return false;
        value = Box(provider);
        return true;
    }
    if (id == NsBusinessMethods) {
        FNamespace = id;
        // In dependency mode the name is not answered here but goes on to ResolveDependency with
        // the namespace already set.
        if (!FDependencyMode) {
            value = Variant::FromObject(FSelfBox.get());
            return true;
        }
    } else if (!FDependencyMode && ResolveFunction(id, args, value)) {
        return true;
    }
    // Everything else is guarded: a fault leaves the name unanswered.
    try {
        return FDependencyMode ? ResolveDependency(id, args, value) : ResolveGuarded(id, args, value);
    } catch (const lw::db::DatabaseError& e) {
        // The message is saved before the fault is swallowed, because Evaluate sees only an
        // unresolved name and not the original exception.
        NoteDataError(e.Message());
    } catch (const std::exception&) {
    }
    return false;
}

// The functions known by name and argument count alone (also as members); not
// guarded, so a fault in them fails the whole evaluation.
bool TDocumentEvaluator::ResolveFunction(const QString& id, const Arguments& args, Variant& value)
{
    // A known name with another number of arguments is not an error here; it goes on to the
    // property look-up.
    const int count = args.Count();
    if (id == QLatin1String("Sum") && count == 2) {
        value = Sum(CollectionOf(args.Values[0]), args.Values[1].ToString());
    } else if (id == QLatin1String("GetTaxCode") && count == 2) {
        // Only the second argument, the person, is used; the first one is not read.
        value = Box(GetTaxCode(ObjectOf(args.Values[1])));
    } else if (id == QLatin1String("IsTaxable") && count == 1) {
        value = IsTaxable(ObjectOf(args.Values[0]));
    } else if (id == QLatin1String("CheckDocStatus") && count == 2) {
        value = CheckDocStatus(ObjectOf(args.Values[0]), args.Values[1].ToString());
    } else if (id == QLatin1String("Percent") && count == 1) {
        value = Percent(args.Values[0]);
    } else if (id == QLatin1String("_UnionDocumentDetail") && count == 3) {
        value = Box(UnionDocumentDetail(ObjectOf(args.Values[0]), args.Values[1].ToString(), args.Values[2].ToString()));
    } else {
        return false;
    }
    return true;
}

bool TDocumentEvaluator::ResolveGuarded(QString id, const Arguments& args, Variant& value)
{
    TEzPropertyValue* found = nullptr;
    if (args.IsMember()) {
        if (FNamespace == NsBusinessMethods) {
            // After BusinessMethods a plain member name is taken as a method call. A property is
            // therefore marked with "__", as in Customer.__Name, and is looked up once the mark
            // has been removed.
            if (!id.contains(QLatin1String("__")))
                return CallBusinessMethod(id, args, value);
            id.remove(QLatin1String("__"));
        }
        const TBox* box = BoxOf(*args.Object);
        // A member of a plain value such as a number or text has no object to look in.
        if (!box)
            return false;
        if (box->Kind == TBox::TKind::Provider) {
            // Namespace and name together form the key: "Collections" and "Customers" ask for
            // "Collections.Customers".
            found = box->CollectionProvider->GetCollection(FNamespace + QLatin1Char('.') + id);
        } else if (box->Kind == TBox::TKind::Property && box->Value) {
            // A member of a collection means the member of its first item, so a one-item
            // collection can be written like an object.
            if (TEzAggregableObjectCollection* collection = box->Value->GetAsCollection()) {
                if (collection->GetCount() == 0) {
                    // An empty collection answers with the Nothing box instead of failing. As the
                    // final result this reads as empty, while a further property asked of it stays
                    // unresolved.
                    value = Variant::FromObject(FNothingBox.get());
                    return true;
                }
                found = collection->GetItem(0)->GetPropertyByName(id);
            } else if (TEzAggregableObject* object = ObjectOf(*args.Object)) {
                found = object->GetPropertyByName(id);
            }
        }
    } else if (FCurrentObject) {
        // A name that stands alone is a property of the current object.
        found = FCurrentObject->GetPropertyByName(id);
    }
    if (!found)
        return false;
    // Plain values go to the script as they are so that operators work on them; objects and
    // collections go as boxes.
    switch (found->Kind()) {
    case TEzPropertyValue::TKind::Value:
        value = found->GetValue();
        break;
    case TEzPropertyValue::TKind::Object:
    case TEzPropertyValue::TKind::Collection:
        value = Box(found);
        break;
    case TEzPropertyValue::TKind::Reference:
        // The script gets the object referred to, not the reference. If there is none, Box turns
        // the null into an empty object value.
        value = Box(static_cast<TEzAggregableObjectReference*>(found)->GetReferencedObject());
        break;
    }
    return true;
}

bool TDocumentEvaluator::CallBusinessMethod(const QString& id, const Arguments& args, Variant& value)
{
    if (id == QLatin1String("TaxAmount")) {
        Currency tax;
        QString text;
        CalcTax(ObjectOf(Arg(args, 0)), Arg(args, 1).ToCurrency(), tax, text);
        value = tax;
    } else if (id == QLatin1String("TaxValue")) {
        Currency tax;
        QString text;
        // Only the display text is wanted, and it does not depend on the amount, so 0 is passed.
        CalcTax(ObjectOf(Arg(args, 0)), Currency(), tax, text);
        value = text;
    } else if (id == QLatin1String("ItemCost") || id == QLatin1String("ItemPrice")) {
        TEzAggregableObject* item = ObjectOf(Arg(args, 0));
        // Checked here because GetItemCostPrice uses the item without a test. Resolve catches the
        // exception and leaves the name unanswered.
        if (!item)
            throw lw::Exception(QStringLiteral("No item"));
        Currency cost, price;
        TBusinessMethods::GetItemCostPrice(item, cost, price);
        // One procedure call delivers both figures; the one not asked for is dropped.
        value = id == QLatin1String("ItemCost") ? cost : price;
    } else if (id == QLatin1String("ItemUomRatio")) {
        TEzAggregableObject* item = ObjectOf(Arg(args, 0));
        if (!item)
            throw lw::Exception(QStringLiteral("No item"));
        value = TBusinessMethods::GetUomRatio(item, ObjectOf(Arg(args, 1)));
    } else if (id == QLatin1String("DueDate")) {
        TEzAggregableObject* terms = ObjectOf(Arg(args, 0));
        TEzAggregableObject* document = ObjectOf(Arg(args, 1));
        if (!terms || !document)
            throw lw::Exception(QStringLiteral("No terms or document"));
        // A plain Variant addition of the document's date and the days of the terms, without
        // regard to weekends or holidays.
        value = document->GetPropertyByName(QStringLiteral("Date"))->GetValue()
                + terms->GetPropertyByName(QStringLiteral("DaysToPay"))->GetValue();
    } else if (id == QLatin1String("PersonAddress")) {
        value = TBusinessMethods::PersonAddress(ObjectOf(Arg(args, 0)));
    } else if (id == QLatin1String("ShipToAddress")) {
        value = TBusinessMethods::ShipToAddress(ObjectOf(Arg(args, 0)));
    } else if (id == QLatin1String("ItemUom")) {
        value = Box(ItemUom(ObjectOf(Arg(args, 0)), Arg(args, 1).ToString()));
    }
    return true;   // an unknown business method answers nothing and does not fail
}

bool TDocumentEvaluator::ResolveDependency(const QString& id, const Arguments& args, Variant& value)
{
    if (id == QLatin1String("Sum") && args.Count() == 2) {
        // The 0 gives the surrounding operators something to work with; no sum is computed in this
        // mode. The inner text is then registered against the collection's element, because its
        // names belong to the items.
        value = 0;
        if (const TBox* box = BoxOf(args.Values[0]); box && box->Kind == TBox::TKind::Element && box->Element)
            RegisterDependenciesIn(args.Values[1].ToString(), FDependencyProperty, box->Element);
        return true;
    }
    // Answered without a value and without registering, as these are method names and not
    // elements.
    if (id == QLatin1String("TaxValue") || id == QLatin1String("TaxAmount") || id == QLatin1String("ItemCost")
        || id == QLatin1String("ItemPrice"))
        return true;
    // After BusinessMethods a property is written "__Name": its element is "Name"'s.
    const QString name = FNamespace == NsBusinessMethods ? QString(id).remove(QLatin1String("__")) : id;
    // The path grows with each member: Customer.TaxCode first registers "Customer" and then
    // "Customer.TaxCode". A name that stands alone starts a new path.
    if (args.IsMember())
        FDependencyPath += QLatin1Char('.') + name;
    else
        FDependencyPath = name;
    TDependencyScope* found = FDependencyScope ? FDependencyScope->RegisterDependent(FDependencyPath, FDependencyProperty)
                                               : nullptr;
    // An unknown path gives an empty object value, and the name still counts as answered so that
    // the run can go on to the names after it.
    value = Box(found);
    return true;
}

// A property gets one box per run, so meeting it again yields the same object and no new
// allocation.
Variant TDocumentEvaluator::Box(TEzPropertyValue* value)
{
    if (!value)
        return Variant::FromObject(nullptr);
    if (TBox* box = FBoxIndex.value(value))
        return Variant::FromObject(box);
    auto box = std::make_unique<TBox>();
    box->Value = value;
    FBoxIndex.insert(value, box.get());
    // The index holds the raw address of the box. That stays valid when the vector grows, because
    // only the owning pointers are moved.
    FBoxes.push_back(std::move(box));
    return Variant::FromObject(FBoxes.back().get());
}

Variant TDocumentEvaluator::Box(TDependencyScope* element)
{
    if (!element)
        return Variant::FromObject(nullptr);
    if (TBox* box = FBoxIndex.value(element))
        return Variant::FromObject(box);
    auto box = std::make_unique<TBox>();
    box->Kind = TBox::TKind::Element;
    box->Element = element;
    FBoxIndex.insert(element, box.get());
    FBoxes.push_back(std::move(box));
    return Variant::FromObject(FBoxes.back().get());
}

Variant TDocumentEvaluator::Box(TCollectionProvider* provider)
{
    // Has no null check of its own; Resolve has already ruled out a missing provider.
    if (TBox* box = FBoxIndex.value(provider))
        return Variant::FromObject(box);
    auto box = std::make_unique<TBox>();
    box->Kind = TBox::TKind::Provider;
    box->CollectionProvider = provider;
    FBoxIndex.insert(provider, box.get());
    FBoxes.push_back(std::move(box));
    return Variant::FromObject(FBoxes.back().get());
}

const TDocumentEvaluator::TBox* TDocumentEvaluator::BoxOf(const Variant& value)
{
    // The type is tested before the cast, since only object values can hold a box. Objects of
    // another class, and null, give null.
    return value.Type() == VarType::Object ? dynamic_cast<const TBox*>(value.ToObject()) : nullptr;
}

// Gives an object directly or through a reference. A collection gives null, even though member
// access would use its first item.
TEzAggregableObject* TDocumentEvaluator::ObjectOf(const Variant& value)
{
    const TBox* box = BoxOf(value);
    if (!box || box->Kind != TBox::TKind::Property || !box->Value)
        return nullptr;
    switch (box->Value->Kind()) {
    case TEzPropertyValue::TKind::Object:
        return static_cast<TEzAggregableObject*>(box->Value);
    case TEzPropertyValue::TKind::Reference:
        return static_cast<TEzAggregableObjectReference*>(box->Value)->GetReferencedObject();
    default:
        return nullptr;
    }
}

TEzAggregableObjectCollection* TDocumentEvaluator::CollectionOf(const Variant& value)
{
    const TBox* box = BoxOf(value);
    return box && box->Kind == TBox::TKind::Property && box->Value ? box->Value->GetAsCollection() : nullptr;
}

Variant TDocumentEvaluator::Sum(TEzAggregableObjectCollection* collection, const QString& text)
{
    // Starting from 0 makes an empty or missing collection sum to 0 instead of an empty value.
    Variant total = 0;
    if (!collection)
        return total;
    // One inner evaluator serves all items. Its runs free only its own boxes, so the collection
    // and other arguments held by the outer run stay valid.
    TDocumentEvaluator inner(FProvider, FInterpreter, FTaxRules);
    for (int i = 0; i < collection->GetCount(); ++i) {
        inner.SetCurrentObject(collection->GetItem(i));
        const Variant v = inner.Evaluate(text)->GetValue();
        // Has to be read before the next item, whose run clears it. The sum goes on with the
        // remaining items, and the outer evaluator reports the first message.
        if (!inner.DataError().isEmpty())
            NoteDataError(inner.DataError());
        // Items without a value are left out: 10.00, Null and 2.50 give 12.50.
        if (!v.IsEmptyOrNull())
            total = total + v;
    }
    return total;
}

// A missing or unsaved person simply has no tax code, but a person without a customer part raises.
// ResolveFunction is not guarded, so that ends the whole evaluation with an empty result.
TEzAggregableObject* TDocumentEvaluator::GetTaxCode(TEzAggregableObject* object)
{
    if (!object || !VarHasValue(object->GetObjectID()))
        return nullptr;
    TEzAggregableObjectCollection* customer = object->GetPropertyByName(QStringLiteral("Customer"))->GetAsCollection();
    if (!customer || customer->GetCount() == 0)
        throw lw::Exception(QStringLiteral("The person is no customer"));
    return customer->GetItem(0)->GetPropertyByName(QStringLiteral("TaxCode"))->GetAsObject();
}

Variant TDocumentEvaluator::IsTaxable(TEzAggregableObject* object)
{
    if (!object)
        throw lw::Exception(QStringLiteral("No tax code"));
    const Variant taxable = object->GetPropertyByName(QStringLiteral("IsTaxable"))->GetValue();
    // Gives 1 or 0 as a byte, not a Boolean, so expressions can multiply by it.
    return Variant::FromByte(taxable.Equals(Variant(true)) ? 1 : 0);
}

Variant TDocumentEvaluator::CheckDocStatus(TEzAggregableObject* document, const QString& status)
{
    if (!document)
        throw lw::Exception(QStringLiteral("No document"));
    TEzPropertyValue* description = GetPropertyByPath(document, QStringLiteral("DocStatus.Description"));
    // Compares the description text of the status; a path that leads nowhere counts as no match
    // and gives 0.
    return description && description->GetValue().Equals(Variant(status)) ? 1 : 0;
}

Variant TDocumentEvaluator::Percent(const Variant& value)
{
    // Cuts the decimals without rounding: 8.25 and 8.99 both give "8%". For -0.4 the cut leaves a
    // negative zero, which the next step turns into a plain 0.
    double whole = std::trunc(value.ToDouble());
    if (whole == 0)
        whole = 0;   // no "-0"
    return QString::number(whole, 'f', 0) + QLatin1Char('%');
}

// Follows a dotted path from the source document to a collection. In "A.B.C", A is a collection
// whose first item is taken, B is an object of that item, and C is the collection returned. Faults
// raise and so end the evaluation.
TEzAggregableObjectCollection* TDocumentEvaluator::UnionDocumentDetail(TEzAggregableObject* object, const QString& kind,
                                                                       const QString& path)
{
    if (!object || kind != QLatin1String("S"))
        throw lw::Exception(QStringLiteral("Unknown document relation kind: %1").arg(kind));
    TEzAggregableObjectCollection* relations = object->GetPropertyByName(QStringLiteral("SrcRelations"))->GetAsCollection();
    if (!relations || relations->GetCount() == 0)
        throw lw::Exception(QStringLiteral("The document has no source document"));
    // Only the first relation is followed, even when the document has several.
    TEzAggregableObject* source =
        relations->GetItem(0)->GetPropertyByName(QStringLiteral("DestinationDocument"))->GetAsObject();
    const QStringList segments = path.split(QLatin1Char('.'));
    // At least two segments are needed, one for the starting collection and one for the collection
    // to return.
    if (!source || segments.size() < 2)
        throw lw::Exception(QStringLiteral("Invalid document detail path: %1").arg(path));
    TEzAggregableObjectCollection* first = source->GetPropertyByName(segments.first())->GetAsCollection();
    if (!first || first->GetCount() == 0)
        throw lw::Exception(QStringLiteral("The source document has no %1").arg(segments.first()));
    TEzAggregableObject* current = first->GetItem(0);
    // Walks only the middle segments; with two segments the loop does not run at all.
    for (int i = 1; i + 1 < segments.size() && current; ++i)
        current = current->GetPropertyByName(segments[i])->GetAsObject();
    if (!current)
        throw lw::Exception(QStringLiteral("Invalid document detail path: %1").arg(path));
    return current->GetPropertyByName(segments.last())->GetAsCollection();
}

// Looks for the unit of the given kind under the inventory part, then under the service part, and
// falls back to the measurable item's own unit. An item without an ObjectID has none.
TEzAggregableObject* TDocumentEvaluator::ItemUom(TEzAggregableObject* item, const QString& kind)
{
    if (!item || !VarHasValue(item->GetObjectID()))
        return nullptr;
    // Both helpers pass a null object on as null, so the nested calls below need no checks between
    // their steps.
    auto firstOf = [](TEzAggregableObject* object, const QString& name) -> TEzAggregableObject* {
        TEzAggregableObjectCollection* c = object ? object->GetPropertyByName(name)->GetAsCollection() : nullptr;
        return c && c->GetCount() > 0 ? c->GetItem(0) : nullptr;
    };
    auto objectAt = [](TEzAggregableObject* object, const QString& name) -> TEzAggregableObject* {
        return object ? object->GetPropertyByName(name)->GetAsObject() : nullptr;
    };
    for (const char* link : {"$CDEInventoryItem", "$CDEServiceItem"}) {
        try {
            TEzAggregableObject* measurable = firstOf(item, QStringLiteral("$CDEMeasurableItem"));
            TEzAggregableObject* sub = firstOf(measurable, QString::fromLatin1(link));
            TEzAggregableObject* uom = objectAt(objectAt(objectAt(sub, QStringLiteral("PerformerInfo")), kind),
                                                QStringLiteral("Uom"));
            // A unit without an ObjectID does not count as found, and the search goes on to the
            // next link.
            if (uom && VarHasValue(uom->GetObjectID()))
                return uom;
        } catch (const lw::db::DatabaseError&) {
            // Passed on to Resolve, which records the message; swallowed here, a lost connection
            // would look like an item without a unit.
            throw;
        } catch (const std::exception&) {
            // this path does not lead to a unit: try the next one
        }
    }
    try {
        return objectAt(firstOf(item, QStringLiteral("$CDEMeasurableItem")), QStringLiteral("Uom"));
    } catch (const lw::db::DatabaseError&) {
        throw;
    } catch (const std::exception&) {
        return nullptr;
    }
}

namespace {

// A list cell's text comes from the evaluator; a data-layer failure raises, as
// the list expects of a failing expression.
class TListEvaluator : public IListExpressionEvaluator {
public:
    // Starts without a current object, so the list has to set one before names in its expressions
    // can resolve.
    explicit TListEvaluator(TEZDataProvider* provider) : FEvaluator(nullptr, provider) {}
    void SetCurrentObject(TEzAggregableObject* object) override { FEvaluator.SetCurrentObject(object); }
    Variant Evaluate(const QString& expression) override
    {
        const Variant value = FEvaluator.Evaluate(expression)->GetValue();
        // Only database failures are raised to the list; other faults in an expression give an
        // empty cell value.
        if (!FEvaluator.DataError().isEmpty())
            throw lw::Exception(FEvaluator.DataError());
        return value;
    }

private:
    TDocumentEvaluator FEvaluator;
};

}  // namespace

// Registers the factory through which lists get their evaluator, so it has to run before a list
// asks for one. Each request builds a separate evaluator with its own interpreter and rule store.
void InstallDocumentListEvaluator()
{
    SetListEvaluatorFactory([](TEZDataProvider* provider) -> std::unique_ptr<IListExpressionEvaluator> {
        return std::make_unique<TListEvaluator>(provider);
    });
}
