/*
 * Supplies the reusable checks from which document validators are built. A validator creates one
 * object per run, calls SetLines, then calls the checks in order; each reads values by property
 * path and hands its findings to Report, which adds a message to the validator, may mark the field
 * and collects the result in FFlags. Many checks first clear the mark of their field, so a check
 * without that step must follow one that clears the same path. Line-set checks convert quantities
 * to the item's base unit before comparing them, and some group the lines by item first.
 */
#include "documents/validators/ValidatorChecks.h"

#include "documents/validators/ItemGroup.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/core/EZObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/EzPropertyPath.h"
#include "platform/core/Exception.h"

#include <limits>
#include <memory>
#include <vector>

namespace {

const QString PersonPath = QStringLiteral("Document.Person");
const QString TaxPath = QStringLiteral("TaxJurisdiction");
// DuplicateLines and GroupedOnHand skip lines whose item is of another class.
const QString StockedItem = QStringLiteral("CDEBranchInventoryItem");
// Warning texts end with a line feed and then a carriage return.
const QString LineEnd = QStringLiteral("\n\r");

using Groups = std::vector<std::unique_ptr<TGroupedItemSpecificator>>;

// Adds in 64 bits so the range test sees the true sum: 2147483647 + 1 gives 2147483648 and throws
// instead of wrapping to a negative quantity.
int32_t CheckedSum(int32_t a, int32_t b)
{
    const int64_t sum = int64_t(a) + int64_t(b);
    if (sum < std::numeric_limits<int32_t>::min() || sum > std::numeric_limits<int32_t>::max())
        throw lw::EOverflow(QStringLiteral("Arithmetic overflow"));
    return int32_t(sum);
}

}  // namespace

TValidatorChecks::TValidatorChecks(TDocumentValidator& validator, TEzAggregableObject* document)
    : FValidator(validator), FDocument(document)
{
}

// Must run before the checks that walk the lines, because they use FLines without a nil test. A
// path that gives no collection throws here.
void TValidatorChecks::SetLines(const QString& path)
{
    TEzPropertyValue* value = GetPropertyByPath(FDocument, path);
    FLines = value ? value->GetAsCollection() : nullptr;
    if (!FLines)
        throw lw::Exception(QStringLiteral("\"%1\" is not a collection").arg(path));
}

// --- value tests ---------------------------------------------------------

bool TValidatorChecks::NoText(const Variant& v)
{
    return v.IsEmptyOrNull() || v.Equals(QString());
}

// A stored zero counts as no date, just like a missing value.
bool TValidatorChecks::NoDate(const Variant& v)
{
    return v.IsEmptyOrNull() || v.Equals(0);
}

bool TValidatorChecks::NotPositive(const Variant& v)
{
    // The missing-value test comes first, so Compare is not reached without a value. Empty, 0 and
    // -1 fail the check; 1 passes.
    return v.IsEmptyOrNull() || v.Compare(0) <= 0;
}

// A missing value is true here too, so an empty price is reported while a price of 0 is accepted.
bool TValidatorChecks::Negative(const Variant& v)
{
    return v.IsEmptyOrNull() || v.Compare(0) < 0;
}

bool TValidatorChecks::Zero(const Variant& v)
{
    return v.IsEmptyOrNull() || v.Equals(0);
}

bool TValidatorChecks::Absent(const Variant& v)
{
    return v.IsEmptyOrNull();
}

bool TValidatorChecks::UnderOneCent(const Variant& v)
{
    return v.IsEmptyOrNull() || v.Compare(lw::Currency::FromRaw(100)) < 0;
}

// Null on either side makes the comparison false, so a null credit limit, for example, does not
// count as exceeded.
bool TValidatorChecks::Less(const Variant& a, const Variant& b)
{
    if (a.IsNull() || b.IsNull())
        return false;
    return a.Compare(b) < 0;
}

// --- reading -------------------------------------------------------------

Variant TValidatorChecks::ValueAt(TEzAggregableObject* object, const QString& path)
{
    // A path that does not resolve gives an unassigned value, so callers can treat a broken link
    // and a missing value alike.
    TEzPropertyValue* value = GetPropertyByPath(object, path);
    return value ? value->GetValue() : Variant();
}

TEzAggregableObject* TValidatorChecks::ObjectAt(TEzAggregableObject* object, const QString& path)
{
    TEzPropertyValue* value = GetPropertyByPath(object, path);
    return value ? value->GetAsObject() : nullptr;
}

