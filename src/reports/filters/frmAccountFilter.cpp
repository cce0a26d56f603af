/*
 * Shows a tick list of row kinds beside a grid of rows and narrows the grid to the ticked kinds.
 * The list and FCodes run in parallel, so an item's position finds both its code and its digit in
 * the stored setting. A tick change leads to ApplyTicks, which sets a client filter on FRows
 * without running the procedure again. The constructor loads the rows and the stored ticks, the
 * destructor stores the ticks, and RowValue reads from the chosen row.
 */
#include "reports/filters/frmAccountFilter.h"

#include "controls/manager/IManage.h"
#include "engine/operations/AEDataProvider.h"
#include "objmodel/settings/EzRegistry.h"
#include "objmodel/core/uConsts.h"
#include "platform/core/Exception.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/widgets/TemplateColor.h"
#include "reports/filters/FilterCombos.h"
#include "reports/filters/MTLedgerRules.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// The constructor reads the ticks under this key and the destructor writes them there, so both
// have to use the same path.
const QString SettingsKey = QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\Settings\\MTL");

QColor PersonColor(const char* className)
{
    // The colour table is filled on first need; a class that is not in it is drawn black.
    if (uConsts::PersonKindClassColors.empty())
        InitPersonKindColors();
    for (const TObjectColor& c : uConsts::PersonKindClassColors)
        if (c.ClassName == QLatin1String(className))
            return lw::ui::TemplateColor(c.Color);
    return Qt::black;
}

QColor AccountColor(const QString& code)
{
    return AccountTypeColor(code).value_or(Qt::black);
}

// Rows in the colour of the person kind or account type they stand for.
class TAccountFilterDelegate : public QStyledItemDelegate {
public:
    explicit TAccountFilterDelegate(lw::ui::DataGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Selected rows keep the base style's colours and font, so the text stays readable on the
        // highlight.
        if (option->state & QStyle::State_Selected)
            return;
        const lw::db::RecordSet* rows = FGrid->DataSet();
        if (!rows || index.row() >= rows->RecordCount())
            return;
        // Reads by the painted row's number, so painting does not move the record set's current
        // row. A missing column gives Null.
        const auto value = [&](const char* name) {
            const lw::db::Field* field = rows->FindField(QLatin1String(name));
            return field ? rows->VisibleValue(index.row(), field->Index()) : Variant::Null();
        };
        const Variant helpId = value("HELPID");
        QColor color = Qt::black;
        // A Null HELPID is treated as 0. A row for a whole kind and a row for one person of it
        // share a colour, as with 1 and 6.
        switch (helpId.IsEmptyOrNull() ? 0 : helpId.ToInt()) {
        case 1: case 6: color = PersonColor("CDEVendor"); break;
        case 2: case 7: color = PersonColor("CDECustomer"); break;
        case 3: case 8: color = PersonColor("CDEPayee"); break;
        case 4: case 9: color = PersonColor("CDEEmployee"); break;
        case 5: color = AccountColor(value("TYPE").ToString()); break;
        case 10: color = AccountColor(value("ACCOUNT_TYPE").ToString()); break;
        default: break;
        }
        option->palette.setColor(QPalette::Text, color);
        // Rows with no choice behind them, HELPID Null or 0, stand out in bold.
        if (helpId.IsEmptyOrNull() || helpId.ToInt() == 0)
            option->font.setBold(true);
    }

private:
    lw::ui::DataGrid* FGrid;
};

}  // namespace

