/*
 * Shows ledger entries on two tabs, a general view and a view for one chosen account, with
 * commands to open, print, reverse or void them. Each view has its own filter values, rows, totals
 * and has-rows flag, while the date range and posted choice are shared; LoadLedger works on the
 * active tab. Refresh takes the range from the controls before loading, whereas the filter dialogs
 * change the active view's values and call LoadLedger directly. Row commands need CurrentRow to
 * place the record set before Current reads it. The general filter is stored when the window goes.
 */
#include "reports/windows/frmMTLedger.h"

#include "controls/grids/GridTitleSort.h"
#include "controls/manager/ReportItem.h"
#include "controls/manager/IManage.h"
#include "engine/security/AEApplicationSecurity.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/operations/AEOperation.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/settings/EzRegistry.h"
#include "objmodel/core/uConsts.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/ui/app/CreationStep.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/widgets/DateEdit.h"
#include "platform/ui/grids/FooterBar.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/app/ModalRunner.h"
#include "reports/windows/RegisterGrid.h"
#include "reports/builders/ReportManager.h"
#include "reports/filters/frmAccountFilter.h"
#include "reports/filters/frmCustomFilter.h"
#include "reports/windows/frmOperLog.h"
#include "reports/filters/frmSimpleFilter.h"

#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// ReadSettings and WriteSettings must use the same key, or stored values would not be found again.
const QString SettingsKey = QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\Settings\\MTL");
// Zero-based positions in ColumnLines. Both views list their fields in the same order, so one set
// of numbers serves both grids; moving a line there means changing these too.
const int DebitColumn = 4;
const int CreditColumn = 5;
const int ClrColumn = 7;

// The two views differ in titles and widths but not in fields. The currency suffix is added in the
// account view alone, because + binds tighter than the conditional: with the symbol $ its column
// reads "Debit ($)", while the general view keeps "Debit".
QStringList ColumnLines(bool generalView)
{
    // A locale without a currency symbol (the C locale) keeps the plain titles.
    const QString symbol = QLocale().currencySymbol();
    const QString suffix = symbol.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(symbol);
    return {QStringLiteral("SOURCE\t20\tSource"),
            QStringLiteral("ENTRY_DATE\t10\tDate"),
            QStringLiteral("OPERATION_ID\t9\tEntry"),
            generalView ? QStringLiteral("ACCOUNT_NAME\t25\tAccount") : QStringLiteral("ACCOUNT_NAME\t25\tAccount Name"),
            generalView ? QStringLiteral("DEBIT_AMOUNT\t18\tDebit") : QStringLiteral("DEBIT_AMOUNT\t15\tDebit") + suffix,
            generalView ? QStringLiteral("CREDIT_AMOUNT\t18\tCredit") : QStringLiteral("CREDIT_AMOUNT\t15\tCredit") + suffix,
            QStringLiteral("REFERENCE\t11\tReference"),
            QStringLiteral("CLR\t3\tClr"),
            QStringLiteral("CHECK_NUMBER\t11\tCheck Number"),
            QStringLiteral("EFFECTING_ACCOUNT_NAME\t25\tEffective Account"),
            QStringLiteral("NAME\t12\tName"),
            QStringLiteral("POSTED_DATE\t20\tPosted Date"),
            QStringLiteral("DESCRIPTION\t20\tDescription")};
}

QString MoneyText(Currency value)
{
    return value.ToFixed(2);
}

// Words wrapped into lines of at most width pixels.
QString Wrapped(const QString& text, const QFontMetrics& metrics, int width)
{
    QStringList lines;
    QString line;
    // Runs of spaces count as one, since empty parts are skipped.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString next = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // A line is closed when the next word would make it too wide: at 200 pixels, a line of 150
        // that would grow to 210 is put out and the word starts a new one. The test for an empty
        // line lets a single word wider than the limit stand on its own line, unbroken, without an
        // empty line before it.
        if (!line.isEmpty() && metrics.horizontalAdvance(next) > width) {
            lines << line;
            line = word;
        } else {
            line = next;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines.join(QLatin1Char('\n'));
}

// Rows in the colour of their account type (while the view has rows), the tick for a
// CLR of 0, and cell hints wrapped at 200 pixels.
class TLedgerDelegate : public lw::reports::TRegisterDelegate {
public:
    // hasRows is a function and not a value, so that painting follows the flag as it stands after
    // the latest load.
    TLedgerDelegate(lw::ui::DataGrid* grid, const char* typeField, std::function<bool()> hasRows)
        : TRegisterDelegate(grid, QLatin1String(typeField), {ClrColumn}), FHasRows(std::move(hasRows))
    {
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index) override
    {
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString text = index.data().toString();
        // A tip from another cell may still be on screen, so it is hidden here. Returning true
        // marks the event as handled and keeps the default tip from appearing; the CLR column
        // shows a tick, for which its text would be no help.
        if (text.isEmpty() || index.column() == ClrColumn) {
            QToolTip::hideText();
            return true;
        }
        QToolTip::showText(event->globalPos(), Wrapped(text, view->fontMetrics(), 200), view);
        return true;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Set before the early return, so selected rows wrap their text as well.
        option->features |= QStyleOptionViewItem::WrapText;
        // Selected rows keep the selection colours. A result set without ledger rows is not
        // coloured, as its fields need not include an account type. FHasRows is asked first
        // because TypeColor looks into the rows.
        if (option->state & QStyle::State_Selected || !FHasRows())
            return;
        if (const std::optional<QColor> color = TypeColor(index.row()))
            Colour(option, *color);
    }

private:
    std::function<bool()> FHasRows;
};

lw::ui::DataGrid* LedgerGrid(QWidget* parent, const char* name)
{
    lw::ui::DataGrid* grid = lw::reports::NewRegisterGrid(parent, name);
    grid->setWordWrap(true);
    return grid;
}

}  // namespace

