#pragma once

#include "controls/combos/ILookupKeysDialog.h"
#include "platform/db/RecordSet.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QToolButton;
class QPushButton;

namespace lw::ui {
class DataGrid;
}

// The condition of one field for a search text, in the record set's Filter grammar:
// numbers "FIELD = 1.5" (a text that is no number: none), dates "FIELD = #mm/dd/yyyy#"
// (a text that is no date: none), anything else "FIELD LIKE '*text*'" with the text's
// quotes doubled. Never the raw text where a number or date is written.
QString LookupFieldCondition(lw::db::FieldType type, const QString& field, const QString& text);

// "Lookup Keys": searches a data set by one field or by all of them, reorders the
// fields a combo box shows, and, given person types, finds persons by the numbers
// of their documents through the business gateway. It follows the data set's
// current row while open and leaves its filter text set, with filtering off.
class TfrmCBUniversalLookup : public QDialog, public ILookupKeysDialog {
    Q_OBJECT
public:
    explicit TfrmCBUniversalLookup(QWidget* owner = nullptr);
    ~TfrmCBUniversalLookup() override;

    void Setup(const TLookupKeysSettings& settings, TAEDataProvider* gateway, const Variant& key,
               lw::db::RecordSet* dataSet) override;

    Variant SelectedKey() const override { return FSelectedKey; }
    QString SelectedText() const override { return FSelectedText; }
    QString SelectedPersonType() const override { return FSelectedPersonType; }
    QStringList GetFieldOrder() const override;
    bool OrderChanged() const override { return FOrderChanged; }

    void SetPersonTypes(const QString& personTypes);
    // Filters the data set by the search text (the standard page).
    void SeachBySource();
    // Filters the source items by number; fromButton: without reloading them first.
    void SeachBySourceItem(bool fromButton);
    QString FieldCondition(const QString& field, const QString& text) const;
    QString AllFieldsCondition(const QString& text) const;
    QString PersonTypeCode() const;
    void LoadSourceItemTypes();
    void LoadSourceItems();
    // Moves the field chosen in "Fields Order" one place up or down.
    void MoveField(int distance);
    lw::db::RecordSet* SourceItems() const { return FSourceItems.get(); }
    lw::db::RecordSet* SourceItemTypes() const { return FSourceItemTypes.get(); }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildGridColumns(const QStringList& displayFields, const QStringList& extraFields);
    void ReadCurrentKey();
    void ReadSourceItemKey();
    void LocateKey(const Variant& key);
    void SetOrderChanged();
    void PageChanged();
    void SearchActivePage();
    void PressOK();
    bool AdvancedActive() const;
    void AttachDataSet();
    void DetachDataSet();
    void FreeSourceItems();
    void SyncGridRow(lw::ui::DataGrid* grid, lw::db::RecordSet* dataSet);
    QString CurrentRowText() const;

    // Controls, named as the window's designer names them.
    QGroupBox* FKeyGroup;
    QLineEdit* edtKey;
    QToolButton* btnSearch;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QTabWidget* pgComboSeach;
    QWidget* tbSource;
    QWidget* tbSourceItem;
    QComboBox* cbKeyField;
    QTabWidget* pc;
    QWidget* tsSearch;
    QWidget* tsSortOrder;
    lw::ui::DataGrid* grdSourceResult;
    QListWidget* lbTabOrder;
    QToolButton* sbtnUp;
    QToolButton* sbtnDown;
    QComboBox* cbSourceItemType;
    QComboBox* cbPersonType;
    lw::ui::DataGrid* grdSourceItemResult;

    Variant FSelectedKey = Variant::Null();
    QString FSelectedText;
    QString FSelectedPersonType;
    bool FOrderChanged = false;
    QString FKeyField;
    QString FPersonTypeField;
    QString FPersonType;
    QString FBaseFilter;
    QString FPersonTypes;
    QStringList FDisplayFields;
    QStringList FExtraFields;
    lw::db::RecordSet* FDataSet = nullptr;
    TAEDataProvider* FGateway = nullptr;
    int FScrollListener = 0;
    lw::db::RecordSetPtr FSourceItemTypes;
    lw::db::RecordSetPtr FSourceItems;
    int FSourceScrollListener = 0;
    bool FAdvancedPrepared = false;
    bool FLoadingTypes = false;
};

// Registers "TfrmCBUniversalLookup" with the window-factory registry.
void RegisterControlsWindows();
