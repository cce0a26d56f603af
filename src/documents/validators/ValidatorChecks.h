#pragma once

#include "documents/validators/DocumentValidator.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "platform/core/Variant.h"

#include <QString>
#include <functional>

class TEzAggregableObject;
class TEzPropertyValue;

// The checks the document validators share: the value tests, the header check
// kinds, the customer and tax checks and the line-set checks over the detail
// lines, each adding its message, clearing and setting invalid marks and
// collecting the result flags of one Validate run.
class TValidatorChecks {
public:
    TValidatorChecks(TDocumentValidator& validator, TEzAggregableObject* document);

    // How a line reaches its item, its unit and the ratio of that unit to the item's base unit.
    struct TLineUnits {
        QString ItemPath;       // dotted link path from the line to the item
        QString UomPath;        // dotted link path to the line's unit
        QString RatioPath;      // dotted value path to the ratio
        bool WholeRatio = false;   // the ratio is made a whole number first
    };

    int Flags() const { return FFlags; }
    TEzAggregableObject* Document() const { return FDocument; }

    // Adds one message: kind 1 error (flag 2) or 2 warning (flag 4); about the
    // line (its self-reference) or, with none, the document as a whole; and sets
    // the invalid mark of path on markOn when given.
    void Report(int kind, TEzAggregableObject* about, const QString& path, const QString& title, const QString& text,
                TEzAggregableObject* markOn);
    void Clear(TEzAggregableObject* object, const QString& path);

    // Header check kinds.
    void RequiredObject(const QString& path, const QString& title, const QString& text);
    void RequiredText(const QString& path, const QString& title, const QString& text);
    void DateCheck(const QString& title, const QString& text);
    void FiscalDate(const QString& companyPath);
    void UniqueNumber(const QString& title, const QString& leadText);
    void NoLines(const QString& path, const QString& title, const QString& text, int minimum = 1);
    // heldWhenStored: the customer's balance already holds the stored document's
    // total (an invoice posts it), so a stored document adds only the change.
    void Credit(bool heldWhenStored);
    void CustomerStatus();
    // The source document of a document made from another one, or nullptr when
    // it cannot be reached; then reports "Source document is not found.".
    TEzAggregableObject* SourceDocument(const QString& sourceClassName);
    void SourcePerson(TEzAggregableObject* source, const QString& text);
    void InactiveTax(const QString& text);
    void TaxableLines(const QString& text);
    void TaxJurisdictionDiffers(TEzAggregableObject* source, const QString& text);

    // Line check kinds (inside ValidateLine; messages about the line).
    bool LineRequiredLink(TEzAggregableObject* line, const QString& name, const QString& title, const QString& text);
    bool LineTest(TEzAggregableObject* line, const QString& name, bool (*fails)(const Variant&), const QString& title,
                  const QString& text);
    bool LineTaxCodeAsSource(TEzAggregableObject* line, const QString& sourceLink, const QString& title,
                             const QString& text);

    // Line-set check kinds.
    void OnHandPerLine(const TLineUnits& units, const std::function<bool(const QString&)>& takesPart);
    void DuplicateLines(const TLineUnits& units, const QString& markedProperty);
    void PriceDiffers(const TLineUnits& units, const QString& sourceLink, const QString& property,
                      const QString& title, const QString& lead, const QString& tail);
    void AllQuantitiesZero();
    void GroupedOnHand(const TLineUnits& units, bool wholeAnswers);
    void SourceQuantity(TEzAggregableObject* source, const TLineUnits& units, const QString& quantityName,
                        const QString& paramNames, bool passOwnID, const QString& text);

    // The detail lines (the collection at path of the document).
    TEzAggregableObjectCollection* Lines() const { return FLines; }
    void SetLines(const QString& path);

    // Value tests: true when the test fails.
    static bool NoText(const Variant& v);
    static bool NoDate(const Variant& v);
    static bool NotPositive(const Variant& v);
    static bool Negative(const Variant& v);
    static bool Zero(const Variant& v);
    static bool Absent(const Variant& v);
    static bool UnderOneCent(const Variant& v);

    // Reading through the object model.
    static Variant ValueAt(TEzAggregableObject* object, const QString& path);
    static TEzAggregableObject* ObjectAt(TEzAggregableObject* object, const QString& path);
    static Variant IdAt(TEzAggregableObject* object, const QString& path);   // ObjectID of the linked object
    // Item 0 of a collection of the object; raises a clear error when there is none.
    static TEzAggregableObject* FirstItem(TEzAggregableObject* object, const QString& collectionName);
    static Variant BaseUomID(TEzAggregableObject* item);
    static TEzAggregableObject* BranchInventory(TEzAggregableObject* item);
    // Variant order tests that are false when either side is Null, as the platform's comparisons are.
    static bool Less(const Variant& a, const Variant& b);
    static bool Greater(const Variant& a, const Variant& b) { return Less(b, a); }

private:
    // The line's quantity in base units: first-line or later-line form.
    static int32_t BaseQuantity(TEzAggregableObject* line, TEzAggregableObject* item, const TLineUnits& units,
                                const QString& quantityName, bool firstLine);

    TDocumentValidator& FValidator;
    TEzAggregableObject* FDocument;
    TEzAggregableObjectCollection* FLines = nullptr;
    int FFlags = TDocumentValidator::vfDone;
};
