#pragma once

// "Printed Check Items": the printed checks recorded for one check of the print
// settings' table, one at a time with their stub lines, to edit and save.

#include "platform/core/Variant.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TAEPrintedCheckRegistry;
class TCBUniversal;
namespace lw::db {
class MemTable;
}
namespace lw::ui {
class DataGrid;
class DateEdit;
}

class TfrmPrintedChecks : public QDialog {
    Q_OBJECT
public:
    // checks: the print settings' table of checks to print (borrowed); checkId: the
    // check to start with.
    TfrmPrintedChecks(QWidget* owner, lw::db::MemTable* checks, const Variant& checkId);
    ~TfrmPrintedChecks() override;

    TAEPrintedCheckRegistry* Registry() const { return FRegistry.get(); }
    lw::db::MemTable* Items() const { return rxMem.get(); }
    // Shows the printed checks of the check chosen in "Print Check:", on the one of
    // that id (0: the last one).
    void Load(int printedCheckId);
    // Moves to the printed check at that position (clamped) and shows it.
    void MoveTo(int position);
    int Position() const { return FPosition; }
    // "&Save": the header, the deleted and every stub line in one transaction; false
    // after a failure (shown, nothing stored).
    bool Save();
    // "&Delete Item ": the current stub line goes from the grid.
    void DeleteItem();

    TCBUniversal* cbPrintedChecks = nullptr;
    QLineEdit* edtPrintedNumber = nullptr;
    lw::ui::DateEdit* edtDate = nullptr;
    QCheckBox* cbxCurrentPrinting = nullptr;
    lw::ui::DataGrid* grdPrintedCheckItems = nullptr;
    QPushButton* btnFirst = nullptr;
    QPushButton* btnPrior = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnLast = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void ShowCurrent();
    void CurrentPrintingClicked();

    lw::db::MemTable* FChecks;
    int FCheckID;   // the check chosen in "Print Check:"
    std::unique_ptr<TAEPrintedCheckRegistry> FRegistry;
    std::unique_ptr<lw::db::MemTable> rxMem;
    int FPosition = -1;
};
