/*
 * Shows an account's checks as a list with tick boxes and hands the ticked ones to a derived page.
 * FRegistry holds the rows, FModel presents them, and FTicks tracks the ticks with their count and
 * balance. A page builds itself by calling AddTotals and AddCheckList before loading anything, and
 * AddCheckList before AddMenu, which needs the list. LoadRows then fills the list, and each change
 * of ticks ends in ShowTotals.
 */
#include "transactions/common/CheckTickPage.h"

#include "transactions/common/WindowHelpers.h"
#include "transactions/common/TickListModel.h"

#include "controls/combos/CurrencyText.h"
#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "engine/registers/AECheckRegistry.h"
#include "objmodel/core/uConsts.h"
#include "platform/core/Exception.h"
#include "platform/db/MemTable.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/grids/OwnerDataView.h"

#include <QAction>
#include <QBoxLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// No kind is 0, because SortByColumn takes 0 to mean that a column cannot be sorted.
enum TSortKind { skDate = 1, skCheckNumber = 2, skReference = 3, skName = 5, skCheckAmount = 8, skEffAccount = 9, skSource = 10 };

// The cast is unchecked; it holds because the rows come from FRegistry, which is created as a
// TAECheckRegistry.
TAECheckRegistryRecord& Check(TAERegestryRecord& row)
{
    return static_cast<TAECheckRegistryRecord&>(row);
}

// The colour table is filled on first use. The lowest byte is red, then green, then blue, so
// 0x0000FF is pure red. An unknown code gives an invalid QColor, meaning no colour of its own.
QColor PersonKindColor(const QString& code)
{
    if (uConsts::PersonKindColors.empty())
        InitPersonKindColors();
    for (const TAccColor& row : uConsts::PersonKindColors)
        if (QString(row.Code) == code)
            return QColor(int(row.Color & 0xFF), int((row.Color >> 8) & 0xFF), int((row.Color >> 16) & 0xFF));
    return {};
}

QLabel* TotalLabel(QGroupBox* group, const char* name, int width)
{
    auto* label = new QLabel(group);
    label->setObjectName(QString::fromLatin1(name));
    label->setMinimumWidth(width);
    group->layout()->addWidget(label);
    return label;
}

}  // namespace

// The page deletes itself when closed, so it must be created with new. FTop is not in the page's
// layout yet; AddTotals completes it and puts it there.
TCheckTickPage::TCheckTickPage(QWidget* parent, const QString& name, const QString& title) : QWidget(parent)
{
    setObjectName(name);
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);

    FLayout = new QVBoxLayout(this);
    FTop = new QHBoxLayout;
    auto* accountGroup = new QGroupBox(QStringLiteral("&Account:"), this);
    auto* accountLayout = new QHBoxLayout(accountGroup);
    cbAccount = new TEZComboBoxEx(accountGroup);
    cbAccount->setObjectName(QStringLiteral("cbAccount"));
    cbAccount->setMinimumWidth(260);
    accountLayout->addWidget(cbAccount);
    FTop->addWidget(accountGroup);
}

TCheckTickPage::~TCheckTickPage()
{
    if (Manage())
        Manage()->SaveFormState(this);
    // The view and the model are Qt children and are deleted only after the FRegistry member, so
    // the view drops the model while the rows still exist.
    lvChecks->setModel(nullptr);
    cbAccount->SetCollection(nullptr);
}

