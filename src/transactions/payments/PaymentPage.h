#pragma once

// The page "Pay Bills" and "Payments and Charges Reconciliation" are made of: a
// person's open charges over its payments or credits, both marked in check-box grids
// and capped to what was loaded, and the entries an apply writes between them.

#include "transactions/payments/PayBillsRules.h"

#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"
#include "platform/db/MemTable.h"
#include "platform/db/RecordSet.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

class QLabel;
class QPushButton;
class QVBoxLayout;
class TAEDataProvider;
class TAEOperation;
class TAEPerson;
class TDBCheckBoxedGrid;
class TEZComboBoxEx;
namespace lw::ui {
class DateEdit;
}

class TPaymentPage : public QWidget {
    Q_OBJECT
public:
    ~TPaymentPage() override;
    // Reads the person's charges and credits again.
    virtual void Reload() = 0;

    lw::db::MemTable* Bills() const { return FBills.get(); }
    lw::db::MemTable* Credits() const { return FCredits.get(); }
    TDBCheckBoxedGrid* BillsGrid() const { return grdBills; }
    TDBCheckBoxedGrid* CreditsGrid() const { return grdCredits; }
    TPayTotals Totals() const { return FTotals; }

protected:
    explicit TPaymentPage(QWidget* owner);

    // The totals again after a mark or an amount changed.
    virtual void AmountsChanged() = 0;
    // Checks and writes back the amounts of an edited charge row.
    virtual void BillBeforePost(lw::db::MemTable& table) = 0;
    // A DISCOUNT or INTEREST of the current charge row as the walks read it.
    virtual Currency ChargeAmount(const char* field) const;

    // Reload, then the totals.
    void Refresh();
    // Saves the window's state and unbinds the grids; for the pages' destructors, so a
    // page that failed to open saves nothing.
    void ClosePage();
    // The controls of the header, each with its label (returned, the buddy set).
    QLabel* AddDateEdit();
    QLabel* AddPersonCombo(TEZComboBoxEx*& combo, const QString& caption, const char* name);
    void AddRefreshButton();
    // The apply button ("btnAdjust") alone at the right of a row under the layout.
    void AddApplyButton(QVBoxLayout* layout, const QString& caption);
    // The charges grid ("Pay" marks), then the credits grid ("Select" marks) under its
    // title, added to the page; any key starts editing a cell.
    void AddGrids(QWidget* page, QVBoxLayout* pageLayout, const QString& creditsTitle);
    // The charge rows into the charges grid; each may settle at most its mostField as loaded.
    void LoadCharges(lw::db::RecordSet& rows, const char* mostField, const QStringList& editable, const QStringList& asText = {});
    // The credit rows into the credits grid; USABLE_AMOUNT may be edited up to what was loaded.
    void LoadCredits(lw::db::RecordSet& rows, const char* adjustedTitle, int adjustedWidth);
    // ADJUST of the edited charge checked with its discount and interest against the most
    // it may settle, the warning shown and ADJUST written back.
    TChargeCheck CheckCharge(lw::db::MemTable& table, const Variant& discount, const Variant& interest);
    // The charge rows with their marks (and, when asked, their entries); also calls
    // alsoRead at each row. The current row is kept.
    std::vector<TPayCharge> ChargeRows(std::vector<int>* operations = nullptr, const std::function<void()>& alsoRead = {}) const;
    std::vector<TPayCredit> CreditRows(std::vector<int>* operations = nullptr) const;
    // Posts the grids' edits; false, after saying why, when the date cannot take entries.
    bool ReadyToApply();

    lw::ui::DateEdit* dtpEntryDate = nullptr;
    QPushButton* btnRefresh = nullptr;
    QPushButton* btnAdjust = nullptr;
    TDBCheckBoxedGrid* grdBills = nullptr;
    TDBCheckBoxedGrid* grdCredits = nullptr;

    std::unique_ptr<lw::db::MemTable> FBills;
    std::unique_ptr<lw::db::MemTable> FCredits;
    // The most that may be settled per entry, as loaded.
    QHash<int, Currency> FMostCharge, FMostCredit;
    TPayTotals FTotals;

private:
    void CreditBeforePost(lw::db::MemTable& table);

    QMetaObject::Connection FLeaveGrids;
};
