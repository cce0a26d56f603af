#pragma once

// "Print Checks": the checks of the register that can be printed; the ticked ones go
// to the print settings.

#include "transactions/common/CheckTickPage.h"

class QButtonGroup;
class QRadioButton;

class TfrmPrintChecks : public TCheckTickPage {
    Q_OBJECT
public:
    // The show-flag values of "&View Checks:".
    static constexpr unsigned AllChecks = 58, PrintedChecks = 186, NotPrintedChecks = 314;

    explicit TfrmPrintChecks(QWidget* parent = nullptr);

    // Loads the rows of the chosen view and account, nothing ticked.
    void RefreshList() override;
    void ViewCheck() override;
    // Hands the ticked checks to the print settings.
    void PrintChecks();

    QRadioButton* rbAll = nullptr;
    QRadioButton* rbPrinted = nullptr;
    QRadioButton* rbNotPrinted = nullptr;
    QPushButton* btnClearAll = nullptr;

private:
    QButtonGroup* FView = nullptr;
};
