#pragma once

// The A/R and A/P aging summaries: what each customer owes, or each vendor is owed, at
// one date, in the buckets 0-30, 31-60, 61-90 and over 90 days, less unapplied payments.

#include "controls/manager/ManagedWindows.h"
#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"
#include "platform/core/ScreenServices.h"
#include "platform/db/MemTable.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QGroupBox;
class QMenu;
class QPushButton;
class TAEPerson;
class TDataGridSorting;
class TEZComboBoxEx;
namespace lw::ui {
class DataGrid;
class DateEdit;
}

// What tells the two windows apart.
struct TAgingSummarySide {
    QString ObjectName, Caption, GroupCaption, PersonLabel;
    QString Collection, Filter, ExtraItem;
    bool Tree = false;             // the person lookup as a sorted tree
    QString NameField;             // the table's name field
    MsgDlgType NoDateIcon = mtInformation;
    QString Package, Report;
    bool ApplyAging = false;
    // The aging procedure through the window's business object.
    std::function<lw::db::RecordSetPtr(const TAEPerson&, const Variant& companyId, lw::TDateTime date)> Open;
};

class TfrmAgingSummary : public QWidget {
    Q_OBJECT
public:
    ~TfrmAgingSummary() override;

    // Refuses without a date; otherwise loads.
    void btnRefreshClick();
    void miPrintClick();

    // The six totals: 0-30, 31-60, 61-90, over 90, total, unapplied payments.
    const std::array<Currency, 6>& Totals() const { return FTotals; }
    lw::db::MemTable& Rows() { return FRows; }

    lw::ui::DateEdit* edtDate = nullptr;
    TEZComboBoxEx* cbPerson = nullptr;
    QPushButton* btnRefresh = nullptr;
    QPushButton* btnApplyAging = nullptr;   // A/R only
    lw::ui::DataGrid* grdGenView = nullptr;
    QMenu* pmGrid = nullptr;
    QAction* miPrint = nullptr;

protected:
    TfrmAgingSummary(const TAgingSummarySide& side, std::unique_ptr<TAEPerson> persons, QWidget* owner);
    // The selected person object, or none for the extra item.
    bool PersonChosen() const;

private:
    void Load();
    void UpdateFooter();

    TAgingSummarySide FSide;
    std::unique_ptr<TAEPerson> FPersons;
    lw::db::MemTable FRows;
    std::array<Currency, 6> FTotals{};
    std::unique_ptr<TDataGridSorting> FSorting;
};

class TfrmARAgingSummary : public TfrmAgingSummary, public IAgingSummaryWindow {
    Q_OBJECT
public:
    explicit TfrmARAgingSummary(QWidget* owner = nullptr);

    void btnApplyAgingClick();

    // IAgingSummaryWindow
    void SetPerson(const Variant& id) override;
    void SetDate(lw::TDateTime date) override;
    void Refresh() override { btnRefreshClick(); }
};

class TfrmAPAgingSummary : public TfrmAgingSummary {
    Q_OBJECT
public:
    explicit TfrmAPAgingSummary(QWidget* owner = nullptr);
};