// Links are compared by object ID rather than by pointer, since two instances may stand for the
// same object. An unresolved link gives an unassigned value.
Variant TValidatorChecks::IdAt(TEzAggregableObject* object, const QString& path)
{
    TEzAggregableObject* linked = ObjectAt(object, path);
    return linked ? linked->GetObjectID() : Variant();
}

// For collections that must hold an item. An empty one throws with the collection name, owner
// class and ID, so the broken record can be found; the property itself must exist on the object.
TEzAggregableObject* TValidatorChecks::FirstItem(TEzAggregableObject* object, const QString& collectionName)
{
    TEzAggregableObjectCollection* collection = object->GetPropertyByName(collectionName)->GetAsCollection();
    if (!collection || collection->GetCount() == 0) {
        const QString owner = object->Row() ? object->Row()->ClassName() : QString();
        throw lw::Exception(QStringLiteral("\"%1\" of %2 %3 has no item")
                                .arg(collectionName, owner, object->GetObjectID().ToString()));
    }
    return collection->GetItem(0);
}

// Callers compare this with the line's unit to decide whether the quantity needs the line's ratio.
Variant TValidatorChecks::BaseUomID(TEzAggregableObject* item)
{
    return IdAt(FirstItem(item, QStringLiteral("$CDEMeasurableItem")), QStringLiteral("Uom"));
}

// Goes down three levels, from item to measurable item to inventory item to branch record, taking
// the first entry of each. An empty level throws in FirstItem, so the result can be used directly.
TEzAggregableObject* TValidatorChecks::BranchInventory(TEzAggregableObject* item)
{
    TEzAggregableObject* measurable = FirstItem(item, QStringLiteral("$CDEMeasurableItem"));
    TEzAggregableObject* inventory = FirstItem(measurable, QStringLiteral("$CDEInventoryItem"));
    return FirstItem(inventory, QStringLiteral("$CDEBranchInventoryItem"));
}

// --- messages ------------------------------------------------------------

void TValidatorChecks::Report(int kind, TEzAggregableObject* about, const QString& path, const QString& title,
                              const QString& text, TEzAggregableObject* markOn)
{
    // The object a message is about and the object that gets the mark are separate. Header checks
    // pass nil for the first and the document for the second; passing nil for both adds a message
    // without marking a field.
    TValidationMessage* message = FValidator.AddMessage();
    message->SetKind(kind);
    message->SetPropertyPath(path);
    message->SetTitle(title);
    message->SetText(text);
    message->SetObjectReference(about ? about->GetReference() : nullptr);
    if (markOn)
        FValidator.MarkProperty(markOn, path, false);
    // Flags are only ever added, so a later warning cannot hide an earlier error.
    FFlags |= kind == TValidationMessage::mkError ? TDocumentValidator::vfErrors : TDocumentValidator::vfWarnings;
}

// The true passed here is the opposite of the false in Report: it removes a mark left by an
// earlier run, so a corrected field does not stay marked.
void TValidatorChecks::Clear(TEzAggregableObject* object, const QString& path)
{
    FValidator.MarkProperty(object, path, true);
}

// --- header checks -------------------------------------------------------

void TValidatorChecks::RequiredObject(const QString& path, const QString& title, const QString& text)
{
    Clear(FDocument, path);
    // The test is on the ID, so a linked object that exists but has no ID counts as missing too.
    if (IdAt(FDocument, path).IsEmptyOrNull())
        Report(TValidationMessage::mkError, nullptr, path, title, text, FDocument);
}

void TValidatorChecks::RequiredText(const QString& path, const QString& title, const QString& text)
{
    Clear(FDocument, path);
    if (NoText(ValueAt(FDocument, path)))
        Report(TValidationMessage::mkError, nullptr, path, title, text, FDocument);
}

void TValidatorChecks::DateCheck(const QString& title, const QString& text)
{
    const QString path = QStringLiteral("Document.Date");
    Clear(FDocument, path);
    if (NoDate(ValueAt(FDocument, path)))
        Report(TValidationMessage::mkError, nullptr, path, title, text, FDocument);
}

