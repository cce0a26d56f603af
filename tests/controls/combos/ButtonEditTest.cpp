/*
 * Drives a drop-down edit and its lookup window with sent keys, clicks and pop-up calls, and
 * checks what reaches the edit. SetUp loads the customers and installs two handlers: one hands the
 * collection over and counts DropDowns, the other counts Selections. A test opens the lookup and
 * then picks, cancels or drags; a finished lookup is deleted, so tests hold it in a QPointer that
 * turns null by itself.
 */
#include "ControlsFixture.h"
#include "GridHarness.h"

#include "controls/combos/EZButtonEdit.h"
#include "controls/combos/frmEZCollectionLookup.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/lists/ObjListDefRes.h"
#include "objmodel/lists/ObjectListProvider.h"
#include "platform/core/Exception.h"
#include "platform/ui/grids/OwnerDataView.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>

namespace {

// A document window in miniature: one button edit of width 300 whose owner
// hands it the customers just before each drop-down.
class ButtonEdit : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        Customers = LoadAll(QStringLiteral("CDECustomer"));
        Window = std::make_unique<QWidget>();
        Window->setGeometry(100, 100, 400, 60);
        Edit = new TEZButtonEdit(Window.get());
        Edit->setGeometry(10, 10, 300, 24);
        Edit->SetOnBeforeDropDown([this](TCustomEZButtonEdit* edit, Variant&) {
            ++DropDowns;
            edit->SetCollection(Customers.get());
        });
        Edit->SetOnObjSelect([this](TCustomEZButtonEdit*) { ++Selections; });
        ShowActive(Window.get());
    }

    void TearDown() override
    {
        // The window takes the edit with it, and queued work of an open lookup runs next. The
        // customers go only after both, because the edit was given a raw pointer to them.
        Window.reset();
        RunPosted();
        Customers.reset();
        ControlsTest::TearDown();
    }

    // Answers null when no lookup stays open, for instance when the handler gave no collection.
    TfrmEZCollectionLookup* Open()
    {
        Edit->showPopup();
        RunPosted();
        return Edit->Lookup();
    }

    std::unique_ptr<TEzAggregableObjectCollection> Customers;
    std::unique_ptr<QWidget> Window;
    TEZButtonEdit* Edit = nullptr;
    int DropDowns = 0;
    int Selections = 0;
};

}  // namespace

TEST_F(ButtonEdit, TheLookupFitsItsColumnsToTheEditsWidth)
{
    QPointer<TfrmEZCollectionLookup> lookup = Open();
    ASSERT_TRUE(lookup);
    EXPECT_EQ(DropDowns, 1);
    EXPECT_TRUE(Edit->DroppedDown());
    // 300 wide edit: lookup 450; Width 400 of 800 -> 225; below 320 -> 320.
    EXPECT_EQ(lookup->ListDef()->GetColumn(0)->Width(), 225);
    EXPECT_EQ(lookup->List()->columnWidth(0), 225);
    EXPECT_EQ(lookup->width(), 320);
    EXPECT_EQ(lookup->windowTitle(), "Lookup for Customer");
    EXPECT_EQ(lookup->objectName(), "frmEZCollectionLookupCDECustomer");
    EXPECT_EQ(lookup->ListProvider()->rowCount(), 5);
    // Five rows need less than 250 pixels: the window shrinks to them.
    EXPECT_LT(lookup->height(), 250);
    // Under the edit, two pixels left of it.
    EXPECT_EQ(lookup->geometry().top(), Edit->mapToGlobal(QPoint(0, -2)).y() + Edit->height());
    EXPECT_EQ(lookup->geometry().left(), Edit->mapToGlobal(QPoint(-2, 0)).x());
}

