#pragma once

// The "Adjustments" window: every adjustment that links an amount of one journal
// entry to another, both directions, voided ones included, each with its state.

#include "platform/core/Variant.h"
#include "platform/db/RecordSet.h"

#include <QDialog>
#include <memory>

class QLineEdit;
class TDataGridSorting;
namespace lw::ui {
class DataGrid;
}

class TfrmShowAdjustments : public QDialog {
    Q_OBJECT
public:
    explicit TfrmShowAdjustments(QWidget* owner = nullptr);
    ~TfrmShowAdjustments() override;

    // Creates the window and reads the entry's adjustments; errors reach the caller.
    static std::unique_ptr<TfrmShowAdjustments> CreateForOperation(QWidget* owner, int operationId);

    // Reads the entry's adjustments; errors reach the caller.
    void LoadOperation(int operationId);
    lw::db::RecordSet* Adjustments() const { return FAdjustments.get(); }
    lw::ui::DataGrid* Grid() const { return FGrid; }
    // The text colour of a row of that status.
    static QColor StatusColor(const QString& status);

private:
    // The current row's ENTRY_ID; Null without a row.
    Variant CurrentEntry() const;
    void GoToSource();
    void ShowEntryAdjustments();

    lw::db::RecordSetPtr FAdjustments;
    QLineEdit* FOperationID = nullptr;
    lw::ui::DataGrid* FGrid = nullptr;
    std::unique_ptr<TDataGridSorting> FSorting;
};
