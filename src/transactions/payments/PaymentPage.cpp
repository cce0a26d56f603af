#include "transactions/payments/PaymentPage.h"

#include "transactions/common/WindowHelpers.h"
#include "transactions/payments/PaymentGrids.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/grids/DBCheckBoxedGrid.h"
#include "controls/manager/IManage.h"
#include "engine/operations/AEAccount.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/operations/AEOperation.h"
#include "engine/operations/AEPerson.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/widgets/DateEdit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

int EntryID(const lw::db::RecordSet& row)
{
    return row.FieldByName(QStringLiteral("OPERATION_ID")).AsInteger();
}

QHash<int, Currency> AmountByEntry(lw::db::RecordSet& rows, const char* field)
{
    QHash<int, Currency> amounts;
    for (rows.First(); !rows.Eof(); rows.Next())
        amounts.insert(EntryID(rows), FieldMoney(rows, field));
    return amounts;
}

bool Within(const QWidget* widget, const QWidget* grid)
{
    return widget && (widget == grid || grid->isAncestorOf(widget));
}

}  // namespace

TPaymentPage::TPaymentPage(QWidget* owner) : QWidget(owner) {}

TPaymentPage::~TPaymentPage()
{
    disconnect(FLeaveGrids);
}

void TPaymentPage::ClosePage()
{
    if (Manage())
        Manage()->SaveFormState(this);
    grdBills->SetTable(nullptr);
    grdCredits->SetTable(nullptr);
}

Currency TPaymentPage::ChargeAmount(const char* field) const
{
    return FieldMoney(*FBills, field);
}

void TPaymentPage::Refresh()
{
    Reload();
    AmountsChanged();
}

QLabel* TPaymentPage::AddDateEdit()
{
    auto* label = new QLabel(QStringLiteral("&Transaction Date:"), this);
    dtpEntryDate = new lw::ui::DateEdit(this);
    dtpEntryDate->setObjectName(QStringLiteral("dtpEntryDate"));
    label->setBuddy(dtpEntryDate);
    return label;
}

QLabel* TPaymentPage::AddPersonCombo(TEZComboBoxEx*& combo, const QString& caption, const char* name)
{
    auto* label = new QLabel(caption, this);
    combo = new TEZComboBoxEx(this);
    combo->setObjectName(QLatin1String(name));
    combo->setMinimumWidth(280);
    label->setBuddy(combo);
    return label;
}

void TPaymentPage::AddRefreshButton()
{
    btnRefresh = new QPushButton(QStringLiteral("&Refresh"), this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
}

void TPaymentPage::AddApplyButton(QVBoxLayout* layout, const QString& caption)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnAdjust = new QPushButton(caption, this);
    btnAdjust->setObjectName(QStringLiteral("btnAdjust"));
    buttons->addWidget(btnAdjust);
    layout->addLayout(buttons);
}

void TPaymentPage::AddGrids(QWidget* page, QVBoxLayout* pageLayout, const QString& creditsTitle)
{
    grdBills = new TDBCheckBoxedGrid(page);
    grdBills->setObjectName(QStringLiteral("grdBills"));
    grdBills->SetCheckFieldname(QStringLiteral("Pay"));
    pageLayout->addWidget(grdBills, 3);
    pageLayout->addWidget(new QLabel(creditsTitle, page));
    grdCredits = new TDBCheckBoxedGrid(page);
    grdCredits->setObjectName(QStringLiteral("grdCredits"));
    grdCredits->SetCheckFieldname(QStringLiteral("Select"));
    pageLayout->addWidget(grdCredits, 2);
    for (TDBCheckBoxedGrid* grid : {grdBills, grdCredits})
        grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Leaving a grid for another control of the window stores its pending edit, so the
    // totals count it at once (the cell editor has already handed its text to the row).
    // A box the row's checks show takes the focus too, while the row is being stored:
    // that is no leaving.
    FLeaveGrids = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (!now || now->window() != window())
            return;
        for (TDBCheckBoxedGrid* grid : {grdBills, grdCredits})
            if (Within(old, grid) && !Within(now, grid))
                grid->PostEdits();
    });
}

