/*
 * Starts a backup or a restore at once and keeps a table of the scheduled backup tasks. The table
 * is filled from a stored procedure, and adding, editing and deleting each end by reading it
 * again, so it shows what the server holds and not what the dialog assumes. A task is addressed by
 * its name, taken from the first column of the current row. The handlers run inside one wrapper
 * that turns exceptions into messages, and a successful restore closes this dialog and then the
 * main window.
 */
#include "masterdata/company/frmBackup.h"

#include "masterdata/company/Backup.h"
#include "masterdata/company/BackupRules.h"
#include "masterdata/company/frmBackupTaskEdit.h"

#include "controls/manager/IManage.h"
#include "engine/operations/AEDataProvider.h"
#include "platform/core/Exception.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/widgets/WidgetMakers.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMdiArea>
#include <QMetaObject>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using lw::ui::Named;

namespace {

// Sent to the server as the category_name argument when the list is read, so it is data and not a
// caption to reword.
const char* const TaskCategory = "Accounting Backup";

}  // namespace

TfrmBackup::TfrmBackup(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(QStringLiteral("Backup/Restore Accounting Database"));

    btnBackup = Named(new QPushButton(QStringLiteral("Do &Backup Now"), this), "btnBackup");
    btnRestore = Named(new QPushButton(QStringLiteral("&Restore Now"), this), "btnRestore");
    auto* now = new QHBoxLayout;
    now->addWidget(btnBackup);
    now->addWidget(btnRestore);
    now->addStretch();

    auto* group = Named(new QGroupBox(QStringLiteral("Shedule Backup Tasks"), this), "gbScheduled");
    grdScheduled = Named(new QTableWidget(0, 3, group), "grdScheduled");
    grdScheduled->setHorizontalHeaderLabels({QStringLiteral("Name of Schedule"), QStringLiteral("Next run date"), QStringLiteral("Next run time")});
    grdScheduled->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdScheduled->setSelectionMode(QAbstractItemView::SingleSelection);
    grdScheduled->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdScheduled->verticalHeader()->hide();
    // Column widths are counted in average characters so that they follow the font: at 7 pixels a
    // character the name column gets 27 * 7 + 8 = 197 pixels.
    const int character = grdScheduled->fontMetrics().averageCharWidth();
    grdScheduled->setColumnWidth(0, 27 * character + 8);
    grdScheduled->setColumnWidth(1, 20 * character);
    grdScheduled->setColumnWidth(2, 20 * character);
    grdScheduled->horizontalHeader()->setStretchLastSection(true);
    btnAdd = Named(new QPushButton(QStringLiteral("&Add"), group), "btnAdd");
    btnEdit = Named(new QPushButton(QStringLiteral("&Edit"), group), "btnEdit");
    btnDelete = Named(new QPushButton(QStringLiteral("&Delete"), group), "btnDelete");
    auto* taskButtons = new QVBoxLayout;
    taskButtons->addWidget(btnAdd);
    taskButtons->addWidget(btnEdit);
    taskButtons->addWidget(btnDelete);
    taskButtons->addStretch();
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(grdScheduled, 1);
    groupLayout->addLayout(taskButtons);

    btnClose = Named(new QPushButton(QStringLiteral("&Close"), this), "btnClose");
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(now);
    layout->addWidget(group, 1);
    layout->addLayout(bottom);
    resize(80 * character + 120, 320);

    // Qt does not support exceptions leaving a slot, so the handlers that can reach the server or
    // open another dialog go through Guarded.
    connect(btnBackup, &QPushButton::clicked, this, [this] { Guarded([this] { BackupClicked(); }); });
    connect(btnRestore, &QPushButton::clicked, this, [this] { Guarded([this] { RestoreClicked(); }); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { Guarded([this] { AddClicked(); }); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { Guarded([this] { EditClicked(); }); });
    connect(grdScheduled, &QTableWidget::cellDoubleClicked, this, [this] { Guarded([this] { EditClicked(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { Guarded([this] { DeleteClicked(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // Guarded here too: when reading the tasks fails, the user gets the message and the dialog
    // still opens, with Backup and Restore usable.
    Guarded([this] { LoadTasks(); });
}

// Runs a handler and ends its exceptions here. EAbort is dropped without a message; other standard
// exceptions go to the application's handler. The template can stay in this source file because it
// is private and used only here.
template <class F>
void TfrmBackup::Guarded(F&& action)
{
    try {
        action();
    } catch (const lw::EAbort&) {
    } catch (const std::exception& e) {
        lw::ui::Application::HandleException(e);
    }
}

// Empties the table and disables Edit and Delete before anything else, so each early return leaves
// a consistent empty list. The buttons come back only when at least one row was added.
void TfrmBackup::LoadTasks()
{
    grdScheduled->setRowCount(0);
    btnEdit->setEnabled(false);
    btnDelete->setEnabled(false);
    TAEDataProvider* gateway = Manage() ? Manage()->Gateway() : nullptr;
    if (!gateway)
        return;
    lw::db::RecordSetPtr rows;
    Variant result;
    gateway->OpenProc(rows, QStringLiteral("bk_get_scheduled_tasks"), QStringLiteral("category_name"), {QString::fromLatin1(TaskCategory)},
                      result);
    if (!rows)
        return;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const int row = grdScheduled->rowCount();
        grdScheduled->insertRow(row);
        auto* name = new QTableWidgetItem(rows->FieldByName(QStringLiteral("NAME")).AsString());
        // The job's id travels with the row under UserRole, while the handlers here address the
        // task by the name in the cell's text.
        name->setData(Qt::UserRole, rows->FieldByName(QStringLiteral("JOB_ID")).AsString());
        grdScheduled->setItem(row, 0, name);
        grdScheduled->setItem(row, 1, new QTableWidgetItem(NextRunDateText(rows->FieldByName(QStringLiteral("NEXT_RUN_DATE")).AsString())));
        grdScheduled->setItem(row, 2, new QTableWidgetItem(NextRunTimeText(rows->FieldByName(QStringLiteral("NEXT_RUN_TIME")).AsString())));
    }
    if (grdScheduled->rowCount() > 0) {
        // Selecting the row also makes it the current one, which CurrentTask reads. After a reload
        // the first task is therefore selected, not the one worked on before.
        grdScheduled->selectRow(0);
        btnEdit->setEnabled(true);
        btnDelete->setEnabled(true);
    }
}

// The name in the current row, or an empty string when no row is current; the callers take an
// empty name as nothing to do.
QString TfrmBackup::CurrentTask() const
{
    const int row = grdScheduled->currentRow();
    const QTableWidgetItem* item = row >= 0 ? grdScheduled->item(row, 0) : nullptr;
    return item ? item->text() : QString();
}

void TfrmBackup::BackupClicked()
{
    TBackup backup(this);
    backup.DoBackup();
}

bool TfrmBackup::OtherWindowsOpen() const
{
    // Without a manager an empty TMainWindow stands in, whose missing MDI area the next test
    // passes over.
    const IManage::TMainWindow main = Manage() ? Manage()->MainWindow() : IManage::TMainWindow{};
    if (main.MdiArea && !main.MdiArea->subWindowList().isEmpty())
        return true;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && !window->parentWidget() && window != main.Window && window != this && window->isWindow() &&
            !(window->windowFlags() & (Qt::Popup | Qt::ToolTip)))
            return true;
    return false;
}

// Refuses while child windows are open, since they would go on showing data read before the
// restore. When DoRestore answers false the dialog simply stays open.
void TfrmBackup::RestoreClicked()
{
    if (OtherWindowsOpen()) {
        lw::ui::MessageBox::Show(QStringLiteral("Restore operation"),
                                 QStringLiteral("Before executing restore operation you have to close all opened Ledgerwick child windows."),
                                 mtWarning, lw::mbOK, std::nullopt, this);
        return;
    }
    TBackup backup(this);
    if (!backup.DoRestore())
        return;
    // The program ends: the main window closes once this window is gone.
    accept();
    // Queued, because a direct call would close the main window while this handler and the
    // dialog's modal loop are still on the stack.
    if (QWidget* main = Manage() ? Manage()->MainWindow().Window : nullptr)
        QMetaObject::invokeMethod(main, "close", Qt::QueuedConnection);
}

void TfrmBackup::AddClicked()
{
    // The dialog's result is not looked at: the list is read again even after Cancel, which only
    // costs a query.
    TfrmBackupTaskEdit::AddTask(this);
    LoadTasks();
}

void TfrmBackup::EditClicked()
{
    const QString task = CurrentTask();
    if (task.isEmpty())
        return;
    TfrmBackupTaskEdit::EditTask(this, task);
    LoadTasks();
}

void TfrmBackup::DeleteClicked()
{
    const QString task = CurrentTask();
    if (task.isEmpty())
        return;
    // Only an explicit Yes goes on; another answer leaves the task alone.
    if (lw::ui::MessageBox::Show(QString(), QStringLiteral("Do you really want to delete this task?"), mtConfirmation, lw::mbYes | lw::mbNo,
                                 std::nullopt, this) != mrYes)
        return;
    Variant result;
    // A name can come only from a row that LoadTasks added, and that needed a manager with a
    // gateway, so neither is tested again.
    Manage()->Gateway()->ExecProc(QStringLiteral("bk_delete_task"), QStringLiteral("task_name"), {task}, result);
    LoadTasks();
}
