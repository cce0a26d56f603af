/*
 * Drives the editors of a decorated invoice and checks what they store against what they show.
 * Each test stores an invoice, opens it on a template and, where it needs a line's editors,
 * selects that line first. Values are then read back from the bound document, not from the
 * widgets, so shown text and stored value can differ by rounding, by null or by an error. One test
 * also reads the connection trace to see whether the tax was calculated again.
 */
#include "DecoratorFixture.h"

#include "controls/combos/EZButtonEdit.h"
#include "documents/elements/DecorativeElements.h"
#include "documents/model/DocumentDetail.h"
#include "documents/elements/DocumentDetailsDecorativeElement.h"
#include "documents/model/DocumentExpressionProperty.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/EzPropertyPath.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/ui/widgets/CurrencyEdit.h"
#include "platform/ui/widgets/DateEdit.h"
#include "platform/ui/grids/FooterBar.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QLineEdit>
#include <QSpinBox>

namespace {

class DecoratorEditing : public DecoratorTest {
protected:
    // Reads the stored value behind a line, whatever its editor shows. Rows count from 0.
    Variant LineValue(int row, const char* name) const
    {
        return Lines()->GetItem(row)->GetPropertyByName(QLatin1String(name))->GetValue();
    }
    QString Text(const char* name) const { return Control<QLineEdit>(name)->text(); }
    // Counts only what was traced since the last ClearTrace, so tracing has to be enabled before
    // the action under test.
    int TaxCalls()
    {
        int calls = 0;
        // The comparison adds 1 for a matching entry and 0 for another.
        for (const auto& entry : Connection().Trace())
            calls += entry.ProcName == QLatin1String("de_tax_calculate");
        return calls;
    }
    // Types text into a line edit the way a user does: the text is replaced, the edit reports it.
    static void Type(QLineEdit* edit, const QString& text)
    {
        // The insert replaces the selection, so an empty text clears the edit. It does not report
        // the end of editing; tests that need that emit editingFinished themselves.
        edit->selectAll();
        edit->insert(text);
    }
};

// Header: an integer and a date; the rest as the demo invoice.
QString IntegerAndDateTemplate()
{
    using namespace tpl;
    // The grid has a single Quantity column and the footer is empty, which leaves the two header
    // editors as the subject.
    return Document(Layout(0, 0, 800, 200, "LT", "Top"),
                    {Simple("TermsID", "Integer", 1, Layout(10, 10, 100, 21)),
                     Simple("Document.Date", "Date", 2, Layout(200, 10, 150, 40))},
                    Layout(0, 0, 10, 10, "LT", "Client"), {Simple("Quantity", "String", 1, Layout(0, 0, 80, 21))},
                    Layout(0, 0, 800, 90, "LT", "Bottom"), {});
}

}  // namespace

// The second line starts as 2 * 2.3333 = 4.6666 and becomes 3 * 2.3333 = 6.9999. No focus change
// or StoreAll comes between the typing and the checks, so the whole chain must run on the
// keystroke.
TEST_F(DecoratorEditing, TypingAQuantityRecomputesTheLineTheTotalsAndTheTax)
{
    Open(StoredInvoice({{"1", "10"}, {"2", "2.3333"}}));
    SelectLine(1);
    auto* quantity = Control<QLineEdit>("Quantity");
    ASSERT_NE(quantity, nullptr);
    EXPECT_EQ(quantity->text(), QStringLiteral("2"));   // a quantity, never shown as money
    Type(quantity, QStringLiteral("3"));

    // The line amount keeps four decimals and shows two.
    EXPECT_EQ(LineValue(1, "Amount").ToCurrency(), Currency::FromString(QStringLiteral("6.9999")));
    // The footer sums the unrounded amounts: 10 + 6.9999 = 16.9999, shown as $17.00.
    EXPECT_EQ(Text("Amount"), QStringLiteral("$7.00"));
    // The totals follow at once: the footer cell (a Sum over the lines) and the footer's expressions.
    EXPECT_EQ(Grid()->FooterBar()->PanelText(4), QStringLiteral("$17.00"));   // under the amounts
    EXPECT_EQ(FooterText("TaxAmount"), QStringLiteral("$1.40"));   // 0.825 -> 0.82 and 0.577 -> 0.58
    EXPECT_EQ(FooterText("Document.TotalAmount"), QStringLiteral("$18.40"));
    // The stored total keeps its four decimals: 16.9999 plus the rounded tax of 1.40 is 18.3999.
    EXPECT_EQ(GetPropertyByPath(FDocument->WorkingCopy(), QStringLiteral("Document.TotalAmount"))->GetValue().ToCurrency(),
              Currency::FromString(QStringLiteral("18.3999")));
}

