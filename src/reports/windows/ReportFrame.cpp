/*
 * Builds a strip of report controls in two rows and turns user actions into messages for its
 * observers. The helpers create hidden panels with hand-placed controls, and the constructor wires
 * them up. Refresh() checks the dates, puts the frame into a waiting state and sends
 * rmPreviewReport; a change of sort sends rmRunReport once a preview has been asked for. The wait
 * ends when Update() receives rmDownloadFinished or rmError. Sort fields arrive in two steps:
 * SetSortFields() stores them, and the rmSortFields message then fills the list from that store.
 */
#include "reports/windows/ReportFrame.h"

#include "controls/combos/EZComboBoxEx.h"
#include "platform/core/ScreenServices.h"
#include "platform/ui/widgets/DateEdit.h"
#include "platform/ui/app/MessageBox.h"
#include "reports/builders/ReportField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int ControlHeight = 22;
// With a height of 22, a top of 3 centres a control in a 28-pixel panel: 3 above, 22 for the
// control, 3 below.
constexpr int ControlTop = 3;

// A hidden panel of the row, its controls placed by hand as the builders expect.
QWidget* NewPanel(QWidget* row, const char* name, int width)
{
    // The row must come from NewRow(), since the panel is added to the row's layout. A hidden
    // widget takes no room there, so the panels that are shown close up from the left.
    auto* panel = new QWidget(row);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFixedSize(width, TReportFrame::FirstRowHeight);
    panel->hide();
    row->layout()->addWidget(panel);
    return panel;
}

// A row of panels from the left.
QWidget* NewRow(QWidget* parent, const char* name, int height)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QString::fromLatin1(name));
    row->setFixedHeight(height);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(4);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return row;
}

// The buddy has to exist before its label, which is why each caption is created after its control;
// it may sit on another panel, as the person and item lookups do.
QLabel* NewLabel(QWidget* panel, const char* name, const QString& caption, QWidget* buddy)
{
    auto* label = new QLabel(caption, panel);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    label->setGeometry(0, ControlTop, label->fontMetrics().horizontalAdvance(caption), ControlHeight);
    return label;
}

// The control named and placed on its panel's control line, width pixels wide from left.
template <class T>
T* Placed(T* control, const char* name, int left, int width)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, ControlTop, width, ControlHeight);
    return control;
}

lw::ui::DateEdit* NewDateEdit(QWidget* panel, const char* name, int left)
{
    return Placed(new lw::ui::DateEdit(panel), name, left, 100);
}

// The width comes from the panel, so the panel needs its final size first: a 200-pixel panel gives
// a 196-pixel lookup.
TEZComboBoxEx* NewLookup(QWidget* panel, const char* name)
{
    auto* combo = new TEZComboBoxEx(panel);
    combo->setObjectName(QString::fromLatin1(name));
    combo->SetDisplayMethod(TEZCustomComboBoxEx::dmBorderedColumns);
    combo->SetDelimiter(QStringLiteral(", "));
    combo->setGeometry(0, ControlTop, panel->width() - 4, ControlHeight);
    return combo;
}

}  // namespace

