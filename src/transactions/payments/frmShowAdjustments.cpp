/*
 * Shows the adjustments of one operation in a read-only grid, each row coloured by its status.
 * CreateForOperation builds the window and then calls LoadOperation, which runs a stored
 * procedure, hands the resulting record set to the grid, and restores the saved form state and
 * sorting if a manager exists. The menu actions and a double click go through CurrentEntry, which
 * moves the record set to the grid's current row before reading its entry. The grid only borrows
 * the record set, so it is detached before each reload and before the window goes.
 */
#include "transactions/payments/frmShowAdjustments.h"

#include "controls/grids/GridTitleSort.h"
#include "controls/manager/IManage.h"
#include "engine/operations/AEDataProvider.h"
#include "platform/core/Exception.h"
#include "platform/ui/grids/DataGrid.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace {

// Zero-based position of STATUS in the constructor's column list: ADJUSTMENT_ID is 0, ENTRY_ID is
// 5, STATUS is 9. Adding or moving a column before it means changing this number, or rows are
// coloured by another field's text.
const int StatusColumn = 9;

// Draws every cell in its row's status colour (the highlight text colour when selected).
class TStatusDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call fills the palette and state from the model, so it has to run before the
        // state is tested and the text colour replaced.
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->state & QStyle::State_Selected)
            return;
        // Looks up the status cell of the same row whichever column is being painted, which gives
        // the whole row one colour.
        const QString status = index.model()->index(index.row(), StatusColumn).data().toString();
        option->palette.setColor(QPalette::Text, TfrmShowAdjustments::StatusColor(status));
    }
};

QWidget* LegendBox(const QColor& color, const QString& text, QWidget* parent)
{
    auto* item = new QWidget(parent);
    auto* layout = new QHBoxLayout(item);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* box = new QLabel(item);
    box->setFixedSize(12, 12);
    // QColor::name gives the #rrggbb form a style sheet accepts, for example #808080 for the
    // Deleted colour.
    box->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black;").arg(color.name()));
    layout->addWidget(box);
    layout->addWidget(new QLabel(text, item));
    return item;
}

}  // namespace

