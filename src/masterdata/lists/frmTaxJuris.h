#pragma once

#include "masterdata/lists/EditorDialog.h"
#include "controls/manager/IManage.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QStyledItemDelegate;
class TEZComboBoxEx;
class TEditHistoryButton;
class TEzAggregableObjectCollection;
struct TAppliedTaxRow;
namespace lw::db {
class MemTable;
}
namespace lw::ui {
class DataGrid;
}

// The tax jurisdiction editor ("CDETaxJurisdiction"): whom the tax is payable to, its
// address, tax account and parent, and the grid of the taxes it applies, kept in
// an in-memory table until the save rewrites them.
class TfrmTaxJuris : public TEditorDialog {
    Q_OBJECT
public:
    TfrmTaxJuris(QWidget* owner, TEzAggregableObject* row);
    ~TfrmTaxJuris() override;

    lw::db::MemTable* Taxes() const { return FTaxes.get(); }
    // The object, the account collection, the country collection and (once a country
    // was chosen) the states and provinces listed.
    QString GetDBInfo() override;

protected:
    void Validate() override;
    void WriteProperties() override;
    void CheckUniqueness() override;

private:
    void BuildGrid();
    void LayoutColumns();
    void RefillDueOn();
    void Load();
    void CountryChanged();
    void ParentChanged();
    // Normalises the row in the table's buffer and refuses it (beep, box, EAbort) when a check fails.
    void BeforePost();
    TAppliedTaxRow CurrentRow() const;
    void RewriteAppliedTaxes();
    Variant ComboID(TEZComboBoxEx* combo) const;

    QLineEdit* edtPayableTo;
    QLineEdit* edtContactPerson;
    QLineEdit* edtPhone;
    QLineEdit* edtFax;
    TEZComboBoxEx* cbTaxJurisdiction;
    TEZComboBoxEx* cbTaxAccount;
    QCheckBox* cbxAllApply;
    QCheckBox* cbxActive;
    TEZComboBoxEx* cbCountry;
    TEZComboBoxEx* cbLocation;
    QLineEdit* edtCity;
    QPlainTextEdit* edtAddress;
    lw::ui::DataGrid* wwDBGrd_Appl_Taxes;
    TEditHistoryButton* btnHistory;

    std::unique_ptr<lw::db::MemTable> FTaxes;
    IManage::TOwnedCollection FJurisdictions;
    IManage::TOwnedCollection FAccounts;
    std::unique_ptr<TEzAggregableObjectCollection> FCountries;
    Variant FPreviousParent;
    QStringList FDueOnDays;
    bool FRelayoutPending = false;
    QStyledItemDelegate* FRateDelegate = nullptr;
    QStyledItemDelegate* FPriorityDelegate = nullptr;
};
