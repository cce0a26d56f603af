/*
 * Runs text expressions through a document evaluator against business objects backed by a test
 * database, and checks the value, the displayed text or the reported data error. The fixture loads
 * demo data and connects a collection provider and an evaluator to the shared object provider. A
 * test then builds or loads an object, makes it the current object and evaluates an expression on
 * it. The current object stays in the evaluator between calls, so it has to be set before an
 * expression that depends on it. The last test records which property paths an expression touches
 * instead of checking its value.
 */
#include "ObjectModelFixture.h"

#include "objmodel/evaluator/BusinessMethods.h"
#include "objmodel/collections/CollectionProvider.h"
#include "objmodel/evaluator/DependencyScope.h"
#include "objmodel/evaluator/DocumentEvaluator.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/EzPropertyPath.h"
#include "support/db/ClassCollections.h"
#include "schema/ledger/Documents.h"

#include <QLocale>
#include <map>

namespace {

// Answers "Classes.<class>" with every object of the class.
using TTestCollectionProvider = lw::test::ClassCollections;

// Records the paths dependency mode registers; answers itself for the names it knows.
class TRecordingScope : public TDependencyScope {
public:
    explicit TRecordingScope(QStringList known = {}) : FKnown(std::move(known)) {}
    // Returning this for a known name makes the scope act as the element found, so paths
    // registered against that element land in the same Paths list. An unknown name is still
    // recorded, but gets null back.
    TDependencyScope* RegisterDependent(const QString& path, TDependencyScope* dependent) override
    {
        Paths << path;
        Dependents << dependent;
        return FKnown.contains(path) ? this : nullptr;
    }
    QStringList Paths;
    QVector<TDependencyScope*> Dependents;

private:
    QStringList FKnown;
};

class EvaluatorTest : public ObjectModelTest {
protected:
    // The base SetUp comes first because Connection() and Provider() are used right after it. The
    // fixed US English locale keeps expected texts such as "7.5" and "8.25%" independent of the
    // machine's settings.
    void SetUp() override
    {
        ObjectModelTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        lw::schema::AddDocumentDemoData(Connection());
        Exec(QStringLiteral("INSERT INTO COMPANY (ID, NAME) VALUES (1, 'Harbor Lane')"));
        FCollections = std::make_unique<TTestCollectionProvider>(Provider());
        Provider()->SetCollectionProvider(FCollections.get());
        FEvaluator = std::make_unique<TDocumentEvaluator>(nullptr, Provider());
    }
    void TearDown() override
    {
        // Teardown runs opposite to SetUp. The evaluator goes before the provider it was built on,
        // and the provider's raw pointer to the collections is cleared before the collections are
        // destroyed.
        FEvaluator.reset();
        Provider()->SetCollectionProvider(nullptr);
        FCollections.reset();
        ObjectModelTest::TearDown();
    }

    // The path must lead to an existing property, because the result is used without a null test.
    static void Set(TEzAggregableObject& object, const QString& path, const Variant& value)
    {
        GetPropertyByPath(&object, path)->SetValue(value);
    }

    // The text of the result as a cell shows it.
    QString Text(TEzAggregableObject* current, const QString& expression)
    {
        // The current object is replaced on every call, even by null, so one case cannot leak its
        // object into the next. A failed evaluation still returns an object, whose value reads as
        // empty text.
        FEvaluator->SetCurrentObject(current);
        return FEvaluator->Evaluate(expression)->GetValue().ToString();
    }
    Variant Value(TEzAggregableObject* current, const QString& expression)
    {
        FEvaluator->SetCurrentObject(current);
        return FEvaluator->Evaluate(expression)->GetValue();
    }

    // A new invoice with lines of the given quantities (price 2.5 each; "" is Null).
    std::unique_ptr<TEzAggregableObject> Invoice(const QStringList& quantities)
    {
        // Lines are added through the invoice's own Details collection and reached by raw
        // pointers, so the caller has to keep the returned invoice alive while it uses them.
        auto invoice = TEzAggregableObject::Create(Provider(), QStringLiteral("CDEInvoice"));
        TEzAggregableObjectCollection* lines = invoice->GetPropertyByName(QStringLiteral("Details"))->GetAsCollection();
        for (const QString& q : quantities) {
            TEzAggregableObject* line = lines->AddNew();
            // An empty text becomes Null and not zero. That lets a test tell a missing quantity,
            // which gives no product at all, from a real quantity of 0.
            Set(*line, QStringLiteral("Quantity"), q.isEmpty() ? Variant::Null() : Variant(Currency::FromString(q)));
            Set(*line, QStringLiteral("Price"), Currency::FromString(QStringLiteral("2.5")));
        }
        return invoice;
    }

