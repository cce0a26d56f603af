#include "transactions/checks/frmPrintChecks.h"

#include "transactions/banking/BankingSupport.h"
#include "transactions/common/RegisterTicks.h"
#include "transactions/common/TickListModel.h"
#include "transactions/checks/frmPrintSettings.h"

#include "controls/combos/CurrencyText.h"
#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "engine/registers/AECheckRegistry.h"
#include "engine/operations/AEDataProvider.h"
#include "objmodel/core/uConsts.h"
#include "platform/core/Exception.h"
#include "platform/db/MemTable.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/app/ModalRunner.h"
#include "platform/ui/grids/OwnerDataView.h"

#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace {

enum TSortKind { skDate = 1, skCheckNumber = 2, skReference = 3, skName = 5, skCheckAmount = 8, skEffAccount = 9, skSource = 10 };

void Warn(QWidget* parent, const QString& text)
{
    lw::ui::MessageBox::Show(QStringLiteral("Warning"), text, lw::mtWarning, lw::mbOK, std::nullopt, parent);
}

TAECheckRegistryRecord& Check(TAERegestryRecord& row)
{
    return static_cast<TAECheckRegistryRecord&>(row);
}

QColor PersonKindColor(const QString& code)
{
    if (uConsts::PersonKindColors.empty())
        InitPersonKindColors();
    for (const TAccColor& row : uConsts::PersonKindColors)
        if (QString(row.Code) == code)
            return QColor(int(row.Color & 0xFF), int((row.Color >> 8) & 0xFF), int((row.Color >> 16) & 0xFF));
    return {};
}

}  // namespace