// Builds both grids, the filter controls and one menu that the grids share, then reads the
// settings and loads the general view in the creation step. Handlers do not get told which grid
// they were started from; they go by the active tab.
TfrmMTLedger::TfrmMTLedger(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("frmMTLedger"));
    setWindowTitle(QStringLiteral("Master Transaction Ledger"));
    resize(1040, 560);
    // The colour table is shared between windows and is filled once, by the first that finds it
    // empty.
    if (uConsts::AccountTypeColors.empty())
        InitAccountTypeColors();

    auto* book = new QGroupBox(QStringLiteral("&Book:"), this);
    auto* bookRow = new QHBoxLayout(book);
    btnSimpleFilter = lw::reports::NewFunnelButton(book, "btnSimpleFilter", QStringLiteral("Simple Multiple Filter"));
    btnCustomFilter = lw::reports::NewFunnelButton(book, "btnCustomFilter", QStringLiteral("Custom Filter"), lw::reports::FunnelMark::Plus);
    btnRemoveFilter =
        lw::reports::NewFunnelButton(book, "btnRemoveFilter", QStringLiteral("Remove Filter"), lw::reports::FunnelMark::Crossed);
    bookRow->addWidget(btnSimpleFilter);
    bookRow->addWidget(btnCustomFilter);
    bookRow->addWidget(btnRemoveFilter);

    auto* range = new QGroupBox(QStringLiteral("&Date Range:"), this);
    auto* rangeRow = new QHBoxLayout(range);
    edtDateFrom = new lw::ui::DateEdit(range);
    edtDateFrom->setObjectName(QStringLiteral("edtDateFrom"));
    edtDateTo = new lw::ui::DateEdit(range);
    edtDateTo->setObjectName(QStringLiteral("edtDateTo"));
    rangeRow->addWidget(edtDateFrom);
    rangeRow->addWidget(new QLabel(QStringLiteral("to"), range));
    rangeRow->addWidget(edtDateTo);

    rgType = new QGroupBox(QStringLiteral("View &Type:"), this);
    rgType->setObjectName(QStringLiteral("rgType"));
    auto* typeRow = new QHBoxLayout(rgType);
    rbAll = new QRadioButton(QStringLiteral("&All"), rgType);
    rbAll->setObjectName(QStringLiteral("rbAll"));
    rbPosted = new QRadioButton(QStringLiteral("&Posted"), rgType);
    rbPosted->setObjectName(QStringLiteral("rbPosted"));
    rbAll->setChecked(true);
    typeRow->addWidget(rbAll);
    typeRow->addWidget(rbPosted);

    btnRefresh = new QPushButton(QStringLiteral("&Refresh"), this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));

    pnlFiltered = lw::reports::NewFilteredPanel(this);
    pnlFiltered->hide();

    gbAccFilter = new QGroupBox(QStringLiteral("&Account:"), this);
    gbAccFilter->setObjectName(QStringLiteral("gbAccFilter"));
    auto* accRow = new QHBoxLayout(gbAccFilter);
    btnSimpleFilterAcc = lw::reports::NewFunnelButton(gbAccFilter, "btnSimpleFilterAcc", QStringLiteral("Simple Multiple Filter"));
    btnRemoveFilterAcc =
        lw::reports::NewFunnelButton(gbAccFilter, "btnRemoveFilterAcc", QStringLiteral("Remove Filter"), lw::reports::FunnelMark::Crossed);
    btnAccountFilter = new QToolButton(gbAccFilter);
    btnAccountFilter->setObjectName(QStringLiteral("btnAccountFilter"));
    btnAccountFilter->setText(QStringLiteral("..."));
    btnAccountFilter->setToolTip(QStringLiteral("Account Filter"));
    edtAccFilterName = new QLineEdit(gbAccFilter);
    edtAccFilterName->setObjectName(QStringLiteral("edtAccFilterName"));
    edtAccFilterName->setReadOnly(true);
    edtAccFilterName->setMinimumWidth(200);
    accRow->addWidget(btnSimpleFilterAcc);
    accRow->addWidget(btnRemoveFilterAcc);
    accRow->addWidget(edtAccFilterName, 1);
    accRow->addWidget(btnAccountFilter);
    // Hidden at first because the window opens on the general view; PageChanged shows it for the
    // account view.
    gbAccFilter->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(book);
    top->addWidget(range);
    top->addWidget(rgType);
    top->addWidget(gbAccFilter, 1);
    top->addStretch();
    top->addWidget(pnlFiltered);
    top->addWidget(btnRefresh, 0, Qt::AlignBottom);

    pcMTLView = new QTabWidget(this);
    pcMTLView->setObjectName(QStringLiteral("pcMTLView"));
    grdGenView = LedgerGrid(pcMTLView, "grdGenView");
    grdAccView = LedgerGrid(pcMTLView, "grdAccView");
    pcMTLView->addTab(grdGenView, QStringLiteral("&General View"));
    pcMTLView->addTab(grdAccView, QStringLiteral("A&ccount View"));
    grdGenView->SetColumnLines(ColumnLines(true));
    grdAccView->SetColumnLines(ColumnLines(false));
    // The general view colours a row by its own account's type, the account view by the type of
    // the effective account. The functions read the flags that LoadLedger sets for each view.
    grdGenView->setItemDelegate(new TLedgerDelegate(grdGenView, "ACC_TYPE", [this] { return FGenHasRows; }));
    grdAccView->setItemDelegate(new TLedgerDelegate(grdAccView, "EFFECTING_ACCOUNT_TYPE", [this] { return FAccHasRows; }));
    FGenCount = lw::reports::NewFooterLabel(grdGenView, "lblGenCount", this);
    FAccCount = lw::reports::NewFooterLabel(grdAccView, "lblAccCount", this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pcMTLView, 1);

    pmGrid = new QMenu(this);
    pmGrid->setObjectName(QStringLiteral("pmGrid"));
    const auto item = [&](const char* name, const QString& caption) { return lw::reports::AddMenuItem(pmGrid, name, caption); };
    miGoToSource = item("miGoToSource", QStringLiteral("&Go To Source"));
    pmGrid->setDefaultAction(miGoToSource);
    miGroupedOnly = item("miGroupedOnly", QStringLiteral("Show &Grouped Entries Only"));
    miAdjustments = item("miAdjustments", QStringLiteral("Show &Adjustments"));
    miRefresh = item("miRefresh", QStringLiteral("&Refresh"));
    pmGrid->addSeparator();
    miSimpleFilter = item("miSimpleFilter", QStringLiteral("&Simple Filter..."));
    miCustomFilter = item("miCustomFilter", QStringLiteral("&Custom Filter..."));
    miRemoveFilter = item("miRemoveFilter", QStringLiteral("&Remove Filter"));
    pmGrid->addSeparator();
    miOperationLog = item("miOperationLog", QStringLiteral("View Operation &Log..."));
    miReverse = item("miReverse", QStringLiteral("&Reverse Entry"));
    miVoid = item("miVoid", QStringLiteral("&Void"));
    pmGrid->addSeparator();
    miPrint = item("miPrint", QStringLiteral("&Print..."));

    for (lw::ui::DataGrid* grid : {grdGenView, grdAccView}) {
        lw::reports::PopUpOnRightClick(grid, pmGrid, [this] { pmGridPopup(); });
        connect(grid, &QAbstractItemView::doubleClicked, this, &TfrmMTLedger::GoToSourceClick);
    }
    connect(miGoToSource, &QAction::triggered, this, &TfrmMTLedger::GoToSourceClick);
    connect(miGroupedOnly, &QAction::triggered, this, &TfrmMTLedger::GroupedOnlyClick);
    connect(miAdjustments, &QAction::triggered, this, &TfrmMTLedger::AdjustmentsClick);
    connect(miRefresh, &QAction::triggered, this, &TfrmMTLedger::Refresh);
    connect(miSimpleFilter, &QAction::triggered, this, &TfrmMTLedger::SimpleFilterClick);
    connect(miCustomFilter, &QAction::triggered, this, &TfrmMTLedger::CustomFilterClick);
    connect(miRemoveFilter, &QAction::triggered, this, &TfrmMTLedger::RemoveFilterClick);
    connect(miOperationLog, &QAction::triggered, this, &TfrmMTLedger::OperationLogClick);
    connect(miReverse, &QAction::triggered, this, &TfrmMTLedger::ReverseClick);
    connect(miVoid, &QAction::triggered, this, &TfrmMTLedger::VoidClick);
    connect(miPrint, &QAction::triggered, this, &TfrmMTLedger::PrintClick);
    connect(btnSimpleFilter, &QToolButton::clicked, this, &TfrmMTLedger::SimpleFilterClick);
    connect(btnSimpleFilterAcc, &QToolButton::clicked, this, &TfrmMTLedger::SimpleFilterClick);
    connect(btnCustomFilter, &QToolButton::clicked, this, &TfrmMTLedger::CustomFilterClick);
    connect(btnRemoveFilter, &QToolButton::clicked, this, &TfrmMTLedger::RemoveFilterClick);
    connect(btnRemoveFilterAcc, &QToolButton::clicked, this, &TfrmMTLedger::RemoveFilterClick);
    connect(btnAccountFilter, &QToolButton::clicked, this, &TfrmMTLedger::AccountFilterClick);
    connect(btnRefresh, &QPushButton::clicked, this, &TfrmMTLedger::Refresh);
    // clicked comes from the user and is not sent by setChecked, so setting the buttons from code
    // in the creation step does not load the ledger a second time.
    connect(rbAll, &QRadioButton::clicked, this, &TfrmMTLedger::Refresh);
    connect(rbPosted, &QRadioButton::clicked, this, &TfrmMTLedger::Refresh);
    // A date typed without Enter takes effect at the next Refresh. A load that does not go through
    // Refresh writes the earlier dates back into the editors.
    connect(edtDateFrom, &lw::ui::DateEdit::EnterPressed, this, &TfrmMTLedger::Refresh);
    connect(edtDateTo, &lw::ui::DateEdit::EnterPressed, this, &TfrmMTLedger::Refresh);

    lw::ui::RunCreationStep(this, [this] {
        IManage* manage = Manage();
        if (!manage || !manage->Gateway())
            throw lw::Exception(QStringLiteral("Master Transaction Ledger: no database connection."));
        FGenSorting = std::make_unique<TDataGridSorting>(*grdGenView);
        FAccSorting = std::make_unique<TDataGridSorting>(*grdAccView);
        manage->SetupGrid(FGenSorting.get());
        manage->SetupGrid(FAccSorting.get());
        // Settings come before the first load so that the stored filter applies to it. The dates
        // are not among them: the window opens on the current day as both ends of the range.
        ReadSettings();
        const Variant today = Variant::FromDate(std::floor(lw::Today()));
        FDateFrom = FDateTo = today;
        // Set once the settings have been read. If the step fails before this point, the
        // destructor does not write default values over the stored ones.
        FCreated = true;
        LoadLedger();
        // The stored choice reaches the buttons here, since Refresh will later read it back from
        // them. Any value other than 1 selects All.
        rbPosted->setChecked(FShowPosted == 1);
        rbAll->setChecked(FShowPosted != 1);
        manage->RestoreFormState(this);
    });
    connect(pcMTLView, &QTabWidget::currentChanged, this, &TfrmMTLedger::PageChanged);
}