QPushButton* TCheckTickPage::Button(const QString& text, const char* name)
{
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

void TCheckTickPage::AddTotals(const QString& title)
{
    auto* totals = new QGroupBox(title, this);
    auto* totalsLayout = new QHBoxLayout(totals);
    totalsLayout->addWidget(new QLabel(QStringLiteral("Count:"), totals));
    lblCountValue = TotalLabel(totals, "lblCountValue", 40);
    totalsLayout->addWidget(new QLabel(QStringLiteral("Balance:"), totals));
    lblBalance = TotalLabel(totals, "lblBalance", 90);
    FTop->addWidget(totals);
    FTop->addStretch();
    FLayout->addLayout(FTop);
}

// okFirst puts the OK button before or after the other three. The buttons are connected only at
// the end, when btnOk is set in either case. The unselect button is returned because no member
// holds it.
QPushButton* TCheckTickPage::AddButtons(const QString& okText, bool okFirst, const char* unselectName, const std::function<void()>& act)
{
    auto* buttons = new QHBoxLayout;
    const auto ok = [&] { buttons->addWidget(btnOk = Button(okText, "btnOk")); };
    if (okFirst)
        ok();
    buttons->addWidget(btnSelectAll = Button(QStringLiteral("&Select All"), "btnSelectAll"));
    QPushButton* unselectAll = Button(QStringLiteral("&Unselect All"), unselectName);
    buttons->addWidget(unselectAll);
    buttons->addWidget(btnRefresh = Button(QStringLiteral("&Refresh"), "btnRefresh"));
    if (!okFirst)
        ok();
    buttons->addStretch();
    FLayout->addLayout(buttons);
    connect(btnSelectAll, &QPushButton::clicked, this, &TCheckTickPage::SelectAll);
    connect(unselectAll, &QPushButton::clicked, this, &TCheckTickPage::UnselectAll);
    connect(btnRefresh, &QPushButton::clicked, this, [this] { RefreshList(); });
    connect(btnOk, &QPushButton::clicked, this, act);
    return unselectAll;
}

void TCheckTickPage::AddCheckList(TRegisterTicks::KeyOf key, const AmountText& amount)
{
    FRegistry = std::make_unique<TAECheckRegistry>(Manage() ? Manage()->Gateway() : nullptr);
    // Wraps a getter for check records so that it accepts the base row type the columns are
    // declared with.
    const auto text = [](auto get) { return [get](TAERegestryRecord& row) { return get(Check(row)); }; };
    QVector<TRegisterColumn> columns = {
        {QString(), [](TAERegestryRecord&) { return QString(); }, 0, false, 20},
        {QStringLiteral("Date"), text([](TAECheckRegistryRecord& r) { return lw::FormatMDY(r.ENTRY_DATE); }), skDate, false, 85},
        {QStringLiteral("Check No."), text([](TAECheckRegistryRecord& r) { return r.CHECK_NUMBER; }), skCheckNumber, false, 85},
        {QStringLiteral("Reference No."), text([](TAECheckRegistryRecord& r) { return r.REFERENCE_NO; }), skReference, false, 95},
        {QStringLiteral("Name"), text([](TAECheckRegistryRecord& r) { return r.NAME; }), skName, false, 200},
        {QStringLiteral("Amount"), text(amount), skCheckAmount, true, 95},
        {QStringLiteral("Effective Account"), text([](TAECheckRegistryRecord& r) { return r.EFF_ACCOUNT; }), skEffAccount, false, 160},
        {QStringLiteral("Source"), text([](TAECheckRegistryRecord& r) { return r.SOURCE; }), skSource, false, 140}};
    FModel = new TTickListModel(FRegistry.get(), columns, this);
    FModel->SetRowColor([](TAERegestryRecord& row) { return PersonKindColor(Check(row).SUBACCOUNT_TYPE); });
    // FTicks works on the registry and the model, so both must exist by now. It takes its amounts
    // from CHECK_AMOUNT, whatever text the amount callback shows in the column.
    FTicks = std::make_unique<TRegisterTicks>(*FRegistry, *FModel, std::move(key),
                                              [](TAERegestryRecord& row) { return Check(row).CHECK_AMOUNT; });
    lvChecks = new lw::ui::OwnerDataView(this);
    lvChecks->setObjectName(QStringLiteral("lvChecks"));
    lvChecks->setModel(FModel);
    lvChecks->SetRoles(TTickListModel::ImageRole, -1);
    lvChecks->SetImages(TTickListModel::TickImages());
    lvChecks->SetGridLines(true);
    lvChecks->setRootIsDecorated(false);
    lvChecks->setUniformRowHeights(true);
    lvChecks->setSelectionMode(QAbstractItemView::SingleSelection);
    lvChecks->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvChecks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvChecks->header()->setSectionsClickable(true);
    lvChecks->header()->setStretchLastSection(true);
    for (int i = 0; i < columns.size(); ++i)
        lvChecks->setColumnWidth(i, columns[i].Width);
    // Mouse presses in an item view go to its viewport, so the filter is installed there and not
    // on the view itself.
    lvChecks->viewport()->installEventFilter(this);
    FLayout->addWidget(lvChecks, 1);
}

void TCheckTickPage::AddMenu(const QString& actText, const std::function<void()>& act)
{
    pmChecks = new QMenu(this);
    QAction* action = pmChecks->addAction(actText);
    pmChecks->setDefaultAction(action);
    pmChecks->addSeparator();
    QAction* viewCheck = pmChecks->addAction(QStringLiteral("View Check ..."));
    QAction* selectAll = pmChecks->addAction(QStringLiteral("Select All"));
    QAction* unselectAll = pmChecks->addAction(QStringLiteral("Unselect All"));
    lvChecks->setContextMenuPolicy(Qt::CustomContextMenu);
    // The requested position is relative to the viewport of a scroll area, so it is mapped from
    // there.
    connect(lvChecks, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmChecks->popup(lvChecks->viewport()->mapToGlobal(at)); });
    connect(action, &QAction::triggered, this, act);
    connect(viewCheck, &QAction::triggered, this, [this] { ViewCheck(); });
    connect(selectAll, &QAction::triggered, this, &TCheckTickPage::SelectAll);
    connect(unselectAll, &QAction::triggered, this, &TCheckTickPage::UnselectAll);
    // Activating a row runs the same action as the menu's default entry.
    connect(lvChecks, &lw::ui::OwnerDataView::RowActivated, this, [act](int) { act(); });
    connect(lvChecks, &lw::ui::OwnerDataView::ColumnClicked, this, &TCheckTickPage::SortByColumn);
}

