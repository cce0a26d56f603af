#pragma once

// "Print Checks": the checks of the register that can be printed; the ticked ones go
// to the print settings.

#include "platform/core/Currency.h"

#include <QWidget>
#include <memory>

class QButtonGroup;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class TAECheckRegistry;
class TAECheckRegistryRecord;
class TEZComboBoxEx;
class TRegisterTicks;
class TTickListModel;
namespace lw::ui {
class OwnerDataView;
}

class TfrmPrintChecks : public QWidget {
    Q_OBJECT
public:
    // The show-flag values of "&View Checks:".
    static constexpr unsigned AllChecks = 58, PrintedChecks = 186, NotPrintedChecks = 314;

    explicit TfrmPrintChecks(QWidget* parent = nullptr);
    ~TfrmPrintChecks() override;

    TAECheckRegistry* Registry() const { return FRegistry.get(); }
    TTickListModel* Model() const { return FModel; }
    int Count() const;
    Currency Balance() const;
    // Loads the rows of the chosen view and account, nothing ticked.
    void RefreshList();
    void SelectAll();
    void UnselectAll();
    // Flips the tick of the row at that list position.
    void ToggleRow(int position);
    // A click on a column title: sorts by it, ticks kept.
    void SortByColumn(int column);
    void ViewCheck();
    // Hands the ticked checks to the print settings.
    void PrintChecks();

    TEZComboBoxEx* cbAccount = nullptr;
    QRadioButton* rbAll = nullptr;
    QRadioButton* rbPrinted = nullptr;
    QRadioButton* rbNotPrinted = nullptr;
    lw::ui::OwnerDataView* lvChecks = nullptr;
    QLabel* lblCountValue = nullptr;
    QLabel* lblBalance = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QPushButton* btnClearAll = nullptr;
    QPushButton* btnRefresh = nullptr;
    QMenu* pmChecks = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowTotals();
    TAECheckRegistryRecord* RowAt(int position) const;

    std::unique_ptr<TAECheckRegistry> FRegistry;
    TTickListModel* FModel = nullptr;
    std::unique_ptr<TRegisterTicks> FTicks;
    QButtonGroup* FView = nullptr;
};