TfrmMTLedger::~TfrmMTLedger()
{
    // A page is freed without a close event: the state and settings are stored here.
    if (Manage()) {
        Manage()->SaveFormState(this);
        // Settings are written just for a window that got as far as reading them.
        if (FCreated) {
            try {
                WriteSettings();
            } catch (const lw::Exception&) {
                // A lost connection loses the settings, never the close.
            }
        }
    }
    // The grids are children and are deleted after this body has run, so their footers must stop
    // sending resize events to this window first.
    for (lw::ui::DataGrid* grid : {grdGenView, grdAccView})
        grid->Footer()->removeEventFilter(this);
    // The dialog has this window as its parent and is also held by a smart pointer. It must be
    // freed before the QWidget destructor deletes the remaining children, or it would be deleted
    // twice.
    FCustomFilter.reset();
    FGenSorting.reset();
    FAccSorting.reset();
    // The grids drop their record sets before the sets are freed below, so neither is left
    // pointing at released rows.
    grdGenView->SetDataSet(nullptr);
    grdAccView->SetDataSet(nullptr);
    FGenRows.reset();
    FAccRows.reset();
}

// Fills the general view's values and the posted choice. Without a stored key, both go back to
// defaults. The account view's values are not stored, and neither are the custom filter and
// ShowVoid.
void TfrmMTLedger::ReadSettings()
{
    TEzRegistry registry(Manage()->DataProvider());
    if (!registry.OpenKey(SettingsKey, false)) {
        FGeneral = TLedgerValues();
        FShowPosted = 0;
        return;
    }
    Variant posted = Variant::Null();
    registry.ReadValue(QStringLiteral("ShowPosted"), posted);
    // The value is handled as text: null gives 0, " 1 " gives 1, and text that is not a number
    // gives 0, which means that entries are shown whether posted or not.
    FShowPosted = posted.IsEmptyOrNull() ? 0 : posted.ToString().trimmed().toInt();
    // The names must match the table in WriteSettings. A field added to one table alone would be
    // written and not read, or the reverse.
    const std::pair<const char*, Variant*> values[] = {
        {"AccountID", &FGeneral.AccountID}, {"CheckNo", &FGeneral.CheckNumber}, {"Reference", &FGeneral.RefNumber},
        {"PersonID", &FGeneral.PersonID},   {"PersonType", &FGeneral.PersonType}, {"EntryNo", &FGeneral.EntryNo},
        {"ShowGrouped", &FGeneral.ShowGrouped}, {"Debit", &FGeneral.Debit}, {"Credit", &FGeneral.Credit},
        {"OperType", &FGeneral.OperationType}};
    // Each value is set to null before it is read, so a name that is not stored does not leave an
    // older value in its place.
    for (const auto& [name, value] : values) {
        *value = Variant::Null();
        registry.ReadValue(QLatin1String(name), *value);
    }
}

