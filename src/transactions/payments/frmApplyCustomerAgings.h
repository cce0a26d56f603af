#pragma once

// The "Apply Customer Agings" dialog: the invoices whose aging interest is not fully
// applied at a date; the chosen amounts are applied together when it closes with OK.

#include "controls/manager/ManagedWindows.h"

#include "platform/db/MemTable.h"
#include "platform/db/RecordSet.h"

#include <QDialog>
#include <QString>
#include <memory>

class TDataGridSorting;
namespace lw::ui {
class DataGrid;
}

// A list of ids as the interest procedure takes it: "ALL" as it is, else without
// blanks and ending in ";" (empty stays empty).
QString AgingIdList(const QString& text);

class TfrmApplyCustomerAgings : public QDialog, public IApplyCustomerAgingsWindow {
    Q_OBJECT
public:
    explicit TfrmApplyCustomerAgings(QWidget* owner = nullptr);
    ~TfrmApplyCustomerAgings() override;

    // "ALL" or ids each followed by ";", and the date of the application.
    void Prepare(const QString& invoices, const QString& customers, lw::TDateTime date);
    // Opens the interests for the stored lists and date; errors reach the caller.
    void LoadInterests() override;
    // Some interest row has something left to apply; false without interests.
    bool HasUnappliedInterest() override;

    lw::db::MemTable* Agings() const { return FAgings.get(); }
    lw::ui::DataGrid* Grid() const { return FGrid; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillAgings();
    // Applies the selected rows in one transaction; false keeps the dialog open.
    bool ApplySelected();

    QString FInvoices, FCustomers;
    lw::TDateTime FDate = 0;
    lw::db::RecordSetPtr FInterests;
    std::unique_ptr<lw::db::MemTable> FAgings;
    lw::ui::DataGrid* FGrid = nullptr;
    std::unique_ptr<TDataGridSorting> FSorting;
};