// Does not clear the mark on the date, because DateCheck works on the same path and must run
// first; clearing here would wipe out what it found. The company decides whether the date is
// allowed, and a missing company throws instead of adding a message.
void TValidatorChecks::FiscalDate(const QString& companyPath)
{
    const QString path = QStringLiteral("Document.Date");
    TEzAggregableObject* company = ObjectAt(FDocument, companyPath);
    if (!company)
        throw lw::Exception(QStringLiteral("\"%1\" is not an object").arg(companyPath));
    const Variant answer =
        company->CallMethod(QStringLiteral("IsValidDateForFiscalYears"), QStringLiteral("DateToCheck"),
                            {ValueAt(FDocument, path)})
            ->GetValue();
    if (answer.Equals(0))
        Report(TValidationMessage::mkError, nullptr, path, QStringLiteral("Invalid Date"),
               QStringLiteral("Selected Date doesn't belong to Open Periods of Active Year."), FDocument);
}

// Relies on an earlier RequiredText on the same path to clear the mark. The document's common part
// is asked whether the number is unique, and an answer of 0 means it is taken.
void TValidatorChecks::UniqueNumber(const QString& title, const QString& leadText)
{
    const QString path = QStringLiteral("Document.Number");
    TEzAggregableObject* common = ObjectAt(FDocument, QStringLiteral("Document"));
    const Variant answer =
        common->CallMethod(QStringLiteral("NumberIsUnique"), QString(), {Variant::Null()})->GetValue();
    // The lead text ends with an opening quote that is closed here: "SO with number '" and 1001
    // give "SO with number '1001' already exists."
    if (answer.Equals(0))
        Report(TValidationMessage::mkError, nullptr, path, title,
               leadText + ValueAt(FDocument, path).ToString() + QStringLiteral("' already exists."), FDocument);
}

// The count comes from the collection chosen in SetLines; the path is used just for the message.
// With a minimum of 1, an empty collection is reported and a single line passes.
void TValidatorChecks::NoLines(const QString& path, const QString& title, const QString& text, int minimum)
{
    if (FLines->GetCount() < minimum)
        Report(TValidationMessage::mkError, nullptr, path, title, text, nullptr);
}

namespace {

// The document's total less its stored total: what saving it adds to a balance
// that holds the stored document. A new document adds its whole total.
Variant ChangeOfTotal(TEzAggregableObject* common, const Variant& total)
{
    // For a document stored with 100 and now edited to 130, the result is 30. Without an ID there
    // is nothing stored to subtract.
    if (!common || common->GetObjectID().IsEmptyOrNull())
        return total;
    // A second object with the same class and ID is used to read the stored total, because the one
    // being validated already carries the edited amount.
    std::unique_ptr<TEzAggregableObject> stored = TEzAggregableObject::Create(common->Provider(), common->Row()->ClassName());
    stored->SetObjectID(common->GetObjectID());
    const Variant storedTotal = stored->GetPropertyByName(QStringLiteral("TotalAmount"))->GetValue();
    return storedTotal.IsEmptyOrNull() ? total : total - storedTotal;
}

}  // namespace

// Tests the customer's credit lock first and the limit only when there is no lock, so a locked
// customer gets one message and the balance is not requested. Without a person it returns quietly,
// since a missing person is the concern of RequiredObject.
void TValidatorChecks::Credit(bool heldWhenStored)
{
    Clear(FDocument, PersonPath);
    TEzAggregableObject* person = ObjectAt(FDocument, PersonPath);
    if (!person || person->GetObjectID().IsEmptyOrNull())
        return;
    TEzAggregableObject* customer = ObjectAt(person, QStringLiteral("Customer"));
    // A missing flag counts as switched off.
    auto flag = [customer](const char* name) {
        const Variant v = ValueAt(customer, QString::fromLatin1(name));
        return !v.IsEmptyOrNull() && v.ToBool();
    };
    if (flag("UseCreditLock")) {
        Report(TValidationMessage::mkError, nullptr, PersonPath, QStringLiteral("Locking the Customer"),
               QStringLiteral("The Credit for \u0421ustomer is locked"), FDocument);
    } else if (flag("UseCreditLimit")) {
        const Variant balance =
            customer->CallMethod(QStringLiteral("GetOpenBalance"), QString(), {Variant::Null()})->GetValue();
        const Variant documentTotal = ValueAt(FDocument, QStringLiteral("Document.TotalAmount"));
        // Say the limit is 1000, the open balance 900, and the document was stored with 200 and
        // edited to 250. With heldWhenStored the balance already holds the 200, so the total is
        // 950 and passes; without it the total is 1150 and is reported. A total equal to the limit
        // passes.
        const Variant total =
            balance + (heldWhenStored ? ChangeOfTotal(ObjectAt(FDocument, QStringLiteral("Document")), documentTotal) : documentTotal);
        if (Less(ValueAt(customer, QStringLiteral("CreditLimit")), total))
            Report(TValidationMessage::mkError, nullptr, PersonPath, QStringLiteral("Limit succeeded"),
                   QStringLiteral("The Customer's Credit is run out."), FDocument);
    }
}

