#pragma once

// The "Physical Adjustment" page: counted stock entered per branch inventory item,
// as a new quantity or a difference, and posted in one transaction.

#include "masterdata/items/PhysicalAdjustmentLines.h"

#include <QWidget>
#include <memory>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class TAEBusinessRule;
class TEZComboBoxEx;
class TEzAggregableObject;
class TEzAggregableObjectCollection;
class TLVEditingHelper;
class TLVEditor;
class TPhysicalAdjustmentModel;
namespace lw::ui {
class OwnerDataView;
}

class TfrmPhysicalAdjustment : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPhysicalAdjustment(QWidget* owner = nullptr);
    ~TfrmPhysicalAdjustment() override;

    // Writes a journal row and a posted entry per changed line, all or nothing; after
    // a success the page starts over, after a failure (shown) the lines stay.
    void btnApplyClick();

    const std::vector<std::unique_ptr<TItemObject>>& Lines() const { return FLines; }
    TLVEditingHelper* EditingHelper() const { return FEditing.get(); }
    TEzAggregableObjectCollection* Items() const { return FItems.get(); }

    TEZComboBoxEx* cbSubItems;
    lw::ui::OwnerDataView* lvSubItems;
    QLineEdit* edtNewStockQuantity;
    QLineEdit* edtNewSmallQuantity;
    QLineEdit* edtDiffStockQuantity;
    QLineEdit* edtDiffSmallQuantity;
    QPushButton* btnApply;
    QAction* miAdd;
    QAction* miDelete;

private:
    void StartOver();
    void LoadItems();
    void SetupEditors();
    void UpdateButtons();
    TItemObject* Line(int row) const;
    int RowOfItem(TEzAggregableObject* itemInfo, int except) const;
    void InsertLine(int index);
    void RemoveLine(int index);
    void SelectLine(int row);
    void RefreshRow(int row);
    void FillEditors(const TItemObject* line);
    void ShowComboItem(TEzAggregableObject* itemInfo);

    // The editing helper's events.
    void RowChanged(int row);
    void LeaveRow(int row);
    void EndEdit(int row, QWidget* control, int column);
    // The combo's pick for the selected line.
    void ItemChosen();
    void ChooseGroup(int row, TEzAggregableObject* group);
    bool Apply();
    void PostLine(TAEBusinessRule& rule, const TItemObject& line, int difference, const Variant& equity);

    std::unique_ptr<TLVEditingHelper> FEditing;
    std::vector<std::unique_ptr<TItemObject>> FLines;
    TPhysicalAdjustmentModel* FModel;
    QMenu* FPopup;
    std::unique_ptr<TEzAggregableObjectCollection> FItems;
    bool FShowing = false;   // the window itself sets the combo: no pick
};
