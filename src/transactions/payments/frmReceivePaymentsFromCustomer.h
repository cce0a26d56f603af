#pragma once

// "Receive Payments": a payment received into a bank or cash account from one payer,
// or one check split over several customers; and the same window read-only for a
// received payment ("Receive Payments Details").

#include "transactions/common/CheckDialog.h"

#include "platform/db/RecordSet.h"

class QPlainTextEdit;
class TAECheck;

class TfrmReceivePaymentsFromCustomer : public TCheckDialog {
    Q_OBJECT
public:
    // id -1: a new payment; any other id: that register row in view mode. Errors while
    // showing the payment are reported, the window still opens.
    static TfrmReceivePaymentsFromCustomer* CreateByID(QWidget* owner, int id);
    // A loaded check (borrowed) opens view mode; nullptr a new payment.
    static TfrmReceivePaymentsFromCustomer* CreateWithPayment(QWidget* owner, TAECheck* check);
    ~TfrmReceivePaymentsFromCustomer() override;

    bool ViewMode() const { return FPayment != nullptr; }
    lw::db::MemTable* SplitRows() const { return FRows.get(); }
    lw::db::RecordSet* Customers() const { return FCustomers.get(); }
    // The current split row takes the customer of that ID (as a close-up of the lookup does).
    void ChooseCustomer(const QString& id);
    // F3: the "Lookup Keys" dialog over the customers for the current split row.
    void LookupCustomer();
    // After a split row is posted: empty rows go, the amount is the rows' sum.
    void SumRows();
    // Empties the window for the next payment; the account and split state stay.
    void ClearForNext() override;

    TEZComboBoxEx* cbPayer = nullptr;
    TEZComboBoxEx* cbAccountEP = nullptr;
    QLabel* lblReceiveFrom = nullptr;
    QLabel* lblAccountEP = nullptr;
    QLabel* lblSplit = nullptr;
    QLineEdit* edtCheckNumber = nullptr;
    QPlainTextEdit* mmDescription = nullptr;
    QCheckBox* cbxToDefaultBranch = nullptr;
    QCheckBox* cbxSplit = nullptr;
    lw::ui::DataGrid* grdMultiple = nullptr;

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TfrmReceivePaymentsFromCustomer(QWidget* owner, TAECheck* payment, std::unique_ptr<TAECheck> owned);
    void Open();
    void ShowPayment();
    void PayerChanged();
    void ApplySplit();
    bool Validate();
    // true: written (the window clears or closes); false: the window stays as it is.
    bool WriteSingle();
    bool WriteSplit();
    void FillRow(const QString& id);
    void BeforeRowPost();

    TAECheck* FPayment = nullptr;
    std::unique_ptr<TAECheck> FOwnedPayment;
    lw::db::RecordSetPtr FCustomers;
};
