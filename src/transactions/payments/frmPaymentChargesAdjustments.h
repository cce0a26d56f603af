#pragma once

// The vendor payments and charges history: payments, charges, the adjustments that
// link them, both together and a statement of account, with the commands that open
// a source and take an application back.

#include "transactions/payments/PaymentHistoryRules.h"
#include "codes/LedgerCodes.h"
#include "transactions/common/RegisterListModel.h"

#include "platform/core/Variant.h"

#include <QWidget>
#include <memory>

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TAEAdjustmentRegistry;
class TAEApplicationSecurity;
class TAEDataProvider;
class TAEOperationRegistry;
class TAEStatementOfAccountRegistry;
class TEZComboBoxEx;
class TPage;
class TRefreshInspector;
namespace lw::db {
class MemTable;
}
namespace lw::ui {
class DataGrid;
class DateEdit;
class OwnerDataView;
}  // namespace lw::ui

// What differs between the vendor and the customer window: data, not code.
struct TPaymentHistorySetup {
    struct TButton {
        const char* Name;
        QString Caption;
    };
    QString Caption;
    bool Customer = false;
    // The person box.
    QString PersonGroup, ComboName, Collection, ComboFilter, ExtraItem, ToLabel;
    // The registers' fixed filter values.
    int PersonType = 1;                 // the operation filter's selector: 0 customers, 1 vendors
    QString AccountType;
    int PaymentsDebitCredit = 1, ChargesDebitCredit = 2;
    int AdjustmentType = lw::codes::VendorPaymentAdjustment;
    bool PaymentAdjustmentsPoReceipts = true;   // "show_po_receipts_src"
    bool ChargeAdjustmentsPoReceipts = true;    // "show_po_receipts_dest"
    QString ChargeSide;                 // PLUS_SIDE of a charge in the consolidated list
    // The statement report.
    QString ReportPackage, ReportName;
    // Groups, lists and buttons that the customer window names otherwise.
    QString PaymentsGroup, PaymentAdjustmentsGroup;
    const char* PaymentsPage = "tsPaymentsAdjustments";
    const char* PaymentAdjustmentsList = "lvPaymentsAdjustments";
    TButton UnapplyPayment, ViewPayment, UnapplyPaymentAdjustment, ViewPaymentCharge, ViewCharge, UnapplyCharge,
        ViewChargePayment, UnapplyChargeAdjustment;
    QVector<TRegisterColumn> Payments, PaymentAdjustments, Charges, ChargeAdjustments, Consolidated;
    // The statement grid: the 0-30 days field and the titles and widths of the shown fields.
    QString Arrears0To30Field = QStringLiteral("CURRENT_ARREARS");
    QString PersonCodeTitle, PersonNameTitle;
    QVector<int> StatementWidths;   // characters, in the grid's field order
};

class TfrmPaymentChargesAdjustments : public QWidget {
    Q_OBJECT
public:
    enum { PaymentsPage = 0, ChargesPage = 1, ConsolidatedPage = 2, StatementPage = 3 };

    explicit TfrmPaymentChargesAdjustments(QWidget* parent = nullptr);
    ~TfrmPaymentChargesAdjustments() override;

    // Load the page now (and clear its flag); the same only when it is dirty.
    virtual void RefreshPage(TRefreshInspector& inspector, TPage& page);
    virtual void RefreshPageIfDirty(TRefreshInspector& inspector, TPage& page);

