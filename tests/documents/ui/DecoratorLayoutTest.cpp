#include "DecoratorFixture.h"

#include "documents/elements/DecorativeElements.h"
#include "documents/elements/DocumentDetailsDecorativeElement.h"
#include "documents/model/DocumentProperty.h"
#include "documents/elements/DocumentValidatorElement.h"
#include "documents/elements/ElementFrame.h"
#include "platform/core/Exception.h"
#include "platform/ui/widgets/TemplateColor.h"

#include <QLineEdit>
#include <QSpinBox>

namespace {

// Header "Top", details "Client", footer "Bottom"; the header holds one
// element per anchoring case and per control kind.
QString LayoutTemplate()
{
    using namespace tpl;
    return Document(
        Layout(0, 0, 800, 200, "LT", "Top"),
        {
            Simple("Document.Number", "String", 3, Layout(10, 10, 200, 40, "LTR")),               // widens
            Simple("CustomerAddress", "String", 1, Layout(600, 10, 150, 40, "R")),                // moves
            Simple("ShipToAddress", "String", 2, Layout(10, 60, 200, 40, "")),                    // stays
            Simple("Document.$ClassName", "String", 4, Layout(300, 60, 100, 40, "TB")),                          // grows down, centred
            Simple("TermsID", "Integer", 5, Layout(10, 110, 100, 21)),
            Simple("ShipViaID", "Integer", 6, Layout(10, 140, 100, 21), false),                   // invisible
            Object("Terms", 7, Layout(420, 110, 150, 40), false),                                  // invisible, shown
            Simple("TaxJurisdictionID", "Boolean", 8, Layout(600, 110, 100, 21)),                 // no control
            StaticText("Invoice", 255, 16, Layout(600, 150, 150, 22)),
        },
        Layout(0, 0, 10, 10, "LT", "Client"),
        {Simple("Quantity", "String", 1, Layout(0, 0, 80, 21)), Simple("Price", "Money", 2, Layout(0, 0, 80, 21))},
        Layout(0, 0, 800, 90, "LT", "Bottom"),
        {Simple("Document.TotalAmount", "Money", 1, Layout(10, 10, 200, 21, "LT", "client")),
         Expression("Subtotal", "Sum(Details, 'Quantity * Price')", 2, Layout(300, 10, 250, 21))});
}

}  // namespace

TEST_F(DecoratorTest, SectionsStackAndElementsFollowTheirAnchors)
{
    Open(StoredInvoice({{"1", "10"}}), LayoutTemplate());
    ASSERT_EQ(FDecorator->SectionCount(), 3);
    QWidget* header = FDecorator->Section(0)->Control();
    QWidget* details = FDecorator->Section(1)->Control();
    QWidget* footer = FDecorator->Section(2)->Control();
    EXPECT_EQ(header->geometry(), QRect(0, 0, 800, 200));
    EXPECT_EQ(footer->geometry(), QRect(0, 430, 800, 90));
    EXPECT_EQ(details->geometry(), QRect(0, 200, 800, 230));   // "Client" takes the rest
    // "client" is no Align: the layout's own place.
    EXPECT_EQ(Shown("Document.TotalAmount")->Control()->geometry(), QRect(10, 10, 200, 21));

    const auto placed = [&](const char* name) { return Shown(name)->PlacedWidget()->geometry(); };
    const QRect widens = placed("Document.Number");
    const QRect moves = placed("CustomerAddress");
    const QRect stays = placed("ShipToAddress");
    const QRect grows = placed("Document.$ClassName");
    FPanel->resize(900, 580);
    RunPosted();
    EXPECT_EQ(header->width(), 900);
    EXPECT_EQ(details->geometry(), QRect(0, 200, 900, 290));
    EXPECT_EQ(placed("Document.Number"), widens.adjusted(0, 0, 100, 0));
    EXPECT_EQ(placed("CustomerAddress"), moves.translated(100, 0));
    EXPECT_EQ(placed("ShipToAddress"), stays);   // a template without anchors reads as left and top
    // The header did not grow in height: the memo keeps its height; its centre follows the width.
    const QRect memo = placed("Document.$ClassName");
    EXPECT_EQ(memo.size(), grows.size());
    EXPECT_NEAR(memo.center().x(), grows.center().x() * 900.0 / 800.0, 1.0);

    // Grown inside a grown container: akTop+akBottom takes the height.
    QWidget* memoPanel = Shown("Document.$ClassName")->PlacedWidget();
    header->resize(header->width(), 260);
    RunPosted();
    EXPECT_EQ(memoPanel->height(), grows.height() + 60);
}