TEST_F(DecoratorEditing, AQuantityIsEditedAsANumberAndTextThatIsNoneIsRefusedInTheCellNotAtTheSave)
{
    Open(StoredInvoice({{"1", "10"}, {"2", "3"}}));
    SelectLine(1);
    auto* quantity = Control<QLineEdit>("Quantity");
    ASSERT_NE(quantity, nullptr);
    Type(quantity, QStringLiteral("2.5"));
    EXPECT_EQ(LineValue(1, "Quantity").Type(), VarType::Double);
    EXPECT_EQ(LineValue(1, "Quantity").ToDouble(), 2.5);
    EXPECT_EQ(Text("Amount"), QStringLiteral("$7.50"));

    // The text is no number, so the last good value, 2.5, stays in the line while the edit still
    // holds the bad text.
    Type(quantity, QStringLiteral("2.5x"));
    EXPECT_EQ(LineValue(1, "Quantity").ToDouble(), 2.5);   // not stored
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());        // not while typing
    // The end of editing brings the single message and puts the stored value back into the edit.
    emit quantity->editingFinished();
    ASSERT_EQ(lw::test::Boxes().Shown().size(), 1u);
    EXPECT_EQ(lw::test::Boxes().Last().Text, QStringLiteral("'2.5x' is not a valid number."));
    EXPECT_EQ(quantity->text(), QStringLiteral("2.5"));
    // Storing from the restored edit must keep the type too: a string "2.5" would fail here.
    FDecorator->StoreAll();
    EXPECT_EQ(LineValue(1, "Quantity").Type(), VarType::Double);

    // Cleared, the quantity counts nothing and stays a number column.
    Type(quantity, QString());
    EXPECT_TRUE(LineValue(1, "Quantity").IsNull());
    Type(quantity, QStringLiteral("4"));
    EXPECT_EQ(LineValue(1, "Quantity").Type(), VarType::Double);
}

TEST_F(DecoratorEditing, AFailingTaxShowsErrorAndStoresNothing)
{
    const Variant id = StoredInvoice({{"1", "10"}});
    // A recognisable wrong amount in the table: if the stored tax were used as a fallback, it
    // would appear in the checks below.
    Exec(QStringLiteral("UPDATE DE_INVOICE_LINES SET TAX_AMOUNT = 12345"));   // never shown
    // Set up before Open, so that the very first calculation for the shown document fails.
    lw::test::FailEveryCall(*Db().Catalog(), QStringLiteral("de_tax_calculate"));   // the line's tax code cannot be read
    Open(id);
    SelectLine(0);
    EXPECT_EQ(Text("TaxAmount"), QStringLiteral("Error"));   // the line's editor
    EXPECT_EQ(FooterText("TaxAmount"), QStringLiteral("Error"));
    EXPECT_TRUE(GetPropertyByPath(FDocument->WorkingCopy(), QStringLiteral("TaxAmount"))->GetValue().IsNull());
    EXPECT_TRUE(LineValue(0, "TaxAmount").IsNull());
    // Storing everything (as before a save) writes no shown text back.
    FDecorator->StoreAll();
    EXPECT_TRUE(LineValue(0, "TaxAmount").IsNull());
    EXPECT_TRUE(GetPropertyByPath(FDocument->WorkingCopy(), QStringLiteral("TaxAmount"))->GetValue().IsNull());
}

// Empty text means different things by type: money becomes null although its edit shows 0.00,
// while an integer becomes 0.
TEST_F(DecoratorEditing, ClearedMoneyStoresNullAndAClearedIntegerStoresZero)
{
    Open(StoredInvoice({{"1", "10"}}));
    SelectLine(0);
    auto* price = Control<lw::ui::CurrencyEdit>("Price");
    ASSERT_NE(price, nullptr);
    price->setText(QString());
    emit price->editingFinished();
    EXPECT_TRUE(LineValue(0, "Price").IsNull());
    EXPECT_EQ(price->Value(), Currency());
    EXPECT_EQ(price->text(), QStringLiteral("0.00"));

    // Open closes the first document, so price must not be used from here on.
    Open(StoredInvoice({{"1", "10"}}), IntegerAndDateTemplate());
    auto* terms = Control<QSpinBox>("TermsID");
    ASSERT_NE(terms, nullptr);
    EXPECT_EQ(terms->value(), 3);
    // Clears the text inside the spin box, as a user would, instead of setting its value.
    terms->findChild<QLineEdit*>()->clear();
    EXPECT_EQ(GetPropertyByPath(FDocument->WorkingCopy(), QStringLiteral("TermsID"))->GetValue().ToInt(), 0);
}

