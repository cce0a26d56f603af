#pragma once

#include "masterdata/lists/ObjectEditFrame.h"
#include "masterdata/items/UomRelationSync.h"

#include "controls/manager/IManage.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TEZComboBoxEx;
class TEzAggregableObjectCollection;

// The item's smallest unit and the relations of further units to it; tells the
// other frames ("REFRESHUOMRELATION") whenever the relations change.
class TFrameCDEMeasurebleItem : public TObjectEditFRame {
    Q_OBJECT
public:
    TFrameCDEMeasurebleItem(QWidget* owner, TEzAggregableObject* object, IItemWindow* window);
    ~TFrameCDEMeasurebleItem() override;

    void Load() override;
    void HandleMessage(const QString& name, TMessageParams& params) override;
    bool Validate() override;
    bool Save() override;

    // The grid's actions: a row for a unit (the lookup's pick), a factor typed, a row deleted.
    void AddRow(const Variant& uomId, const QString& factor);
    void SetFactor(int row, const QString& factor);
    void DeleteRow(int row);
    const std::vector<TUomRow>& Rows() const { return FRows; }
    // The units the row lookup still offers, by id.
    QList<int> OfferedUnits() const;

    TEZComboBoxEx* cbUOM;
    QTableWidget* wwUOMRelationDBGrid;
    QComboBox* cbRelationUOM;
    QLineEdit* edtFactor;
    QPushButton* btnAddRelation;
    QPushButton* btnDeleteRelation;

private:
    void Fill();
    void FillGrid();
    void ShowRows();
    void FillUnitList();
    void Synchronise();
    void UpdateRelationUnit(const Variant& oldId, const Variant& newId, const QString& factor);
    TMessageParams SmallestParams() const;
    void BroadcastRelations();
    void cbUOMChange();
    TEzAggregableObject* Unit(const Variant& id) const;

    TEzAggregableObjectCollection* FRelations = nullptr;
    IManage::TOwnedCollection FUnits;
    std::vector<TUomRow> FRows;
    QString FSmallestRef;
    bool FFilling = false;
};