TfrmPrintChecks::TfrmPrintChecks(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPrintChecks"));
    setWindowTitle(QStringLiteral("Print Checks"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* accountGroup = new QGroupBox(QStringLiteral("&Account:"), this);
    auto* accountLayout = new QHBoxLayout(accountGroup);
    cbAccount = new TEZComboBoxEx(accountGroup);
    cbAccount->setObjectName(QStringLiteral("cbAccount"));
    cbAccount->setMinimumWidth(260);
    accountLayout->addWidget(cbAccount);
    top->addWidget(accountGroup);
    auto* viewGroup = new QGroupBox(QStringLiteral("&View Checks:"), this);
    viewGroup->setObjectName(QStringLiteral("rgpViewChecks"));
    auto* viewLayout = new QHBoxLayout(viewGroup);
    FView = new QButtonGroup(this);
    rbAll = new QRadioButton(QStringLiteral("All Checks"), viewGroup);
    rbPrinted = new QRadioButton(QStringLiteral("Printed"), viewGroup);
    rbNotPrinted = new QRadioButton(QStringLiteral("Not Printed"), viewGroup);
    int id = 0;
    for (QRadioButton* radio : {rbAll, rbPrinted, rbNotPrinted}) {
        FView->addButton(radio, id++);
        viewLayout->addWidget(radio);
    }
    rbNotPrinted->setChecked(true);
    top->addWidget(viewGroup);
    auto* totals = new QGroupBox(QStringLiteral("Items to be Printed:"), this);
    auto* totalsLayout = new QHBoxLayout(totals);
    totalsLayout->addWidget(new QLabel(QStringLiteral("Count:"), totals));
    lblCountValue = new QLabel(totals);
    lblCountValue->setObjectName(QStringLiteral("lblCountValue"));
    lblCountValue->setMinimumWidth(40);
    totalsLayout->addWidget(lblCountValue);
    totalsLayout->addWidget(new QLabel(QStringLiteral("Balance:"), totals));
    lblBalance = new QLabel(totals);
    lblBalance->setObjectName(QStringLiteral("lblBalance"));
    lblBalance->setMinimumWidth(90);
    totalsLayout->addWidget(lblBalance);
    top->addWidget(totals);
    top->addStretch();
    layout->addLayout(top);

    const auto button = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    btnOk = button(QStringLiteral("&Print..."), "btnOk");
    btnSelectAll = button(QStringLiteral("&Select All"), "btnSelectAll");
    btnClearAll = button(QStringLiteral("&Unselect All"), "btnClearAll");
    btnRefresh = button(QStringLiteral("&Refresh"), "btnRefresh");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnOk, btnSelectAll, btnClearAll, btnRefresh})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);

    FRegistry = std::make_unique<TAECheckRegistry>(Manage() ? Manage()->Gateway() : nullptr);
    const auto text = [](auto get) { return [get](TAERegestryRecord& row) { return get(Check(row)); }; };
    QVector<TRegisterColumn> columns = {
        {QString(), [](TAERegestryRecord&) { return QString(); }, 0, false, 20},
        {QStringLiteral("Date"), text([](TAECheckRegistryRecord& r) { return lw::FormatMDY(r.ENTRY_DATE); }), skDate, false, 85},
        {QStringLiteral("Check No."), text([](TAECheckRegistryRecord& r) { return r.CHECK_NUMBER; }), skCheckNumber, false, 85},
        {QStringLiteral("Reference No."), text([](TAECheckRegistryRecord& r) { return r.REFERENCE_NO; }), skReference, false, 95},
        {QStringLiteral("Name"), text([](TAECheckRegistryRecord& r) { return r.NAME; }), skName, false, 200},
        {QStringLiteral("Amount"), text([](TAECheckRegistryRecord& r) { return FormatCurrencyText(r.CHECK_AMOUNT); }), skCheckAmount, true, 95},
        {QStringLiteral("Effective Account"), text([](TAECheckRegistryRecord& r) { return r.EFF_ACCOUNT; }), skEffAccount, false, 160},
        {QStringLiteral("Source"), text([](TAECheckRegistryRecord& r) { return r.SOURCE; }), skSource, false, 140}};
    FModel = new TTickListModel(FRegistry.get(), columns, this);
    FModel->SetRowColor([](TAERegestryRecord& row) { return PersonKindColor(Check(row).SUBACCOUNT_TYPE); });
    FTicks = std::make_unique<TRegisterTicks>(
        *FRegistry, *FModel, [](TAERegestryRecord& row) { return row.ObjectID(); },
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
    lvChecks->viewport()->installEventFilter(this);
    layout->addWidget(lvChecks, 1);

    pmChecks = new QMenu(this);
    QAction* print = pmChecks->addAction(QStringLiteral("Print"));
    pmChecks->setDefaultAction(print);
    pmChecks->addSeparator();
    QAction* viewCheck = pmChecks->addAction(QStringLiteral("View Check ..."));
    QAction* selectAll = pmChecks->addAction(QStringLiteral("Select All"));
    QAction* unselectAll = pmChecks->addAction(QStringLiteral("Unselect All"));
    lvChecks->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lvChecks, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmChecks->popup(lvChecks->viewport()->mapToGlobal(at)); });
    connect(print, &QAction::triggered, this, &TfrmPrintChecks::PrintChecks);
    connect(viewCheck, &QAction::triggered, this, &TfrmPrintChecks::ViewCheck);
    connect(selectAll, &QAction::triggered, this, &TfrmPrintChecks::SelectAll);
    connect(unselectAll, &QAction::triggered, this, &TfrmPrintChecks::UnselectAll);
    connect(btnSelectAll, &QPushButton::clicked, this, &TfrmPrintChecks::SelectAll);
    connect(btnClearAll, &QPushButton::clicked, this, &TfrmPrintChecks::UnselectAll);
    connect(btnRefresh, &QPushButton::clicked, this, &TfrmPrintChecks::RefreshList);
    connect(btnOk, &QPushButton::clicked, this, &TfrmPrintChecks::PrintChecks);
    connect(lvChecks, &lw::ui::OwnerDataView::RowActivated, this, [this](int) { PrintChecks(); });
    connect(lvChecks, &lw::ui::OwnerDataView::ColumnClicked, this, &TfrmPrintChecks::SortByColumn);

    try {
        if (Manage())
            Manage()->RestoreFormState(this);
        FRegistry->Filter()->ShowFlags = AllChecks;
        FRegistry->Filter()->SetEnabled(true);
        SetupAccountCombo(cbAccount, QStringLiteral("Status=1 and AccountType='B'"), true);
        cbAccount->SetExtraItems({QStringLiteral("All\t<All Account>")});
        cbAccount->ReloadItems(false);
        cbAccount->setCurrentIndex(0);
        RefreshList();
        // The newest check numbers first.
        SortRegisterBy(*FRegistry, skCheckNumber, true);
        lvChecks->SetHeaderImage(2, 1);
        FModel->RowsChanged();
        FTicks->Reset();
        ShowTotals();
    } catch (const lw::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        Warn(this, QStringLiteral("frmPrintChecks: FormCreate:") + lw::ExceptionMessage(e));
    }
    connect(cbAccount, &TEZComboBoxEx::Changed, this, &TfrmPrintChecks::RefreshList);
    connect(FView, &QButtonGroup::idClicked, this, [this](int) { RefreshList(); });
}

TfrmPrintChecks::~TfrmPrintChecks()
{
    if (Manage())
        Manage()->SaveFormState(this);
    lvChecks->setModel(nullptr);
    cbAccount->SetCollection(nullptr);
}

int TfrmPrintChecks::Count() const
{
    return FTicks->Count();
}

Currency TfrmPrintChecks::Balance() const
{
    return FTicks->Balance();
}

TAECheckRegistryRecord* TfrmPrintChecks::RowAt(int position) const
{
    return static_cast<TAECheckRegistryRecord*>(FModel->Row(position));
}