void TValidatorChecks::CustomerStatus()
{
    Clear(FDocument, PersonPath);
    TEzAggregableObject* person = ObjectAt(FDocument, PersonPath);
    if (!person || person->GetObjectID().IsEmptyOrNull())
        return;
    // Status 1 is the one that passes.
    if (!ValueAt(person, QStringLiteral("Customer.Status")).Equals(1))
        Report(TValidationMessage::mkError, nullptr, PersonPath, QStringLiteral("Inactive Customer"),
               QStringLiteral("The \u0421ustomer is inactive "), FDocument);
}

// Follows the first source relation to its DestinationDocument, then takes the first entry of the
// collection there named after the source class. Further relations are not looked at. Callers must
// expect nil, in which case the error is already added and shown on the person field.
TEzAggregableObject* TValidatorChecks::SourceDocument(const QString& sourceClassName)
{
    // A document whose source relation or source is missing gets one error
    // instead of reading past the end of an empty collection.
    TEzAggregableObject* source = nullptr;
    TEzAggregableObjectCollection* relations =
        ObjectAt(FDocument, QStringLiteral("Document"))->GetPropertyByName(QStringLiteral("SrcRelations"))->GetAsCollection();
    if (relations && relations->GetCount() > 0) {
        TEzAggregableObject* destination =
            ObjectAt(relations->GetItem(0), QStringLiteral("DestinationDocument"));
        TEzAggregableObjectCollection* sources =
            destination ? destination->GetPropertyByName(sourceClassName)->GetAsCollection() : nullptr;
        if (sources && sources->GetCount() > 0)
            source = sources->GetItem(0);
    }
    if (!source)
        Report(TValidationMessage::mkError, nullptr, PersonPath, QStringLiteral("Required field"),
               QStringLiteral("Source document is not found."), FDocument);
    return source;
}

// Keeps the document on the same person as its source. An unassigned own ID is skipped, so a
// person link that does not resolve is not reported again with a misleading text. The mark is not
// cleared here, so RequiredObject for the person has to come first.
void TValidatorChecks::SourcePerson(TEzAggregableObject* source, const QString& text)
{
    const Variant own = IdAt(FDocument, PersonPath);
    if (!own.IsUnassigned() && own != IdAt(source, PersonPath))
        Report(TValidationMessage::mkError, nullptr, PersonPath, QStringLiteral("Required field"), text, FDocument);
}

// Having no tax jurisdiction is accepted here; TaxableLines is the check that demands one.
void TValidatorChecks::InactiveTax(const QString& text)
{
    Clear(FDocument, TaxPath);
    TEzAggregableObject* tax = ObjectAt(FDocument, TaxPath);
    if (tax && !tax->GetObjectID().IsEmptyOrNull() && !ValueAt(tax, QStringLiteral("Status")).Equals(1))
        Report(TValidationMessage::mkError, nullptr, TaxPath, QStringLiteral("Inactive Tax"), text, FDocument);
}

// A jurisdiction is required once a line has a taxable tax code. When no line is taxable, the
// field may stay empty and its mark is not touched.
void TValidatorChecks::TaxableLines(const QString& text)
{
    for (int i = 0; i < FLines->GetCount(); ++i) {
        if (!ValueAt(FLines->GetItem(i), QStringLiteral("TaxCode.IsTaxable")).Equals(true))
            continue;
        Clear(FDocument, TaxPath);
        if (IdAt(FDocument, TaxPath).IsEmptyOrNull())
            Report(TValidationMessage::mkError, nullptr, TaxPath, QStringLiteral("Invalid Tax"), text, FDocument);
    }
}

