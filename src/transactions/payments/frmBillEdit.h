#pragma once

// The bill dialog: a new vendor's or payee's bill with its expense lines and an optional
// schedule, stored with its journal entry in one transaction; or a stored bill, of
// which only the number, the date and the schedule change.

#include "transactions/payments/BillRules.h"

#include "platform/db/MemTable.h"
#include "platform/db/RecordSet.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class TAEBill;
class TEZComboBoxEx;
namespace lw::ui {
class CurrencyEdit;
class DataGrid;
class DateEdit;
}

class TfrmBillEdit : public QDialog {
    Q_OBJECT
public:
    // billId 0: a new bill; else the stored bill, loaded.
    static std::unique_ptr<TfrmBillEdit> CreateByID(QWidget* owner, int billId);
    explicit TfrmBillEdit(QWidget* owner = nullptr, int billId = 0);
    ~TfrmBillEdit() override;

    lw::db::MemTable* Lines() const { return FLines.get(); }
    TAEBill* Bill() const { return FBill.get(); }
    // The values OK checks, as the controls hold them.
    TBillValues Values() const;

    void done(int result) override;

private:
    void BuildControls();
    void ShowBill();
    void PersonChanged();
    void ScheduleChanged();
    void LineBeforePost(lw::db::MemTable& table);
    void LineAfterPost();
    void SumLines();
    QChar PeriodType() const;
    QString PeriodNumbers() const;
    int PeriodEvery() const;
    bool IsPayee() const;
    // Stores the bill (a new one, or the stored one's number, date and schedule); raises.
    void Store();
    std::unique_ptr<class TAEScheduledTask> Schedule() const;

    QLineEdit* edtBillNumber;
    lw::ui::DateEdit* edtDate;
    TEZComboBoxEx* cbPayTo;
    TEZComboBoxEx* cbAPAccount;
    QWidget* lblAPAccount;
    TEZComboBoxEx* cbTerms;
    QLineEdit* edtRefNo;
    lw::ui::CurrencyEdit* edtAmount;
    QPlainTextEdit* edtMemo;
    QCheckBox* cbxScheduleBill;
    QGroupBox* grpSchedule;
    lw::ui::DateEdit* edtStartDate;
    lw::ui::DateEdit* edtEndDate;
    QRadioButton* rgPeriod[4];
    QStackedWidget* pages;
    QSpinBox *upNDays, *upNWeek, *upNMonth;
    QListWidget *lstWeekDays, *lstMonthDays;
    QCheckBox* cbxWriteCheck;
    TEZComboBoxEx* cbBankAccount;
    lw::ui::DataGrid* grdTrans;

    std::unique_ptr<TAEBill> FBill;
    std::unique_ptr<lw::db::MemTable> FLines;
    lw::db::RecordSetPtr FAccounts;   // the lookup's accounts
};
