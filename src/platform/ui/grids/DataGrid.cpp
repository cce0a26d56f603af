/*
 * Shows a record set in a table view, lets the user edit it through a cell delegate and keeps a
 * footer aligned under the columns. The constructor joins model, delegate, read guard and footer.
 * An edit runs from the delegate's editor to the model's setData and on to the table's field, and
 * a change of current row has the model post what is pending. Scrolling sideways, resizing and new
 * column widths all end in PlaceFooter. A refused amount waits in FRefused until SayRefusal shows
 * it.
 */
#include "platform/ui/grids/DataGrid.h"

#include "platform/ui/grids/ModelReadGuard.h"

#include "platform/db/MemTable.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/grids/DataGridModel.h"
#include "platform/ui/grids/FooterBar.h"
#include "platform/ui/widgets/TitleHeader.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <utility>

namespace lw::ui {

namespace {

// Lookup columns edit with a drop-down of their texts; check-box columns
// toggle on a click anywhere in the cell and on the space key.
class DataGridDelegate : public QStyledItemDelegate {
public:
    DataGridDelegate(DataGridModel* model, QObject* parent) : QStyledItemDelegate(parent), FModel(model) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (Kind(index) != DataGridColumn::Kind::Lookup)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("LookupDropDown"));
        for (const auto& item : FModel->Columns()[index.column()].LookupItems)
            combo->addItem(item.second);
        // The activated signal comes from a user's choice, not from setCurrentIndex, so filling
        // the editor does not commit it. The combo is also the context object, which ends the
        // connection together with the editor. The cast is needed because createEditor is const
        // and the signals are not.
        QObject::connect(combo, qOverload<int>(&QComboBox::activated), combo, [this, combo]() {
            auto* self = const_cast<DataGridDelegate*>(this);
            emit self->commitData(combo);
            emit self->closeEditor(combo);
        });
        return combo;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor); combo && Kind(index) == DataGridColumn::Kind::Lookup) {
            // The role gives -1 for an empty or unknown key, which leaves the drop-down without a
            // selection.
            combo->setCurrentIndex(index.data(DataGridModel::LookupIndexRole).toInt());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor); combo && Kind(index) == DataGridColumn::Kind::Lookup) {
            // An unchanged choice is not written, because setData would put the table in Edit even
            // for the same value.
            if (combo->currentIndex() != index.data(DataGridModel::LookupIndexRole).toInt())
                model->setData(index, combo->currentIndex(), DataGridModel::LookupIndexRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        // The checkable flag is missing for a read-only column or field, so such a cell goes on to
        // the base class and does not toggle here.
        if (Kind(index) == DataGridColumn::Kind::CheckBox && (index.flags() & Qt::ItemIsUserCheckable)) {
            const bool click = event->type() == QEvent::MouseButtonRelease &&
                               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
            const bool space = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
            if (click || space) {
                const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
                return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
            }
            // Presses are reported as handled without a change; the toggle waits for the left
            // button's release.
            if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
                return true;
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

private:
    DataGridColumn::Kind Kind(const QModelIndex& index) const
    {
        return index.column() < FModel->Columns().size() ? FModel->Columns()[index.column()].ColumnKind
                                                         : DataGridColumn::Kind::Text;
    }

    DataGridModel* FModel;
};

}  // namespace

DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent), FModel(new DataGridModel(this)), FReadGuard(new ModelReadGuard(this)), FFooter(new FooterBar(this))
{
    // This runs the override below, which uses FReadGuard, so the guard has to be created in the
    // initializer list.
    setModel(FModel);
    setItemDelegate(new DataGridDelegate(FModel, this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // The header is replaced before the connects, which would otherwise attach to the old one.
    // Titles relies on this type for its static cast.
    setHorizontalHeader(new TitleHeader(Qt::Horizontal, this));
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::TitleClicked);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this]() { PlaceFooter(); });
    // Said after the editor has closed: a box taking the focus from an open editor would
    // have it commit (and be refused) once more.
    connect(FModel, &DataGridModel::AmountRefused, this, [this](const QString& text) {
        FRefused = text;
        // If two amounts are refused before the queue runs, the later text replaces the earlier;
        // the first queued call says it and the second finds nothing left.
        QMetaObject::invokeMethod(this, [this]() { SayRefusal(); }, Qt::QueuedConnection);
    });
    FFooter->hide();
}

TitleHeader* DataGrid::Titles() const
{
    return static_cast<TitleHeader*>(horizontalHeader());
}

DataGrid::~DataGrid()
{
    // Takes the change listener off the data set now. The model is a child object and lives on
    // until the base destructors delete it.
    FModel->SetDataSet(nullptr);
}

void DataGrid::SetTable(lw::db::MemTable* table)
{
    FModel->SetTable(table);
}

lw::db::MemTable* DataGrid::Table() const
{
    return FModel->Table();
}

void DataGrid::SetDataSet(lw::db::RecordSet* dataSet)
{
    FModel->SetDataSet(dataSet);
}

lw::db::RecordSet* DataGrid::DataSet() const
{
    return FModel->DataSet();
}

