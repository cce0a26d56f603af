#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>

class QPushButton;
class TEZCustomComboBoxEx;
class TEzAggregableObject;
class TLookupSearchBar;
class TLookupTreeRows;
class TObjListDefRes;
class TObjListViewAdapter;
class TObjectListProvider;
namespace lw::ui {
class OwnerDataView;
}

// The F3 window of an object combo box: the combo's collection in the columns
// of the list definition of its class, searchable and sortable; OK selects the
// row's object in the combo. Flat, a search filters the combo's collection; in
// tree display the rows are the combo's object items and a search moves to the
// next matching row. Lives for one ShowLookup.
class TfrmEZLookup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEZLookup(TEZCustomComboBoxEx* combo);
    ~TfrmEZLookup() override;

    // Lays the list out by the definition of the collection's class.
    void Prepare();
    // Rows and the preselected object (by identity: another order of the collection
    // cannot select another object).
    void Fill();
    // The filter a search applies to the combo's collection.
    QString BuildFilter() const;
    void btnSearchClick();
    void btnClearClick();
    void btnOkClick();
    void lvListColumnClick(int column);
    // The object of a row (nil outside the rows).
    TEzAggregableObject* RowObject(int row) const;

    TEZCustomComboBoxEx* ComboBox() const { return FComboBox; }
    TLookupSearchBar* SearchBar() const { return FSearchBar; }
    lw::ui::OwnerDataView* List() const { return lvList; }
    TObjectListProvider* Provider() const { return FProvider.get(); }
    TObjListDefRes* ListDef() const { return FListDef.get(); }
    const QString& AppliedFilter() const { return FAppliedFilter; }
    bool Prepared() const { return FPrepared; }
    bool ShowsTree() const { return FTree; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Search(bool next);
    void LocateInTree(int from);
    void Unbind();

    TLookupSearchBar* FSearchBar;
    lw::ui::OwnerDataView* lvList;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    QPointer<TEZCustomComboBoxEx> FComboBox;
    std::unique_ptr<TObjListViewAdapter> FAdapter;
    std::unique_ptr<TObjectListProvider> FProvider;
    std::unique_ptr<TObjListDefRes> FListDef;
    std::unique_ptr<TLookupTreeRows> FTreeRows;
    QString FListName;
    QString FAppliedFilter;
    bool FTree = false;
    bool FPrepared = false;
    bool FClosed = false;
};