// Goes through the same data provider as ReadSettings, so it can fail when the connection is lost;
// the destructor catches that. A key that cannot be opened leaves the settings unwritten.
void TfrmMTLedger::WriteSettings()
{
    TEzRegistry registry(Manage()->DataProvider());
    if (!registry.OpenKey(SettingsKey, true))
        return;
    registry.WriteValue(QStringLiteral("ShowPosted"), QString::number(FShowPosted));
    const std::pair<const char*, const Variant*> values[] = {
        {"AccountID", &FGeneral.AccountID}, {"CheckNo", &FGeneral.CheckNumber}, {"Reference", &FGeneral.RefNumber},
        {"PersonID", &FGeneral.PersonID},   {"PersonType", &FGeneral.PersonType}, {"EntryNo", &FGeneral.EntryNo},
        {"ShowGrouped", &FGeneral.ShowGrouped}, {"Debit", &FGeneral.Debit}, {"Credit", &FGeneral.Credit},
        {"OperType", &FGeneral.OperationType}};
    for (const auto& [name, value] : values)
        registry.WriteValue(QLatin1String(name), *value);
}

// The tab order carries meaning: index 0 is the general view, and the choice of filter values,
// rows, totals and grid hangs on it.
bool TfrmMTLedger::GeneralView() const
{
    return pcMTLView->currentIndex() == 0;
}

lw::ui::DataGrid* TfrmMTLedger::ActiveGrid() const
{
    return GeneralView() ? grdGenView : grdAccView;
}

void TfrmMTLedger::ShowFirstPage()
{
    pcMTLView->setCurrentIndex(0);
}

// Resets the values of the active view; the other view's filter, the date range and the posted
// choice are left alone. The person behind a chosen account is held outside these values, so it
// survives too.
void TfrmMTLedger::ResetFilter()
{
    ResetLedgerValues(ActiveValues(), GeneralView());
}