void TPaymentPage::LoadCharges(lw::db::RecordSet& rows, const char* mostField, const QStringList& editable, const QStringList& asText)
{
    FMostCharge = AmountByEntry(rows, mostField);
    FillPaymentGrid(FBills, grdBills, rows, editable, asText);
    FBills->SetBeforePost([this](lw::db::MemTable& table) { BillBeforePost(table); });
    FBills->SetAfterPost([this](lw::db::MemTable&) { AmountsChanged(); });
}

void TPaymentPage::LoadCredits(lw::db::RecordSet& rows, const char* adjustedTitle, int adjustedWidth)
{
    FMostCredit = AmountByEntry(rows, "USABLE_AMOUNT");
    FillPaymentGrid(FCredits, grdCredits, rows, {QStringLiteral("USABLE_AMOUNT")});
    FCredits->SetBeforePost([this](lw::db::MemTable& table) { CreditBeforePost(table); });
    FCredits->SetAfterPost([this](lw::db::MemTable&) { AmountsChanged(); });
    grdCredits->SetColumns(PaymentColumns(QStringLiteral("Select"), 40,
                                          {{"ENTRY_DATE", "Date", 80, false},
                                           {"SOURCE_NUMBER", "Source Number", 100, false},
                                           {"TR_NAME", "Transaction", 190, false},
                                           {"AMOUNT", "Payment %s", 80, false},
                                           {"USABLE_AMOUNT", "Adjust Now", 80, true},
                                           {"ADJUSTED", adjustedTitle, adjustedWidth, false}},
                                          palette()));
}

TChargeCheck TPaymentPage::CheckCharge(lw::db::MemTable& table, const Variant& discount, const Variant& interest)
{
    const TChargeCheck row =
        CheckChargeRow(table.FieldByName(QStringLiteral("ADJUST")).Value(), discount, interest, FMostCharge.value(EntryID(table)));
    if (!row.Warning.isEmpty())
        Warn(this, row.Warning);
    table.FieldByName(QStringLiteral("ADJUST")).SetValue(row.Adjust);
    return row;
}

void TPaymentPage::CreditBeforePost(lw::db::MemTable& table)
{
    const TCreditCheck row = CheckCreditRow(table.FieldByName(QStringLiteral("USABLE_AMOUNT")).Value(), FMostCredit.value(EntryID(table)));
    if (!row.Warning.isEmpty())
        Warn(this, row.Warning);
    table.FieldByName(QStringLiteral("USABLE_AMOUNT")).SetValue(row.Usable);
}

std::vector<TPayCharge> TPaymentPage::ChargeRows(std::vector<int>* operations, const std::function<void()>& alsoRead) const
{
    std::vector<TPayCharge> rows;
    if (!FBills)
        return rows;
    const int current = FBills->RecNo();
    for (FBills->First(); !FBills->Eof(); FBills->Next()) {
        rows.push_back({grdBills->GetCheckState(), FieldMoney(*FBills, "ADJUST"), ChargeAmount("DISCOUNT"), ChargeAmount("INTEREST")});
        if (operations)
            operations->push_back(EntryID(*FBills));
        if (alsoRead)
            alsoRead();
    }
    if (current > 0)
        FBills->SetRecNo(current);
    return rows;
}

std::vector<TPayCredit> TPaymentPage::CreditRows(std::vector<int>* operations) const
{
    return MarkedCredits(FCredits.get(), grdCredits, operations);
}

bool TPaymentPage::ReadyToApply()
{
    grdBills->PostEdits();
    grdCredits->PostEdits();
    return AcceptEntryDate(dtpEntryDate->Value(), this);
}
