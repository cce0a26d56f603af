/*
 * Drives a grid over an in-memory table with real mouse and key input, then the currency, number
 * and date boxes on their own. An edit made in a cell first goes into the table's pending row;
 * leaving the row or calling PostEdits stores it after the before-post hook has had its say, and
 * Escape drops it. The tests therefore compare the text the grid shows with VisibleValue, the
 * stored value. Input is followed by RunPosted where editors, focus or popups need the event loop.
 */
#include "platform/db/MemTable.h"
#include "platform/ui/widgets/CurrencyEdit.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/grids/DataGridModel.h"
#include "platform/ui/widgets/DateEdit.h"
#include "platform/ui/grids/FooterBar.h"
#include "platform/ui/widgets/NumericEdit.h"
#include "support/ui/SentInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <memory>

using lw::db::DataSetState;
using lw::db::FieldType;
using lw::ui::DataGrid;
using lw::ui::DataGridColumn;
using namespace lw::test;   // the sent input

namespace {

// Lines of a bill: name, quantity (at most 100, clamped before the row is
// stored), paid flag, amount and terms (a key shown by its text).
class Grid : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The grid's columns are set below in this same order, so one column number fits both the
        // grid and the table: 1 is QTY and 4 is TERMS_ID.
        Table = std::make_unique<lw::db::MemTable>(QVector<lw::db::FieldDef>{
            {"NAME", FieldType::String, 40},
            {"QTY", FieldType::Integer},
            {"PAID", FieldType::Boolean},
            {"AMOUNT", FieldType::Currency},
            {"TERMS_ID", FieldType::Integer},
        });
        Table->AppendRow({Variant("Flour"), Variant(5), Variant(false), Variant(Currency::FromString("12.3456")),
                          Variant(1)});
        Table->AppendRow({Variant("Sugar"), Variant(7), Variant(true), Variant(Currency::FromInt(3)), Variant(2)});
        Table->First();
        // Runs just before a row is stored. It counts the stores and lowers a quantity above 100,
        // so 250 is stored as 100 while 100 itself stays.
        Table->SetBeforePost([this](lw::db::MemTable& t) {
            ++Posts;
            if (t.FieldByName("QTY").AsInteger() > 100)
                t.FieldByName("QTY").SetValue(100);
        });

        Window = std::make_unique<QWidget>();
        Window->resize(600, 300);
        // Owned by the window, so View dangles once Window is reset.
        View = new DataGrid(Window.get());
        View->setGeometry(0, 0, 600, 300);
        View->SetTable(Table.get());
        DataGridColumn terms{"TERMS_ID", "Terms", 90};
        terms.ColumnKind = DataGridColumn::Kind::Lookup;
        // Each entry pairs the key kept in the table with the text shown, so Sugar's key 2 appears
        // as COD.
        terms.LookupItems = {{Variant(1), "Net 30"}, {Variant(2), "COD"}};
        DataGridColumn paid{"PAID", "Paid", 50};
        paid.ColumnKind = DataGridColumn::Kind::CheckBox;
        DataGridColumn amount{"AMOUNT", "Amount", 100};
        amount.Color = QColor(Qt::yellow);
        View->SetColumns({{"NAME", "Item", 120}, {"QTY", "Qty", 60}, paid, amount, terms});
        Window->show();
        // Key input and focus changes depend on an active window; RunPosted then lets the pending
        // show and layout events through.
        QApplication::setActiveWindow(Window.get());
        RunPosted();
    }

    void TearDown() override
    {
        // The window goes first because the grid in it holds a plain pointer to the table.
        Window.reset();
        Table.reset();
    }

    QModelIndex Cell(int row, int column) const { return View->model()->index(row, column); }
    QString Text(int row, int column) const { return Cell(row, column).data().toString(); }

    std::unique_ptr<lw::db::MemTable> Table;
    std::unique_ptr<QWidget> Window;
    DataGrid* View = nullptr;
    int Posts = 0;
};

}  // namespace

TEST_F(Grid, ShowsTheTableWithMoneyInTwoDecimals)
{
    EXPECT_EQ(View->model()->rowCount(), 2);
    EXPECT_EQ(Text(0, 0), "Flour");
    // Rounded for display only: 12.3456 is shown as 12.35, while the edit role below still gives
    // the four decimals.
    EXPECT_EQ(Text(0, 3), "12.35");
    EXPECT_EQ(Cell(0, 3).data(Qt::EditRole).toString(), "12.3456");   // kept with four
    EXPECT_EQ(Text(1, 4), "COD");
    EXPECT_EQ(Cell(1, 2).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(Cell(0, 3).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));
    EXPECT_EQ(View->model()->headerData(4, Qt::Horizontal).toString(), "Terms");
}

