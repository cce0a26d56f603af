/*
 * Runs the modal window in which the current company's fiscal years and periods are added, closed,
 * reopened, activated and deleted. Load fetches the company and its setting and gives both list
 * models a function that returns the live collection, so the lists hold no rows of their own.
 * Button handlers change the objects in memory, take dates and status rules from the fiscal
 * namespace, then reset or repaint the models. FShownYear ties the two lists together: it is the
 * year whose periods are listed, and it has to be cleared before that year is deleted. Accepting
 * goes through done, which runs Validate and then Save.
 */
#include "masterdata/company/frmFiscalPeriod.h"

#include "controls/manager/IManage.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/EzPropertyValue.h"
#include "objmodel/settings/EzRegistrySettingSource.h"
#include "objmodel/core/ScopedTransaction.h"
#include "objmodel/settings/SettingKey.h"
#include "objmodel/settings/SettingValue.h"
#include "platform/core/Exception.h"
#include "platform/core/ScreenServices.h"
#include "platform/ui/widgets/DateEdit.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/app/ModalRunner.h"
#include "platform/ui/grids/OwnerDataView.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace {

// Load combines this path with the company's name to reach that company's settings.
const QString CompaniesKey = QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\Settings\\Companies");
const QString Warning = QStringLiteral("Warning");

// The time of day is dropped before formatting, so 45000.75 shows the same day as 45000. A missing
// date gives a blank cell.
QString DayText(const Variant& value)
{
    return value.IsEmptyOrNull() ? QString() : lw::FormatMDY(std::floor(value.ToDate()));
}

// A stored "Used in system": an integer, or text from older writers.
bool IsOn(const Variant& value)
{
    // A company without the setting starts with the feature unticked.
    if (value.IsEmptyOrNull())
        return false;
    // Text is trimmed and compared without regard to case: " False " and "0" are off, "1" and
    // "yes" are on. Text outside those off forms counts as on, even "00".
    if (value.Type() == lw::VarType::String) {
        const QString text = value.ToString().trimmed();
        return !text.isEmpty() && text != QLatin1String("0") && text.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    }
    return value.ToBool();
}

}  // namespace

// The rows of a fiscal list, asked of the collection only when painted: start, end
// and the status text drawn in its colour.
class TFiscalListModel : public QAbstractTableModel {
public:
    TFiscalListModel(QStringList titles, QObject* parent) : QAbstractTableModel(parent), FTitles(std::move(titles)) {}

    // Sends no insert or remove signals, so this reset is how the view learns that the number of
    // rows has changed. The reset also drops the view's selection, which callers restore if they
    // need it. An empty function leaves the list with no rows.
    void SetSource(std::function<TEzAggregableObjectCollection*()> source)
    {
        beginResetModel();
        FSource = std::move(source);
        endResetModel();
    }
    // For changed values under an unchanged row count: unlike a reset it keeps the selection. The
    // test avoids building an index for row -1 when the list is empty.
    void Redraw()
    {
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
    // Gives nullptr for a row outside the list, so the -1 of "nothing selected" can be passed in
    // unchecked.
    TEzAggregableObject* Item(int row) const
    {
        TEzAggregableObjectCollection* items = FSource ? FSource() : nullptr;
        return items && row >= 0 && row < items->GetCount() ? items->GetItem(row) : nullptr;
    }

    // The list is flat: a valid parent is one of its rows, and rows have no children.
    int rowCount(const QModelIndex& parent = {}) const override
    {
        TEzAggregableObjectCollection* items = FSource && !parent.isValid() ? FSource() : nullptr;
        return items ? items->GetCount() : 0;
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(FTitles.size()); }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < FTitles.size())
            return FTitles[section];
        return {};
    }
    // The status is read once up front because both the text of the last column and its colour
    // depend on it.
    QVariant data(const QModelIndex& index, int role) const override
    {
        TEzAggregableObject* item = Item(index.row());
        if (!item)
            return {};
        const QString status = item->GetPropertyByName(QStringLiteral("Status"))->GetAsString();
        if (role == Qt::DisplayRole) {
            switch (index.column()) {
            case 0:
                return DayText(item->GetPropertyByName(QStringLiteral("StartDate"))->GetValue());
            case 1:
                return DayText(item->GetPropertyByName(QStringLiteral("EndDate"))->GetValue());
            default:
                return fiscal::StatusText(status);
            }
        }
        // A status without a valid colour falls through to the empty result, and the view then
        // uses its normal text colour.
        if (role == Qt::ForegroundRole && index.column() == 2 && fiscal::StatusColor(status).isValid())
            return fiscal::StatusColor(status);
        return {};
    }

