#pragma once

// The log of one journal entry: who did what to it, through which procedure.

#include "platform/db/RecordSet.h"

#include <QDialog>

class QPushButton;
namespace lw::ui {
class DataGrid;
}

class TfrmOperLog : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOperLog(QWidget* owner = nullptr);
    ~TfrmOperLog() override;

    // The rows shown; the dialog keeps them.
    void SetLog(lw::db::RecordSetPtr rows);
    lw::db::RecordSet* Rows() const { return FRows.get(); }

    lw::ui::DataGrid* grdLog = nullptr;
    QPushButton* btnClose = nullptr;

private:
    lw::db::RecordSetPtr FRows;
};