TAECheckRegistryRecord* TCheckTickPage::RowAt(int position) const
{
    return static_cast<TAECheckRegistryRecord*>(FModel->Row(position));
}

// Ticks are cleared before the filter changes, while they still match the rows shown. The first
// call opens the registry and later ones refresh it; the model learns the new row count before the
// ticks and totals are reset.
void TCheckTickPage::LoadRows(const QString& account, unsigned showFlags)
{
    UnselectAll();
    FRegistry->Filter()->SetAccount(account);
    FRegistry->Filter()->ShowFlags = showFlags;
    if (FRegistry->IsOpen())
        FRegistry->Refresh();
    else
        FRegistry->Open();
    FModel->SetRowCount(FRegistry->GetRecordCount());
    FTicks->Reset();
    ShowTotals();
}

void TCheckTickPage::SortNewestFirst()
{
    // The order comes from the check number, not from the entry date.
    SortRegisterBy(*FRegistry, skCheckNumber, true);
    FModel->RowsChanged();
    FTicks->Reset();
    ShowTotals();
}

void TCheckTickPage::ShowTotals()
{
    lblCountValue->setText(QString::number(FTicks->Count()));
    lblBalance->setText(FormatCurrencyText(FTicks->Balance()));
}

void TCheckTickPage::SelectAll()
{
    FTicks->SelectAll();
    ShowTotals();
}

void TCheckTickPage::UnselectAll()
{
    FTicks->UnselectAll();
    ShowTotals();
}

void TCheckTickPage::ToggleRow(int position)
{
    FTicks->Toggle(position);
    ShowTotals();
}

void TCheckTickPage::SortByColumn(int column)
{
    const int kind = FModel->Columns().value(column).SortKind;
    if (kind == 0 || !FRegistry->IsOpen())
        return;
    // The registry's selection goes by row position, so it is cleared before the rows move.
    // Restore then puts the ticks back on the sorted rows.
    FRegistry->ClearSelection();
    SortRegisterBy(*FRegistry, kind, false);
    for (int i = 0; i < FModel->Columns().size(); ++i)
        lvChecks->SetHeaderImage(i, -1);
    FTicks->Restore();
    // The direction is read back from the sorter after sorting: image 1 stands for descending, 0
    // for ascending, and the other headers were set to -1, no image.
    lvChecks->SetHeaderImage(column, FRegistry->Sorter()->Items(0)->Descending() ? 1 : 0);
}

bool TCheckTickPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lvChecks->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = lvChecks->indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && index.isValid() && index.column() == 0) {
            // Only the area of the tick box counts. A cell 20 pixels wide and 18 high shrinks to
            // 13 by 16, starting 6 pixels from its left edge; a click outside it selects the row
            // as usual.
            const QRect cell = lvChecks->visualRect(index).adjusted(6, 1, -1, -1);
            if (cell.contains(mouse->position().toPoint())) {
                // Returning true below keeps the press from the view, so the row has to be
                // selected here.
                lvChecks->SelectRow(index.row());
                ToggleRow(index.row());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Warns with none when the list is closed or empty; it does not look at the ticks, which
// CopyTicked checks. Errors from handOver are shown after the prefix, while an abort passes
// through.
void TCheckTickPage::HandOverTicked(const QString& none, const QString& failurePrefix, const std::function<void()>& handOver)
{
    try {
        if (!FRegistry->IsOpen() || FRegistry->GetRecordCount() == 0) {
            Warn(this, none);
            return;
        }
        handOver();
    } catch (const lw::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        Warn(this, failurePrefix + lw::ExceptionMessage(e));
    }
}

// Appends one table row for each ticked check and lets fill set its fields. False means an error
// or nothing ticked, and the user has been told. Rows posted before an error stay in the table.
bool TCheckTickPage::CopyTicked(lw::db::MemTable& table, const FillRow& fill, const std::function<QString(const std::exception&)>& failure,
                                const QString& pleaseTick)
{
    int copied = 0;
    try {
        const SetField set = [&](const char* name, const Variant& value) { table.FieldByName(QString::fromLatin1(name)).SetValue(value); };
        const int rows = FRegistry->GetRecordCount();
        for (int i = 0; i < rows; ++i) {
            if (!FRegistry->Selection(i))
                continue;
            table.Append();
            fill(*RowAt(i), set);
            table.Post();
            ++copied;
        }
    } catch (const lw::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        lw::ui::MessageBox::Show(QStringLiteral("Error"), failure(e), lw::mtError, lw::mbOK, std::nullopt, this);
        return false;
    }
    if (copied == 0) {
        lw::ui::MessageBox::Show(QStringLiteral("Information"), pleaseTick, lw::mtInformation, lw::mbOK, std::nullopt, this);
        return false;
    }
    // The cursor goes back to the first copied row, so the receiver starts at the beginning rather
    // than at the last append.
    table.First();
    return true;
}