// Asks for confirmation through a warning rather than an error. A missing or inactive jurisdiction
// is left to TaxableLines and InactiveTax, so the comparison is made just for an active one.
void TValidatorChecks::TaxJurisdictionDiffers(TEzAggregableObject* source, const QString& text)
{
    Clear(FDocument, TaxPath);
    TEzAggregableObject* tax = ObjectAt(FDocument, TaxPath);
    if (!tax || tax->GetObjectID().IsEmptyOrNull() || !ValueAt(tax, QStringLiteral("Status")).Equals(1))
        return;
    if (tax->GetObjectID() != IdAt(source, TaxPath))
        Report(TValidationMessage::mkWarning, nullptr, TaxPath, QStringLiteral("Tax Jurisdiction"), text, FDocument);
}

// --- line checks ---------------------------------------------------------

bool TValidatorChecks::LineRequiredLink(TEzAggregableObject* line, const QString& name, const QString& title,
                                        const QString& text)
{
    // The result tells the caller whether a message was added, because callers that use a
    // temporary checks object for one line do not read its flags.
    Clear(line, name);
    if (!IdAt(line, name).IsEmptyOrNull())
        return false;
    Report(TValidationMessage::mkError, line, name, title, text, line);
    return true;
}

bool TValidatorChecks::LineTest(TEzAggregableObject* line, const QString& name, bool (*fails)(const Variant&),
                                const QString& title, const QString& text)
{
    Clear(line, name);
    // The test is passed in as a function that returns true for a bad value, so one method serves
    // quantities and prices with different limits.
    if (!fails(line->GetPropertyByName(name)->GetValue()))
        return false;
    Report(TValidationMessage::mkError, line, name, title, text, line);
    return true;
}

bool TValidatorChecks::LineTaxCodeAsSource(TEzAggregableObject* line, const QString& sourceLink, const QString& title,
                                           const QString& text)
{
    const QString name = QStringLiteral("TaxCode");
    Clear(line, name);
    // Compares the codes rather than the IDs, so two tax code objects with the same code count as
    // equal. With the link "InvoiceLineItem" the second path is "InvoiceLineItem.TaxCode.Code".
    if (ValueAt(line, QStringLiteral("TaxCode.Code")) == ValueAt(line, sourceLink + QStringLiteral(".TaxCode.Code")))
        return false;
    Report(TValidationMessage::mkError, line, name, title, text, line);
    return true;
}

// --- line-set checks -----------------------------------------------------

void TValidatorChecks::OnHandPerLine(const TLineUnits& units, const std::function<bool(const QString&)>& takesPart)
{
    // Carries the last answer into the next call as its QtyOnHand argument; the first call gets an
    // unassigned value.
    Variant previous;
    for (int i = 0; i < FLines->GetCount(); ++i) {
        TEzAggregableObject* line = FLines->GetItem(i);
        TEzAggregableObject* item = ObjectAt(line, units.ItemPath);
        if (!takesPart(item->GetPropertyByName(QStringLiteral("$ClassName"))->GetAsString()))
            continue;
        Variant quantity = line->GetPropertyByName(QStringLiteral("Quantity"))->GetValue();
        // Stock is compared in the base unit, so 3 boxes with a ratio of 12 are tested as 36. A
        // line already in the base unit keeps its quantity.
        if (BaseUomID(item) != IdAt(line, units.UomPath))
            quantity = ValueAt(line, units.RatioPath) * quantity;
        Variant answer = BranchInventory(item)
                             ->CallMethod(QStringLiteral("GetQtyOnHand"), QStringLiteral("QtyOnHand"), {previous})
                             ->GetValue();
        if (Less(answer, 0))
            answer = 0;
        previous = answer;
        // Each line is weighed alone: with 10 on hand, two lines of 6 for one item raise no
        // warning, whereas GroupedOnHand would compare 12.
        if (Greater(quantity, answer))
            Report(TValidationMessage::mkWarning, nullptr, QStringLiteral("Quantity"), QStringLiteral("Count on hand"),
                   QStringLiteral("The count of ") + item->GetPropertyByName(QStringLiteral("Number"))->GetAsString()
                       + QStringLiteral(" appears to exceeded for this item on hand.") + LineEnd,
                   nullptr);
    }
}