private:
    QStringList FTitles;
    // A function rather than a pointer, so the collection is looked up again at each request. It
    // is empty until Load runs and again while the window closes.
    std::function<TEzAggregableObjectCollection*()> FSource;
};

namespace {

// The model needs its titles already: the header sections exist only once setModel has run, and
// the loop below sets one width per section. Widths of 145, 145 and 82 add up to 372, so the
// preferred width becomes 396.
lw::ui::OwnerDataView* MakeList(QWidget* parent, const char* name, TFiscalListModel* model, const QVector<int>& widths)
{
    auto* list = new lw::ui::OwnerDataView(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setModel(model);
    list->SetGridLines(true);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionsMovable(false);
    int total = 0;
    for (int i = 0; i < widths.size(); ++i) {
        list->header()->setSectionResizeMode(i, QHeaderView::Fixed);
        list->setColumnWidth(i, widths[i]);
        total += widths[i];
    }
    // Every column where the screen allows; on a small screen the list scrolls sideways
    // rather than pushing the window's buttons off the screen.
    list->SetPreferredWidth(total + 24);
    // Only the first column is guaranteed: with 145 the list can shrink to 169 before the layout
    // stops squeezing it.
    list->setMinimumWidth(widths.front() + 24);
    return list;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, bool enabled)
{
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default, so one with the focus would otherwise take the
    // Enter key away from OK.
    button->setAutoDefault(false);
    button->setEnabled(enabled);
    return button;
}

}  // namespace

// ---------------------------------------------------------------- TfrmFiscalYearAdd

TfrmFiscalYearAdd::TfrmFiscalYearAdd(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmFiscalYearAdd"));
    setWindowTitle(QStringLiteral("New Fiscal Year"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    cbStartDate = new lw::ui::DateEdit(this);
    cbStartDate->setObjectName(QStringLiteral("cbStartDate"));
    cbStartDate->SetValue(std::floor(lw::Today()));
    auto* label = new QLabel(QStringLiteral("Start Date:"), this);
    label->setBuddy(cbStartDate);
    row->addWidget(label);
    row->addWidget(cbStartDate, 1);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the date field takes the same way as OK, so done checks the date in both cases.
    connect(cbStartDate, &lw::ui::DateEdit::EnterPressed, this, &QDialog::accept);
}

lw::TDateTime TfrmFiscalYearAdd::StartDate() const
{
    return cbStartDate->Value();
}

// Both accept and reject end here, so one check covers the button and the Enter key. Returning
// without calling the base class keeps the dialog open for another date; cancelling skips the
// check.
void TfrmFiscalYearAdd::done(int result)
{
    if (result == QDialog::Accepted && !fiscal::AcceptableFirstStart(StartDate(), lw::Today())) {
        lw::ui::MessageBox::Show(Warning, fiscal::BadStartDate, mtWarning, mbOK, std::nullopt, this);
        return;
    }
    QDialog::done(result);
}

// ---------------------------------------------------------------- TfrmFiscalPeriod

std::unique_ptr<TfrmFiscalPeriod> TfrmFiscalPeriod::CreateForCompany(QWidget* owner)
{
    // Load is kept out of the constructor. If it throws, the unique_ptr destroys the half-filled
    // window and the caller never receives one.
    auto window = std::make_unique<TfrmFiscalPeriod>(owner);
    window->Load();
    return window;
}

// Builds the controls only: the models have no source yet, so both lists stay empty until Load.
// Buttons that act on a selected row start disabled and are switched by YearSelected and
// PeriodSelected.
TfrmFiscalPeriod::TfrmFiscalPeriod(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmFiscalPeriod"));
    setWindowTitle(QStringLiteral("Fiscal Periods"));
    FYearModel = new TFiscalListModel({QStringLiteral("Start Date"), QStringLiteral("End Date"), QStringLiteral("Code")}, this);
    FPeriodModel = new TFiscalListModel({QStringLiteral("Start Date"), QStringLiteral("End Date"), QStringLiteral("Status")}, this);

    auto* layout = new QVBoxLayout(this);
    cbxUseInSystem = new QCheckBox(QStringLiteral("&Use Active Year Feature"), this);
    cbxUseInSystem->setObjectName(QStringLiteral("cbxUseInSystem"));
    layout->addWidget(cbxUseInSystem);

    auto* groups = new QHBoxLayout;
    gbYears = new QGroupBox(QStringLiteral("Fiscal &Years:"), this);
    gbYears->setObjectName(QStringLiteral("gbYears"));
    auto* years = new QHBoxLayout(gbYears);
    lvFiscalYears = MakeList(gbYears, "lvFiscalYears", FYearModel, {145, 145, 82});
    years->addWidget(lvFiscalYears, 1);
    auto* yearButtons = new QVBoxLayout;
    btnCloseYear = MakeButton(gbYears, "btnCloseYear", "&Close Fiscal Year", false);
    btnReopenYear = MakeButton(gbYears, "btnReopenYear", "&Re-open Fiscal Year", false);
    btnActivateYear = MakeButton(gbYears, "btnActivateYear", "&Activate Fiscal Year", false);
    btnNewYear = MakeButton(gbYears, "btnNewYear", "&New Fiscal Year", true);
    btnDeleteYear = MakeButton(gbYears, "btnDeleteYear", "&Delete Fiscal Year", false);
    for (QPushButton* b : {btnCloseYear, btnReopenYear, btnActivateYear, btnNewYear, btnDeleteYear})
        yearButtons->addWidget(b);
    yearButtons->addStretch(1);
    years->addLayout(yearButtons);
    groups->addWidget(gbYears);

    gbPeriods = new QGroupBox(QStringLiteral("Fiscal &Periods:"), this);
    gbPeriods->setObjectName(QStringLiteral("gbPeriods"));
    auto* periods = new QHBoxLayout(gbPeriods);
    auto* periodButtons = new QVBoxLayout;
    cbTotalPeriods = new QComboBox(gbPeriods);
    cbTotalPeriods->setObjectName(QStringLiteral("cbTotalPeriods"));
    // The entries keep the order of fiscal::TotalPeriodsEntries, because GeneratePeriods uses the
    // chosen index to look the count up there again.
    for (int count : fiscal::TotalPeriodsEntries())
        cbTotalPeriods->addItem(QString::number(count));
    cbTotalPeriods->setEnabled(false);
    auto* totalLabel = new QLabel(QStringLiteral("&Total Periods:"), gbPeriods);
    totalLabel->setBuddy(cbTotalPeriods);
    periodButtons->addWidget(totalLabel);
    periodButtons->addWidget(cbTotalPeriods);
    btnGeneratePeriods = MakeButton(gbPeriods, "btnGeneratePeriods", "&Generate Periods", false);
    btnClosePeriod = MakeButton(gbPeriods, "btnClosePeriod", "&Close Period", false);
    btnReopenPeriod = MakeButton(gbPeriods, "btnReopenPeriod", "&Re-open Period", false);
    for (QPushButton* b : {btnGeneratePeriods, btnClosePeriod, btnReopenPeriod})
        periodButtons->addWidget(b);
    periodButtons->addStretch(1);
    periods->addLayout(periodButtons);
    lvFiscalPeriods = MakeList(gbPeriods, "lvFiscalPeriods", FPeriodModel, {135, 135, 63});
    periods->addWidget(lvFiscalPeriods, 1);
    groups->addWidget(gbPeriods);
    layout->addLayout(groups, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);
    // As wide as its lists ask, within the screen; the window system's frame is not
    // known before the first show: room for one is kept.
    const QScreen* screen = this->screen();
    // With a title bar of 30 pixels, 60 are held back: on a screen with 1280 available the window
    // opens at most 1220 wide.
    const int frame = 2 * style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    resize(screen ? qMin(sizeHint().width(), screen->availableGeometry().width() - frame) : sizeHint().width(), 420);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The clicked signal reports user clicks only. Load's setChecked does not raise it, which is
    // why Load calls ApplyUseInSystem itself.
    connect(cbxUseInSystem, &QCheckBox::clicked, this, &TfrmFiscalPeriod::ApplyUseInSystem);
    connect(btnNewYear, &QPushButton::clicked, this, &TfrmFiscalPeriod::NewYear);
    connect(btnDeleteYear, &QPushButton::clicked, this, &TfrmFiscalPeriod::DeleteYear);
    connect(btnCloseYear, &QPushButton::clicked, this, &TfrmFiscalPeriod::CloseYear);
    connect(btnReopenYear, &QPushButton::clicked, this, &TfrmFiscalPeriod::ReopenYear);
    connect(btnActivateYear, &QPushButton::clicked, this, &TfrmFiscalPeriod::ActivateYear);
    connect(btnGeneratePeriods, &QPushButton::clicked, this, &TfrmFiscalPeriod::GeneratePeriods);
    connect(btnClosePeriod, &QPushButton::clicked, this, &TfrmFiscalPeriod::ClosePeriod);
    connect(btnReopenPeriod, &QPushButton::clicked, this, &TfrmFiscalPeriod::ReopenPeriod);
    // Connected after MakeList because setModel gives the view a new selection model; a connection
    // made earlier would hang on the old one.
    connect(lvFiscalYears->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { YearSelected(); });
    connect(lvFiscalPeriods->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { PeriodSelected(); });
    lvFiscalYears->installEventFilter(this);
    lvFiscalPeriods->installEventFilter(this);
}

// Members such as FCompany are destroyed right after this body, but the child lists and models
// live on until the base class destructor. Without empty sources a late request for rows would
// reach a freed company.
TfrmFiscalPeriod::~TfrmFiscalPeriod()
{
    // The lists must not ask for rows of the objects freed below.
    FYearModel->SetSource({});
    FPeriodModel->SetSource({});
}

void TfrmFiscalPeriod::Load()
{
    IManage* manage = Manage();
    TEzAggregableObject* employee = manage ? manage->CurrentEmployee() : nullptr;
    TEzAggregableObject* current = employee ? employee->GetPropertyByName(QStringLiteral("Company"))->GetAsObject() : nullptr;
    // A missing manager or employee also ends here, as each leaves current null; below this point
    // manage can be used without a test.
    if (!current || current->GetObjectID().IsEmptyOrNull())
        throw lw::Exception(QStringLiteral("No current company."));
    // The window edits an object of its own, given the ID of the employee's company, and keeps it
    // in FCompany for its whole life.
    FCompany = TEzAggregableObject::Create(manage->DataProvider(), QStringLiteral("CDECompany"));
    FCompany->SetObjectID(current->GetObjectID());
    Years();   // loaded now: a failure stops the window before it shows

    // The settings are found by the company's name, not by its ID.
    FSettings = std::make_unique<TSettingKey>(std::make_unique<TEzRegistrySettingSource>(manage->DataProvider(), QStringLiteral("HKEY_SERVER")),
                                              CompaniesKey, FCompany->GetPropertyByName(QStringLiteral("Name"))->GetAsString());
    FUsedInSystem = FSettings->GetKey(QStringLiteral("Fiscal Years"))->GetValue(QStringLiteral("Used in system"));
    cbxUseInSystem->setChecked(IsOn(FUsedInSystem->GetAsVariant()));

    // The sources are set before a row is selected, since selecting needs rows to exist. The
    // periods list stays empty while FShownYear is null.
    FYearModel->SetSource([this] { return Years(); });
    FPeriodModel->SetSource([this] { return FShownYear ? Periods(FShownYear) : nullptr; });
    ApplyUseInSystem();
    if (FYearModel->rowCount() > 0)
        lvFiscalYears->SelectRow(0);
}

// Null only while FCompany is not set. The button handlers use the result without a test, so they
// depend on Load having run.
TEzAggregableObjectCollection* TfrmFiscalPeriod::Years() const
{
    return FCompany ? FCompany->GetPropertyByName(QStringLiteral("FiscalYears"))->GetAsCollection() : nullptr;
}

TEzAggregableObjectCollection* TfrmFiscalPeriod::Periods(TEzAggregableObject* year)
{
    return year->GetPropertyByName(QStringLiteral("Periods"))->GetAsCollection();
}

TEzAggregableObject* TfrmFiscalPeriod::SelectedYear() const
{
    return FYearModel->Item(lvFiscalYears->SelectedRow());
}

// Returns whole days. A missing date becomes 0 instead of raising an error, so callers can receive
// a span with a zero end.
fiscal::TSpan TfrmFiscalPeriod::Span(TEzAggregableObject* object)
{
    const auto day = [object](const char* name) {
        const Variant value = object->GetPropertyByName(QString::fromLatin1(name))->GetValue();
        return value.IsEmptyOrNull() ? lw::TDateTime(0) : std::floor(value.ToDate());
    };
    return {day("StartDate"), day("EndDate")};
}

QString TfrmFiscalPeriod::Status(TEzAggregableObject* object)
{
    return object->GetPropertyByName(QStringLiteral("Status"))->GetAsString();
}

void TfrmFiscalPeriod::SetStatus(TEzAggregableObject* object, const QString& status)
{
    // Only a change is written: an untouched row stays out of the save.
    if (Status(object) != status)
        object->GetPropertyByName(QStringLiteral("Status"))->SetValue(status);
}

// Days are stored as date values, whatever the locale's short date format.
void TfrmFiscalPeriod::SetSpan(TEzAggregableObject* object, const QString& status, const fiscal::TSpan& span)
{
    // Writes without comparing, unlike SetStatus: it is used on rows just created by AddNew, which
    // have to be filled anyway.
    object->GetPropertyByName(QStringLiteral("Status"))->SetValue(status);
    object->GetPropertyByName(QStringLiteral("StartDate"))->SetValue(Variant::FromDate(span.Start));
    object->GetPropertyByName(QStringLiteral("EndDate"))->SetValue(Variant::FromDate(span.End));
}

// Calls a method of the year with its own start and end as arguments, in the order of the names in
// the list. An empty answer counts as 0, so "no operations" and "nothing unposted" are what
// callers then assume.
int TfrmFiscalPeriod::Answer(TEzAggregableObject* year, const QString& method)
{
    const fiscal::TSpan span = Span(year);
    const Variant answer = year->CallMethod(method, QStringLiteral("StartDate;EndDate"),
                                            {Variant::FromDate(span.Start), Variant::FromDate(span.End)})->GetValue();
    return answer.IsEmptyOrNull() ? 0 : answer.ToInt();
}

// Coming back to a list without changing its row raises no row signal, yet the buttons may have
// been set for the other list meanwhile. Gaining the focus therefore evaluates the row again. The
// event is still passed on, so the list handles its focus as usual.
bool TfrmFiscalPeriod::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == lvFiscalYears)
            YearSelected();
        else if (watched == lvFiscalPeriods)
            PeriodSelected();
    }
    return QDialog::eventFilter(watched, event);
}

