#include "transactions/banking/frmDepositFunds.h"

#include "transactions/banking/BankingSupport.h"
#include "transactions/common/TickListModel.h"
#include "transactions/banking/frmMakeDeposits.h"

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
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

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

TfrmDepositFunds::TfrmDepositFunds(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmDepositFunds"));
    setWindowTitle(QStringLiteral("Deposit Funds"));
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
    const auto button = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    btnSelectAll = button(QStringLiteral("&Select All"), "btnSelectAll");
    btnUnselectAll = button(QStringLiteral("&Unselect All"), "btnUnselectAll");
    btnRefresh = button(QStringLiteral("&Refresh"), "btnRefresh");
    btnOk = button(QStringLiteral("&OK"), "btnOk");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnSelectAll, btnUnselectAll, btnRefresh, btnOk})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* totals = new QGroupBox(QStringLiteral("Items to be Deposited:"), this);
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
    layout->addLayout(buttons);

    FRegistry = std::make_unique<TAECheckRegistry>(Manage() ? Manage()->Gateway() : nullptr);
    FRegistry->Filter()->SetEnabled(true);
    const auto text = [](auto get) { return [get](TAERegestryRecord& row) { return get(Check(row)); }; };
    QVector<TRegisterColumn> columns = {
        {QString(), [](TAERegestryRecord&) { return QString(); }, 0, false, 20},
        {QStringLiteral("Date"), text([](TAECheckRegistryRecord& r) { return lw::FormatMDY(r.ENTRY_DATE); }), skDate, false, 85},
        {QStringLiteral("Check No."), text([](TAECheckRegistryRecord& r) { return r.CHECK_NUMBER; }), skCheckNumber, false, 85},
        {QStringLiteral("Reference No."), text([](TAECheckRegistryRecord& r) { return r.REFERENCE_NO; }), skReference, false, 95},
        {QStringLiteral("Name"), text([](TAECheckRegistryRecord& r) { return r.NAME; }), skName, false, 200},
        {QStringLiteral("Amount"), text([](TAECheckRegistryRecord& r) {
             return FormatCurrencyText(r.DEPOSITS.IsEmptyOrNull() ? Currency() : r.DEPOSITS.ToCurrency());
         }), skCheckAmount, true, 95},
        {QStringLiteral("Effective Account"), text([](TAECheckRegistryRecord& r) { return r.EFF_ACCOUNT; }), skEffAccount, false, 160},
        {QStringLiteral("Source"), text([](TAECheckRegistryRecord& r) { return r.SOURCE; }), skSource, false, 140}};
    FModel = new TTickListModel(FRegistry.get(), columns, this);
    FModel->SetRowColor([](TAERegestryRecord& row) { return PersonKindColor(Check(row).SUBACCOUNT_TYPE); });
    // Receipts that are no check have no ID: their entry tells them apart.
    FTicks = std::make_unique<TRegisterTicks>(
        *FRegistry, *FModel,
        [](TAERegestryRecord& row) { return row.ObjectID().isEmpty() ? QStringLiteral("E") + Check(row).OPERATION_ID : row.ObjectID(); },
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
    QAction* depositTo = pmChecks->addAction(QStringLiteral("Deposit To"));
    pmChecks->setDefaultAction(depositTo);
    pmChecks->addSeparator();
    QAction* viewCheck = pmChecks->addAction(QStringLiteral("View Check ..."));
    QAction* selectAll = pmChecks->addAction(QStringLiteral("Select All"));
    QAction* unselectAll = pmChecks->addAction(QStringLiteral("Unselect All"));
    lvChecks->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lvChecks, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmChecks->popup(lvChecks->viewport()->mapToGlobal(at)); });
    connect(depositTo, &QAction::triggered, this, &TfrmDepositFunds::DepositChecks);
    connect(viewCheck, &QAction::triggered, this, &TfrmDepositFunds::ViewCheck);
    connect(selectAll, &QAction::triggered, this, &TfrmDepositFunds::SelectAll);
    connect(unselectAll, &QAction::triggered, this, &TfrmDepositFunds::UnselectAll);
    connect(btnSelectAll, &QPushButton::clicked, this, &TfrmDepositFunds::SelectAll);
    connect(btnUnselectAll, &QPushButton::clicked, this, &TfrmDepositFunds::UnselectAll);
    connect(btnRefresh, &QPushButton::clicked, this, &TfrmDepositFunds::RefreshList);
    connect(btnOk, &QPushButton::clicked, this, &TfrmDepositFunds::DepositChecks);
    connect(lvChecks, &lw::ui::OwnerDataView::RowActivated, this, [this](int) { DepositChecks(); });
    connect(lvChecks, &lw::ui::OwnerDataView::ColumnClicked, this, &TfrmDepositFunds::SortByColumn);

    try {
        if (Manage())
            Manage()->RestoreFormState(this);
        SetupAccountCombo(cbAccount, QStringLiteral("Status=1 and AccountType='C'"), true);
        cbAccount->SetExtraItems({QStringLiteral("<All Accounts>")});
        cbAccount->ReloadItems(false);
        cbAccount->setCurrentIndex(0);
        LoadList();
        // The newest check numbers first.
        SortRegisterBy(*FRegistry, skCheckNumber, true);
        lvChecks->SetHeaderImage(2, FRegistry->Sorter()->Items(0)->Descending() ? 1 : 0);
        FModel->RowsChanged();
        FTicks->Reset();
        ShowTotals();
    } catch (const lw::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        Warn(this, QStringLiteral("frmDepositFunds: FormCreate:") + lw::ExceptionMessage(e));
    }
    connect(cbAccount, &TEZComboBoxEx::Changed, this, &TfrmDepositFunds::LoadList);
}