// Two lines clash when both item and unit match. For one item entered by box, by piece and by box
// again, the third line is reported and the first two are not. The first line of each pair opens a
// group and later ones are compared with it.
void TValidatorChecks::DuplicateLines(const TLineUnits& units, const QString& markedProperty)
{
    Groups groups;
    for (int i = 0; i < FLines->GetCount(); ++i) {
        TEzAggregableObject* line = FLines->GetItem(i);
        TEzAggregableObject* item = ObjectAt(line, units.ItemPath);
        if (item->GetPropertyByName(QStringLiteral("$ClassName"))->GetAsString() != StockedItem)
            continue;
        const Variant itemID = item->GetObjectID();
        TEzAggregableObject* uom = ObjectAt(line, units.UomPath);
        // A line without a unit gets an unassigned value, so it can be compared without reading
        // through nil.
        const Variant uomID = uom ? uom->GetObjectID() : Variant();
        bool matched = false;
        for (const auto& group : groups) {
            if (group->ItemID == itemID && (group->Uom ? group->Uom->GetObjectID() : Variant()) == uomID) {
                matched = true;
                Report(TValidationMessage::mkError, line, markedProperty, QStringLiteral("Incorrect Item Line"),
                       QStringLiteral("You can not input the same item with the same UOM twice! "), line);
            }
        }
        if (!matched) {
            auto group = std::make_unique<TGroupedItemSpecificator>();
            group->ItemID = itemID;
            group->Uom = uom;
            groups.push_back(std::move(group));
        }
    }
}

void TValidatorChecks::PriceDiffers(const TLineUnits& units, const QString& sourceLink, const QString& property,
                                    const QString& title, const QString& lead, const QString& tail)
{
    for (int i = 0; i < FLines->GetCount(); ++i) {
        TEzAggregableObject* line = FLines->GetItem(i);
        const Variant value = line->GetPropertyByName(property)->GetValue();
        // An empty price is skipped because the line checks report it.
        if (value.IsEmptyOrNull() || value == ValueAt(line, sourceLink + QLatin1Char('.') + property))
            continue;
        const QString number = ObjectAt(line, units.ItemPath)->GetPropertyByName(QStringLiteral("Number"))->GetAsString();
        Report(TValidationMessage::mkWarning, nullptr, property, title, lead + number + tail + LineEnd, nullptr);
    }
}

// Works in two passes, since a zero is wrong only when no line has a positive quantity. Quantities
// 0, 0 and 5 give no message; 0, empty and 0 give two, because the empty one is left to the line
// checks. A document without lines is left to NoLines.
void TValidatorChecks::AllQuantitiesZero()
{
    const QString name = QStringLiteral("Quantity");
    const int count = FLines->GetCount();
    if (count == 0)
        return;
    for (int i = 0; i < count; ++i) {
        const Variant q = FLines->GetItem(i)->GetPropertyByName(name)->GetValue();
        if (!q.IsEmptyOrNull() && q.Compare(0) > 0)
            return;
    }
    for (int i = 0; i < count; ++i) {
        TEzAggregableObject* line = FLines->GetItem(i);
        const Variant q = line->GetPropertyByName(name)->GetValue();
        if (!q.IsEmptyOrNull() && q.Equals(0))
            Report(TValidationMessage::mkError, line, name, QStringLiteral("Incorrect Items Quantity"),
                   QStringLiteral("You can not input all item with quantity zero! "), line);
    }
}

// Converts a line's quantity to whole base units so that lines entered in different units can be
// added up: 3 boxes with a ratio of 12 give 36. The ratio stays 1 when the line already uses the
// base unit.
int32_t TValidatorChecks::BaseQuantity(TEzAggregableObject* line, TEzAggregableObject* item, const TLineUnits& units,
                                       const QString& quantityName, bool firstLine)
{
    Variant ratio = 1;
    if (BaseUomID(item) != IdAt(line, units.UomPath)) {
        ratio = ValueAt(line, units.RatioPath);
        // The ratio is made whole before the multiplication, not after it, which matters for a
        // ratio with a fraction.
        if (units.WholeRatio)
            ratio = ratio.ToInt();
    }
    const Variant quantity = line->GetPropertyByName(quantityName)->GetValue();
    // An empty quantity is reported by the line checks; here it counts nothing
    // instead of ending the run with a conversion error.
    if (quantity.IsEmptyOrNull())
        return 0;
    if (firstLine)
        return (Variant(quantity.ToInt()) * ratio).ToInt();
    return (ratio * quantity).ToInt();
}

