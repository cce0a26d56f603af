#pragma once

// "Deposit Funds": the receipts waiting in cash (undeposited-funds) accounts; the
// ticked ones go to Make Deposits.

#include "transactions/common/CheckTickPage.h"

class TfrmDepositFunds : public TCheckTickPage {
    Q_OBJECT
public:
    explicit TfrmDepositFunds(QWidget* parent = nullptr);

    // Loads the rows of the chosen cash account ("<All Accounts>": every one).
    void LoadList();
    void RefreshList() override;
    void ViewCheck() override;
    // Hands the ticked rows to Make Deposits.
    void DepositChecks();

    QPushButton* btnUnselectAll = nullptr;
};