    std::unique_ptr<TTestCollectionProvider> FCollections;
    std::unique_ptr<TDocumentEvaluator> FEvaluator;
};

TEST_F(EvaluatorTest, ExpressionsOnTheCurrentObject)
{
    // With a price of 2.5 the products are 7.5, nothing and 10, so the sum below is 17.5 and the
    // sum of the quantities is 7. The Null line is passed over and does not spoil the total.
    auto invoice = Invoice({"3", "", "4"});
    TEzAggregableObjectCollection* lines = invoice->GetPropertyByName(QStringLiteral("Details"))->GetAsCollection();
    TEzAggregableObject* line = lines->GetItem(0);
    auto item = TEzAggregableObject::Create(Provider(), QStringLiteral("CDEItem"));
    item->SetObjectID(1);
    struct Case {
        TEzAggregableObject* Current;
        const char* Expression;
        const char* Text;
    };
    // Brackets and precedence follow the usual rules: (3 + 1) * 2 - 2.5 / 2 is 8 - 1.25 = 6.75,
    // and a closing semicolon is accepted. Percent cuts toward zero: 8.75 gives 8, where rounding
    // would give 9, and -2.5 gives -2. In the last case each "$" turns into "_z_", even inside a
    // quoted text.
    const Case cases[] = {
        {line, "Quantity * Price", "7.5"},
        {lines->GetItem(1), "Quantity * Price", ""},          // Null quantity: no number
        {line, "(Quantity + 1) * 2 - Price / 2;", "6.75"},
        {item.get(), "$ClassName", "CDEBranchInventoryItem"},
        {item.get(), "Number + ' (' + Description + ')'", "PAPER-A4 (Copy paper, A4)"},
        {item.get(), "$CDEMeasurableItem.Uom.Name", "Each"},  // a collection's member is its first item's
        {invoice.get(), "Sum(Details, 'Quantity * Price')", "17.5"},
        {invoice.get(), "Sum(Details, 'Quantity')", "7"},
        {line, "Percent(8.75)", "8%"},
        {line, "Percent(-2.5)", "-2%"},
        {line, "BusinessMethods.Percent(8.75)", "8%"},        // known by name and count, also as a member
        {line, "Percent(8.75, 1)", ""},                       // two arguments: a property lookup, which fails
        {line, "NoSuchProperty", ""},
        {line, "Quantity *", ""},                             // a syntax error
        {nullptr, "Quantity", ""},                            // no current object
        {item.get(), "Classes.CDETerms.Name", "Due on receipt"},
        {item.get(), "'a$b'", "a_z_b"},                       // the "$" rewrite is textual
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.Current, QString::fromLatin1(c.Expression)), QString::fromLatin1(c.Text)) << c.Expression;
    EXPECT_TRUE(FEvaluator->DataError().isEmpty());

    // Objects come back as themselves; a member of an empty collection is the stub, a member of the stub fails.
    FEvaluator->SetCurrentObject(item.get());
    EXPECT_EQ(FEvaluator->Evaluate(QStringLiteral("$CDEMeasurableItem")),
              item->GetPropertyByName(QStringLiteral("$CDEMeasurableItem")));
    EXPECT_EQ(FEvaluator->Evaluate(QStringLiteral("Classes.CDETerms")), FCollections->GetCollection(QStringLiteral("Classes.CDETerms")));
    auto empty = Invoice({});
    // A sum over no elements is zero, while asking the same empty collection for a member's value
    // gives Unassigned.
    EXPECT_EQ(Value(empty.get(), QStringLiteral("Sum(Details, 'Quantity')")).ToInt(), 0);
    EXPECT_TRUE(Value(empty.get(), QStringLiteral("Details.Quantity")).IsUnassigned());
    EXPECT_TRUE(Value(empty.get(), QStringLiteral("Details.Quantity.Anything")).IsUnassigned());
}