// Takes the range and the posted choice from the controls and then loads. LoadLedger copies the
// dates the other way, from the fields to the editors, so code that sets FDateFrom or FDateTo
// itself must call LoadLedger and not this method.
void TfrmMTLedger::Refresh()
{
    FDateFrom = Variant::FromDate(edtDateFrom->Value());
    FDateTo = Variant::FromDate(edtDateTo->Value());
    FShowPosted = rbPosted->isChecked() ? 1 : 0;
    LoadLedger();
}

// Reads the active view's rows and totals through one procedure, with a parameter list for each
// view. The new set is opened before the old rows are dropped, so a failure to open leaves the
// earlier rows in the grid. The first result set's field count tells whether ledger rows came
// back.
void TfrmMTLedger::LoadLedger()
{
    // A null date leaves its editor as it is.
    if (!FDateFrom.IsEmptyOrNull())
        edtDateFrom->SetValue(std::floor(FDateFrom.ToDate()));
    if (!FDateTo.IsEmptyOrNull())
        edtDateTo->SetValue(std::floor(FDateTo.ToDate()));
    TAEDataProvider* gateway = Manage() ? Manage()->Gateway() : nullptr;
    if (!gateway)
        return;
    const bool general = GeneralView();
    // The account view has nothing to ask for until AccountFilterClick has stored a choice, so its
    // grid stays empty until then.
    if (!general && !FAccountChosen)
        return;
    // From here on the references pick the active view's fields, so the code below writes to one
    // view and leaves the other's rows and totals as they were.
    lw::ui::DataGrid* grid = general ? grdGenView : grdAccView;
    lw::db::RecordSetPtr& rows = general ? FGenRows : FAccRows;
    const TLedgerValues& v = general ? FGeneral : FAccount;
    Variant result;
    lw::db::RecordSetPtr opened;
    if (general) {
        // The values are given by position and must stay in the order of the names in
        // GeneralViewParams; the same holds for AccountViewParams below.
        gateway->OpenProc(opened, QStringLiteral("ae_mtl_filter"), QLatin1String(GeneralViewParams),
                          {FDateFrom, FDateTo, FShowPosted, v.AccountID, v.CheckNumber, v.RefNumber, v.PersonID, v.PersonType,
                           v.EntryNo, v.ShowGrouped, v.Debit, v.Credit, v.OperationType, v.CustomFilter, v.ShowVoid},
                          result);
    } else {
        // A person set in the filter takes the place of the one that came with the chosen account.
        // Id and type are switched together: with 12 from the account and 40 from the filter, 40
        // is sent with the filter's type, so the two cannot be mixed.
        const bool ownPerson = !v.PersonID.IsEmptyOrNull();
        gateway->OpenProc(opened, QStringLiteral("ae_mtl_filter"), QLatin1String(AccountViewParams),
                          {FDateFrom, FDateTo, FShowPosted, v.AccountID, v.CheckNumber, v.RefNumber,
                           ownPerson ? v.PersonID : FAccPersonID, ownPerson ? v.PersonType : FAccPersonType, v.EntryNo,
                           v.ShowGrouped, v.Debit, v.Credit, v.OperationType, v.AccountType, Variant::Null(), v.ShowVoid},
                          result);
    }
    bool& hasRows = general ? FGenHasRows : FAccHasRows;
    Currency& debit = general ? FGenDebit : FAccDebit;
    Currency& credit = general ? FGenCredit : FAccCredit;
    // The grid lets go before its rows are freed.
    grid->SetDataSet(nullptr);
    rows.reset();
    // A first set of exactly two fields is not the ledger. The rows to show are then in the next
    // set, the totals are zero, and the cleared flag turns off row colours, the count and the row
    // commands.
    if (opened && opened->FieldCount() == 2) {
        lw::db::RecordSetPtr next;
        gateway->NextRecordset(opened.get(), next);
        rows = std::move(next);
        debit = credit = Currency();
        hasRows = false;
    } else if (opened) {
        // Here the first set holds the ledger rows and the next one the totals, debit in field 0
        // and credit in field 1. The totals are fetched while opened still owns the first set,
        // before it is moved into rows.
        lw::db::RecordSetPtr totals;
        gateway->NextRecordset(opened.get(), totals);
        debit = credit = Currency();
        // A missing or empty totals set leaves both totals at zero, and a null field counts as
        // zero: 1250 and null give a debit of 1250 and a credit of 0.
        if (totals && totals->FieldCount() >= 2 && !totals->IsEmpty()) {
            totals->First();
            debit = totals->Fields(0).Value().IsEmptyOrNull() ? Currency() : totals->Fields(0).Value().ToCurrency();
            credit = totals->Fields(1).Value().IsEmptyOrNull() ? Currency() : totals->Fields(1).Value().ToCurrency();
        }
        rows = std::move(opened);
        // The sort belongs to the custom filter and is used along with it. FCustomSort may still
        // hold text from an earlier filter, which is why the filter is tested and not the text.
        if (general && !v.CustomFilter.IsEmptyOrNull())
            rows->SetSort(FCustomSort);
        hasRows = true;
    }
    grid->SetDataSet(rows.get());
    if (rows)
        rows->First();
    UpdateFooter(grid, general);
    ShowFiltered();
}

