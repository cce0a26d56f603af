#pragma once

// The ledger's account filter: the kinds of rows to list (ticks kept in the user's
// "AccFilter" setting) and the grid of accounts, persons and account types to choose from.

#include "platform/core/Variant.h"
#include "platform/db/RecordSet.h"

#include <QDialog>

class QListWidget;
class QPushButton;
namespace lw::ui {
class DataGrid;
}

class TfrmAccountFilter : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAccountFilter(QWidget* owner = nullptr);
    ~TfrmAccountFilter() override;

    // The chosen row: present, its number (from 1) and its values.
    bool HasRow() const;
    int RowNumber() const;
    Variant RowValue(const char* field) const;
    void MoveToRow(int row);
    // Ticks an item (by its position) and refilters, as a click on its box does.
    void SetTicked(int item, bool ticked);
    // The grid's rows (filtered by the ticks).
    lw::db::RecordSet* Rows() const { return FRows.get(); }
    // The code each item of the list stands for.
    const QStringList& Codes() const { return FCodes; }

    QListWidget* lbFilter = nullptr;
    lw::ui::DataGrid* grdFilter = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QPushButton* btnDeselectAll = nullptr;
    QPushButton* btnSetFilter = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void ApplyTicks();
    void TickAll(bool ticked);

    QStringList FCodes;
    lw::db::RecordSetPtr FTypes;
    lw::db::RecordSetPtr FRows;
    bool FFilling = false;
};