// Switching on enables only the lists and New Fiscal Year; the other buttons depend on a selected
// row and wait for YearSelected or PeriodSelected. Switching off disables them all but leaves the
// years and periods themselves untouched.
void TfrmFiscalPeriod::ApplyUseInSystem()
{
    const bool on = cbxUseInSystem->isChecked();
    if (on) {
        btnNewYear->setEnabled(true);
        lvFiscalYears->setEnabled(true);
        lvFiscalPeriods->setEnabled(true);
    } else {
        for (QWidget* control : {static_cast<QWidget*>(lvFiscalYears), static_cast<QWidget*>(lvFiscalPeriods),
                                 static_cast<QWidget*>(cbTotalPeriods)})
            control->setEnabled(false);
        for (QPushButton* b : {btnCloseYear, btnReopenYear, btnActivateYear, btnNewYear, btnDeleteYear, btnGeneratePeriods,
                               btnClosePeriod, btnReopenPeriod})
            b->setEnabled(false);
    }
    for (lw::ui::OwnerDataView* list : {lvFiscalYears, lvFiscalPeriods}) {
        QPalette colors = list->palette();
        // The lists are given the button colour as background while the feature is off, so they
        // look inactive.
        colors.setColor(QPalette::Base, palette().color(on ? QPalette::Base : QPalette::Button));
        list->setPalette(colors);
    }
}

