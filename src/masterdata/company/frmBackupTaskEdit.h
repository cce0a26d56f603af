#pragma once

#include "masterdata/company/BackupRules.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTimeEdit;
namespace lw::ui {
class DateEdit;
}

// "Add new task for backup": defines one scheduled backup task (a job with a
// schedule); in edit mode it replaces the task of that name in one transaction.
class TfrmBackupTaskEdit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBackupTaskEdit(QWidget* owner);

    // A new task starting today, now; shown modally. Answers the dialog's result.
    static int AddTask(QWidget* owner);
    // The task of that name, loaded and shown modally.
    static int EditTask(QWidget* owner, const QString& taskName);

    TBackupTaskValues Values() const;
    void SetValues(const TBackupTaskValues& values);
    void LoadTask(const QString& taskName);

    lw::ui::DateEdit* edtStartDate;
    QTimeEdit* edtStartTime;
    QRadioButton* rbDays;
    QRadioButton* rbWeek;
    QRadioButton* rbMonth;
    QStackedWidget* nbPeriod;
    QSpinBox* SpinEdit1;
    QListWidget* CheckListBox1;
    QSpinBox* SpinEdit2;
    QLineEdit* edBackupDir;
    QPushButton* btnBrowse;
    QLineEdit* edDescription;
    QLineEdit* edFileName;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    void PeriodChanged();
    void BrowseClicked();
    void OkClicked();
    void Schedule(const TBackupTaskValues& values);

    bool FEditMode = false;
    QString FTaskName;
};
