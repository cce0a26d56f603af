#pragma once

// What the check editors (Write Check, Receive Payments) share beyond their frame:
// the controls both have, the split rows whose VALUE sums into the amount, and
// staying open for the next check after a write.

#include <QDialog>
#include <initializer_list>
#include <memory>

class QBoxLayout;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class TAEDataProvider;
class TEZComboBoxEx;
namespace lw::db {
class MemTable;
}
namespace lw::ui {
class CurrencyEdit;
class DataGrid;
class DateEdit;
}

class TCheckDialog : public QDialog {
    Q_OBJECT
public:
    // Empties the window for the next check.
    virtual void ClearForNext() = 0;

    TEZComboBoxEx* cbAccount = nullptr;
    QLineEdit* edtReferenceNo = nullptr;
    lw::ui::DateEdit* edtDate = nullptr;
    lw::ui::CurrencyEdit* edtAmount = nullptr;
    QLabel* lblAmount = nullptr;
    QCheckBox* cbxStayOpen = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    // A fixed dialog with a title and a close button, named name.
    TCheckDialog(QWidget* owner, const QString& name, const QString& title);

    // Adds the bottom row: "&Stay open" on the left, ok (the default) and cancel on the
    // right, wired to accept and reject.
    void AddStayOpenButtons(QBoxLayout* layout, const QString& ok, const QString& cancel);
    // Remembers "Stay open" under the window's name; for the windows' destructors, so a
    // window that failed to open remembers nothing.
    void RememberStayOpen();
    // Puts the split rows in edit: the current row, or a new one when there is none; a
    // row already in edit stays as it is.
    void EditSplitRow();
    // Down on the last row, or Insert, appends a split row as the grid's arrow keys
    // do; true when it did.
    bool AppendSplitRowOnKey(const QKeyEvent& key, lw::ui::DataGrid* grid);
    // Drops the posted row when every field of blankFields is empty, then puts the rows'
    // VALUE sum into the amount; the current row is kept.
    void SumSplitRows(std::initializer_list<const char*> blankFields);
    // Deletes every split row without summing.
    void ClearSplitRows();
    // After a write: the window clears for the next check when it stays open, else closes.
    void CloseOrStayOpen(int result);

    std::unique_ptr<lw::db::MemTable> FRows;
    bool FSumming = false;
};