TReportFrame::TReportFrame(QWidget* owner) : QWidget(owner), TUncountedObserver(QStringLiteral("ReportControl")), TWidgetReportWindow(this)
{
    setObjectName(QStringLiteral("ReportControl"));
    // The two rows take 28 + 29 = 57 of the 59 pixels. The stretch at the end of the layout takes
    // what is left: 2 pixels with both rows shown, 31 with the first row alone.
    resize(FrameWidth, FrameHeight);
    setFixedHeight(FrameHeight);
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    barFirst = NewRow(this, "barFirst", FirstRowHeight);
    pnlFirstContainer = barFirst;   // the row's panels sit directly in it
    pnlRefresh = NewPanel(barFirst, "pnlRefresh", 80);
    btnRefresh = Placed(new QPushButton(tr("&Refresh"), pnlRefresh), "btnRefresh", 0, 75);

    pnlDateFrom = NewPanel(barFirst, "pnlDateFrom", 150);
    edtDateFrom = NewDateEdit(pnlDateFrom, "edtDateFrom", 44);
    lblDateFrom = NewLabel(pnlDateFrom, "lblDateFrom", tr("&From:"), edtDateFrom);
    pnlDateTo = NewPanel(barFirst, "pnlDateTo", 150);
    edtDateTo = NewDateEdit(pnlDateTo, "edtDateTo", 44);
    lblDateTo = NewLabel(pnlDateTo, "lblDateTo", tr("&To:"), edtDateTo);

    pnlSortBy = NewPanel(barFirst, "pnlSortBy", 176);
    cbxSortList = new QComboBox(pnlSortBy);
    cbxSortList->setObjectName(QStringLiteral("cbxSortList"));
    cbxSortList->addItem(tr("Default"));
    cbxSortList->setCurrentIndex(0);
    lblSortby = NewLabel(pnlSortBy, "lblSortby", tr("&Sort By:"), cbxSortList);
    lblSortby->hide();
    cbxSortList->setGeometry(0, ControlTop, 150, ControlHeight);
    // The list ends at 150 and the square button spans 152 to 174, inside the 176-pixel panel.
    btnSortOrder = Placed(new QToolButton(pnlSortBy), "btnSortOrder", 152, ControlHeight);
    btnSortOrder->setAutoRaise(true);
    btnSortOrder->setEnabled(false);
    ShowSortGlyph();

    barSecond = NewRow(this, "barSecond", SecondRowHeight);
    pnlSecond = barSecond;
    barSecond->hide();
    pnlShowPosted = NewPanel(barSecond, "pnlShowPosted", 100);
    cbxShowPosted = Placed(new QCheckBox(tr("&Show Posted"), pnlShowPosted), "cbxShowPosted", 0, 98);
    pnlPersonCaption = NewPanel(barSecond, "pnlPersonCaption", 50);
    pnlPerson = NewPanel(barSecond, "pnlPerson", 200);
    cbPerson = NewLookup(pnlPerson, "cbPerson");
    lblPerson = NewLabel(pnlPersonCaption, "lblPerson", tr("Person"), cbPerson);
    pnlItemCaption = NewPanel(barSecond, "pnlItemCaption", 50);
    pnlItem = NewPanel(barSecond, "pnlItem", 200);
    cbItem = NewLookup(pnlItem, "cbItem");
    lblItem = NewLabel(pnlItemCaption, "lblItem", tr("Item"), cbItem);
    pnlUseItem = NewPanel(barSecond, "pnlUseItem", 80);
    cbxUseItem = Placed(new QCheckBox(tr("Use Item"), pnlUseItem), "cbxUseItem", 0, 78);

    // The refresh button and the sort choice belong to every first row: a panel with
    // dates and no way to run them again would be no use.
    pnlRefresh->show();
    pnlSortBy->show();

    rows->addWidget(barFirst);
    rows->addWidget(barSecond);
    rows->addStretch();

    edtDateFrom->SetValue(lw::Now());

    // Signals are connected only after the controls have their starting values, so filling them
    // above does not set off a refresh.
    connect(btnRefresh, &QPushButton::clicked, this, [this] { btnRefreshClick(); });
    connect(cbxSortList, &QComboBox::currentIndexChanged, this, [this] { cbxSortListChange(); });
    connect(btnSortOrder, &QToolButton::clicked, this, [this] { btnSortOrderClick(); });
    // As the original's check box: a change of the tick, by the user or by a builder.
    connect(cbxUseItem, &QCheckBox::toggled, this, [this] { cbxUseItemClick(); });
    for (lw::ui::DateEdit* edit : {edtDateFrom, edtDateTo})
        connect(edit, &lw::ui::DateEdit::EnterPressed, this, [this] { Refresh(); });
    // The date edits have their own Enter signal; for the two lookups the key is caught in
    // eventFilter().
    cbPerson->installEventFilter(this);
    cbItem->installEventFilter(this);
    hide();
}

TReportFrame::~TReportFrame()
{
    // Sent from the destructor body, while the members and child controls still exist; QWidget's
    // destructor deletes the children afterwards.
    NotifyAll(rmDetach);
}