// Each view has its own filter, so this runs after a load and also on a change of tab. The menu
// item is shared by both views and follows the active one.
void TfrmMTLedger::ShowFiltered()
{
    const bool general = GeneralView();
    const bool filtered = HasOwnValues(general ? FGeneral : FAccount, general);
    (general ? btnRemoveFilter : btnRemoveFilterAcc)->setEnabled(filtered);
    miRemoveFilter->setEnabled(filtered);
    pnlFiltered->setVisible(filtered);
}

// Empty when the active view has no ledger rows. The flag is tested as well as the pointer,
// because a set that is not the ledger is also kept as the view's rows.
QString TfrmMTLedger::CountText() const
{
    const bool general = GeneralView();
    if (!HasRows(general) || !Rows(general))
        return QString();
    return CountTextOf(*Rows(general));
}

QString TfrmMTLedger::CountTextOf(const lw::db::RecordSet& rows)
{
    return QStringLiteral("Total Transactions Count: ") + QString::number(rows.RecordCount());
}

// Takes the view as a parameter and reads the totals and rows that LoadLedger has just stored, so
// it must run after them. Without ledger rows the totals stand at zero and the count is hidden.
void TfrmMTLedger::UpdateFooter(lw::ui::DataGrid* grid, bool generalView)
{
    lw::reports::ClearFooter(grid);
    grid->SetFooterText(DebitColumn, MoneyText(DebitTotal(generalView)));
    grid->SetFooterText(CreditColumn, MoneyText(CreditTotal(generalView)));
    QLabel* count = generalView ? FGenCount : FAccCount;
    if (HasRows(generalView) && Rows(generalView))
        lw::reports::ShowFooterText(count, CountTextOf(*Rows(generalView)));
    else
        lw::reports::HideFooterText(count);
}

// Works out the view from the grid and not from the active tab, since the footer of the hidden tab
// can be resized too.
void TfrmMTLedger::PlaceCount(lw::ui::DataGrid* grid)
{
    const bool general = grid == grdGenView;
    if (const lw::db::RecordSet* rows = Rows(general))
        lw::reports::PlaceFooterText(general ? FGenCount : FAccCount, CountTextOf(*rows));
}

// The count is a label laid over the footer and must be placed again when the footer changes size.
// A view without ledger rows has its label hidden and is skipped.
bool TfrmMTLedger::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == grdGenView->Footer() && FGenHasRows)
            PlaceCount(grdGenView);
        else if (watched == grdAccView->Footer() && FAccHasRows)
            PlaceCount(grdAccView);
    }
    return QWidget::eventFilter(watched, event);
}

// Printing and the custom filter belong to the general view, the account choice to the other. The
// shared controls are brought in line before the dialog may open.
void TfrmMTLedger::PageChanged()
{
    const bool general = GeneralView();
    miPrint->setVisible(general);
    miCustomFilter->setVisible(general);
    gbAccFilter->setVisible(!general);
    ShowFiltered();
    // The account view asks for an account as long as it holds no rows. After a cancel the grid
    // stays empty, and the dialog opens again on the next visit to the tab.
    if (!general && !FAccRows)
        AccountFilterClick();
}

// Must succeed before Current is used, because it moves the record set to the grid's row. It fails
// while the active view shows a set that is not the ledger, and the commands that test it then do
// nothing.
bool TfrmMTLedger::CurrentRow() const
{
    const bool general = GeneralView();
    return HasRows(general) && lw::reports::PositionOnCurrentRow(ActiveGrid(), Rows(general));
}

Variant TfrmMTLedger::Current(const char* field) const
{
    return lw::reports::CurrentValue(Rows(GeneralView()), field);
}

// Fields are read just when there is a current row; otherwise the rules get null and empty text.
// The permission to view the log is passed as a function, and a missing manager or security object
// counts as a refusal. The Remove Filter item is not set here but in ShowFiltered.
void TfrmMTLedger::pmGridPopup()
{
    const bool present = CurrentRow();
    const TLedgerMenu menu = LedgerMenu(present, present ? Current("POSTED_DATE") : Variant::Null(),
                                        present ? Current("OPER_TYPE").ToString() : QString(), ActiveValues().ShowVoid, [] {
                                            TAEApplicationSecurity* security = Manage() ? Manage()->Security() : nullptr;
                                            return security && security->IsAllowed(QStringLiteral("View Operation Log"),
                                                                                   QStringLiteral("Master Transaction Ledger"));
                                        });
    miOperationLog->setEnabled(menu.Log);
    miPrint->setEnabled(menu.Print);
    miVoid->setEnabled(menu.Void);
    miReverse->setEnabled(menu.Reverse);
    miGoToSource->setEnabled(menu.GoToSource);
    miGroupedOnly->setEnabled(menu.Grouped);
}

void TfrmMTLedger::SimpleFilterClick()
{
    const bool general = GeneralView();
    // v refers to the active view's values themselves, so ResetFilter below clears the same
    // object. The dialog must be filled before that and read back after it; in this order a cancel
    // changes nothing and an emptied field does not keep its old value.
    TLedgerValues& v = ActiveValues();
    TfrmSimpleFilter dialog(this);
    dialog.Fill(v, general);
    if (lw::ui::ModalRunner::Exec(dialog) != QDialog::Accepted)
        return;
    ResetFilter();
    dialog.Read(v, general);
    LoadLedger();
}

// Stores the condition and its sort together without loading. The caller has to run LoadLedger for
// them to take effect.
void TfrmMTLedger::SetCustomFilter(const Variant& fragment, const QString& sort)
{
    FGeneral.CustomFilter = fragment;
    FCustomSort = sort;
}

