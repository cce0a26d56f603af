/*
 * Collects the settings of one scheduled backup and has the server store them as a job. Values and
 * SetValues convert between the controls and a TBackupTaskValues record; loading fills such a
 * record from the job's stored schedule and command, and OK takes one from the controls, checks it
 * and turns it into job parameters. An edit deletes the job under the name remembered at loading
 * and schedules a new one. The period buttons pick the visible page of a stack, so the order of
 * its pages has to match PeriodChanged.
 */
#include "masterdata/company/frmBackupTaskEdit.h"

#include "masterdata/company/Backup.h"

#include "controls/manager/IManage.h"
#include "engine/operations/AEDataProvider.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/db/BackupCommands.h"
#include "platform/db/Connection.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/widgets/DateEdit.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/app/ModalRunner.h"
#include "platform/ui/widgets/WidgetMakers.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QSysInfo>
#include <QTimeEdit>
#include <QVBoxLayout>

using lw::ui::Named;

namespace {

// Monday comes first, and the position is the meaning: row i of the check list is DayNames[i] and
// is stored as WeekDays[i]. Reordering the names would shift the days of the tasks.
const char* const DayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// Gives a reference or throws, so the callers need no null test; the message reaches the user
// through whoever catches it.
TAEDataProvider& Gateway()
{
    TAEDataProvider* gateway = Manage() ? Manage()->Gateway() : nullptr;
    if (!gateway)
        throw lw::Exception(QStringLiteral("Not connected to a database."));
    return *gateway;
}

// Answers for the connection in use; OkClicked hands the result to CheckBackupTask together with
// whether the directory exists here.
bool ServerIsLocal()
{
    return ServerIsThisMachine(Gateway().Connection(), Manage()->ServerName());
}

}  // namespace