TEST_F(Grid, AnEditedRowIsClampedByBeforePostWhenTheGridLeavesIt)
{
    View->setCurrentIndex(Cell(0, 1));
    View->edit(Cell(0, 1));
    RunPosted();
    // The cell editor is a child of the viewport and not of the grid, and exists only after the
    // posted events have run.
    auto* editor = View->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("250"));
    // Return closes the editor and hands 250 to the row, but does not store the row: the table
    // stays in Edit and the hook has not run.
    PressKey(Qt::Key_Return, Qt::NoModifier, editor);
    EXPECT_EQ(Table->State(), DataSetState::Edit);
    EXPECT_EQ(Text(0, 1), "250");   // pending, not yet stored
    EXPECT_EQ(Table->VisibleValue(0, 1).ToInt(), 5);
    EXPECT_EQ(Posts, 0);

    // Moving to another row is what stores the first one: the hook runs once and turns 250 into
    // 100.
    View->setCurrentIndex(Cell(1, 1));
    EXPECT_EQ(Posts, 1);
    EXPECT_EQ(Table->State(), DataSetState::Browse);
    EXPECT_EQ(Table->VisibleValue(0, 1).ToInt(), 100);
    EXPECT_EQ(Text(0, 1), "100");
    // RecNo counts from 1, so model row 1 is record 2.
    EXPECT_EQ(Table->RecNo(), 2);
}