TEST_F(DecoratorTest, FramesCaptionsTabOrderAndWhatIsShown)
{
    Open(StoredInvoice({{"1", "10"}}), LayoutTemplate());

    // Header frame: a gray caption bar over the edit.
    TDecorativeElement* number = Shown("Document.Number");
    auto* frame = dynamic_cast<THeaderElementFrame*>(number->Frame());
    ASSERT_NE(frame, nullptr);
    const QSize outer = frame->OuterPanel()->size();
    EXPECT_EQ(outer, QSize(200, 40));
    EXPECT_EQ(frame->CaptionLabel()->text(), QStringLiteral("Document.Number"));
    EXPECT_EQ(frame->CaptionLabel()->height(), 13);
    EXPECT_EQ(frame->InnerPanel()->geometry(), QRect(2, 15, outer.width() - 4, outer.height() - 17));
    EXPECT_EQ(number->Control()->geometry(), QRect(QPoint(0, 0), frame->InnerPanel()->size()));
    const QImage shot = frame->OuterPanel()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(outer.width() / 2, 5), lw::ui::TemplateColor(lw::ui::clGray));   // the bar
    EXPECT_EQ(shot.pixelColor(1, 30), lw::ui::TemplateColor(lw::ui::clWhite));                // inside the border

    // Footer frame: the caption to the left of the edit.
    auto* subtotal = dynamic_cast<TFooterElementFrame*>(Shown("Subtotal")->Frame());
    ASSERT_NE(subtotal, nullptr);
    const int label = subtotal->CaptionLabel()->width();
    EXPECT_EQ(subtotal->CaptionLabel()->pos(), QPoint(2, 3));
    EXPECT_EQ(subtotal->InnerPanel()->geometry(), QRect(label + 10, 0, 250 - label - 12, 21));
    // Money and integers get no frame.
    EXPECT_EQ(Shown("Document.TotalAmount")->Frame(), nullptr);
    EXPECT_EQ(Shown("TermsID")->Frame(), nullptr);

    // Static text: Verdana bold, the template's colour and pixel height.
    QLabel* title = nullptr;
    for (int i = 0; i < FDecorator->Section(0)->ChildCount(); ++i)
        if (auto* l = qobject_cast<QLabel*>(FDecorator->Section(0)->GetChild(i)->Control()))
            title = l;
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Invoice"));
    EXPECT_EQ(title->font().family(), QStringLiteral("Verdana"));
    EXPECT_TRUE(title->font().bold());
    EXPECT_EQ(title->font().pixelSize(), 16);
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    // What is shown.
    EXPECT_EQ(Shown("ShipViaID"), nullptr);                        // invisible simple property
    ASSERT_NE(Shown("Terms"), nullptr);                            // invisible object property
    EXPECT_EQ(Shown("TaxJurisdictionID"), nullptr);                // no control for "Boolean"
    auto* boolean = static_cast<TDocumentProperty*>(Element("TaxJurisdictionID"));
    EXPECT_EQ(FDecorator->Find(boolean->ValidatorElement()), nullptr);   // nor a balloon

    // Tab order follows OrderIndex, not the template's order.
    QStringList order;
    QWidget* w = Shown("CustomerAddress")->Control();
    for (int i = 0; i < 200 && order.size() < 4; ++i, w = w->nextInFocusChain())
        for (const char* name : {"CustomerAddress", "ShipToAddress", "Document.Number", "Document.$ClassName"})
            if (Shown(name)->Control() == w && !order.contains(QLatin1String(name)))
                order << QLatin1String(name);
    EXPECT_EQ(order, QStringList({"CustomerAddress", "ShipToAddress", "Document.Number", "Document.$ClassName"}));
}

TEST_F(DecoratorTest, NothingCanBeNestedUnderStaticText)
{
    using namespace tpl;
    const QString xml = Document(Layout(0, 0, 800, 200, "LT", "Top"),
                                 {StaticText("Invoice", 0, 12, Layout(0, 0, 100, 20),
                                             {Simple("Document.$ClassName", "String", 1, Layout(0, 0, 50, 20))})},
                                 Layout(0, 0, 10, 10, "LT", "Client"), {}, Layout(0, 0, 800, 90, "LT", "Bottom"), {});
    try {
        Open(StoredInvoice({}), xml);
        FAIL() << "decorated";
    } catch (const lw::Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot Add SubElement Owner Is Not WinControl"));
    }
}