TfrmDepositFunds::~TfrmDepositFunds()
{
    if (Manage())
        Manage()->SaveFormState(this);
    lvChecks->setModel(nullptr);
    cbAccount->SetCollection(nullptr);
}

TAECheckRegistryRecord* TfrmDepositFunds::RowAt(int position) const
{
    return static_cast<TAECheckRegistryRecord*>(FModel->Row(position));
}

void TfrmDepositFunds::LoadList()
{
    UnselectAll();
    FRegistry->Filter()->SetAccount(cbAccount->currentIndex() <= 0 ? QString() : ComboID(cbAccount));
    FRegistry->Filter()->ShowFlags = 633;
    if (FRegistry->IsOpen())
        FRegistry->Refresh();
    else
        FRegistry->Open();
    FModel->SetRowCount(FRegistry->GetRecordCount());
    FTicks->Reset();
    ShowTotals();
}

void TfrmDepositFunds::RefreshList()
{
    UnselectAll();
    const QString account = ComboID(cbAccount);
    const int index = cbAccount->currentIndex();
    {
        const QSignalBlocker block(cbAccount);
        cbAccount->ReloadItems(false);
        if (account.isEmpty() || !SelectComboID(cbAccount, account))
            cbAccount->setCurrentIndex(std::max(0, std::min(index, cbAccount->count() - 1)));
    }
    LoadList();
}

void TfrmDepositFunds::ShowTotals()
{
    lblCountValue->setText(QString::number(FTicks->Count()));
    lblBalance->setText(FormatCurrencyText(FTicks->Balance()));
}

void TfrmDepositFunds::SelectAll()
{
    FTicks->SelectAll();
    ShowTotals();
}

void TfrmDepositFunds::UnselectAll()
{
    FTicks->UnselectAll();
    ShowTotals();
}

void TfrmDepositFunds::ToggleRow(int position)
{
    FTicks->Toggle(position);
    ShowTotals();
}

void TfrmDepositFunds::SortByColumn(int column)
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

bool TfrmDepositFunds::eventFilter(QObject* watched, QEvent* event)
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

void TfrmDepositFunds::ViewCheck()
{
    TAECheckRegistryRecord* row = RowAt(lvChecks->SelectedRow());
    if (row && !row->SOURCE.isEmpty() && Manage())
        Manage()->OpenOperationSource(row->OPERATION_ID, false);
}

void TfrmDepositFunds::DepositChecks()
{
    try {
        if (!FRegistry->IsOpen() || FRegistry->GetRecordCount() == 0) {
            Warn(this, QStringLiteral("There are no checks to deposit"));
            return;
        }
        std::unique_ptr<TfrmMakeDeposits> dialog(TfrmMakeDeposits::CreateByID(this, -1));
        lw::db::MemTable& table = *dialog->Checks();
        Currency total;
        try {
            const int count = FRegistry->GetRecordCount();
            for (int i = 0; i < count; ++i) {
                if (!FRegistry->Selection(i))
                    continue;
                TAECheckRegistryRecord* row = RowAt(i);
                table.Append();
                const auto set = [&](const char* name, const Variant& value) { table.FieldByName(QString::fromLatin1(name)).SetValue(value); };
                set("ID", row->ObjectID().isEmpty() ? Variant(-1) : Variant(row->ObjectID().toInt()));
                set("OPERATION_ID", row->OPERATION_ID.toInt());
                set("DATE", Variant::FromDate(row->ENTRY_DATE));
                set("CHECK_NUMBER", row->CHECK_NUMBER);
                set("SUBACCOUNT_TYPE", row->SUBACCOUNT_TYPE);
                set("REFERENCE_NUMBER", row->REFERENCE_NO);
                set("NAME", row->NAME);
                set("DEPOSITS", row->DEPOSITS);
                set("PAYMENTS", QString());
                set("EFFECTIVE_ACCOUNT", row->EFF_ACCOUNT);
                set("SOURCE", row->SOURCE);
                set("BANK_ACCOUNT", row->BANK_ACCOUNT);
                set("MEMO", row->DESCRIPTION);
                set("BRANCH_ID", row->BranchID());
                table.Post();
                if (!row->DEPOSITS.IsEmptyOrNull())
                    total = total + row->DEPOSITS.ToCurrency();
            }
        } catch (const lw::EAbort&) {
            throw;
        } catch (const std::exception& e) {
            lw::ui::MessageBox::Show(QStringLiteral("Error"), QStringLiteral("Could not import undeposited checks. ") + lw::ExceptionMessage(e),
                                     lw::mtError, lw::mbOK, std::nullopt, this);
            return;
        }
        if (table.IsEmpty()) {
            lw::ui::MessageBox::Show(QStringLiteral("Information"), QStringLiteral("Please select check(s) to deposit"), lw::mtInformation,
                                     lw::mbOK, std::nullopt, this);
            return;
        }
        table.First();
        dialog->SetRegistry(FRegistry.get());
        dialog->SetAmountText(PlainAmountText(total));
        if (lw::ui::ModalRunner::Exec(*dialog) != QDialog::Rejected) {
            UnselectAll();
            LoadList();
        }
    } catch (const lw::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        Warn(this, QStringLiteral("frmDepositFunds: btnOk ") + lw::ExceptionMessage(e));
    }
}
