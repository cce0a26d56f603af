#pragma once

#include "masterdata/lists/ObjectEditFrame.h"

#include "platform/core/Variant.h"
#include "platform/ui/app/IDBInfo.h"

#include <QDialog>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QVBoxLayout;
class TCustomFields;
class TDOMEntity;
class TDOMObject;
class TEzAggregableObject;

// The item editor: one "CDEItem" of any kind, edited by the stack of frames that
// ListDefinition.xml's "Frames" section names for the item's class, saved with its
// whole chain in one transaction.
class TfrmItem : public QDialog, public IDBInfo, public IItemWindow {
    Q_OBJECT
public:
    // mode: 0 approved inventory, 1 branch inventory, 2 all item types; row: the item
    // (or its info) to edit, nullptr for a new one. Raises "Root Object Definition
    // Element not found.", "Cannot find Set." or "Cannot create frame: <name>" when the
    // definitions do not make a window.
    static std::unique_ptr<TfrmItem> CreateForObject(QWidget* owner, int mode, TEzAggregableObject* row);
    ~TfrmItem() override;

    // The saved item's id; Null until a save succeeded.
    const Variant& SavedID() const { return FSavedID; }
    TEzAggregableObject* Item() const { return FItem.get(); }
    const QString& ItemClassName() const { return FClassName; }
    const std::vector<TObjectEditFRame*>& Frames() const { return FFrames; }
    TCustomFields* CustomFields() const { return FCustomFields; }

    void Broadcast(const QString& name, TMessageParams& params) override;
    void FitHeight() override;
    int Mode() const override { return FMode; }
    QCheckBox* ActiveBox() const override { return cbActive; }
    QString GetDBInfo() override;

    // Each frame validated then saved, the item stored in one transaction; a failure
    // shows "Warning" and keeps the window open.
    bool SaveItem();
    void accept() override;

    QComboBox* cbType;
    QCheckBox* cbActive;
    QLabel* QntityLabel;
    QLineEdit* edtCnty;
    QTabWidget* pcItem;
    QWidget* tsItem;
    QScrollArea* sbItem;
    QWidget* ts2;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    TfrmItem(QWidget* owner, int mode);
    void LoadDefinitions();
    std::unique_ptr<TDOMEntity> FramesEntity() const;
    void FillTypes(int mode);
    bool TypeIsListed(const QString& name) const;
    void SelectTypeOfClass(const QString& className);
    QString FindTypeClass(const QString& name) const;
    void cbTypeChange();
    void BuildFrames(const QString& className);
    void FreeFrames();
    // adjustSize() after a frame's or the scroll area's minimum changed.
    void AdjustToMinimums();
    void NewCustomFields();

    int FMode = 1;
    Variant FSavedID;
    std::unique_ptr<TDOMObject> FDefinitions;
    std::unique_ptr<TEzAggregableObject> FItem;
    QString FClassName;
    std::vector<TObjectEditFRame*> FFrames;   // children of tsItem, in definition order
    QVBoxLayout* FFramesLayout;
    TCustomFields* FCustomFields = nullptr;
};