void TfrmMTLedger::CustomFilterClick()
{
    // Made at first use and then kept, unlike the other filter dialogs, so the same dialog object
    // is opened again the next time.
    if (!FCustomFilter)
        FCustomFilter = std::make_unique<TfrmCustomFilter>(this);
    if (lw::ui::ModalRunner::Exec(*FCustomFilter) != QDialog::Accepted)
        return;
    ResetFilter();
    // Only the general view holds a custom filter.
    if (GeneralView() && !FCustomFilter->ConditionFragment().isEmpty())
        SetCustomFilter(FCustomFilter->ConditionFragment(), FCustomFilter->SortText());
    LoadLedger();
}

void TfrmMTLedger::AccountFilterClick()
{
    TfrmAccountFilter dialog(this);
    // Puts the dialog back on the row chosen last time; a row number that is not positive means
    // there is none to return to.
    if (FAccFilterRow > 0)
        dialog.MoveToRow(FAccFilterRow);
    // Accepting without a row is treated like a cancel, so the fields below are read from a row
    // that exists.
    if (lw::ui::ModalRunner::Exec(dialog) != QDialog::Accepted || !dialog.HasRow())
        return;
    ResetFilter();
    // The choice is spread over four fields, two in FAccount and two beside it, and all four are
    // replaced together. Otherwise the person of an earlier choice could go on narrowing the new
    // account.
    FAccount.AccountID = FAccount.AccountType = Variant::Null();
    FAccPersonID = FAccPersonType = Variant::Null();
    edtAccFilterName->setText(dialog.RowValue("ACCOUNT").ToString());
    const Variant helpId = dialog.RowValue("HELPID");
    // AccountChoiceOf sorts the picked row into account and person parts by its HELPID, TYPE and
    // ID. A null HELPID counts as 0.
    const TAccountChoice choice =
        AccountChoiceOf(helpId.IsEmptyOrNull() ? 0 : helpId.ToInt(), dialog.RowValue("TYPE").ToString(), dialog.RowValue("ID"));
    FAccount.AccountID = choice.AccountID;
    FAccount.AccountType = choice.AccountType;
    FAccPersonID = choice.PersonID;
    FAccPersonType = choice.PersonType;
    // From now on LoadLedger no longer returns early for the account view.
    FAccountChosen = true;
    FAccFilterRow = dialog.RowNumber();
    LoadLedger();
}

// Clears the active view's filter and loads again with the same dates and posted choice.
// LoadLedger is called directly, so a date typed but not yet confirmed is replaced by the one last
// used.
void TfrmMTLedger::RemoveFilterClick()
{
    ResetFilter();
    LoadLedger();
}

void TfrmMTLedger::GoToSourceClick()
{
    if (CurrentRow() && Manage())
        Manage()->OpenOperationSource(Current("OPERATION_ID").ToInt(), false);
}

void TfrmMTLedger::GroupedOnlyClick()
{
    if (!CurrentRow())
        return;
    // Kept in a variable because Refresh replaces the rows it is read from. After the reset, the
    // entry number and the grouping mark are the values set here, so the view narrows to the
    // entries that belong with this one.
    const Variant entry = Current("OPERATION_ID");
    ResetFilter();
    ActiveValues().EntryNo = entry;
    ActiveValues().ShowGrouped = 1;
    Refresh();
}

void TfrmMTLedger::AdjustmentsClick()
{
    if (CurrentRow() && Manage())
        Manage()->ShowAdjustments(Current("OPERATION_ID"));
}

void TfrmMTLedger::OperationLogClick()
{
    if (!CurrentRow() || !Manage())
        return;
    TAEOperation operation(Manage()->Gateway());
    operation.SetObjectID(Current("OPERATION_ID").ToString());
    TfrmOperLog dialog(this);
    lw::db::RecordSetPtr log;
    // The log is opened into a set of its own and moved into the dialog, which holds it while it
    // is open. The ledger's rows are not touched, so no load follows.
    operation.OpenLogInfo(log);
    dialog.SetLog(std::move(log));
    lw::ui::ModalRunner::Exec(dialog);
}

// Runs its checks from cheap to final: the entry's date, its status, its use in adjustments, and
// then the user's confirmation. A refusal returns before anything is changed.
void TfrmMTLedger::VoidClick()
{
    if (!CurrentRow() || !Manage())
        return;
    TAEOperation operation(Manage()->Gateway());
    operation.SetObjectID(Current("OPERATION_ID").ToString());
    // The entry must be loaded first because the date test below uses its own entry date.
    operation.Load();
    if (!Manage()->IsValidDate(operation.EntryDate()))
        return;
    const int status = operation.GetStatus();
    const QString title = QStringLiteral("Void Operation");
    // As the messages show, 1 and 3 stand for deposited and 2 for cleared; both kinds are refused.
    if (status == 1 || status == 3) {
        lw::ui::MessageBox::Show(title, QStringLiteral("You cannot void deposited operation."), mtWarning, mbOK, std::nullopt, this);
        return;
    }
    if (status == 2) {
        lw::ui::MessageBox::Show(title, QStringLiteral("You cannot void cleared operation."), mtWarning, mbOK, std::nullopt, this);
        return;
    }
    // An entry used in adjustments needs two confirmations, this one and the general one below.
    // Any answer but Yes ends the command.
    if (operation.IsInAdjustment() != 0
        && lw::ui::MessageBox::Show(QStringLiteral("Confirm"),
                                    QStringLiteral("Operation that you are going to void has been used in several adjustment "
                                                   "operations.\r\nDo you want to continue?"),
                                    mtConfirmation, mbYes | mbNo, std::nullopt, this)
               != mrYes)
        return;
    const int answer = lw::ui::MessageBox::Show(QStringLiteral("Confirm"), QStringLiteral("Do you really want to void selected operation?"),
                                                mtConfirmation, mbYes | mbNo, mbNo, this);
    // -1 reports a failure. The ledger is loaded before the throw, since the throw would skip the
    // Refresh at the end. Answering No skips the voiding but still loads the ledger again.
    if (answer == mrYes && operation.Void() == -1) {
        Refresh();
        throw lw::Exception(QStringLiteral("Void Operation: 'ae_br_void_entry' error."));
    }
    Refresh();
}