void DataGrid::SetColumns(const QVector<DataGridColumn>& columns)
{
    FModel->SetColumns(columns);
    // Widths are set after the model has its new columns, because that reset is what gives the
    // header its sections.
    for (int i = 0; i < columns.size(); ++i)
        setColumnWidth(i, columns[i].Width);
    FFooter->ClearPanels();
    for (int i = 0; i < columns.size(); ++i)
        FFooter->AddPanel(columns[i].Width);
    PlaceFooter();
}

void DataGrid::SetColumnLines(const QStringList& lines)
{
    QVector<DataGridColumn> columns;
    const int charWidth = fontMetrics().averageCharWidth();
    for (const QString& line : lines) {
        // For example "NAME", "12" and "Full name" joined by tabs give the field NAME, 12
        // characters and that title. Without a third part the field name serves as title; further
        // parts are ignored.
        const QStringList parts = line.split(QLatin1Char('\t'));
        DataGridColumn column;
        column.FieldName = parts.value(0);
        column.Title = parts.value(2, column.FieldName);
        bool numeric = false;
        // A missing, unreadable or non-positive width counts as 10 characters. With 7 pixels a
        // character, 12 gives 12 * 7 + 8 = 92; a title 90 pixels wide needs 90 + 16 = 106 and
        // wins.
        const int characters = parts.value(1).toInt(&numeric);
        // Wide enough for the title as well.
        column.Width = std::max((numeric && characters > 0 ? characters : 10) * charWidth + 8,
                                horizontalHeader()->fontMetrics().horizontalAdvance(column.Title) + 16);
        column.ReadOnly = true;
        columns << column;
    }
    SetColumns(columns);
}

void DataGrid::SetFooterVisible(bool visible)
{
    // PlaceFooter tests this flag, so it must be set before the calls below. Unlike the widget's
    // own visibility it also holds while the window is not shown yet.
    FFooterVisible = visible;
    FFooter->setVisible(visible);
    setViewportMargins(0, 0, 0, visible ? FFooter->height() : 0);
    PlaceFooter();
}

void DataGrid::SetFooterText(int column, const QString& text)
{
    FFooter->SetPanelText(column, text);
}

void DataGrid::PostEdits()
{
    // Table() is null for a record set that is no in-memory table, so there is nothing to post
    // then.
    if (Table() && Table()->State() != lw::db::DataSetState::Browse)
        Table()->Post();
}

void DataGrid::CancelEdits()
{
    if (Table())
        Table()->Cancel();
}

bool DataGrid::SayRefusal()
{
    if (FRefused.isEmpty())
        return false;
    // The text is cleared before the box opens, so a queued call that arrives while the box is up
    // does not say it again.
    MessageBox::NotANumber(std::exchange(FRefused, QString()), this);
    return true;
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Moving within a row keeps its changes pending: from row 3, column 0 to row 3, column 2
    // nothing is posted, while going on to row 4 calls MoveTo(4).
    if (current.isValid() && (!previous.isValid() || current.row() != previous.row()))
        FModel->MoveTo(current.row());
}

void DataGrid::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    FReadGuard->Watch(model);
}

QAbstractItemDelegate* DataGrid::itemDelegateForIndex(const QModelIndex& index) const
{
    return FReadGuard->Wrap(QTableView::itemDelegateForIndex(index));
}

void DataGrid::paintEvent(QPaintEvent* event)
{
    // Painting is what asks the model for cells, so after a failed read it is skipped instead of
    // reading again.
    if (!FReadGuard->Failed())
        QTableView::paintEvent(event);
}

void DataGrid::keyPressEvent(QKeyEvent* event)
{
    // While a cell editor is open, Escape belongs to the editor and takes the base path. Pressed
    // again without one, it drops the whole row's pending changes.
    if (event->key() == Qt::Key_Escape && state() != QAbstractItemView::EditingState && Table() &&
        Table()->State() != lw::db::DataSetState::Browse) {
        CancelEdits();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::PlaceFooter()
{
    if (!FFooterVisible)
        return;
    // QRect's bottom is top + height - 1: with a top of 20 and a height of 100 it is 119, so the
    // footer starts at 120, in the strip the bottom margin keeps free.
    const QRect client = viewport()->geometry();
    for (int i = 0; i < FFooter->PanelCount(); ++i)
        FFooter->SetPanelWidth(i, columnWidth(i));
    // From the viewport's left edge, its panels scrolled with the columns: the header's offset is
    // in pixels whatever the scroll mode (the scroll bar counts columns when it scrolls per item).
    FFooter->setGeometry(client.left(), client.bottom() + 1, std::max(client.width(), horizontalHeader()->length()), FFooter->height());
    FFooter->SetOffset(horizontalHeader()->offset());
}

void DataGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    PlaceFooter();
}

void DataGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Vertical scrolling leaves the columns where they are, so the footer need not move.
    if (dx != 0)
        PlaceFooter();
}

void DataGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // The table view resets the margins to its headers' sizes: keep the footer's row.
    if (FFooterVisible) {
        const QMargins margins = viewportMargins();
        // The margin is set just when it differs, since changing it resizes the viewport and can
        // lead back here.
        if (margins.bottom() != FFooter->height())
            setViewportMargins(margins.left(), margins.top(), margins.right(), FFooter->height());
    }
    PlaceFooter();
}

}  // namespace lw::ui