void TfrmFiscalPeriod::YearSelected()
{
    // Row and focus signals can arrive with the feature off; going on would enable buttons that
    // ApplyUseInSystem has just disabled.
    if (!cbxUseInSystem->isChecked())
        return;
    TEzAggregableObject* year = SelectedYear();
    if (!year)
        return;
    // Sets FShownYear, on which PeriodSelected relies, and resets the periods list. That loses the
    // selected period, so the two period buttons are disabled at the end.
    ShowPeriods(year);
    // A status without a button rule leaves the three buttons as they were.
    if (const auto buttons = fiscal::YearButtons(Status(year))) {
        btnCloseYear->setEnabled(buttons->Close);
        btnReopenYear->setEnabled(buttons->Reopen);
        btnActivateYear->setEnabled(buttons->Activate);
    }
    // Periods can be generated only for a year that has none. Otherwise the box just shows the
    // existing count, and a count that is not among its entries leaves the box unchanged.
    const int periodCount = Periods(year)->GetCount();
    if (periodCount > 0) {
        cbTotalPeriods->setEnabled(false);
        btnGeneratePeriods->setEnabled(false);
        if (const int entry = fiscal::TotalPeriodsEntryFor(periodCount); entry >= 0)
            cbTotalPeriods->setCurrentIndex(entry);
    } else {
        cbTotalPeriods->setEnabled(true);
        btnGeneratePeriods->setEnabled(true);
        cbTotalPeriods->setCurrentIndex(fiscal::DefaultTotalPeriodsEntry());
    }
    // Only the last year can be deleted: of three years, the one in row 2. The operation count is
    // asked for that row alone, as the test on last comes first.
    const bool last = lvFiscalYears->SelectedRow() == Years()->GetCount() - 1;
    btnDeleteYear->setEnabled(last && Answer(year, QStringLiteral("GetOperationCount")) == 0);
    btnClosePeriod->setEnabled(false);
    btnReopenPeriod->setEnabled(false);
}