bool TReportFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Both the main Return key and the keypad's Enter start a refresh. Returning true keeps the
    // key from the lookup itself; other events take the usual path.
    if ((watched == cbPerson || watched == cbItem) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Refresh();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TReportFrame::NotifyAll(int32_t code, TReportPayload payload)
{
    TReportMessage message = MakeReportMessage(code);
    message.Payload = std::move(payload);
    Notify(message, nullptr);
}

// SetSortFields() must have run before rmSortFields arrives, because the list is filled from the
// stored fields and not from the message.
void TReportFrame::Update(const TReportMessage& message)
{
    switch (message.Code) {
    case rmSortFields:
        FillSortList();
        break;
    case rmDownloadFinished:
    case rmError:
        EndWait();
        // Both lookups end enabled, whatever "Use Item" says.
        for (TEZComboBoxEx* lookup : {cbPerson, cbItem}) {
            lookup->setEnabled(false);
            lookup->setEnabled(true);
        }
        break;
    case rmDetach:
        Detach(message.Sender.Get());
        break;
    default:
        break;
    }
}

// The parameter getters read the controls at the moment of the call, so a request uses whatever
// the panel shows then.
TDateTime TReportFrame::GetDateFrom() const
{
    return edtDateFrom->Value();
}

TDateTime TReportFrame::GetDateTo() const
{
    return edtDateTo->Value();
}

Variant TReportFrame::GetPersonID() const
{
    return GetComboValue(cbPerson);
}

Variant TReportFrame::GetObjectID() const
{
    return GetComboValue(cbItem);
}

bool TReportFrame::GetShowPosted() const
{
    return cbxShowPosted->isChecked();
}

void TReportFrame::SetDateFrom(TDateTime value)
{
    edtDateFrom->SetValue(value);
}

void TReportFrame::SetDateTo(TDateTime value)
{
    edtDateTo->SetValue(value);
}

void TReportFrame::SetPersonID(const Variant& value)
{
    SetComboValue(cbPerson, value);
}

void TReportFrame::SetObjectID(const Variant& value)
{
    SetComboValue(cbItem, value);
}

void TReportFrame::SetShowPosted(bool value)
{
    cbxShowPosted->setChecked(value);
}

void TReportFrame::SetSortFields(const TSortFieldList& fields)
{
    FSortFields = fields;
}

void TReportFrame::Dispose()
{
    hide();
    deleteLater();
}

void TReportFrame::Refresh()
{
    // The check reads each widget's own flag: the first refresh runs before the
    // container is shown, when nothing is visible yet.
    const bool datesShown =
        !edtDateFrom->isHidden() && !pnlDateFrom->isHidden() && !pnlDateTo->isHidden() && !edtDateTo->isHidden();
    // Only whole days are compared, as the from-date starts with the current time in its fraction.
    // From 45000.75 to 45000.0 passes, since both floor to 45000; a to-date of 44999.9 floors to
    // 44999 and is refused.
    if (datesShown && std::floor(edtDateTo->Value()) < std::floor(edtDateFrom->Value())) {
        lw::ui::MessageBox::Show(tr("Unavailable Date"), tr("It is not possible to select the \"To\" date less then \"From"),
                                 mtWarning, mbOK, std::nullopt, this);
        return;
    }
    // Nothing in this class resets the flag, so from here on a sort change asks for a re-run
    // instead of a first preview.
    FShown = true;
    // The wait has to begin before the message goes out: an answer may come back during the
    // notification, and its EndWait() must not be followed by a late BeginWait() that leaves the
    // frame disabled.
    BeginWait();
    NotifyAll(rmPreviewReport);
}

void TReportFrame::BeginWait()
{
    btnRefresh->setEnabled(false);
    setEnabled(false);
    lw::Screen().SetCursor(lw::ScreenServices::crAppStart);
}

// The button needs its own call because BeginWait() disabled it explicitly, and Qt keeps such a
// child disabled when its parent is enabled again.
void TReportFrame::EndWait()
{
    lw::Screen().SetCursor(lw::ScreenServices::crDefault);
    setEnabled(true);
    btnRefresh->setEnabled(true);
}

void TReportFrame::FillSortList()
{
    // Without the blocker, removing items and resetting the index could run cbxSortListChange()
    // and request a report.
    const QSignalBlocker blocker(cbxSortList);
    while (cbxSortList->count() > 1)
        cbxSortList->removeItem(1);
    // Null fields and those not usable for ordering are skipped, so each entry carries its index
    // in FSortFields. If fields 0 and 2 of three are usable, list rows 1 and 2 hold 0 and 2.
    for (size_t i = 0; i < FSortFields.size(); ++i)
        if (FSortFields[i] && FSortFields[i]->IsOrderUsed)
            cbxSortList->addItem(FSortFields[i]->Caption, int(i));
    cbxSortList->setCurrentIndex(0);
    // Done by hand, since the blocked signal cannot do it.
    btnSortOrder->setEnabled(false);
}

TReportPayload TReportFrame::GetSortData() const
{
    const QVariant data = cbxSortList->currentData();
    if (cbxSortList->currentIndex() <= 0 || !data.isValid())
        return {};
    const size_t index = size_t(data.toInt());
    // Guards against an entry whose stored index no longer fits, as SetSortFields() can replace
    // the fields before the list is refilled.
    if (index >= FSortFields.size())
        return {};
    const TReportFieldPtr& field = FSortFields[index];
    // The direction is written into the stored field itself, which is also what the payload
    // carries.
    field->Descending = FDescending;
    return field;
}

void TReportFrame::cbxSortListChange()
{
    // Going back to "Default" only locks the order button; no request is sent.
    if (cbxSortList->currentIndex() <= 0) {
        btnSortOrder->setEnabled(false);
        return;
    }
    btnSortOrder->setEnabled(true);
    if (FShown) {
        BeginWait();
        NotifyAll(rmRunReport, GetSortData());
    } else {
        Refresh();
    }
}

// The toggled direction is kept across list refills, and the shared change handler then re-runs
// the report with it.
void TReportFrame::btnSortOrderClick()
{
    FDescending = !FDescending;
    ShowSortGlyph();
    cbxSortListChange();
}

void TReportFrame::ShowSortGlyph()
{
    btnSortOrder->setIcon(style()->standardIcon(FDescending ? QStyle::SP_ArrowDown : QStyle::SP_ArrowUp));
}

void TReportFrame::UpdateUseItemState()
{
    // Both choices are dropped before the enabling changes, so neither getter keeps answering an
    // earlier selection.
    cbPerson->setCurrentIndex(0);
    cbItem->setCurrentIndex(0);
    const bool person = cbxUseItem->isChecked();
    cbPerson->setEnabled(person);
    cbItem->setEnabled(!person);
}

void TReportFrame::UpdatePersonItemState()
{
    cbItem->setCurrentIndex(0);
    // The item lookup opens only for an entry after the first; index 0 and the "nothing selected"
    // index -1 both close it.
    cbItem->setEnabled(cbPerson->currentIndex() > 0);
}
