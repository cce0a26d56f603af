// The document framework's hot paths: evaluating an expression (against the same
// arithmetic on Variant in plain C++) and recomputing an invoice after one edit.
#include "InvoiceBenchDatabase.h"
#include "documents/model/Document.h"
#include "documents/model/DocumentDetail.h"
#include "documents/elements/DocumentElementClasses.h"
#include "documents/elements/DocumentFooter.h"
#include "documents/model/DocumentView.h"
#include "objmodel/collections/CollectionProvider.h"
#include "objmodel/evaluator/DocumentEvaluator.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/EzPropertyPath.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "schema/ledger/Documents.h"
#include "schema/embedded/EmbeddedSchema.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

using namespace lw::db;
using bench::Database;

// A fresh bench database's first invoice (of one line) and that line.
struct OneLineInvoice {
    // Declared first and so destroyed last: the invoice was created with this database's provider
    // and has to go before it.
    Database Db;
    std::unique_ptr<TEzAggregableObject> Invoice;
    // Not owned; it points at an item of the invoice's Details and is valid as long as the invoice
    // is.
    TEzAggregableObject* Line = nullptr;

    OneLineInvoice()
    {
        // The argument is the number of lines, so GetItem(0) below has exactly one line to return.
        const Variant id = Db.Invoice(1);
        Invoice = TEzAggregableObject::Create(Db.Provider.get(), QStringLiteral("CDEInvoice"));
        Invoice->SetObjectID(id);
        Line = Invoice->GetPropertyByName(QStringLiteral("Details"))->GetAsCollection()->GetItem(0);
    }
};

// Reads the element's value, as a control showing it would.
class TReadingView : public TDocumentView {
public:
    explicit TReadingView(TDocumentElement* element) : FElement(element) { element->AddView(this); }
    // Reading the value when told to display is what makes a notification cost an evaluation; a
    // view that ignored it would leave that work out of the measurement.
    void DisplayValue() override { benchmark::DoNotOptimize(FElement->GetValue()); }

private:
    TDocumentElement* FElement;
};

// Argument 0 multiplies two properties of the line; argument 1 calls a business method with two
// properties of the invoice. The evaluator's current object is switched along with the text, since
// the names are looked up on it.
void BM_EvaluateExpression(benchmark::State& state)
{
    OneLineInvoice fixture;
    Database& db = fixture.Db;
    TEzAggregableObject* invoice = fixture.Invoice.get();
    TEzAggregableObject* line = fixture.Line;
    const bool member = state.range(0) == 1;
    TEzAggregableObject* current = member ? invoice : line;
    const QString text = member ? QStringLiteral("BusinessMethods.DueDate(Terms, Document)") : QStringLiteral("Quantity * Price");
    TDocumentEvaluator evaluator(current, db.Provider.get());
    // A trial evaluation ahead of the loop: it catches an expression without a result and keeps
    // the text's first evaluation out of the timing.
    if (evaluator.Evaluate(text)->GetValue().IsEmptyOrNull())
        state.SkipWithError("no result");
    for (auto _ : state) {
        // A large inner loop, so that milliseconds can be read per evaluation: 1 ms per iteration
        // is 10 ns each.
        for (int i = 0; i < 100000; ++i)
            benchmark::DoNotOptimize(evaluator.Evaluate(text));
    }
    state.SetLabel(text.toStdString());
    state.counters["evaluations/s"] = benchmark::Counter(100000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EvaluateExpression)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same work in plain C++: two property reads and one Variant product.
void BM_VariantArithmetic(benchmark::State& state)
{
    OneLineInvoice fixture;
    TEzAggregableObject* line = fixture.Line;
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i) {
            // The properties are found by name on every pass, so the lookups are part of the
            // baseline as well as the product.
            const Variant product = line->GetPropertyByName(QStringLiteral("Quantity"))->GetValue()
                                    * line->GetPropertyByName(QStringLiteral("Price"))->GetValue();
            benchmark::DoNotOptimize(product);
        }
    }
    state.counters["evaluations/s"] = benchmark::Counter(100000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VariantArithmetic)->Unit(benchmark::kMillisecond);

// One quantity stored on a line and its dependents notified, with every
// dependent shown by a view: the line amount and tax, the totals over all lines.
void BM_RecalcInvoice(benchmark::State& state)
{
    // Done before the document is loaded from its template.
    RegisterDocumentElementClasses();
    Database db;
    const Variant id = db.Invoice(int(state.range(0)));
    auto invoice = TEzAggregableObject::Create(db.Provider.get(), QStringLiteral("CDEInvoice"));
    invoice->SetObjectID(id);
    TDocument document(db.Provider.get(), db.Collections.get());
    document.LoadFromFile(QStringLiteral(LW_DATA_DIR "/DocumentTemplates/invoice.xml"));
    document.Bind(invoice.get());
    TDocumentDetail* section = document.GetDetail(0);
    // Ties the section to the invoice's first line, so the quantity element found below edits that
    // line.
    section->BindToLine(section->Value()->GetAsCollection()->GetItem(0));
    TDocumentElement* quantity = nullptr;
    // The template's first detail section must contain an element for Quantity, as `quantity` is
    // used without a test right after the loop.
    for (int i = 0; i < section->SubElementCount(); ++i)
        if (section->GetSubElement(i)->PropertyName() == QLatin1String("Quantity"))
            quantity = section->GetSubElement(i);
    // Declared after the document, so the views are destroyed before the elements they point at.
    std::vector<std::unique_ptr<TReadingView>> views;
    for (int i = 0; i < quantity->DependentCount(); ++i)
        views.push_back(std::make_unique<TReadingView>(quantity->Dependent(i)));

    db.Conn->SetTraceEnabled(true);
    db.Conn->ClearTrace();
    // The counter is shared by all evaluators and never reset here, so the difference from this
    // starting value is reported.
    const int64_t evaluationsBefore = TDocumentEvaluator::EvaluationCount();
    int64_t procedureCalls = 0;
    int q = 0;
    for (auto _ : state) {
        // Gives 2 for the first pass, 9 for the eighth and 1 for the ninth. Two passes in a row
        // never store the same quantity, so each is a real change.
        quantity->GetValue()->SetValue(Currency::FromInt(++q % 9 + 1));
        quantity->NotifyDependents(0);
        // Entries without a procedure name are plain statements and are not counted. The trace is
        // emptied after each pass, or earlier calls would be counted again.
        for (const TraceEntry& e : db.Conn->Trace())
            procedureCalls += e.ProcName.isEmpty() ? 0 : 1;
        db.Conn->ClearTrace();
    }
    // Turns both totals into averages for one edit.
    const double n = double(state.iterations());
    state.counters["evaluations/recompute"] = double(TDocumentEvaluator::EvaluationCount() - evaluationsBefore) / n;
    state.counters["procedure calls/recompute"] = double(procedureCalls) / n;
}
BENCHMARK(BM_RecalcInvoice)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