void TfrmFiscalPeriod::PeriodSelected()
{
    if (!cbxUseInSystem->isChecked() || !FShownYear)
        return;
    TEzAggregableObjectCollection* periods = Periods(FShownYear);
    if (periods->GetCount() == 0) {
        btnClosePeriod->setEnabled(false);
        btnReopenPeriod->setEnabled(false);
        return;
    }
    // With periods listed but none selected, the buttons keep their state.
    TEzAggregableObject* period = FPeriodModel->Item(lvFiscalPeriods->SelectedRow());
    if (!period)
        return;
    if (const auto buttons = fiscal::PeriodButtons(Status(period))) {
        btnClosePeriod->setEnabled(buttons->first);
        btnReopenPeriod->setEnabled(buttons->second);
    }
}

// FShownYear is set first because the reset makes the view ask for rows at once. Installing the
// same function again is done for its reset, which also shows periods added to a year already on
// display.
void TfrmFiscalPeriod::ShowPeriods(TEzAggregableObject* year)
{
    FShownYear = year;
    FPeriodModel->SetSource([this] { return FShownYear ? Periods(FShownYear) : nullptr; });
}

void TfrmFiscalPeriod::RefreshYears()
{
    // Read before the reset, which would lose it. The same row is selected afterwards, not the new
    // year; with nothing selected before, nothing is selected after.
    const int selected = lvFiscalYears->SelectedRow();
    FYearModel->SetSource([this] { return Years(); });
    if (selected >= 0 && selected < FYearModel->rowCount())
        lvFiscalYears->SelectRow(selected);
}