TEST_F(EvaluatorTest, TaxAmountIsExactAndRoundsHalfToEvenOnce)
{
    struct Case {
        const char* Type;
        const char* Rate;
        const char* Additional;
        const char* Amount;
        const char* Tax;
    };
    // Rounding to cents happens on the exact product. 8.125 goes down to the even 8.12 and 8.135
    // up to the even 8.14. 10% of 1.2505 is 0.12505, just above the half, so 0.13; rounding first
    // to four places would give 0.1250 and then 0.12. "F" charges the additional amount alone,
    // "RF" adds it to the rate (10 + 1 = 11), and the flat part is not charged on a zero or
    // negative amount.
    const Case cases[] = {
        {"R", "8.25", "0", "100", "8.25"},
        {"R", "8.125", "0", "100", "8.12"},
        {"R", "8.135", "0", "100", "8.14"},
        {"R", "10", "0", "26.75", "2.68"},
        {"R", "10", "0", "1.2505", "0.13"},
        {"R", "10", "0", "-26.75", "-2.68"},
        {"F", "0", "5", "100", "5"},
        {"F", "0", "5", "-100", "0"},
        {"RF", "10", "1", "100", "11"},
        {"RF", "10", "1", "0", "0"},
        {"", "10", "1", "100", "0"},
    };
    auto line = TEzAggregableObject::Create(Provider(), QStringLiteral("CDEInvoiceDetail"));
    // Counting from above 100 keeps the inserted rows clear of the demo tax codes, such as 1 and
    // 2, that other tests use.
    int id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Type) + " " + c.Rate + " on " + c.Amount);
        ++id;
        Exec(QStringLiteral("INSERT INTO DE_TAX_CODES (ID, CODE, TAX_TYPE, RATE, ADDITIONAL_TAX, STR_VIEW) "
                            "VALUES (:ID, 'T', :Type, :Rate, :Additional, '%m')"),
             {id, QString::fromLatin1(c.Type), Currency::FromString(QString::fromLatin1(c.Rate)),
              Currency::FromString(QString::fromLatin1(c.Additional))});
        // Both the line's TaxCodeID and the linked TaxCode object are moved to the new row, so the
        // two agree when the expression passes TaxCode as an argument.
        Set(*line, QStringLiteral("TaxCodeID"), id);
        line->GetPropertyByName(QStringLiteral("TaxCode"))->GetAsObject()->SetObjectID(id);
        Set(*line, QStringLiteral("Amount"), Currency::FromString(QString::fromLatin1(c.Amount)));
        const Variant tax = Value(line.get(), QStringLiteral("BusinessMethods.TaxAmount(TaxCode, Amount)"));
        // The type is checked as well as the number: even the cases that give no tax must return a
        // Currency zero, not an integer or an empty value.
        EXPECT_EQ(tax.Type(), VarType::Currency);
        EXPECT_EQ(tax.ToCurrency(), Currency::FromString(QString::fromLatin1(c.Tax)));
    }
    // The line still points at the last row inserted, whose STR_VIEW of '%m' comes out as "$"
    // alone.
    EXPECT_EQ(Text(line.get(), QStringLiteral("BusinessMethods.TaxValue(TaxCode)")), QStringLiteral("$"));
}