TEST_F(ButtonEdit, PicksWithTheKeyboard)
{
    Edit->SetSelectedObject(Customers->GetItem(1));
    EXPECT_EQ(Edit->Text(), "Abbey Foods");
    QPointer<TfrmEZCollectionLookup> lookup = Open();
    ASSERT_TRUE(lookup);
    EXPECT_EQ(lookup->List()->SelectedRow(), 1);   // the selected object's row

    // Rows follow the collection's order here: Down goes from row 1 to row 2 and Return picks it,
    // so GetItem(2) is expected.
    PressKey(Qt::Key_Down, Qt::NoModifier, lookup->List());
    PressKey(Qt::Key_Return, Qt::NoModifier, lookup->List());
    EXPECT_FALSE(lookup);
    EXPECT_EQ(Edit->SelectedObject(), Customers->GetItem(2));
    EXPECT_EQ(Edit->Text(), "Zephyr Cafe");
    EXPECT_EQ(Selections, 1);
    EXPECT_FALSE(Edit->DroppedDown());

    // Typing finds the first row from the top whose first column starts with the text.
    lookup = Open();
    ASSERT_TRUE(lookup);
    PressKey(Qt::Key_D, Qt::NoModifier, lookup->List(), QStringLiteral("d"));
    EXPECT_EQ(lookup->List()->SelectedRow(), 4);
    // Typed letters add up, so the search goes on with both letters and not with u alone; row 4
    // still fits and stays selected.
    PressKey(Qt::Key_U, Qt::NoModifier, lookup->List(), QStringLiteral("u"));   // "du"
    EXPECT_EQ(lookup->List()->SelectedRow(), 4);
}

TEST_F(ButtonEdit, PicksWithTheMouse)
{
    QPointer<TfrmEZCollectionLookup> lookup = Open();
    ASSERT_TRUE(lookup);
    QWidget* viewport = lookup->List()->viewport();
    // visualRect answers in viewport coordinates, so the click has to go to the viewport and not
    // to the list.
    const QPoint at = lookup->List()->visualRect(lookup->ListProvider()->index(3, 0)).center();
    SendClick(viewport, at);
    EXPECT_FALSE(lookup);
    EXPECT_EQ(Edit->Text(), "Abcott Farms");
    EXPECT_EQ(Selections, 1);
}

TEST_F(ButtonEdit, EscapeCancelsAndKeepsTheSelection)
{
    Edit->SetSelectedObject(Customers->GetItem(0));
    QPointer<TfrmEZCollectionLookup> lookup = Open();
    ASSERT_TRUE(lookup);
    // Moving off the selected row first shows that Escape drops a real change, and does so without
    // the select handler.
    PressKey(Qt::Key_Down, Qt::NoModifier, lookup->List());
    PressKey(Qt::Key_Escape, Qt::NoModifier, lookup->List());
    EXPECT_FALSE(lookup);
    EXPECT_EQ(Edit->SelectedObject(), Customers->GetItem(0));
    EXPECT_EQ(Selections, 0);
    EXPECT_FALSE(Edit->DroppedDown());

    Edit->SetSelectedObject(nullptr);
    EXPECT_EQ(Edit->Text(), "");
}

TEST_F(ButtonEdit, OpensAboveTheEditNearTheScreenBottom)
{
    const QRect screen = Window->screen()->geometry();
    // The edit ends 10 + 24 pixels below the window's top, which leaves about 120 - 34 = 86 pixels
    // of screen under it, too few for the lookup.
    Window->move(100, screen.height() - 120);
    RunPosted();
    QPointer<TfrmEZCollectionLookup> lookup = Open();
    ASSERT_TRUE(lookup);
    const int editTop = Edit->mapToGlobal(QPoint(0, -2)).y();
    EXPECT_EQ(lookup->geometry().top(), editTop - lookup->height());
    EXPECT_LE(lookup->geometry().bottom(), editTop);
}

TEST_F(ButtonEdit, NoCollectionJustCloses)
{
    Edit->SetOnBeforeDropDown([](TCustomEZButtonEdit* edit, Variant&) { edit->SetCollection(nullptr); });
    EXPECT_EQ(Open(), nullptr);
    EXPECT_FALSE(Edit->DroppedDown());
}