void TfrmFiscalPeriod::Redraw()
{
    FYearModel->Redraw();
    FPeriodModel->Redraw();
}

void TfrmFiscalPeriod::NewYear()
{
    TEzAggregableObjectCollection* years = Years();
    // Only the first year asks for a start date, and it becomes the current one. Later years are
    // open and follow from the existing end dates.
    if (years->GetCount() == 0) {
        TfrmFiscalYearAdd dialog(this);
        // Cancelling returns before AddNew, so no blank year is left in the collection.
        if (lw::ui::ModalRunner::Exec(dialog) != QDialog::Accepted)
            return;
        SetSpan(years->AddNew(), fiscal::Current, fiscal::FirstYear(dialog.StartDate()));
    } else {
        // Collected before AddNew: the new row has no dates yet and would add an end of 0 to the
        // list.
        QVector<lw::TDateTime> ends;
        for (int i = 0; i < years->GetCount(); ++i)
            ends << Span(years->GetItem(i)).End;
        SetSpan(years->AddNew(), fiscal::Open, fiscal::NextYear(ends));
    }
    RefreshYears();
}

void TfrmFiscalPeriod::DeleteYear()
{
    TEzAggregableObject* year = SelectedYear();
    if (!year)
        return;
    if (lw::ui::MessageBox::Show(QStringLiteral("Confirmation"), fiscal::DeleteQuestion(Span(year)), mtConfirmation, mbYes | mbNo,
                                 std::nullopt, this)
        != mrYes)
        return;
    const int row = lvFiscalYears->SelectedRow();
    // The periods list is cut off from the year before the deletion, or a repaint could ask the
    // deleted object for its periods. The source is put back once the year is gone and yields no
    // rows until another year is shown.
    FShownYear = nullptr;
    FPeriodModel->SetSource({});
    Years()->Delete(row);
    lvFiscalYears->SelectRow(-1);
    FYearModel->SetSource([this] { return Years(); });
    FPeriodModel->SetSource([this] { return FShownYear ? Periods(FShownYear) : nullptr; });
    btnDeleteYear->setEnabled(false);
    btnClosePeriod->setEnabled(false);
    btnReopenPeriod->setEnabled(false);
}

