#pragma once

#include <QDialog>

class QPushButton;
class QTableWidget;

// "Backup/Restore Accounting Database": backs up and restores the database now and
// keeps the list of scheduled backup tasks. Opened modally by the main window for
// the server administrator.
class TfrmBackup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBackup(QWidget* owner);

    // Reads the task list again ("Accounting Backup").
    void LoadTasks();

    QPushButton* btnBackup;
    QPushButton* btnRestore;
    QTableWidget* grdScheduled;
    QPushButton* btnAdd;
    QPushButton* btnEdit;
    QPushButton* btnDelete;
    QPushButton* btnClose;

private:
    void BackupClicked();
    void RestoreClicked();
    void AddClicked();
    void EditClicked();
    void DeleteClicked();
    QString CurrentTask() const;
    bool OtherWindowsOpen() const;
    template <class F> void Guarded(F&& action);
};