TfrmShowAdjustments::TfrmShowAdjustments(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmShowAdjustments"));
    setWindowTitle(QStringLiteral("Adjustments"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setMinimumSize(500, 100);
    resize(900, 360);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Operation ID:"), this);
    FOperationID = new QLineEdit(this);
    FOperationID->setObjectName(QStringLiteral("edtOperationID"));
    FOperationID->setReadOnly(true);
    FOperationID->setMaximumWidth(120);
    top->addWidget(label);
    top->addWidget(FOperationID);
    top->addStretch();
    top->addWidget(new QLabel(QStringLiteral("Legend:"), this));
    top->addWidget(LegendBox(StatusColor(QStringLiteral("Active")), QStringLiteral("- Active"), this));
    top->addWidget(LegendBox(StatusColor(QStringLiteral("Deleted")), QStringLiteral("- Deleted"), this));
    top->addWidget(LegendBox(StatusColor(QStringLiteral("Unapplied")), QStringLiteral("- Unaplied"), this));
    layout->addLayout(top);

    FGrid = new lw::ui::DataGrid(this);
    FGrid->setObjectName(QStringLiteral("grdAdjustments"));
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A view does not take ownership of its delegate; the grid as parent is what frees it.
    FGrid->setItemDelegate(new TStatusDelegate(FGrid));
    const int charWidth = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // Each entry is the field name, then its caption and a width counted in characters.
    const std::pair<const char*, std::pair<const char*, int>> columns[] = {
        {"ADJUSTMENT_ID", {"Adjustment ID", 11}}, {"LINK_DIRECTION", {"Direction", 7}},
        {"ADJUSTMENT_TYPE_NAME", {"Adjustment Type", 20}}, {"AMOUNT", {"Amount", 10}},
        {"ADJUSTMENT_DATE", {"Adjustment Date", 18}}, {"ENTRY_ID", {"Entry ID", 10}},
        {"ENTRY_DESCRIPTION", {"Entry Description", 25}}, {"OBJECT_ID", {"Object ID", 8}},
        {"OBJECT_DESCRIPTION", {"Object Description", 20}}, {"STATUS", {"Status", 10}}};
    QVector<lw::ui::DataGridColumn> gridColumns;
    for (const auto& [field, title] : columns) {
        lw::ui::DataGridColumn column;
        column.FieldName = QString::fromLatin1(field);
        column.Title = QString::fromLatin1(title.first);
        // The wider of the character width and the caption, plus 16 pixels of room. With a digit 7
        // pixels wide, Amount gets 10 * 7 + 16 = 86, while a caption wider than its characters
        // sets the width itself.
        column.Width = std::max(title.second * charWidth, fontMetrics().horizontalAdvance(column.Title)) + 16;
        column.ReadOnly = true;
        gridColumns << column;
    }
    FGrid->SetColumns(gridColumns);
    layout->addWidget(FGrid, 1);

    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("btnOk"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pmTreeView"));
    QAction* source = menu->addAction(QStringLiteral("Go To &Source"));
    source->setObjectName(QStringLiteral("miGoToSource"));
    menu->setDefaultAction(source);
    QAction* adjustments = menu->addAction(QStringLiteral("Show &Adjustments"));
    adjustments->setObjectName(QStringLiteral("miShowAdjustments"));
    FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The requested position is in viewport coordinates, so it is mapped from the viewport and not
    // from the grid, whose header would shift the menu.
    connect(FGrid, &QWidget::customContextMenuRequested, menu, [this, menu](const QPoint& at) { menu->popup(FGrid->viewport()->mapToGlobal(at)); });
    connect(source, &QAction::triggered, this, &TfrmShowAdjustments::GoToSource);
    connect(adjustments, &QAction::triggered, this, &TfrmShowAdjustments::ShowEntryAdjustments);
    // Marking the default action only changes how the menu looks; the double click needs its own
    // connection to the same slot.
    connect(FGrid, &QAbstractItemView::doubleClicked, this, &TfrmShowAdjustments::GoToSource);
    close->setFocus();
}

TfrmShowAdjustments::~TfrmShowAdjustments()
{
    if (Manage())
        Manage()->SaveFormState(this);
    // The sorting works on the grid, so it goes first. The grid is a child widget, destroyed after
    // the members, and would otherwise still point at a freed record set.
    FSorting.reset();
    FGrid->SetDataSet(nullptr);
}

std::unique_ptr<TfrmShowAdjustments> TfrmShowAdjustments::CreateForOperation(QWidget* owner, int operationId)
{
    auto window = std::make_unique<TfrmShowAdjustments>(owner);
    // If loading throws, the unique_ptr destroys the half-ready window before the error reaches
    // the caller.
    window->LoadOperation(operationId);
    return window;
}

void TfrmShowAdjustments::LoadOperation(int operationId)
{
    TAEDataProvider* gateway = Manage() ? Manage()->Gateway() : nullptr;
    // Checked before anything is touched, so a missing connection leaves the current list as it
    // was.
    if (!gateway)
        throw lw::Exception(QStringLiteral("Adjustments: no database connection."));
    // The grid lets go of the old rows before OpenProc refills the record set it was showing.
    FGrid->SetDataSet(nullptr);
    Variant result;
    gateway->OpenProc(FAdjustments, QStringLiteral("ae_operation_adjustments_list"),
                      QStringLiteral("operation_id;show_source;show_dest;show_voided"), {operationId, 1, 1, 1}, result);
    FGrid->SetDataSet(FAdjustments.get());
    FOperationID->setText(QString::number(operationId));
    if (Manage()) {
        Manage()->RestoreFormState(this);
        FSorting = std::make_unique<TDataGridSorting>(*FGrid);
        Manage()->SetupGrid(FSorting.get());
    }
}

QColor TfrmShowAdjustments::StatusColor(const QString& status)
{
    if (status == QLatin1String("Deleted"))
        return QColor(128, 128, 128);
    if (status == QLatin1String("Unapplied"))
        return QColor(0, 128, 0);
    // Active lands here, and so does any status text not matched exactly above, including an empty
    // one.
    return QColor(128, 0, 0);
}

Variant TfrmShowAdjustments::CurrentEntry() const
{
    if (!FAdjustments || FAdjustments->IsEmpty())
        return Variant::Null();
    const int row = FGrid->currentIndex().row();
    // Grid rows count from 0 and records from 1, so row 0 is record 1. Grid rows must therefore
    // stand in record order. Without a current row the record set's own position decides.
    if (row >= 0)
        FAdjustments->SetRecNo(row + 1);
    return FAdjustments->FieldByName(QStringLiteral("ENTRY_ID")).Value();
}

void TfrmShowAdjustments::GoToSource()
{
    const Variant entry = CurrentEntry();
    if (!entry.IsEmptyOrNull() && Manage())
        Manage()->OpenOperationSource(entry, false);
}

void TfrmShowAdjustments::ShowEntryAdjustments()
{
    // Uses the entry of the current row, not the operation shown at the top; without an entry or a
    // manager nothing happens.
    const Variant entry = CurrentEntry();
    if (!entry.IsEmptyOrNull() && Manage())
        Manage()->ShowAdjustments(entry);
}
