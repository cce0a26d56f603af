/*
 * Lets the user page through the printed checks recorded for one check, change their date and stub
 * lines, and choose which one the current printing uses. Load filters and opens FRegistry for
 * FCheckID and passes a position to MoveTo, which sets FPosition and has ShowCurrent copy that
 * record's lines into rxMem, the table behind the grid. Edits stay in rxMem and the editors until
 * Save writes them back through the registry in one transaction. FChecks belongs to the caller and
 * is shared: Load reads the current printing's id from it and Save writes that id back. FRegistry
 * has to exist before Load runs, and a record has to be current before Save can do anything.
 */
#include "transactions/checks/frmPrintedChecks.h"

#include "transactions/common/WindowHelpers.h"
#include "codes/LedgerCodes.h"
#include "controls/combos/CBUniversal.h"
#include "controls/manager/IManage.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/registers/AEPrintedCheckRegistry.h"
#include "objmodel/core/ScopedTransaction.h"
#include "platform/core/Exception.h"
#include "platform/db/MemTable.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/grids/DataGridModel.h"
#include "platform/ui/widgets/DateEdit.h"
#include "platform/ui/app/MessageBox.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

using lw::db::FieldType;

namespace {

const char* const LineFields[] = {"INVOICE_NUMBER", "INVOICE_DATE", "INVOICE_AMOUNT", "AMOUNT_PAID", "DISCOUNT_TAKEN", "ADJUSTMENT_AMOUNT"};

// Copies the six editable values of the table's current row into a registry line. The ids are left
// alone, so the caller decides whether the line is an existing one or a new one. An empty date
// becomes 0, the reverse of ShowCurrent, which turns 0 into null.
void CopyToLine(lw::db::MemTable& row, TAEPrintedCheckItemsRegistryRecord& line)
{
    const auto money = [&row](const char* name) { return row.FieldByName(QString::fromLatin1(name)).AsCurrency(); };
    line.INVOICE_NUMBER = row.FieldByName(QStringLiteral("INVOICE_NUMBER")).AsString();
    const Variant date = row.FieldByName(QStringLiteral("INVOICE_DATE")).Value();
    line.INVOICE_DATE = date.IsEmptyOrNull() ? 0 : date.ToDate();
    line.INVOICE_AMOUNT = money("INVOICE_AMOUNT");
    line.AMOUNT_PAID = money("AMOUNT_PAID");
    line.DISCOUNT_TAKEN = money("DISCOUNT_TAKEN");
    line.ADJUSTMENT_AMOUNT = money("ADJUSTMENT_AMOUNT");
}

}  // namespace