TEST_F(EvaluatorTest, BusinessMethodsNamespaceAndItemFunctions)
{
    Exec(QStringLiteral("INSERT INTO DE_DOCUMENTS (ID, CLASS_NAME, NUMBER, DOC_DATE, DOC_STATUS_ID) VALUES (1, 'CDESO', 'SO-1', 46000, 2)"));
    Exec(QStringLiteral("INSERT INTO DE_SOS (ID, DOCUMENT_ID, TERMS_ID) VALUES (1, 1, 3)"));
    // Quantities and prices are stored in ten-thousandths: 40000 is 4 and 45000 is 4.5. The two
    // quantities, 4 and 2, make up the 6 expected from the sum at the end of the test.
    Exec(QStringLiteral("INSERT INTO DE_SO_LINES (SOID, ITEM_ID, SALE_UOM_ID, QUANTITY, PRICE, TAX_CODE_ID) VALUES "
                        "(1, 1, 2, 40000, 45000, 1), (1, 3, 1, 20000, 1200000, 2)"));
    auto so = TEzAggregableObject::Create(Provider(), QStringLiteral("CDESO"));
    so->SetObjectID(1);
    TEzAggregableObject* line = so->GetPropertyByName(QStringLiteral("Details"))->GetAsCollection()->GetItem(0);
    TEzAggregableObject* service = so->GetPropertyByName(QStringLiteral("Details"))->GetAsCollection()->GetItem(1);
    struct Case {
        TEzAggregableObject* Current;
        const char* Expression;
        const char* Text;
    };
    // The methods answer both with the BusinessMethods prefix and without it. The two lines differ
    // in unit and tax code, which gives the ratios 5 and 1 and the taxable answers 1 and 0.
    const Case cases[] = {
        {line, "BusinessMethods.TaxValue(Item.__TaxCode)", "8.25%"},  // "__": the property
        {line, "BusinessMethods.TaxValue(Item.TaxCode)", "0"},        // no "__": a method that answers nothing
        {line, "BusinessMethods.NoSuchMethod(1)", ""},
        {line, "BusinessMethods.ItemPrice(Item)", "4.5"},
        {line, "BusinessMethods.ItemCost(Item)", "3"},
        {line, "BusinessMethods.ItemUomRatio(Item, SaleUom)", "5"},
        {service, "BusinessMethods.ItemUomRatio(Item, SaleUom)", "1"},
        {line, "BusinessMethods.ItemUom(Item, 'SaleInfo').__Name", "Each"},  // no performer info: the base unit
        {line, "BusinessMethods.IsTaxable(TaxCode)", "1"},
        {service, "IsTaxable(TaxCode)", "0"},
        {so.get(), "CheckDocStatus(Document, 'Approved')", "1"},
        {so.get(), "BusinessMethods.CheckDocStatus(Document, 'Open')", "0"},
        {so.get(), "GetTaxCode(Anything, Document.Person)", ""},   // no person: nil, whatever argument 0 is
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.Current, QString::fromLatin1(c.Expression)), QString::fromLatin1(c.Text)) << c.Expression;

    // Terms 3 add 30 days to the order's date: 46000 + 30 = 46030. The comparison is on the date's
    // number, so no date format is involved.
    EXPECT_EQ(Value(so.get(), QStringLiteral("BusinessMethods.DueDate(Terms, Document)")).ToDouble(), 46030.0);

    // The document made from the order reaches the order's lines.
    Exec(QStringLiteral("INSERT INTO DE_DOCUMENTS (ID, CLASS_NAME, NUMBER) VALUES (2, 'CDEInvoice', 'INV-1')"));
    Exec(QStringLiteral("INSERT INTO DE_INVOICES (ID, DOCUMENT_ID) VALUES (1, 2)"));
    // The relation runs from the invoice's document (2) to the order's document (1). These are
    // DE_DOCUMENTS keys, not the keys of DE_INVOICES or DE_SOS.
    Exec(QStringLiteral("INSERT INTO DE_DOC_RELATIONS (DOCUMENT_ID, DESTINATION_DOCUMENT_ID) VALUES (2, 1)"));
    auto invoice = TEzAggregableObject::Create(Provider(), QStringLiteral("CDEInvoice"));
    invoice->SetObjectID(1);
    EXPECT_EQ(Text(invoice.get(), QStringLiteral("Sum(_UnionDocumentDetail(Document, 'S', 'CDESO.Details'), 'Quantity')")),
              QStringLiteral("6"));
    // The path has to go on to the collection. With the class name alone there is nothing to sum,
    // and the text is empty, not "0".
    EXPECT_EQ(Text(invoice.get(), QStringLiteral("Sum(_UnionDocumentDetail(Document, 'S', 'CDESO'), 'Quantity')")), QString());
}

TEST_F(EvaluatorTest, ATaxCodeIsReadOncePerEvaluation)
{
    auto invoice = Invoice({"1", "2", "3"});
    TEzAggregableObjectCollection* lines = invoice->GetPropertyByName(QStringLiteral("Details"))->GetAsCollection();
    // Giving the three lines the same tax code is what makes a single read possible: one procedure
    // call has to serve the whole sum.
    for (int i = 0; i < lines->GetCount(); ++i)
        Set(*lines->GetItem(i), QStringLiteral("TaxCodeID"), 1);
    const QString text = QStringLiteral("Sum(Details, 'BusinessMethods.TaxAmount(TaxCode, Quantity * Price)')");
    for (int run = 0; run < 2; ++run) {   // each evaluation reads the rule anew
        // Tracing restarts in each pass, so the count of 1 is for that pass alone.
        StartTrace();
        EXPECT_EQ(Value(invoice.get(), text).ToCurrency(), Currency::FromString(QStringLiteral("1.24")));  // 0.21 + 0.41 + 0.62
        EXPECT_EQ(TracedProcs().count(QStringLiteral("de_tax_calculate")), 1);
    }
    // Kept (a document's evaluator), the rule is read by the first run only.
    TDocumentEvaluator kept(nullptr, Provider());
    kept.SetKeepTaxRules(true);
    const QString line = QStringLiteral("BusinessMethods.TaxAmount(TaxCode, Quantity * Price)");
    for (int run = 0; run < 2; ++run) {
        // The trace covers both evaluations of a pass. In the first pass the sum reads the rule
        // and the single-line expression reuses it, although the current object has changed in
        // between; the second pass calls the procedure not once.
        StartTrace();
        kept.SetCurrentObject(invoice.get());
        EXPECT_EQ(kept.Evaluate(text)->GetValue().ToCurrency(), Currency::FromString(QStringLiteral("1.24")));
        kept.SetCurrentObject(lines->GetItem(0));
        EXPECT_EQ(kept.Evaluate(line)->GetValue().ToCurrency(), Currency::FromString(QStringLiteral("0.21")));
        EXPECT_EQ(TracedProcs().count(QStringLiteral("de_tax_calculate")), run == 0 ? 1 : 0);
    }
}