void TfrmFiscalPeriod::GeneratePeriods()
{
    TEzAggregableObject* year = SelectedYear();
    const int entry = cbTotalPeriods->currentIndex();
    if (!year || entry < 0)
        return;
    const fiscal::TSpan span = Span(year);
    TEzAggregableObjectCollection* periods = Periods(year);
    // Rows are appended without looking for existing ones; the button is enabled only while the
    // year has no periods. The fiscal qualifier is needed, since the member function of the same
    // name would hide the free one.
    for (const fiscal::TSpan& period : fiscal::GeneratePeriods(span.Start, span.End, fiscal::TotalPeriodsEntries()[entry]))
        SetSpan(periods->AddNew(), fiscal::Open, period);
    cbTotalPeriods->setEnabled(false);
    btnGeneratePeriods->setEnabled(false);
    ShowPeriods(year);
}

// Every year up to the selected one is closed in order, each asked for; unposted
// entries in one of them stop the run there.
void TfrmFiscalPeriod::CloseYear()
{
    const int selected = lvFiscalYears->SelectedRow();
    TEzAggregableObjectCollection* years = Years();
    for (int i = 0; i <= selected && i < years->GetCount(); ++i) {
        TEzAggregableObject* year = years->GetItem(i);
        // Asked before the status is looked at, so an already closed year with unposted entries
        // stops the run too.
        if (Answer(year, QStringLiteral("IsNotPostedOperations")) == 1) {
            lw::ui::MessageBox::Show(QStringLiteral("Information"), fiscal::CannotCloseText(Span(year)), mtInformation, mbOK,
                                     std::nullopt, this);
            // Leaves the loop, not the method, so years closed so far are still redrawn. With row
            // 2 selected and year 1 refused, year 0 stays closed and years 1 and 2 are untouched.
            break;
        }
        if (Status(year) == fiscal::Closed)
            continue;
        if (lw::ui::MessageBox::Show(QStringLiteral("Fiscal Year Closing"), fiscal::CloseQuestion(Span(year)), mtConfirmation,
                                     mbYes | mbNo, std::nullopt, this)
            != mrYes)
            break;
        SetStatus(year, fiscal::Closed);
        // Closing a year closes all its periods with it.
        TEzAggregableObjectCollection* periods = Periods(year);
        for (int p = 0; p < periods->GetCount(); ++p)
            SetStatus(periods->GetItem(p), fiscal::Closed);
    }
    // Statuses changed but no rows came or went, so a repaint is enough and the selection survives
    // for YearSelected.
    Redraw();
    YearSelected();
}

namespace {

// Runs a status rule over the statuses of a collection's items and writes back the changes.
void ApplyRule(TEzAggregableObjectCollection* items, int selected, void (*rule)(QVector<QString>&, int),
               const std::function<QString(TEzAggregableObject*)>& status,
               const std::function<void(TEzAggregableObject*, const QString&)>& setStatus)
{
    if (!items || selected < 0)
        return;
    // The rule works on a copy of all statuses and may change rows other than the selected one. It
    // has to keep their number and order, as the results are written back by position.
    QVector<QString> statuses;
    for (int i = 0; i < items->GetCount(); ++i)
        statuses << status(items->GetItem(i));
    rule(statuses, selected);
    // SetStatus skips equal values: if the rule changes one of five rows, one row is written.
    for (int i = 0; i < items->GetCount(); ++i)
        setStatus(items->GetItem(i), statuses[i]);
}

}  // namespace