TEST_F(Grid, ACheckBoxColumnTogglesWithTheMouseAndTheSpaceKey)
{
    const QRect cell = View->visualRect(Cell(0, 2));
    // Flour starts unpaid, so one click in the middle of the cell sets the flag.
    SendClick(View->viewport(), cell.center());
    EXPECT_TRUE(Table->FieldByName("PAID").AsBoolean());
    EXPECT_EQ(Cell(0, 2).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    View->setFocus();
    View->setCurrentIndex(Cell(0, 2));
    // The first space turns the flag off and the second on again, so the value stored at the end
    // is true.
    PressKey(Qt::Key_Space, Qt::NoModifier, View, QStringLiteral(" "));
    EXPECT_FALSE(Table->FieldByName("PAID").AsBoolean());
    PressKey(Qt::Key_Space, Qt::NoModifier, View, QStringLiteral(" "));
    View->PostEdits();
    EXPECT_TRUE(Table->VisibleValue(0, 2).ToBool());
}

TEST_F(Grid, ALookupColumnDropsDownAndWritesTheKeyField)
{
    View->setCurrentIndex(Cell(0, 4));
    View->edit(Cell(0, 4));
    RunPosted();
    // Looked up by object name, which has to match the name the grid gives its drop-down editor.
    auto* combo = View->viewport()->findChild<QComboBox*>(QStringLiteral("LookupDropDown"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), "Net 30");
    combo->showPopup();
    RunPosted();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(list->isVisible());
    // Row 1 of the list is COD. The key press goes to the list, since the open popup and not the
    // combo box takes the choice.
    list->setCurrentIndex(list->model()->index(1, 0));
    PressKey(Qt::Key_Return, Qt::NoModifier, list);
    // The field receives the key 2 and not the text; it is still pending until PostEdits stores
    // it.
    EXPECT_EQ(Table->FieldByName("TERMS_ID").AsInteger(), 2);
    EXPECT_EQ(Text(0, 4), "COD");
    View->PostEdits();
    EXPECT_EQ(Table->VisibleValue(0, 4).ToInt(), 2);
}

TEST_F(Grid, EscapeDropsTheRowsChanges)
{
    // Written through the model with no cell editor open, so Escape acts on the whole row instead
    // of closing an editor.
    View->GridModel()->setData(Cell(1, 0), QStringLiteral("Salt"));
    EXPECT_EQ(Text(1, 0), "Salt");
    View->setFocus();
    PressKey(Qt::Key_Escape, Qt::NoModifier, View);
    EXPECT_EQ(Table->State(), DataSetState::Browse);
    EXPECT_EQ(Text(1, 0), "Sugar");
}

TEST_F(Grid, TitleClicksAndFooter)
{
    QList<int> clicks;
    QObject::connect(View, &DataGrid::TitleClicked, [&](int column) { clicks << column; });
    QHeaderView* header = View->horizontalHeader();
    // Ten pixels into column 3 and halfway down the header, in the coordinates of the header's
    // viewport.
    SendClick(header->viewport(), QPoint(header->sectionViewportPosition(3) + 10, header->height() / 2));
    EXPECT_EQ(clicks, QList<int>({3}));

    View->SetFooterVisible(true);
    View->SetFooterText(3, QStringLiteral("15.35"));
    EXPECT_EQ(View->Footer()->PanelCount(), 5);
    EXPECT_EQ(View->Footer()->PanelText(3), "15.35");
    // The footer panel must follow a width changed after the footer was made visible.
    View->setColumnWidth(3, 140);
    EXPECT_EQ(View->Footer()->PanelWidth(3), 140);
    EXPECT_TRUE(View->Footer()->isVisible());

    // Scrolled sideways (the bar counts columns), each panel stays under its column.
    View->resize(220, View->height());
    // Lets the narrower grid lay itself out first, since the scroll bar's maximum is read next and
    // depends on the new width.
    QApplication::processEvents();
    View->horizontalScrollBar()->setValue(View->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    // Without a real sideways shift the two position checks below would hold even if the footer
    // never scrolled.
    ASSERT_GT(header->offset(), 0);
    EXPECT_EQ(View->Footer()->PanelLeft(3), header->sectionViewportPosition(3));
    EXPECT_EQ(View->Footer()->geometry().left(), View->viewport()->geometry().left());
}

TEST(CurrencyEdit, KeepsFourDecimalsAndShowsTwo)
{
    QWidget window;
    auto* edit = new lw::ui::CurrencyEdit(&window);
    // Gives the focus somewhere else to go, because the currency box changes its text on gaining
    // and losing focus.
    auto* other = new QLineEdit(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    other->setFocus();
    RunPosted();
    edit->SetValue(Currency::FromString("12.3456"));
    EXPECT_EQ(edit->text(), "12.35");
    edit->setFocus();
    RunPosted();
    // With the focus the box shows all four decimals for editing; without it, two.
    EXPECT_EQ(edit->text(), "12.3456");
    edit->setText(QStringLiteral("7.125"));
    other->setFocus();
    RunPosted();
    EXPECT_EQ(edit->Value(), Currency::FromString("7.125"));
    // 7.125 lies halfway and is shown as 7.12, not 7.13, while 12.3456 above went up to 12.35. The
    // value keeps its third decimal.
    EXPECT_EQ(edit->text(), "7.12");
    // What the validator refuses never reaches the value.
    edit->setFocus();
    RunPosted();
    // With the whole text selected an accepted "a" would replace the number, so an unchanged value
    // shows that the key was refused.
    edit->selectAll();
    PressKey(Qt::Key_A, Qt::NoModifier, edit, QStringLiteral("a"));
    other->setFocus();
    RunPosted();
    EXPECT_EQ(edit->Value(), Currency::FromString("7.125"));
}

TEST(NumericEdit, AcceptsNumbersWithItsDecimals)
{
    lw::ui::NumericEdit edit;
    edit.SetDecimals(2);
    edit.SetValue(3.14159);
    EXPECT_EQ(edit.text(), "3.14");
    // The value itself is cut to the set decimals, unlike the currency box, which rounds only what
    // it shows.
    EXPECT_DOUBLE_EQ(edit.Value(), 3.14);
    int pos = 0;
    QString text = QStringLiteral("1.234");
    // Three decimals are one more than allowed. The validator answers Invalid and not
    // Intermediate, so such a text cannot even be typed.
    EXPECT_EQ(edit.validator()->validate(text, pos), QValidator::Invalid);
    text = QStringLiteral("-12.5");
    EXPECT_EQ(edit.validator()->validate(text, pos), QValidator::Acceptable);
}

TEST(DateEdit, EnterIsTakenAndReported)
{
    QDialog dialog;
    auto* edit = new lw::ui::DateEdit(&dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    // In a QDialog, Return clicks the default button if the focused widget lets the key through,
    // so okClicks shows whether the date box kept it.
    ok->setDefault(true);
    int okClicks = 0;
    int enters = 0;
    QObject::connect(ok, &QPushButton::clicked, [&]() { ++okClicks; });
    QObject::connect(edit, &lw::ui::DateEdit::EnterPressed, [&]() { ++enters; });
    dialog.show();
    edit->SetValue(46000);
    EXPECT_EQ(edit->Value(), 46000);
    PressKey(Qt::Key_Return, Qt::NoModifier, edit);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(okClicks, 0);
    // Zero stands for no date and has to come back as zero, not as some earliest date.
    edit->SetValue(0);
    EXPECT_EQ(edit->Value(), 0);
}