TEST_F(DecoratorEditing, NullIntegersAndDatesAreShown)
{
    const Variant id = StoredInvoice({{"1", "10"}});
    // The nulls are written after the save and before Open, which loads the invoice again from the
    // tables.
    Exec(QStringLiteral("UPDATE DE_INVOICES SET TERMS_ID = NULL"));
    Exec(QStringLiteral("UPDATE DE_DOCUMENTS SET DOC_DATE = NULL"));
    ASSERT_NO_THROW(Open(id, IntegerAndDateTemplate()));
    EXPECT_EQ(Control<QSpinBox>("TermsID")->value(), 0);
    auto* date = Control<lw::ui::DateEdit>("Document.Date");
    // A date editor value of 0 stands for no date.
    EXPECT_EQ(date->Value(), 0);
    FDecorator->StoreAll();   // an empty date stores nothing
    EXPECT_TRUE(GetPropertyByPath(FDocument->WorkingCopy(), QStringLiteral("Document.Date"))->GetValue().IsEmptyOrNull());
    // Setting the date reaches the document at once, without another StoreAll.
    date->setDate(QDate(2026, 3, 2));
    EXPECT_EQ(GetPropertyByPath(FDocument->WorkingCopy(), QStringLiteral("Document.Date"))->GetValue().ToDate(),
              lw::DateToSerial(QDate(2026, 3, 2)));
}

TEST_F(DecoratorEditing, ChoosingTheSameObjectAgainChangesNothing)
{
    Open(StoredInvoice({{"1", "10"}}));
    SelectLine(0);
    auto* shown = static_cast<TObjectDecorativeElement*>(Shown("TaxCode"));
    TEZButtonEdit* edit = shown->Edit();
    ASSERT_NE(edit->SelectedObject(), nullptr);
    // Tracing starts after Open, so calculations made while opening are not counted.
    Connection().SetTraceEnabled(true);
    Connection().ClearTrace();

    shown->PrepareLookup();
    TEzAggregableObjectCollection* codes = edit->Collection();
    ASSERT_NE(codes, nullptr);
    TEzAggregableObject* same = nullptr;
    TEzAggregableObject* other = nullptr;
    // StoredInvoice gives its lines tax code 1, so that entry is the same object; the last entry
    // with another id becomes the other.
    for (int i = 0; i < codes->GetCount(); ++i)
        (codes->GetItem(i)->GetObjectID().ToInt() == 1 ? same : other) = codes->GetItem(i);
    ASSERT_TRUE(same && other);
    edit->SelectObject(same);
    EXPECT_FALSE(shown->ObjectChanged());
    EXPECT_EQ(TaxCalls(), 0);

    edit->SelectObject(other);
    EXPECT_TRUE(shown->ObjectChanged());
    EXPECT_GT(TaxCalls(), 0);
    EXPECT_TRUE(Element("TaxCode")->GetValue()->GetAsObject()->GetObjectID().Equals(other->GetObjectID()));
}

TEST_F(DecoratorEditing, ASumOverComputedLineAmountsFollowsTheSameKeystroke)
{
    using namespace tpl;
    const QString xml = Document(
        Layout(0, 0, 800, 100, "LT", "Top"), {}, Layout(0, 0, 10, 10, "LT", "Client"),
        {Simple("Quantity", "String", 1, Layout(0, 0, 80, 21)), Simple("Price", "Money", 2, Layout(0, 0, 80, 21)),
         Expression("Amount", "Quantity * Price", 3, Layout(0, 0, 100, 21))},
        Layout(0, 0, 800, 60, "LT", "Bottom"), {Expression("Subtotal", "Sum(Details, 'Amount')", 1, Layout(10, 10, 250, 21))});
    Open(StoredInvoice({{"1", "10"}, {"2", "3"}}), xml);
    EXPECT_EQ(FooterText("Subtotal"), QStringLiteral("$16.00"));
    SelectLine(1);
    Type(Control<QLineEdit>("Quantity"), QStringLiteral("5"));
    EXPECT_EQ(Text("Amount"), QStringLiteral("$15.00"));
    EXPECT_EQ(FooterText("Subtotal"), QStringLiteral("$25.00"));
    // A second change shows that the chain still works after its first run: 10 + 6 * 3 = 28.
    Type(Control<QLineEdit>("Quantity"), QStringLiteral("6"));
    EXPECT_EQ(FooterText("Subtotal"), QStringLiteral("$28.00"));
}
