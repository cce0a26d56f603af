#pragma once

#include "masterdata/lists/ObjectEditFrame.h"

#include "controls/manager/IManage.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QLineEdit;
class TEZComboBoxEx;
class TEzAggregableObjectCollection;
namespace lw::ui {
class CurrencyEdit;
}

// Fills a relation combo from an item's unit relations ("Uom.Code, Uom.Name"), keeping
// the chosen relation when it is still there, else the first entry.
void RefillRelationCombo(QComboBox* combo, TEzAggregableObjectCollection* relations);
// The relation at the combo's index (nullptr: none).
TEzAggregableObject* ChosenRelation(QComboBox* combo, TEzAggregableObjectCollection* relations);

// The purchase and sales data of an item; embedded by the service and inventory frames.
class TFramePerfomerInfo : public TObjectEditFRame {
    Q_OBJECT
public:
    TFramePerfomerInfo(QWidget* owner, TEzAggregableObject* object, IItemWindow* window);
    ~TFramePerfomerInfo() override;
    // Made inside the host's group box and filled.
    static TFramePerfomerInfo* CreateEmbedded(QGroupBox* host, TEzAggregableObject* object, TEzAggregableObjectCollection* relations,
                                              const QString& salesType, const QString& purchaseType, IItemWindow* window);

    void HandleMessage(const QString& name, TMessageParams& params) override;
    bool Validate() override;
    bool Save() override;

    QPlainTextEdit* PurchaseMemo;
    lw::ui::CurrencyEdit* PurchsaCostEdit;
    QLabel* lblAccount;
    TEZComboBoxEx* cbPurchAccount;
    TEZComboBoxEx* cbPreferredVendor;
    QComboBox* cbPurchaseUomRelation;
    QPlainTextEdit* SellMemo;
    lw::ui::CurrencyEdit* SellPriceEdit;
    TEZComboBoxEx* cbSellAccount;
    QComboBox* cbSellUomRelation;

private:
    void Fill();

    TEzAggregableObjectCollection* FRelations = nullptr;
    IManage::TOwnedCollection FPurchaseAccounts, FSellAccounts, FVendors;
};

// A service: its own account, rate and taxable flag, or purchase and sales data when
// a 3rd party performs it.
class TFrameCDEServiceItem : public TObjectEditFRame {
    Q_OBJECT
public:
    TFrameCDEServiceItem(QWidget* owner, TEzAggregableObject* object, IItemWindow* window);
    ~TFrameCDEServiceItem() override;

    void Load() override;
    void HandleMessage(const QString& name, TMessageParams& params) override;
    bool Validate() override;
    bool Save() override;
    void cbPerfomerClick();

    QGroupBox* Group;
    QWidget* AccountPanel;
    TEZComboBoxEx* cbAccount;
    lw::ui::CurrencyEdit* RateEdit;
    QCheckBox* chboxIsTaxable;
    QCheckBox* cbPerfomer;
    TFramePerfomerInfo* Perfomer = nullptr;

private:
    void Fill();
    IManage::TOwnedCollection FAccounts;
};

// An inventory part: UPC, inventory asset account, stock unit and its purchase and sales data.
class TFrameCDEInventoryItem : public TObjectEditFRame {
    Q_OBJECT
public:
    TFrameCDEInventoryItem(QWidget* owner, TEzAggregableObject* object, IItemWindow* window);
    ~TFrameCDEInventoryItem() override;

    void Load() override;
    void HandleMessage(const QString& name, TMessageParams& params) override;
    bool Validate() override;
    bool Save() override;

    QGroupBox* Group;
    QLineEdit* UPCEdit;
    TEZComboBoxEx* cbInventory;
    QComboBox* cbStockUOMRelation;
    TFramePerfomerInfo* Perfomer = nullptr;

private:
    TEzAggregableObjectCollection* FRelations = nullptr;
    IManage::TOwnedCollection FAccounts;
};

void RegisterPerformerFrames();