void TfrmFiscalPeriod::ReopenYear()
{
    // Only the years' own statuses pass through the rule. Status and SetStatus are handed over
    // without an object, so they have to remain static.
    ApplyRule(Years(), lvFiscalYears->SelectedRow(), fiscal::ReopenYears, Status, SetStatus);
    Redraw();
    YearSelected();
}

void TfrmFiscalPeriod::ActivateYear()
{
    ApplyRule(Years(), lvFiscalYears->SelectedRow(), fiscal::ActivateYear, Status, SetStatus);
    Redraw();
    YearSelected();
}

void TfrmFiscalPeriod::ClosePeriod()
{
    if (!FShownYear)
        return;
    ApplyRule(Periods(FShownYear), lvFiscalPeriods->SelectedRow(), fiscal::ClosePeriods, Status, SetStatus);
    Redraw();
    // YearSelected would reset the periods list here and lose the selected period; this call only
    // updates the two period buttons.
    PeriodSelected();
}

void TfrmFiscalPeriod::ReopenPeriod()
{
    if (!FShownYear)
        return;
    ApplyRule(Periods(FShownYear), lvFiscalPeriods->SelectedRow(), fiscal::ReopenPeriods, Status, SetStatus);
    Redraw();
    PeriodSelected();
}

bool TfrmFiscalPeriod::Validate()
{
    // With the feature off the years are not checked, though Save still stores them along with the
    // setting.
    if (!cbxUseInSystem->isChecked())
        return true;
    TEzAggregableObjectCollection* years = Years();
    QVector<fiscal::TYearState> states;
    for (int i = 0; i < years->GetCount(); ++i)
        states.append({Status(years->GetItem(i)), Periods(years->GetItem(i))->GetCount()});
    if (const auto refusal = fiscal::CheckYears(states)) {
        lw::ui::MessageBox::Show(Warning, *refusal, mtWarning, mbOK, std::nullopt, this);
        return false;
    }
    for (int i = 0; i < years->GetCount(); ++i) {
        TEzAggregableObject* year = years->GetItem(i);
        // Closed years are asked again on accepting, as unposted entries may exist in a year that
        // was closed earlier.
        if (Status(year) != fiscal::Closed || Answer(year, QStringLiteral("IsNotPostedOperations")) != 1)
            continue;
        lw::ui::MessageBox::Show(QStringLiteral("Information"), fiscal::CannotCloseText(Span(year)), mtInformation, mbOK,
                                 std::nullopt, this);
        // The year is set back to open and the window stays up. Each attempt reports one such
        // year, and the next OK checks them all from the start.
        SetStatus(year, fiscal::Open);
        Redraw();
        YearSelected();
        return false;
    }
    return true;
}

// The years with their periods and the removed years, then the setting: one transaction.
bool TfrmFiscalPeriod::Save()
{
    try {
        // Stored as 1 or 0, which IsOn reads back. This only sets the value in memory;
        // FSettings->Save below writes it inside the transaction.
        FUsedInSystem->SetAsVariant(cbxUseInSystem->isChecked() ? 1 : 0);
        ScopedTransaction transaction(*Manage()->DataProvider());
        Years()->Save(0);
        FSettings->Save();
        // Reached only when both saves succeed; an exception from either one skips it.
        transaction.Commit();
        return true;
    } catch (const lw::EAbort&) {
        // An abort goes on to the caller without a message. Its handler has to come before the
        // general one to be chosen.
        throw;
    } catch (const std::exception& e) {
        lw::ui::MessageBox::Show(Warning, lw::ExceptionMessage(e), mtWarning, mbOK, std::nullopt, this);
        // The window stays open with the edits still in memory, so the user can try again or
        // cancel.
        return false;
    }
}

void TfrmFiscalPeriod::done(int result)
{
    // Save runs only after Validate has agreed, and a refusal by either keeps the window open with
    // its lists intact.
    if (result == QDialog::Accepted && (!Validate() || !Save()))
        return;
    // From here on the lists no longer reach the company's objects. The window cannot be shown
    // again usefully without another Load.
    FYearModel->SetSource({});
    FPeriodModel->SetSource({});
    FShownYear = nullptr;
    QDialog::done(result);
}