void TfrmPrintChecks::RefreshList()
{
    UnselectAll();
    FRegistry->Filter()->SetAccount(cbAccount->currentIndex() <= 0 ? QString() : ComboID(cbAccount));
    const unsigned flags[] = {AllChecks, PrintedChecks, NotPrintedChecks};
    FRegistry->Filter()->ShowFlags = flags[std::max(0, FView->checkedId())];
    if (FRegistry->IsOpen())
        FRegistry->Refresh();
    else
        FRegistry->Open();
    FModel->SetRowCount(FRegistry->GetRecordCount());
    FTicks->Reset();
    ShowTotals();
}

void TfrmPrintChecks::ShowTotals()
{
    lblCountValue->setText(QString::number(FTicks->Count()));
    lblBalance->setText(FormatCurrencyText(FTicks->Balance()));
}

void TfrmPrintChecks::SelectAll()
{
    FTicks->SelectAll();
    ShowTotals();
}

void TfrmPrintChecks::UnselectAll()
{
    FTicks->UnselectAll();
    ShowTotals();
}

void TfrmPrintChecks::ToggleRow(int position)
{
    FTicks->Toggle(position);
    ShowTotals();
}

void TfrmPrintChecks::SortByColumn(int column)
{
    const int kind = FModel->Columns().value(column).SortKind;
    if (kind == 0 || !FRegistry->IsOpen())
        return;
    FRegistry->ClearSelection();
    SortRegisterBy(*FRegistry, kind, false);
    for (int i = 0; i < FModel->Columns().size(); ++i)
        lvChecks->SetHeaderImage(i, -1);
    FTicks->Restore();
    lvChecks->SetHeaderImage(column, FRegistry->Sorter()->Items(0)->Descending() ? 1 : 0);
}

bool TfrmPrintChecks::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lvChecks->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = lvChecks->indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && index.isValid() && index.column() == 0) {
            const QRect cell = lvChecks->visualRect(index).adjusted(6, 1, -1, -1);
            if (cell.contains(mouse->position().toPoint())) {
                lvChecks->SelectRow(index.row());
                ToggleRow(index.row());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmPrintChecks::ViewCheck()
{
    TAECheckRegistryRecord* row = RowAt(lvChecks->SelectedRow());
    if (row && !row->SOURCE.isEmpty() && Manage())
        Manage()->ShowWriteCheck(row->ObjectID().toInt());
}

void TfrmPrintChecks::PrintChecks()
{
    try {
        if (!FRegistry->IsOpen() || FRegistry->GetRecordCount() == 0) {
            Warn(this, QStringLiteral("There are no checks to print"));
            return;
        }
        auto dialog = std::make_unique<TfrmPrintSettings>(this);
        lw::db::MemTable& table = *dialog->Checks();
        QString ids;
        int count = 0;
        Currency total;
        try {
            const int rows = FRegistry->GetRecordCount();
            for (int i = 0; i < rows; ++i) {
                if (!FRegistry->Selection(i))
                    continue;
                TAECheckRegistryRecord* row = RowAt(i);
                table.Append();
                const auto set = [&](const char* name, const Variant& value) { table.FieldByName(QString::fromLatin1(name)).SetValue(value); };
                set("SelectCheck", true);
                set("ID", row->ObjectID().toInt());
                set("Check_number", row->CHECK_NUMBER);
                set("Person_type", row->SUBACCOUNT_TYPE);
                set("Subaccount_type", row->SUBACCOUNT_TYPE);
                set("Name", row->NAME);
                set("Amount", row->CHECK_AMOUNT);
                set("Date", Variant::FromDate(row->ENTRY_DATE));
                set("To_print", row->TO_PRINT);
                table.Post();
                ++count;
                total = total + row->CHECK_AMOUNT;
                ids += row->ObjectID() + QLatin1Char(';');
            }
        } catch (const lw::EAbort&) {
            throw;
        } catch (const std::exception&) {
            lw::ui::MessageBox::Show(QStringLiteral("Error"), QStringLiteral("Could not import print checks"), lw::mtError, lw::mbOK,
                                     std::nullopt, this);
            return;
        }
        if (count == 0) {
            lw::ui::MessageBox::Show(QStringLiteral("Information"), QStringLiteral("Please select check(s) to print"), lw::mtInformation,
                                     lw::mbOK, std::nullopt, this);
            return;
        }
        table.First();
        dialog->SetChecks(ids, count, total);
        if (lw::ui::ModalRunner::Exec(*dialog) != QDialog::Rejected) {
            UnselectAll();
            RefreshList();
        }
    } catch (const lw::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        Warn(this, QStringLiteral("frmPrintChecks: btnOk ") + lw::ExceptionMessage(e));
    }
}