    TRefreshInspector* Inspector() const { return FInspector.get(); }
    TAEOperationRegistry* PaymentsRegister() const { return FPayments.get(); }
    TAEAdjustmentRegistry* PaymentAdjustmentsRegister() const { return FPaymentAdjustments.get(); }
    TAEOperationRegistry* ChargesRegister() const { return FCharges.get(); }
    TAEAdjustmentRegistry* ChargeAdjustmentsRegister() const { return FChargeAdjustments.get(); }
    TAEOperationRegistry* ConsolidatedRegister() const { return FConsolidated.get(); }
    TAEStatementOfAccountRegistry* StatementRegister() const { return FStatement.get(); }
    lw::db::MemTable* StatementTable() const { return FStatementTable.get(); }
    const TStatementTotals& StatementTotals() const { return FTotals; }
    bool RefreshOnPageChange() const { return FRefreshOnPageChange; }

protected:
    TfrmPaymentChargesAdjustments(const TPaymentHistorySetup& setup, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One side of the window: payments (page 0) or charges (page 1) with their adjustments.
    struct TSide {
        int Page = 0;
        TAEOperationRegistry* Operations = nullptr;
        TAEAdjustmentRegistry* Adjustments = nullptr;
        lw::ui::OwnerDataView* List = nullptr;
        lw::ui::OwnerDataView* AdjustmentList = nullptr;
        TRegisterListModel* Model = nullptr;
        TRegisterListModel* AdjustmentModel = nullptr;
        QButtonGroup* Showing = nullptr;
        // The selected operation or adjustment; nullptr for none.
        TAERegestryRecord* SelectedOperation() const;
        TAERegestryRecord* SelectedAdjustment() const;
    };

    void BuildControls();
    QWidget* BuildSidePage(TSide& side, const QString& radioTitle, const QStringList& radioItems, const QString& group,
                           const QString& adjustmentGroup, const char* listName, const char* adjustmentListName,
                           QPushButton* listButtons[2], QPushButton* adjustmentButtons[2]);
    lw::ui::OwnerDataView* MakeList(const char* name, TRegisterListModel* model);
    QPushButton* MakeButton(const TPaymentHistorySetup::TButton& button);
    void BuildMenus();
    void CreateRegisters();
    void ApplyRights();
    bool Allowed(const QString& right) const;
    TAEApplicationSecurity* Security() const;

    void Refresh();
    void PageChanged(int index);
    void LoadSide(TSide& side, int showingSelector);
    void LoadConsolidated();
    void LoadStatement();
    void FillStatement();
    void SortStatement(const QString& fieldName);
    void SortList(TRegisterListModel* model, lw::ui::OwnerDataView* list, int column);
    void ShowStatementFooter();
    void PlaceBalance();

    void PaymentSelected();
    void PaymentAdjustmentSelected();
    void ChargeSelected();
    void ChargeAdjustmentSelected();
    void ConsolidatedSelected();
    void SideSelected(TSide& side);
    void SyncMenus();

    void OpenSource(const Variant& operationId, bool inLedger);
    void OpenSelectedSource(TSide& side, bool inLedger);
    // The entry at the other end of the side's selected adjustment.
    void OpenAdjustedSource(TSide& side);
    // Enables the adjustment commands of the side for a selected adjustment and the rights.
    void AdjustmentSelected(TSide& side, QPushButton* unapply, QPushButton* view, const QString& viewRight, QAction* goTo,
                            const QString& goToRight);
    void UnapplyAll(TSide& side, const QString& question);
    void UnapplyOne(TSide& side);
    void DeleteOperation(TSide& side, const QString& adjustedQuestion, const QString& question);
    void GoToAdjustmentTarget(TSide& fromSide);
    void GoTo(TSide& side, const QString& target, int change);
    bool SelectTarget(TSide& side, const QString& target);
    void ConsolidatedGoTo();
    void PrintStatement();
    void StatementSource();
    bool IsConsolidatedCharge(TAERegestryRecord& row) const;

    TPaymentHistorySetup FSetup;
    std::unique_ptr<TRefreshInspector> FInspector;
    std::unique_ptr<TAEOperationRegistry> FPayments;
    std::unique_ptr<TAEAdjustmentRegistry> FPaymentAdjustments;
    std::unique_ptr<TAEOperationRegistry> FCharges;
    std::unique_ptr<TAEAdjustmentRegistry> FChargeAdjustments;
    std::unique_ptr<TAEOperationRegistry> FConsolidated;
    std::unique_ptr<TAEStatementOfAccountRegistry> FStatement;
    std::unique_ptr<lw::db::MemTable> FStatementTable;
    TSide FPaymentSide, FChargeSide;
    bool FRefreshOnPageChange = false;
    bool FStatementSorted = false;
    bool FShown = false;
    TStatementTotals FTotals;

    TEZComboBoxEx* FPerson = nullptr;
    lw::ui::DateEdit* FFrom = nullptr;
    lw::ui::DateEdit* FTo = nullptr;
    QLabel* FFromLabel = nullptr;
    QTabWidget* FPages = nullptr;
    QButtonGroup* FConsolidatedShowing = nullptr;
    lw::ui::OwnerDataView* FConsolidatedList = nullptr;
    TRegisterListModel* FConsolidatedModel = nullptr;
    lw::ui::DataGrid* FStatementGrid = nullptr;
    QLabel* FBalanceLabel = nullptr;
    QPushButton* FUnapplyPayment = nullptr;
    QPushButton* FViewPayment = nullptr;
    QPushButton* FUnapplyPaymentAdjustment = nullptr;
    QPushButton* FViewPaymentCharge = nullptr;
    QPushButton* FViewCharge = nullptr;
    QPushButton* FUnapplyCharge = nullptr;
    QPushButton* FViewChargePayment = nullptr;
    QPushButton* FUnapplyChargeAdjustment = nullptr;
    QPushButton* FGoTo = nullptr;
    QAction* FPaymentLedger = nullptr;
    QAction* FDeletePayment = nullptr;
    QAction* FGoToCharge = nullptr;
    QAction* FChargeLedger = nullptr;
    QAction* FDeleteCharge = nullptr;
    QAction* FGoToPayment = nullptr;
    QAction* FConsolidatedGoTo = nullptr;
    // Pop-up items that mirror a button.
    QVector<std::pair<QAction*, QPushButton*>> FMirrors;
};

// The setups of the vendor and the customer window.
TPaymentHistorySetup VendorHistorySetup();
TPaymentHistorySetup CustomerHistorySetup();
