// One keystroke in a line's quantity of a decorated invoice until the footer
// total shows it, against the same store and recompute with value-reading
// views and no widgets.
#include "../documents/InvoiceBenchDatabase.h"
#include "../BenchApplication.h"
#include "documents/elements/DecorativeElement.h"
#include "documents/model/Document.h"
#include "documents/elements/DocumentDecorator.h"
#include "documents/model/DocumentDetail.h"
#include "documents/elements/DocumentDetailsDecorativeElement.h"
#include "documents/elements/DocumentElementClasses.h"
#include "documents/elements/DocumentFooter.h"
#include "documents/elements/DocumentHeader.h"
#include "documents/model/DocumentView.h"
#include "platform/ui/grids/OwnerDataView.h"

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace {

using bench::App;

// An invoice of n lines bound from its template.
struct OpenInvoice {
    // The order of these members matters: the document is bound to the invoice and both use the
    // database, so destruction in reverse order frees the document first and the database last.
    bench::Database Db;
    std::unique_ptr<TEzAggregableObject> Invoice;
    std::unique_ptr<TDocument> Document;

    explicit OpenInvoice(int lines)
    {
        RegisterDocumentElementClasses();
        // The invoice is written by one object and opened through a second one that is given only
        // its ID, so the document is bound to a stored invoice and not to the object that built
        // it.
        const Variant id = Db.Invoice(lines);
        Invoice = TEzAggregableObject::Create(Db.Provider.get(), QStringLiteral("CDEInvoice"));
        Invoice->SetObjectID(id);
        Document = std::make_unique<TDocument>(Db.Provider.get(), Db.Collections.get());
        Document->LoadFromFile(QStringLiteral(LW_DATA_DIR "/DocumentTemplates/invoice.xml"));
        Document->Bind(Invoice.get());
    }
    // Looks at the direct children of scope only and returns the first whose property name
    // matches, or null when there is none.
    TDocumentElement* Find(TDocumentElement* scope, const char* name) const
    {
        for (int i = 0; i < scope->SubElementCount(); ++i)
            if (scope->GetSubElement(i)->PropertyName() == QLatin1String(name))
                return scope->GetSubElement(i);
        return nullptr;
    }
};

// Reads the element's value, as a control showing it would.
class TReadingView : public TDocumentView {
public:
    // The view registers itself here and unregisters in its destructor, so the element has to
    // outlive it.
    explicit TReadingView(TDocumentElement* element) : FElement(element) { element->AddView(this); }
    ~TReadingView() override { FElement->RemoveView(this); }
    void DisplayValue() override
    {
        if (TEzPropertyValue* value = FElement->GetValue())
            benchmark::DoNotOptimize(value->GetAsString());
    }

private:
    TDocumentElement* FElement;
};

// Adds a view for the element itself, then goes down through its children, so a whole section is
// covered by one call.
void AddViews(TDocumentElement* element, std::vector<std::unique_ptr<TReadingView>>& views)
{
    views.push_back(std::make_unique<TReadingView>(element));
    for (int i = 0; i < element->SubElementCount(); ++i)
        AddViews(element->GetSubElement(i), views);
}

void BM_TypeQuantity(benchmark::State& state)
{
    App();
    OpenInvoice open(int(state.range(0)));
    QWidget panel;
    panel.resize(800, 520);
    panel.show();
    TDocumentDecorator decorator(&panel, open.Db.Provider.get());
    decorator.Decorate(open.Document.get());
    decorator.DisplayAll();
    auto* grid = dynamic_cast<TDocumentDetailsDecorativeElement*>(decorator.Section(1));
    // Selects the first line, so that the quantity control looked up below has a line to edit.
    grid->ListView()->SelectRow(0);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();   // the editing controller posts its row change
    auto* quantity = qobject_cast<QLineEdit*>(decorator.Find(open.Find(open.Document->GetDetail(0), "Quantity"))->Control());
    auto* total = qobject_cast<QLineEdit*>(decorator.Find(open.Find(open.Document->Footer(), "Document.TotalAmount"))->Control());
    if (!quantity || !total) {
        state.SkipWithError("no controls");
        return;
    }
    int q = 0;
    for (auto _ : state) {
        const QString before = total->text();
        // The typed value runs 2, 3, up to 9, then 1, and then 2 again. Two successive values
        // always differ, and the first differs from the stored quantity of 1, so the total has a
        // reason to change each time.
        quantity->setText(QString::number(++q % 9 + 1));
        // Compared right after setText with no event processing between, so the total has to be
        // updated within that call to pass.
        if (total->text() == before)
            state.SkipWithError("the total did not follow");
    }
    // Takes the decoration down while the panel and the document are both still alive.
    decorator.Clear();
}
BENCHMARK(BM_TypeQuantity)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_RecalcWithViews(benchmark::State& state)
{
    OpenInvoice open(int(state.range(0)));
    TDocumentDetail* section = open.Document->GetDetail(0);
    // There is no grid here to select a line, so the section is bound to the first invoice line by
    // hand.
    section->BindToLine(section->Value()->GetAsCollection()->GetItem(0));
    // Declared after the open invoice, so the views are destroyed, and unregister, before the
    // elements they watch.
    std::vector<std::unique_ptr<TReadingView>> views;
    AddViews(open.Document->Header(), views);
    AddViews(section, views);
    AddViews(open.Document->Footer(), views);
    TDocumentElement* quantity = open.Find(section, "Quantity");
    int q = 0;
    for (auto _ : state) {
        quantity->GetValue()->SetAsString(QString::number(++q % 9 + 1));
        // The value is set on the property directly, so the dependents are told in a separate
        // step; that recompute is part of the measured time.
        quantity->NotifyDependents(0);
    }
}
BENCHMARK(BM_RecalcWithViews)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