TEST_F(ButtonEdit, AFailingSetupFreesTheLookupAndReachesTheCaller)
{
    auto accounts = TEzAggregableObjectCollection::Create(Provider(), QStringLiteral("CTestAccount"));
    accounts->Load();
    Edit->SetOnBeforeDropDown([&](TCustomEZButtonEdit* edit, Variant&) { edit->SetCollection(accounts.get()); });
    // Lookup() being null would not show a leaked window, so the top-level widgets are counted
    // before and after the failure.
    const int before = int(QApplication::topLevelWidgets().size());
    try {
        Edit->DropDown();
        FAIL() << "no error";
    } catch (const lw::Exception& e) {
        EXPECT_EQ(e.Message(), "CTestAccount Object list provider data not found");
    }
    RunPosted();
    EXPECT_EQ(Edit->Lookup(), nullptr);
    EXPECT_FALSE(Edit->DroppedDown());
    EXPECT_EQ(int(QApplication::topLevelWidgets().size()), before);
}

TEST_F(ButtonEdit, TheLookupCancelsWhenItsEditGoes)
{
    QPointer<TfrmEZCollectionLookup> lookup = Open();
    ASSERT_TRUE(lookup);
    delete Edit;
    // A deleted child leaves its parent by itself, so the window won't delete it again; the
    // pointer is cleared so that nothing uses it.
    Edit = nullptr;
    RunPosted();
    EXPECT_FALSE(lookup);
}

TEST_F(ButtonEdit, TheBorderlessLookupResizesFromItsCorners)
{
    QPointer<TfrmEZCollectionLookup> lookup = Open();
    ASSERT_TRUE(lookup);
    const QRect start = lookup->geometry();
    // Local and global positions are given apart: the local one picks the corner on a press, and
    // the moves below change only the global one, which the size follows. On release no button is
    // held, as in a real event.
    auto mouse = [&](QEvent::Type type, const QPoint& local, const QPoint& global) {
        QMouseEvent event(type, local, global, Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(lookup, &event);
    };
    // Bottom-right: the top-left corner stays.
    const QPoint corner(start.width() - 2, start.height() - 2);
    // 4 stands for bottom-right, 2 for top-left and 0 for no corner, which the middle of the top
    // edge gets too.
    EXPECT_EQ(lookup->CornerAt(corner), 4);
    EXPECT_EQ(lookup->CornerAt(QPoint(1, 1)), 2);
    EXPECT_EQ(lookup->CornerAt(QPoint(start.width() / 2, 1)), 0);
    mouse(QEvent::MouseButtonPress, corner, lookup->mapToGlobal(corner));
    EXPECT_EQ(lookup->ResizeCorner(), 4);
    mouse(QEvent::MouseMove, corner, lookup->mapToGlobal(corner) + QPoint(50, 30));
    mouse(QEvent::MouseButtonRelease, corner, lookup->mapToGlobal(corner) + QPoint(50, 30));
    EXPECT_EQ(lookup->ResizeCorner(), 0);
    EXPECT_EQ(lookup->geometry().topLeft(), start.topLeft());
    // The lookup's last pixel lands under the pointer: a press at x 318 of a 320 wide window,
    // moved by 50, puts the right edge at offset 368, a width of 369.
    EXPECT_EQ(lookup->geometry().bottomRight(), start.topLeft() + corner + QPoint(50, 30));

    // Top-left dragged past the far edge: the minimum size, anchored at the far edge.
    const QRect before = lookup->geometry();
    mouse(QEvent::MouseButtonPress, QPoint(1, 1), lookup->mapToGlobal(QPoint(1, 1)));
    // The pointer ends 100 pixels past the far corner, where the size would turn negative; it
    // stops at 40 by 30 instead.
    mouse(QEvent::MouseMove, QPoint(1, 1), before.bottomRight() + QPoint(100, 100));
    mouse(QEvent::MouseButtonRelease, QPoint(1, 1), before.bottomRight() + QPoint(100, 100));
    EXPECT_EQ(lookup->size(), QSize(40, 30));
    EXPECT_EQ(lookup->geometry().bottomRight(), before.bottomRight());
}