TEST_F(EvaluatorTest, OnlyDataLayerFailuresAreReportedAsErrors)
{
    auto line = TEzAggregableObject::Create(Provider(), QStringLiteral("CDEInvoiceDetail"));
    Set(*line, QStringLiteral("Amount"), Currency::FromInt(100));
    Set(*line, QStringLiteral("TaxCodeID"), 999);   // no such tax code: the procedure raises
    EXPECT_TRUE(Value(line.get(), QStringLiteral("BusinessMethods.TaxAmount(TaxCode, Amount)")).IsUnassigned());
    EXPECT_TRUE(FEvaluator->DataError().contains(QStringLiteral("Tax code 999 not found"))) << FEvaluator->DataError().toStdString();
    // Inside a sum too.
    auto invoice = Invoice({"1"});
    Set(*invoice->GetPropertyByName(QStringLiteral("Details"))->GetAsCollection()->GetItem(0), QStringLiteral("TaxCodeID"), 999);
    // One failing element does not make the sum itself fail: it still returns a number, here an
    // Int32. The failure shows only in DataError, so a caller must look there and not at the
    // value.
    EXPECT_TRUE(Value(invoice.get(), QStringLiteral("Sum(Details, 'BusinessMethods.TaxAmount(TaxCode, Quantity * Price)')")).Type() == VarType::Int32);
    EXPECT_FALSE(FEvaluator->DataError().isEmpty());
    // Missing data, unknown names and syntax errors are no data failures.
    for (const char* text : {"BusinessMethods.TaxAmount(TaxCode, NoAmount)", "Unknown", "1 +", "Quantity * Price"}) {
        // The tax code is cleared because 999 would make the first text fail in the database
        // again, while this loop is about expressions that merely lack data.
        Set(*line, QStringLiteral("TaxCodeID"), Variant::Null());
        EXPECT_TRUE(Value(line.get(), QString::fromLatin1(text)).IsUnassigned()) << text;
        // The sum above left an error text behind, so the first pass also shows that a new
        // evaluation clears it.
        EXPECT_TRUE(FEvaluator->DataError().isEmpty()) << text;
    }
}

TEST_F(EvaluatorTest, DependencyModeRegistersEveryNameTheRunMeets)
{
    struct Case {
        const char* Expression;
        QStringList Paths;
    };
    const Case cases[] = {
        {"Customer.Terms.DaysToPay", {"Customer", "Customer.Terms", "Customer.Terms.DaysToPay"}},
        {"Quantity * Price", {"Quantity", "Price"}},               // operators on element values go on
        {"-Quantity + Price * 2 > 0", {"Quantity", "Price"}},
        {"$ClassName", {"$ClassName"}},
        {"Classes.CDECustomer", {}},                              // stops at once
        {"Quantity + Classes.CDECustomer + Price", {"Quantity"}},
        {"BusinessMethods.TaxAmount(TaxCode, Amount)", {"BusinessMethods", "TaxCode", "Amount"}},
        {"Quantity * (", {}},                                     // a parse error registers nothing
    };
    // Serves only as an identity: the loop checks that this very pointer is handed on with every
    // path.
    TRecordingScope dependent;
    for (const Case& c : cases) {
        // A new scope per case keeps the paths apart. Comparing the whole list checks order and
        // repeats too, not just which names occur.
        TRecordingScope scope({"Quantity", "Price"});
        FEvaluator->RegisterDependencies(QString::fromLatin1(c.Expression), &dependent, &scope);
        EXPECT_EQ(scope.Paths, c.Paths) << c.Expression;
        for (TDependencyScope* d : scope.Dependents)
            EXPECT_EQ(d, &dependent);
    }

    // Sum registers its collection's name here and its inner text against the element found.
    TRecordingScope lines({"Details"});
    FEvaluator->RegisterDependencies(QStringLiteral("Sum(Details, 'Quantity * Price') + Freight"), &dependent, &lines);
    EXPECT_EQ(lines.Paths, (QStringList{"Details", "Quantity", "Price", "Freight"}));
}

}  // namespace