// Follows the same path as VoidClick with two differences: the date tested is the current day and
// not the entry's own, and there is no question about adjustments.
void TfrmMTLedger::ReverseClick()
{
    if (!CurrentRow() || !Manage())
        return;
    TAEOperation operation(Manage()->Gateway());
    operation.SetObjectID(Current("OPERATION_ID").ToString());
    operation.Load();
    if (!Manage()->IsValidDate(std::floor(lw::Today())))
        return;
    const int status = operation.GetStatus();
    const QString title = QStringLiteral("Reverse Entry");
    if (status == 1 || status == 3) {
        // The number of the deposit entry is looked up for the message, so the user knows which
        // deposit has to be undone first.
        Variant deposit;
        operation.GetDepositOperationID(deposit);
        lw::ui::MessageBox::Show(title,
                                 QStringLiteral("You cannot reverse this entry because it already deposited (Deposit entry No. ")
                                     + deposit.ToString() + QStringLiteral(").") + QStringLiteral("\n\r")
                                     + QStringLiteral("Open Deposit Detail window for this entry and press undeposit."),
                                 mtWarning, mbOK, std::nullopt, this);
        return;
    }
    if (status == 2) {
        lw::ui::MessageBox::Show(title, QStringLiteral("You cannot reverse cleared entry."), mtWarning, mbOK, std::nullopt, this);
        return;
    }
    if (lw::ui::MessageBox::Show(QStringLiteral("Confirm"), QStringLiteral("Do you really want to reverse selected entry?"), mtConfirmation,
                                 mbYes | mbNo, mbNo, this)
        != mrYes)
        return;
    // Two results mean that nothing was reversed: -1 is an error and is thrown, -2 means the entry
    // was reversed before and is explained to the user. Both leave without loading again; other
    // results go on to Refresh.
    const int reversed = operation.Reverse();
    if (reversed == -1)
        throw lw::Exception(QStringLiteral("Reverse Entry: 'ae_br_reverse_entry' error."));
    if (reversed == -2) {
        lw::ui::MessageBox::Show(title,
                                 QStringLiteral("Cannot reverse this entry because it already has been reversed.\r\nIf you want to "
                                                "restore entry you should make reverse on its last reverse entry."),
                                 mtWarning, mbOK, std::nullopt, this);
        return;
    }
    Refresh();
}

void TfrmMTLedger::PrintClick()
{
    // The report takes the general view's values, so the command does nothing in the account view.
    if (!GeneralView() || !Manage())
        return;
    // The plain interface is not enough here, as the call below needs TReportManager itself.
    // Another kind of report manager, or none, makes the cast null and the command ends.
    auto* reports = dynamic_cast<TReportManager*>(Manage()->ReportManager());
    if (!reports)
        return;
    // Values, dates and the posted choice are copied into the filler instead of being read through
    // this window, so a later change of filter does not alter a report being built and the filler
    // does not depend on the window's lifetime.
    const TLedgerValues v = FGeneral;
    const QString from = lw::FormatMDY(edtDateFrom->Value());
    const QString to = lw::FormatMDY(edtDateTo->Value());
    const int posted = FShowPosted;
    TParameterFiller filler = [v, from, to, posted](IReportFactory& factory, IReportControl*) {
        // The manager is looked up when the filler runs, not when it is made. Without one, the
        // company is null and grouping is 0.
        IManage* manage = Manage();
        const std::pair<const char*, Variant> values[] = {
            {"company_id", manage ? manage->CurrentCompanyID() : Variant::Null()},
            {"show_group", manage && manage->ShowGroup() ? 1 : 0},
            {"dt_from", from},
            {"dt_to", to},
            {"show_posted", posted},
            {"account_id", v.AccountID},
            {"check_number", v.CheckNumber},
            {"ref_number", v.RefNumber},
            {"person_id", v.PersonID},
            {"person_type", v.PersonType},
            {"entry_no", v.EntryNo},
            {"show_grouped", v.ShowGrouped},
            {"debit", v.Debit},
            {"credit", v.Credit},
            {"operation_type", v.OperationType},
            {"custom_filter", v.CustomFilter},
            {"show_void", v.ShowVoid},
            {"account_type", Variant::Null()}};
        // Values go to the report's parameters by name. A name that the report does not define is
        // passed over, so the table may hold more than one report layout uses.
        for (const auto& [name, value] : values)
            if (TReportParam* param = factory.FindParamByName(QLatin1String(name)))
                param->Value = value;
    };
    TObserverPtr observer;
    reports->BuildReport(QStringLiteral("Others"), QStringLiteral("de_master_transaction_ledger"), observer, nullptr, false, nullptr,
                         filler, QString(), QStringLiteral("TReportFormContainerBuilder"), QString(), QStringLiteral("TReportForm"));
}