TfrmBackupTaskEdit::TfrmBackupTaskEdit(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmBackupTaskEdit"));
    setWindowTitle(QStringLiteral("Add new task for backup"));

    edtStartDate = Named(new lw::ui::DateEdit(this), "edtStartDate");
    edtStartDate->SetValue(lw::Today());
    edtStartTime = Named(new QTimeEdit(this), "edtStartTime");
    edtStartTime->setDisplayFormat(QStringLiteral("hh:mm:ss"));

    auto* start = new QFormLayout;
    start->addRow(new QLabel(QStringLiteral("&Start Date:"), this), edtStartDate);
    start->addRow(new QLabel(QStringLiteral("Start &Time"), this), edtStartTime);
    // QFormLayout sets a buddy by itself only for labels it makes from a text. These were made by
    // hand, so the mnemonics need the buddy set here.
    static_cast<QLabel*>(start->labelForField(edtStartDate))->setBuddy(edtStartDate);
    static_cast<QLabel*>(start->labelForField(edtStartTime))->setBuddy(edtStartTime);

    auto* rgPeriod = Named(new QGroupBox(QStringLiteral("&Period Type: "), this), "rgPeriod");
    rbDays = Named(new QRadioButton(QStringLiteral("Every Selected Da&ys"), rgPeriod), "rbDays");
    rbWeek = Named(new QRadioButton(QStringLiteral("Every Selected Days of &Week"), rgPeriod), "rbWeek");
    rbMonth = Named(new QRadioButton(QStringLiteral("Every &Month"), rgPeriod), "rbMonth");
    auto* periods = new QButtonGroup(this);
    auto* periodLayout = new QVBoxLayout(rgPeriod);
    int id = 0;
    for (QRadioButton* button : {rbDays, rbWeek, rbMonth}) {
        periods->addButton(button, id++);
        periodLayout->addWidget(button);
    }
    periodLayout->addStretch();

    // The pages are added in the order days (0), week (1), month (2), the numbers PeriodChanged
    // sets. A new page has to go to the end or change both places.
    nbPeriod = Named(new QStackedWidget(this), "nbPeriod");
    auto* daysPage = new QWidget(nbPeriod);
    SpinEdit1 = Named(new QSpinBox(daysPage), "SpinEdit1");
    // The range keeps EveryDays between 1 and 365, so a schedule of every 0 days cannot be
    // entered.
    SpinEdit1->setRange(1, 365);
    auto* daysLayout = new QFormLayout(daysPage);
    auto* daysLabel = new QLabel(QStringLiteral("Number of Day&s:"), daysPage);
    daysLabel->setBuddy(SpinEdit1);
    daysLayout->addRow(daysLabel, SpinEdit1);
    nbPeriod->addWidget(daysPage);

    auto* weekPage = new QWidget(nbPeriod);
    CheckListBox1 = Named(new QListWidget(weekPage), "CheckListBox1");
    for (const char* day : DayNames) {
        // Creating the item with the list as its parent also appends it, which keeps the rows in
        // the order of DayNames.
        auto* item = new QListWidgetItem(QString::fromLatin1(day), CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    SpinEdit2 = Named(new QSpinBox(weekPage), "SpinEdit2");
    SpinEdit2->setRange(1, 52);
    auto* weekLabel = new QLabel(QStringLiteral("Select Day(s) of Wee&k:"), weekPage);
    weekLabel->setBuddy(CheckListBox1);
    auto* everyLabel = new QLabel(QStringLiteral("E&very"), weekPage);
    everyLabel->setBuddy(SpinEdit2);
    auto* every = new QHBoxLayout;
    every->addWidget(everyLabel);
    every->addWidget(SpinEdit2);
    every->addWidget(new QLabel(QStringLiteral("week(s)"), weekPage));
    every->addStretch();
    auto* weekLayout = new QVBoxLayout(weekPage);
    weekLayout->setContentsMargins(0, 0, 0, 0);
    weekLayout->addWidget(weekLabel);
    weekLayout->addWidget(CheckListBox1);
    weekLayout->addLayout(every);
    nbPeriod->addWidget(weekPage);
    nbPeriod->addWidget(new QWidget(nbPeriod));   // the month needs nothing more

    auto* period = new QHBoxLayout;
    period->addWidget(rgPeriod);
    period->addWidget(nbPeriod, 1);

    edBackupDir = Named(new QLineEdit(this), "edBackupDir");
    btnBrowse = Named(new QPushButton(QStringLiteral("..."), this), "btnBrowse");
    // Wide enough for four dots plus 16 pixels, so the three-dot caption fits in whatever font is
    // used.
    btnBrowse->setFixedWidth(btnBrowse->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    auto* dirRow = new QHBoxLayout;
    dirRow->addWidget(edBackupDir, 1);
    dirRow->addWidget(btnBrowse);
    edDescription = Named(new QLineEdit(this), "edDescription");
    edFileName = Named(new QLineEdit(QStringLiteral("Backup"), this), "edFileName");
    auto* files = new QFormLayout;
    auto* dirLabel = new QLabel(QStringLiteral("Backup &Directory:"), this);
    dirLabel->setBuddy(edBackupDir);
    auto* descLabel = new QLabel(QStringLiteral("Backup D&escription:"), this);
    descLabel->setBuddy(edDescription);
    auto* fileLabel = new QLabel(QStringLiteral("&File Name:"), this);
    fileLabel->setBuddy(edFileName);
    files->addRow(dirLabel, dirRow);
    files->addRow(descLabel, edDescription);
    files->addRow(fileLabel, edFileName);
    // The note appears only on a connection to a shared server; without a manager or a gateway the
    // form is built without it.
    if (Manage() && Manage()->Gateway() && IsSharedServer(Manage()->Gateway()->Connection())) {
        // The service holding the "sa" login runs on the server's machine and writes there.
        auto* where = Named(new QLabel(QStringLiteral("The update service on the server's machine makes these backups: the "
                                                      "directory is a folder of that machine."),
                                       this),
                            "lblServerMachine");
        where->setWordWrap(true);
        files->addRow(where);
    }

    btnOK = Named(new QPushButton(QStringLiteral("OK"), this), "btnOK");
    btnOK->setDefault(true);
    btnCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "btnCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(start);
    layout->addLayout(period);
    layout->addLayout(files);
    layout->addLayout(buttons);

    // Checked before the signal is connected, so PeriodChanged does not run and the month's page
    // is set by hand in the next line.
    rbMonth->setChecked(true);
    nbPeriod->setCurrentIndex(2);
    // One change of period toggles two buttons, one on and one off. Reacting only to the one going
    // on moves the page once.
    connect(periods, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            PeriodChanged();
    });
    connect(btnBrowse, &QPushButton::clicked, this, [this] { BrowseClicked(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { OkClicked(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(480, 420);
}

// Leaves FEditMode false, so OK schedules the task without deleting one first. The current time is
// set here because the constructor fills in only the date.
int TfrmBackupTaskEdit::AddTask(QWidget* owner)
{
    TfrmBackupTaskEdit dialog(owner);
    dialog.edtStartDate->SetValue(lw::Today());
    dialog.edtStartTime->setTime(QTime::currentTime());
    return lw::ui::ModalRunner::Exec(dialog);
}

// The task is loaded before the dialog is shown: when that throws, no window appears and the
// exception goes to the caller, where the task list's Guarded reports it.
int TfrmBackupTaskEdit::EditTask(QWidget* owner, const QString& taskName)
{
    TfrmBackupTaskEdit dialog(owner);
    dialog.LoadTask(taskName);
    return lw::ui::ModalRunner::Exec(dialog);
}

// Month is what remains when neither of the other two buttons is checked.
void TfrmBackupTaskEdit::PeriodChanged()
{
    nbPeriod->setCurrentIndex(rbDays->isChecked() ? 0 : rbWeek->isChecked() ? 1 : 2);
}

// Reads the controls of the hidden pages too. EveryDays, EveryWeeks and WeekDays are therefore
// filled for every period, and Period tells which of them count.
TBackupTaskValues TfrmBackupTaskEdit::Values() const
{
    TBackupTaskValues v;
    v.Description = edDescription->text();
    v.Directory = edBackupDir->text();
    v.FileName = edFileName->text();
    // The date edit holds a serial number, converted here to a calendar date; SetValues goes the
    // other way.
    v.StartDate = lw::SerialToDate(edtStartDate->Value());
    v.StartTime = edtStartTime->time();
    v.Period = rbDays->isChecked() ? TBackupTaskValues::Days : rbWeek->isChecked() ? TBackupTaskValues::Week : TBackupTaskValues::Month;
    v.EveryDays = SpinEdit1->value();
    v.EveryWeeks = SpinEdit2->value();
    for (int i = 0; i < 7; ++i)
        v.WeekDays[size_t(i)] = CheckListBox1->item(i)->checkState() == Qt::Checked;
    return v;
}

// The reverse of Values. The spin boxes pull a number outside their range to the nearest end, so
// an EveryDays of 0 shows as 1 and one of 400 as 365.
void TfrmBackupTaskEdit::SetValues(const TBackupTaskValues& v)
{
    edDescription->setText(v.Description);
    edBackupDir->setText(v.Directory);
    edFileName->setText(v.FileName);
    // An invalid date leaves the edit as it was, which is today in a new dialog.
    if (v.StartDate.isValid())
        edtStartDate->SetValue(lw::DateToSerial(v.StartDate));
    edtStartTime->setTime(v.StartTime);
    (v.Period == TBackupTaskValues::Days ? rbDays : v.Period == TBackupTaskValues::Week ? rbWeek : rbMonth)->setChecked(true);
    SpinEdit1->setValue(v.EveryDays);
    SpinEdit2->setValue(v.EveryWeeks);
    for (int i = 0; i < 7; ++i)
        CheckListBox1->item(i)->setCheckState(v.WeekDays[size_t(i)] ? Qt::Checked : Qt::Unchecked);
    // Checking a button that was already checked sends no signal, so the page is set here in any
    // case.
    PeriodChanged();
}

// Rebuilds the form's values from two queries, the job's schedule and its step. It starts from the
// form's own values, so whatever the server does not answer keeps its default.
void TfrmBackupTaskEdit::LoadTask(const QString& taskName)
{
    FEditMode = true;
    // The name the job has now, kept apart from the description the user may change. Loading
    // "Nightly" and renaming it to "Weekly" makes OK delete "Nightly" and schedule "Weekly".
    FTaskName = taskName;
    TAEDataProvider& gateway = Gateway();
    TBackupTaskValues v = Values();
    lw::db::RecordSetPtr rows;
    Variant result;
    gateway.OpenProc(rows, QStringLiteral("bk_get_task_info"), QStringLiteral("job_name"), {taskName}, result);
    if (rows && !rows->IsEmpty()) {
        rows->First();
        const auto value = [&](const char* name) { return rows->FieldByName(QString::fromLatin1(name)).AsInteger(); };
        // The five numbers fill the schedule by position, so their order has to stay that of its
        // fields.
        ApplyAgentSchedule({value("freq_type"), value("freq_interval"), value("freq_recurrence_factor"), value("active_start_date"),
                            value("active_start_time")},
                           v);
    }
    // The description is the job's name: Schedule sends it as job_name, so it is taken from there
    // and not from a query.
    v.Description = taskName;
    gateway.OpenProc(rows, QStringLiteral("bk_get_step_info"), QStringLiteral("job_name"), {taskName}, result);
    if (rows && !rows->IsEmpty()) {
        rows->First();
        // Directory and file name are read back from the text of the step's command. A command
        // without a literal leaves both at their defaults.
        if (const auto target = TBackupCommands::FirstLiteral(rows->FieldByName(QStringLiteral("command")).AsString()))
            TBackupCommands::SplitTarget(*target, v.Directory, v.FileName);
    }
    SetValues(v);
}

void TfrmBackupTaskEdit::BrowseClicked()
{
    QFileDialog dialog(this, QStringLiteral("Please specify a directory"), edBackupDir->text());
    dialog.setObjectName(QStringLiteral("BrowseDialog"));
    // Uses Qt's own dialog, not the platform's. ShowDirsOnly below works only together with the
    // Directory file mode.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Qt answers with forward slashes; on Windows "C:/Backup" becomes "C:\Backup" before it goes
    // into the edit.
    if (lw::ui::ModalRunner::Exec(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        edBackupDir->setText(QDir::toNativeSeparators(dialog.selectedFiles().first()));
}

// Creates the job from the values and opens no transaction of its own, so that OkClicked can put
// it in one with the deletion. Failures leave as exceptions.
void TfrmBackupTaskEdit::Schedule(const TBackupTaskValues& v)
{
    const TAgentSchedule s = AgentScheduleOf(v);
    const QString database = Manage()->DatabaseName();
    Variant result;
    // Names and values are matched by position: the eight names in the list and the eight values
    // below have to stay in the same order.
    Gateway().ExecProc(QStringLiteral("bk_schedule_task"),
                       QStringLiteral("job_name;command;database_name;freq_type;freq_interval;active_start_date;active_start_time;"
                                      "freq_recurrence_factor"),
                       {v.Description, TBackupCommands::ScheduledBackup(v.Directory, v.FileName, database), database, s.FreqType,
                        s.FreqInterval, s.StartDate, s.StartTime, s.RecurrenceFactor},
                       result);
}

// Checks, then stores, and reaches accept only when both succeed. A refusal or an exception
// returns earlier, which keeps the dialog open with the entries as typed.
void TfrmBackupTaskEdit::OkClicked()
{
    const TBackupTaskValues v = Values();
    try {
        // The directory is tested for being empty first, because a QDir of an empty path means the
        // current directory and would count as existing.
        if (const auto refusal = CheckBackupTask(v, ServerIsLocal(), !v.Directory.isEmpty() && QDir(v.Directory).exists())) {
            lw::ui::MessageBox::Show(refusal->Title, refusal->Text, mtError, lw::mbOK, std::nullopt, this);
            // The refusal names the control by its object name, so renaming a control here without
            // changing the rule would lose the focus silently.
            if (auto* focus = findChild<QWidget*>(QString::fromLatin1(refusal->Focus)))
                focus->setFocus();
            return;
        }
        if (!FEditMode) {
            Schedule(v);
        } else {
            TAEDataProvider& gateway = Gateway();
            // The deletion has to come first, because the new job usually has the same name. The
            // transaction brings the old one back when scheduling fails.
            gateway.BeginTrans();
            try {
                Variant result;
                gateway.ExecProc(QStringLiteral("bk_delete_task"), QStringLiteral("task_name"), {FTaskName}, result);
                Schedule(v);
                // Inside the inner try, so that a failing commit is rolled back as well.
                gateway.CommitTrans();
            } catch (...) {
                gateway.RollbackTrans();
                // Thrown on to the outer handlers, which show the message and keep the dialog
                // open.
                throw;
            }
        }
    } catch (const lw::EAbort&) {
        return;
    } catch (const std::exception& e) {
        lw::ui::Application::HandleException(e);
        return;
    }
    accept();
}