// Builds the widgets and the in-memory line table, fills the check list from the borrowed table,
// and only then creates the registry and loads. An empty or null checkId becomes 0 in FCheckID.
TfrmPrintedChecks::TfrmPrintedChecks(QWidget* owner, lw::db::MemTable* checks, const Variant& checkId)
    : QDialog(owner), FChecks(checks), FCheckID(checkId.IsEmptyOrNull() ? 0 : checkId.ToInt())
{
    setObjectName(QStringLiteral("frmPrintedChecks"));
    setWindowTitle(QStringLiteral("Printed Check Items"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(640, 380);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QGroupBox(this);
    auto* grid = new QGridLayout(top);
    cbPrintedChecks = new TCBUniversal(top);
    cbPrintedChecks->setObjectName(QStringLiteral("cbPrintedChecks"));
    grid->addWidget(new QLabel(QStringLiteral("Print Check:"), top), 0, 0);
    grid->addWidget(cbPrintedChecks, 0, 1, 1, 3);
    edtPrintedNumber = new QLineEdit(top);
    edtPrintedNumber->setObjectName(QStringLiteral("edtPrintedNumber"));
    // The number can't be typed here; ShowCurrent fills it from the record.
    edtPrintedNumber->setEnabled(false);
    grid->addWidget(new QLabel(QStringLiteral("Print Number:"), top), 1, 0);
    grid->addWidget(edtPrintedNumber, 1, 1);
    edtDate = new lw::ui::DateEdit(top);
    edtDate->setObjectName(QStringLiteral("edtDate"));
    grid->addWidget(new QLabel(QStringLiteral("Print Date:"), top), 1, 2);
    grid->addWidget(edtDate, 1, 3);
    auto* navigator = new QHBoxLayout;
    // The captured top and navigator give each button its parent and its place, so the buttons
    // appear in the order of the calls below.
    const auto navButton = [&](const char* text, const char* name, const QString& tip) {
        auto* b = new QPushButton(QString::fromUtf8(text), top);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        b->setMaximumWidth(32);
        navigator->addWidget(b);
        return b;
    };
    btnFirst = navButton("|◀", "btnFirst", QStringLiteral("First"));
    btnPrior = navButton("◀", "btnPrior", QStringLiteral("Prior"));
    btnNext = navButton("▶", "btnNext", QStringLiteral("Next"));
    btnLast = navButton("▶|", "btnLast", QStringLiteral("Last"));
    navigator->addStretch();
    grid->addLayout(navigator, 2, 1, 1, 3);
    layout->addWidget(top);
    cbxCurrentPrinting = new QCheckBox(QStringLiteral("For current printing"), this);
    cbxCurrentPrinting->setObjectName(QStringLiteral("cbxCurrentPrinting"));
    layout->addWidget(cbxCurrentPrinting);

    grdPrintedCheckItems = new lw::ui::DataGrid(this);
    grdPrintedCheckItems->setObjectName(QStringLiteral("grdPrintedCheckItems"));
    layout->addWidget(grdPrintedCheckItems, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnSave = new QPushButton(QStringLiteral("&Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new QPushButton(QStringLiteral("&Close"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    // The first six fields are shown as columns. ITEM_ID has no column but ties a row to its
    // stored line when Save runs.
    rxMem = std::make_unique<lw::db::MemTable>(QVector<lw::db::FieldDef>{
        {QStringLiteral("INVOICE_NUMBER"), FieldType::String, 20}, {QStringLiteral("INVOICE_DATE"), FieldType::DateTime},
        {QStringLiteral("INVOICE_AMOUNT"), FieldType::Currency},   {QStringLiteral("AMOUNT_PAID"), FieldType::Currency},
        {QStringLiteral("DISCOUNT_TAKEN"), FieldType::Currency},   {QStringLiteral("ADJUSTMENT_AMOUNT"), FieldType::Currency},
        {QStringLiteral("ITEM_ID"), FieldType::Integer},           {QStringLiteral("PRINTED_CHECK_ID"), FieldType::Integer}});
    // A row added in the grid starts with ITEM_ID 0, which Save takes as a line to add.
    // ShowCurrent overwrites the 0 for rows that come from the registry.
    rxMem->SetOnNewRecord([](lw::db::MemTable& table) { table.FieldByName(QStringLiteral("ITEM_ID")).SetValue(0); });
    grdPrintedCheckItems->SetTable(rxMem.get());
    const int chars = fontMetrics().averageCharWidth();
    // Never narrower than the title: average characters run short of a title's letters.
    const QFontMetrics titles(grdPrintedCheckItems->horizontalHeader()->font());
    int gridWidth = 0;
    const auto column = [&](const char* field, const char* title, int width) {
        lw::ui::DataGridColumn c;
        c.FieldName = QString::fromLatin1(field);
        c.Title = QString::fromLatin1(title);
        // Takes the larger of the nominal width and the title plus three characters of padding.
        // With 6-pixel characters, a width of 13 gives 78; a title 84 pixels wide needs 84 + 18 =
        // 102, so the column gets 102.
        c.Width = std::max(width * chars, titles.horizontalAdvance(c.Title) + 3 * chars);
        gridWidth += c.Width;
        return c;
    };
    grdPrintedCheckItems->SetColumns({column("INVOICE_NUMBER", "Invoice Number", 13), column("INVOICE_DATE", "Invoice Date", 12),
                                      column("INVOICE_AMOUNT", "Invoice Amount", 15), column("AMOUNT_PAID", "Amount Paid", 15),
                                      column("DISCOUNT_TAKEN", "Discount Taken", 15), column("ADJUSTMENT_AMOUNT", "Net Check Amount", 15)});
    // Has to follow SetColumns, because the column lambda adds up gridWidth as it runs. The dialog
    // only grows here: the maximum keeps the current width when the grid needs less.
    resize(std::max(width(), gridWidth + grdPrintedCheckItems->verticalHeader()->sizeHint().width() + 8 * chars), height());
    auto* deleteItem = new QAction(QStringLiteral("&Delete Item "), grdPrintedCheckItems);
    grdPrintedCheckItems->addAction(deleteItem);
    grdPrintedCheckItems->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(deleteItem, &QAction::triggered, this, &TfrmPrintedChecks::DeleteItem);

    connect(btnFirst, &QPushButton::clicked, this, [this] { MoveTo(0); });
    // Stepping past either end is harmless, since MoveTo clamps the position.
    connect(btnPrior, &QPushButton::clicked, this, [this] { MoveTo(FPosition - 1); });
    connect(btnNext, &QPushButton::clicked, this, [this] { MoveTo(FPosition + 1); });
    connect(btnLast, &QPushButton::clicked, this, [this] { MoveTo(FRegistry->IsOpen() ? FRegistry->GetRecordCount() - 1 : 0); });
    connect(btnSave, &QPushButton::clicked, this, &TfrmPrintedChecks::Save);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbxCurrentPrinting, &QCheckBox::clicked, this, &TfrmPrintedChecks::CurrentPrintingClicked);

    // The floor drops the time of day, leaving a whole date. ShowCurrent replaces it as soon as a
    // record is shown.
    edtDate->SetValue(std::floor(lw::Today()));
    cbPrintedChecks->SetSearchField(QStringLiteral("ID"));
    cbPrintedChecks->SetDisplayMethod(TCBBaseUniversal::dmDelimeter);
    cbPrintedChecks->SetDelimeter(QStringLiteral(", "));
    cbPrintedChecks->SetDisplayFields({QStringLiteral("Check_number"), QStringLiteral("Name")});
    cbPrintedChecks->SetDataSource(FChecks);
    cbPrintedChecks->SetID(checkId);
    // The list shows the table's checks only once filled; the caller's row stays current.
    const lw::db::Bookmark current = FChecks->GetBookmark();
    cbPrintedChecks->Loaded();
    cbPrintedChecks->RefreshItems();
    if (!current.IsNull() && FChecks->BookmarkValid(current))
        FChecks->GotoBookmark(current);
    // Attached only after the list is filled and the id is set, because the handler calls Load,
    // which needs the FRegistry created below.
    cbPrintedChecks->SetOnSmartChange(lw::ui::NotifyEvent(this, [this](QObject*) {
        const Variant chosen = cbPrintedChecks->ID();
        FCheckID = chosen.IsEmptyOrNull() ? 0 : chosen.ToInt();
        Load(0);
    }));
    FRegistry = std::make_unique<TAEPrintedCheckRegistry>(ManagerGateway());
    Load(0);
}

// The grid and the combo box are child widgets, destroyed by the QDialog base after the members,
// so rxMem is gone before they are. Both are detached from their tables first; FChecks itself
// isn't freed, as the caller owns it.
TfrmPrintedChecks::~TfrmPrintedChecks()
{
    grdPrintedCheckItems->SetTable(nullptr);
    cbPrintedChecks->SetDataSource(nullptr);
}

// Requeries the registry for FCheckID, takes the current printing's id from the checks table, then
// shows a record. With three records, an id of 0 leads to position 2, the last; an id that isn't
// found ends there too.
void TfrmPrintedChecks::Load(int printedCheckId)
{
    FRegistry->Filter()->check_id = FCheckID;
    FRegistry->Filter()->SetEnabled(true);
    if (FRegistry->IsOpen())
        FRegistry->Refresh();
    else
        FRegistry->Open();
    // Cleared first so that a check without a PRINTED_CHECK_ID doesn't keep the id of the check
    // shown before it.
    FRegistry->SetCurrentPrintingID(0);
    // Locate also moves the current row of the caller's table to this check.
    if (FChecks && FChecks->Locate(QStringLiteral("ID"), FRegistry->Filter()->check_id)) {
        const int printed = FChecks->FieldByName(QStringLiteral("PRINTED_CHECK_ID")).AsInteger();
        if (printed != 0)
            FRegistry->SetCurrentPrintingID(printed);
    }
    // Gives -1 when there are no records; MoveTo handles the empty registry before it uses the
    // position.
    int position = FRegistry->GetRecordCount() - 1;
    if (printedCheckId != 0)
        for (int i = 0; i < FRegistry->GetRecordCount(); ++i) {
            FRegistry->GoTo(i);
            if (FRegistry->GetCurrentRecord()->ID == printedCheckId)
                position = i;
        }
    MoveTo(position);
}

// Every change of record goes through here, which keeps FPosition and the registry's current
// record in step. An empty or closed registry gives position -1 and an empty grid.
void TfrmPrintedChecks::MoveTo(int position)
{
    if (!FRegistry->IsOpen() || FRegistry->GetRecordCount() == 0) {
        FPosition = -1;
        rxMem->Cancel();
        while (!rxMem->IsEmpty())
            rxMem->Delete();
        return;
    }
    // With three records, 3 becomes 2 and -1 becomes 0. The empty case has to be handled above, as
    // clamp needs an upper bound that isn't below the lower one.
    FPosition = std::clamp(position, 0, FRegistry->GetRecordCount() - 1);
    FRegistry->GoTo(FPosition);
    ShowCurrent();
}

// Rebuilds rxMem and the editors from the registry's current record. Whatever was changed in the
// grid and not saved is dropped by this.
void TfrmPrintedChecks::ShowCurrent()
{
    TAEPrintedCheckRegistryRecord* row = FRegistry->GetCurrentRecord();
    if (!row)
        return;
    // Abandons a row still being edited before the rows are deleted.
    rxMem->Cancel();
    while (!rxMem->IsEmpty()) {
        rxMem->First();
        rxMem->Delete();
    }
    try {
        TAEPrintedCheckItemsRegistry& items = *row->Items();
        // Items that aren't open count as none, so the grid stays empty.
        const int count = items.IsOpen() ? items.GetRecordCount() : 0;
        for (int i = 0; i < count; ++i) {
            items.GoTo(i);
            TAEPrintedCheckItemsRegistryRecord* line = items.GetCurrentRecord();
            rxMem->Append();
            const auto set = [&](const char* name, const Variant& value) { rxMem->FieldByName(QString::fromLatin1(name)).SetValue(value); };
            set("ITEM_ID", line->ITEM_ID);
            set("PRINTED_CHECK_ID", items.Filter()->printed_check_id);
            set("INVOICE_NUMBER", line->INVOICE_NUMBER);
            set("INVOICE_AMOUNT", line->INVOICE_AMOUNT);
            set("INVOICE_DATE", line->INVOICE_DATE == 0 ? Variant::Null() : Variant::FromDate(line->INVOICE_DATE));
            set("AMOUNT_PAID", line->AMOUNT_PAID);
            set("ADJUSTMENT_AMOUNT", line->ADJUSTMENT_AMOUNT);
            set("DISCOUNT_TAKEN", line->DISCOUNT_TAKEN);
            rxMem->Post();
        }
    } catch (const lw::EAbort&) {
        // An abort passes through without the message that other failures get.
        throw;
    } catch (const std::exception&) {
        lw::ui::MessageBox::Show(QStringLiteral("Error"), QStringLiteral("Could not import printed checks"), lw::mtError, lw::mbOK,
                                 std::nullopt, this);
    }
    if (!rxMem->IsEmpty())
        rxMem->First();
    edtPrintedNumber->setText(row->PRINTED_NUMBER);
    // setChecked doesn't emit clicked, so showing a record never runs CurrentPrintingClicked and
    // leaves the registry's choice as it was.
    cbxCurrentPrinting->setChecked(row->ID == FRegistry->CurrentPrintingID());
    edtDate->SetValue(row->PRINTED_DATE);
    grdPrintedCheckItems->GridModel()->layoutChanged();
}

// Changes only the registry's id, so the choice survives moving between records; the checks table
// learns of it in Save. Unticking clears the id only if it is this record's.
void TfrmPrintedChecks::CurrentPrintingClicked()
{
    TAEPrintedCheckRegistryRecord* row = FRegistry->GetCurrentRecord();
    if (!row)
        return;
    if (cbxCurrentPrinting->isChecked())
        FRegistry->SetCurrentPrintingID(row->ID);
    else if (FRegistry->CurrentPrintingID() == row->ID)
        FRegistry->SetCurrentPrintingID(0);
}

// Takes the row out of rxMem only. The stored line is dealt with in Save, where DeleteMissing is
// given the rows that remain.
void TfrmPrintedChecks::DeleteItem()
{
    if (!rxMem->IsEmpty())
        rxMem->Delete();
}

// Writes the header first, because new lines need the id it yields, then removes deleted lines and
// updates or adds the rest. The checks table is touched only after the commit, so a failed save
// leaves its row unchanged.
bool TfrmPrintedChecks::Save()
{
    TAEPrintedCheckRegistryRecord* row = FRegistry->GetCurrentRecord();
    if (!row)
        return false;
    // Compared before the record takes over the editors' values below; afterwards the two would
    // always match.
    const bool headerChanged = edtPrintedNumber->text() != row->PRINTED_NUMBER || edtDate->Value() != row->PRINTED_DATE;
    // A record with this status is added on saving and gets its id from Add; any other is updated
    // under the id it has.
    const bool coming = row->PRINTED_STATUS == lw::codes::ComingPrint;
    const bool current = cbxCurrentPrinting->isChecked();
    int id = 0;
    try {
        // Comes before rxMem is read, so that pending grid edits are part of what is saved.
        grdPrintedCheckItems->PostEdits();
        row->PRINTED_NUMBER = edtPrintedNumber->text();
        row->PRINTED_DATE = edtDate->Value();
        TAEPrintedCheckItemsRegistry& items = *row->Items();
        ScopedTransaction transaction(*ManagerGateway());
        if (coming) {
            id = row->Add();
        } else {
            row->Update();
            id = row->ID;
        }
        // Leaves before Commit, so the transaction is not completed.
        if (id == -1)
            return false;
        // Skipped for a record just added, which has no earlier stored lines to remove.
        if (!coming)
            items.DeleteMissing(*rxMem);
        for (rxMem->First(); !rxMem->Eof(); rxMem->Next()) {
            const int itemId = rxMem->FieldByName(QStringLiteral("ITEM_ID")).AsInteger();
            TAEPrintedCheckItemsRegistryRecord* stored = nullptr;
            // A stored row finds its line by its id: rows may have been deleted or added since the load.
            if (itemId != 0)
                for (int i = 0; i < items.GetRecordCount() && !stored; ++i) {
                    items.GoTo(i);
                    if (items.GetCurrentRecord()->ITEM_ID == itemId)
                        stored = items.GetCurrentRecord();
                }
            if (stored) {
                CopyToLine(*rxMem, *stored);
                stored->Update();
            } else {
                TAEPrintedCheckItemsRegistryRecord line(&items, false);
                CopyToLine(*rxMem, line);
                line.Add(id);
            }
        }
        transaction.Commit();
    } catch (const lw::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        // The loop may have stopped on any row, so the grid goes back to the first.
        if (!rxMem->IsEmpty())
            rxMem->First();
        // Nothing was stored: what the table and the register knew before stays.
        lw::ui::Application::HandleException(e);
        return false;
    }
    // Has to run before the Load below, which reads PRINTED_CHECK_ID from this same row to decide
    // which record is the current printing.
    if (current && FChecks && FChecks->Locate(QStringLiteral("ID"), FRegistry->Filter()->check_id)) {
        FChecks->Edit();
        FChecks->FieldByName(QStringLiteral("PRINTED_CHECK_ID")).SetValue(id);
        FChecks->FieldByName(QStringLiteral("PRINTED_STATUS")).SetValue(lw::codes::StoredPrint);
        FChecks->FieldByName(QStringLiteral("IS_SAVED")).SetValue(1);
        FChecks->Post();
    }
    // A new record or a changed header needs the registry read again, and passing the id keeps the
    // same printed check on display. If only lines changed, the grid just returns to its first
    // row.
    if (coming || headerChanged)
        Load(id);
    else if (!rxMem->IsEmpty())
        rxMem->First();
    return true;
}
