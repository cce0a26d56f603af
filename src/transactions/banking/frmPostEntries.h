#pragma once

// The "Post Entries" dialog: posts the unposted entries the user selects, those of one
// account, or those between two dates, all in one transaction.

#include "platform/db/RecordSet.h"

#include <QDialog>
#include <memory>

class QRadioButton;
class TAEOperation;
class TDataGridSorting;
class TEZComboBoxEx;
namespace lw::ui {
class DataGrid;
class DateEdit;
}

class TfrmPostEntries : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPostEntries(QWidget* owner = nullptr);
    ~TfrmPostEntries() override;

    lw::ui::DataGrid* List() const { return grdView; }
    lw::db::RecordSet* NotPosted() const { return FList.get(); }

    void done(int result) override;

private:
    void KindChanged();
    // Posts what the chosen kind names; false (nothing posted) when a date is refused or a call fails.
    bool Post();

    lw::ui::DataGrid* grdView;
    QRadioButton *rbtnSelect, *rbtnAccount, *rbtnDate;
    TEZComboBoxEx* cbAccount;
    lw::ui::DateEdit *edtDateFrom, *edtDateTo;
    std::unique_ptr<TAEOperation> FOperation;
    lw::db::RecordSetPtr FList;
    std::unique_ptr<TDataGridSorting> FSorting;
};
