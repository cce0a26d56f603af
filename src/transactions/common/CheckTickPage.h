#pragma once

// A page listing checks of the register with a tick column and the count and sum of
// the ticked ones, which its one action hands on (Deposit Funds, Print Checks).

#include "transactions/common/RegisterTicks.h"

#include "platform/core/Currency.h"
#include "platform/core/Variant.h"

#include <QWidget>
#include <functional>
#include <memory>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QVBoxLayout;
class TAECheckRegistry;
class TAECheckRegistryRecord;
class TEZComboBoxEx;
class TTickListModel;
namespace lw::db {
class MemTable;
}
namespace lw::ui {
class OwnerDataView;
}

class TCheckTickPage : public QWidget {
    Q_OBJECT
public:
    ~TCheckTickPage() override;

    TAECheckRegistry* Registry() const { return FRegistry.get(); }
    TTickListModel* Model() const { return FModel; }
    int Count() const { return FTicks->Count(); }
    Currency Balance() const { return FTicks->Balance(); }
    void SelectAll();
    void UnselectAll();
    // Flips the tick of the row at that list position.
    void ToggleRow(int position);
    // A click on a column title: sorts by it, ticks kept.
    void SortByColumn(int column);
    virtual void RefreshList() = 0;
    virtual void ViewCheck() = 0;

    TEZComboBoxEx* cbAccount = nullptr;
    lw::ui::OwnerDataView* lvChecks = nullptr;
    QLabel* lblCountValue = nullptr;
    QLabel* lblBalance = nullptr;
    QMenu* pmChecks = nullptr;
    // The buttons both pages have, made by AddButtons.
    QPushButton* btnSelectAll = nullptr;
    QPushButton* btnRefresh = nullptr;
    QPushButton* btnOk = nullptr;

protected:
    using AmountText = std::function<QString(TAECheckRegistryRecord& row)>;
    using SetField = std::function<void(const char* name, const Variant& value)>;
    using FillRow = std::function<void(TAECheckRegistryRecord& row, const SetField& set)>;

    // Names the page and starts its top row with the "&Account:" group.
    TCheckTickPage(QWidget* parent, const QString& name, const QString& title);

    QPushButton* Button(const QString& text, const char* name);
    // Ends the top row with the "Count:" / "Balance:" group under that title.
    void AddTotals(const QString& title);
    // The row of buttons, wired to their actions: "&Select All", "&Unselect All" (named as
    // the page names it), "&Refresh" and the ok button (okText, act), which comes first or
    // last. Answers the unselect button.
    QPushButton* AddButtons(const QString& okText, bool okFirst, const char* unselectName, const std::function<void()>& act);
    // The register and its check list; key tells a row apart across sorts, amount is the Amount column.
    void AddCheckList(TRegisterTicks::KeyOf key, const AmountText& amount);
    // The list's menu: act (its default, also a double-click), View Check, Select All, Unselect All.
    void AddMenu(const QString& actText, const std::function<void()>& act);
    // Loads the rows of the account (empty: every one) with those flags, nothing ticked.
    void LoadRows(const QString& account, unsigned showFlags);
    // After the first load: the newest check numbers first, nothing ticked.
    void SortNewestFirst();
    // The page's action: warns with none when the list is empty, else runs handOver;
    // a failure is warned with its prefix.
    void HandOverTicked(const QString& none, const QString& failurePrefix, const std::function<void()>& handOver);
    // Appends a filled table row for each ticked check, the table left on its first row. False after
    // telling the user when a row could not be copied (failure's text) or none was ticked (pleaseTick).
    bool CopyTicked(lw::db::MemTable& table, const FillRow& fill, const std::function<QString(const std::exception&)>& failure,
                    const QString& pleaseTick);
    TAECheckRegistryRecord* RowAt(int position) const;
    void ShowTotals();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QVBoxLayout* FLayout = nullptr;
    QHBoxLayout* FTop = nullptr;
    std::unique_ptr<TAECheckRegistry> FRegistry;
    TTickListModel* FModel = nullptr;
    std::unique_ptr<TRegisterTicks> FTicks;
};