TfrmAccountFilter::TfrmAccountFilter(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmAccountFilter"));
    setWindowTitle(QStringLiteral("Account Filter"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(620, 460);

    lbFilter = new QListWidget(this);
    lbFilter->setObjectName(QStringLiteral("lbFilter"));
    grdFilter = new lw::ui::DataGrid(this);
    grdFilter->setObjectName(QStringLiteral("grdFilter"));
    grdFilter->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdFilter->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdFilter->setSelectionMode(QAbstractItemView::SingleSelection);
    grdFilter->SetColumnLines({QStringLiteral("ACCOUNT\t16\tAccount"), QStringLiteral("MASTER_GROUP\t7\tType")});
    grdFilter->setItemDelegate(new TAccountFilterDelegate(grdFilter));

    btnSelectAll = new QPushButton(QStringLiteral("&Select All"), this);
    btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    btnDeselectAll = new QPushButton(QStringLiteral("&Deselect All"), this);
    btnDeselectAll->setObjectName(QStringLiteral("btnDeselectAll"));
    btnSetFilter = new QPushButton(QStringLiteral("&Set Filter"), this);
    btnSetFilter->setObjectName(QStringLiteral("btnSetFilter"));
    btnSetFilter->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Filters:"), this));
    left->addWidget(lbFilter, 1);
    auto* tickButtons = new QHBoxLayout;
    tickButtons->addWidget(btnSelectAll);
    tickButtons->addWidget(btnDeselectAll);
    left->addLayout(tickButtons);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Selected Filters:"), this));
    right->addWidget(grdFilter, 1);
    auto* lists = new QHBoxLayout;
    lists->addLayout(left, 2);
    lists->addLayout(right, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSetFilter);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);

    connect(btnSetFilter, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { TickAll(true); });
    connect(btnDeselectAll, &QPushButton::clicked, this, [this] { TickAll(false); });
    connect(grdFilter, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    // itemChanged also fires when code sets an item's flags or tick, so FFilling holds back
    // refiltering until a batch of changes is done.
    connect(lbFilter, &QListWidget::itemChanged, this, [this] {
        if (!FFilling)
            ApplyTicks();
    });

    FFilling = true;
    // The stored digits are matched by position, so reordering these entries or inserting one
    // would give old settings to the wrong items. Account types follow from the seventh position
    // on.
    const char* const fixed[][2] = {{"All Vendors", "1"}, {"All Customers", "2"}, {"All Payees", "3"},
                                    {"All Employee", "4"}, {"Chart Of Accounts", "$"}, {"Accounts", "?"}};
    for (const auto& [caption, code] : fixed) {
        lbFilter->addItem(QLatin1String(caption));
        FCodes << QLatin1String(code);
    }
    IManage* manage = Manage();
    TAEDataProvider* gateway = manage ? manage->Gateway() : nullptr;
    // Without a gateway the dialog still opens, with the six fixed items and an empty grid.
    if (gateway) {
        Variant result;
        gateway->OpenProc(FTypes, QStringLiteral("ae_account_type_getall"), QString(), {}, result);
        if (FTypes) {
            const lw::db::Field* type = FTypes->FindField(QStringLiteral("TYPE"));
            const lw::db::Field* description = FTypes->FindField(QStringLiteral("DESCRIPTION"));
            for (FTypes->First(); !FTypes->Eof(); FTypes->Next()) {
                lbFilter->addItem(description ? description->Value().ToString() : QString());
                // Each item adds exactly one code, even an empty one, to keep FCodes in step with
                // the list.
                FCodes << (type ? type->Value().ToString().left(1) : QString());
            }
        }
        gateway->OpenProc(FRows, QStringLiteral("ae_mtl_account_filter"), QString(), {}, result);
    }
    // Stays Null when there is no data provider or the key cannot be opened, and
    // AccountFilterTicks then ticks every item.
    Variant stored = Variant::Null();
    if (manage && manage->DataProvider()) {
        TEzRegistry registry(manage->DataProvider());
        if (registry.OpenKey(SettingsKey, false))
            registry.ReadValue(QStringLiteral("AccFilter"), stored);
    }
    const QVector<bool> ticks = AccountFilterTicks(stored, lbFilter->count());
    for (int i = 0; i < lbFilter->count(); ++i) {
        lbFilter->item(i)->setFlags(lbFilter->item(i)->flags() | Qt::ItemIsUserCheckable);
        lbFilter->item(i)->setCheckState(ticks[i] ? Qt::Checked : Qt::Unchecked);
    }
    FFilling = false;
    grdFilter->SetDataSet(FRows.get());
    // The signals during the fill were ignored, so the first filter has to be applied by hand.
    ApplyTicks();
}

TfrmAccountFilter::~TfrmAccountFilter()
{
    // FRows is a member and is destroyed before the base class deletes the child widgets, so the
    // grid has to let go of it here.
    grdFilter->SetDataSet(nullptr);
    IManage* manage = Manage();
    if (!manage || !manage->DataProvider())
        return;
    // The ticks are collected whichever way the dialog was closed, so Cancel keeps tick changes
    // too.
    QVector<bool> ticks;
    for (int i = 0; i < lbFilter->count(); ++i)
        ticks << (lbFilter->item(i)->checkState() == Qt::Checked);
    // An exception leaving a destructor would end the program, so failures of the registry calls
    // are caught here.
    try {
        TEzRegistry registry(manage->DataProvider());
        if (registry.OpenKey(SettingsKey, true))
            registry.WriteValue(QStringLiteral("AccFilter"), AccountFilterDigits(ticks));
    } catch (const lw::Exception&) {
        // The ticks are a convenience; a lost connection must not stop the close.
    }
}

void TfrmAccountFilter::ApplyTicks()
{
    if (!FRows)
        return;
    QStringList codes;
    for (int i = 0; i < lbFilter->count(); ++i)
        if (lbFilter->item(i)->checkState() == Qt::Checked)
            codes << FCodes.value(i);
    // The grid is detached while the filter changes, so it does not show rows from a set that is
    // being refiltered, and is attached again afterwards.
    grdFilter->SetDataSet(nullptr);
    FRows->SetFilter(AccountFilterText(codes));
    FRows->SetFiltered(true);
    grdFilter->SetDataSet(FRows.get());
    FRows->First();
}

void TfrmAccountFilter::TickAll(bool ticked)
{
    // Holds back the handler for each item, so the whole list costs one refilter instead of one
    // for every changed box.
    FFilling = true;
    for (int i = 0; i < lbFilter->count(); ++i)
        lbFilter->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    FFilling = false;
    ApplyTicks();
}

void TfrmAccountFilter::SetTicked(int item, bool ticked)
{
    // The refilter comes from itemChanged, so setting a tick the item already has does nothing.
    // The position has to be a valid one.
    lbFilter->item(item)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

bool TfrmAccountFilter::HasRow() const
{
    return FRows && !FRows->IsEmpty();
}

int TfrmAccountFilter::RowNumber() const
{
    if (!HasRow())
        return 0;
    // Grid rows count from 0 and record numbers from 1, so grid row 4 is record 5. With no usable
    // grid row the record set's own position is taken, but at least 1; 0 is returned only when
    // there are no rows.
    const int row = grdFilter->currentIndex().row();
    return row >= 0 && row < FRows->RecordCount() ? row + 1 : std::max(FRows->RecNo(), 1);
}

Variant TfrmAccountFilter::RowValue(const char* field) const
{
    if (!HasRow())
        return Variant::Null();
    // Moves the record set to the chosen row, so the call changes FRows' current record although
    // the method is const.
    FRows->SetRecNo(RowNumber());
    const lw::db::Field* found = FRows->FindField(QLatin1String(field));
    return found ? found->Value() : Variant::Null();
}

void TfrmAccountFilter::MoveToRow(int row)
{
    if (!HasRow() || row < 1)
        return;
    // A number past the end goes to the last row: 50 with 12 rows gives record 12 and grid row 11.
    // Numbers below 1 were refused above.
    row = std::min(row, FRows->RecordCount());
    FRows->SetRecNo(row);
    grdFilter->setCurrentIndex(grdFilter->model()->index(row - 1, 0));
}