namespace {

// Groups the taking-part lines by item, in the order of each group's first line.
Groups GroupByItem(TEzAggregableObjectCollection* lines, const TValidatorChecks::TLineUnits& units, bool stockedOnly,
                   const std::function<int32_t(TEzAggregableObject*, TEzAggregableObject*, bool)>& baseQuantity)
{
    Groups groups;
    for (int i = 0; i < lines->GetCount(); ++i) {
        TEzAggregableObject* line = lines->GetItem(i);
        TEzAggregableObject* item = TValidatorChecks::ObjectAt(line, units.ItemPath);
        const QString itemClass = item->GetPropertyByName(QStringLiteral("$ClassName"))->GetAsString();
        // Stock checks take stocked items alone; source checks take each line whose item has a
        // class name.
        if (stockedOnly ? itemClass != StockedItem : itemClass.isEmpty())
            continue;
        const Variant itemID = item->GetObjectID();
        bool matched = false;
        for (const auto& group : groups) {
            // The unit is not part of the key, because quantities arrive in base units: 2 boxes of
            // 12 and 5 pieces of one item make one group of 29. A group is added only when none
            // matches, so at most one can match here.
            if (group->ItemID == itemID) {
                group->Quantity = CheckedSum(group->Quantity, baseQuantity(line, item, false));
                matched = true;
            }
        }
        if (!matched) {
            auto group = std::make_unique<TGroupedItemSpecificator>();
            group->ItemID = itemID;
            group->Quantity = baseQuantity(line, item, true);
            // Kept so that a finding about the whole group has a line to point at and mark.
            group->FirstLine = line;
            // Just the stock warning names the item, so the number is read for that case alone.
            if (stockedOnly)
                group->ItemNumber = item->GetPropertyByName(QStringLiteral("Number"))->GetAsString();
            groups.push_back(std::move(group));
        }
    }
    return groups;
}

}  // namespace

// Compares the stock with the sum of an item's lines, so two lines of 6 against 10 on hand give
// one warning, placed on the first of them.
void TValidatorChecks::GroupedOnHand(const TLineUnits& units, bool wholeAnswers)
{
    const QString quantityName = QStringLiteral("Quantity");
    const Groups groups = GroupByItem(FLines, units, true,
                                      [&](TEzAggregableObject* line, TEzAggregableObject* item, bool first) {
                                          return BaseQuantity(line, item, units, quantityName, first);
                                      });
    // With wholeAnswers, both the starting argument and each answer are integers, so the
    // comparison with the integer group quantity involves no fractions.
    Variant previous = wholeAnswers ? Variant(0) : Variant();
    for (const auto& group : groups) {
        TEzAggregableObject* item = ObjectAt(group->FirstLine, units.ItemPath);
        Variant answer = BranchInventory(item)
                             ->CallMethod(QStringLiteral("GetQtyOnHand"), QStringLiteral("QtyOnHand"), {previous})
                             ->GetValue();
        if (wholeAnswers)
            answer = answer.ToInt();
        // Negative stock counts as none, and the corrected value is also what the next call
        // receives.
        if (Less(answer, 0))
            answer = 0;
        previous = answer;
        if (Less(answer, group->Quantity))
            Report(TValidationMessage::mkWarning, group->FirstLine, quantityName,
                   QStringLiteral("Incorrect Item Quantity"),
                   QStringLiteral("The count of ") + group->ItemNumber
                       + QStringLiteral(" appears to exceeded for this item on hand.") + LineEnd,
                   group->FirstLine);
    }
}

void TValidatorChecks::SourceQuantity(TEzAggregableObject* source, const TLineUnits& units,
                                      const QString& quantityName, const QString& paramNames, bool passOwnID,
                                      const QString& text)
{
    const Groups groups = GroupByItem(FLines, units, false,
                                      [&](TEzAggregableObject* line, TEzAggregableObject* item, bool first) {
                                          return BaseQuantity(line, item, units, quantityName, first);
                                      });
    for (const auto& group : groups) {
        // Values are matched to paramNames by position, so a caller must list the names in this
        // order: source, item, quantity and, with passOwnID, the document's own ID as the fourth.
        QVector<Variant> values = {source->GetObjectID(), group->ItemID, Variant(group->Quantity)};
        if (passOwnID)
            values.append(FDocument->GetObjectID());
        const Variant answer = FDocument->CallMethod(QStringLiteral("ValidItemQty"), paramNames, values)->GetValue();
        // The document's ValidItemQty method decides whether the summed quantity fits the source;
        // an answer of 0 is an error on the group's first line.
        if (answer.Equals(0))
            Report(TValidationMessage::mkError, group->FirstLine, quantityName,
                   QStringLiteral("Incorrect Item Quantity"), text, group->FirstLine);
    }
}
