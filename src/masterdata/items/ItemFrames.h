#pragma once

#include "masterdata/lists/ObjectEditFrame.h"

#include "controls/manager/IManage.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TEZComboBoxEx;
class TEzAggregableObjectCollection;

// The common item frame: number, description, parent item and (on the item window)
// the active flag.
class TFrameCDEItem : public TObjectEditFRame {
    Q_OBJECT
public:
    TFrameCDEItem(QWidget* owner, TEzAggregableObject* object, IItemWindow* window);
    ~TFrameCDEItem() override;

    void Load() override;
    void HandleMessage(const QString& name, TMessageParams& params) override;
    bool Validate() override;
    bool Save() override;

    QLabel* NumberLabel;
    QLineEdit* NumberEdit;
    QPlainTextEdit* DescriptionMemo;
    TEZComboBoxEx* cbSubitem;

private:
    void Fill();
    void SubitemChanged();
    // The company's branch inventory root item (Null when none is marked).
    Variant RootItem() const;
    bool IsNew() const;

    IManage::TOwnedCollection FItems;
    Variant FPrevious;
};

// The product group's name; it labels the common frame's number "&Code:".
class TFrameCDEProductGroup : public TObjectEditFRame {
    Q_OBJECT
public:
    TFrameCDEProductGroup(QWidget* owner, TEzAggregableObject* object, IItemWindow* window);
    bool Validate() override;
    bool Save() override;

    QLineEdit* GroupNameEdit;
};

// A branch item's own text and the approved item it was taken from: the branch
// service's description or the branch part's warehouse location.
class TFrameBranchItem : public TObjectEditFRame {
    Q_OBJECT
public:
    TFrameBranchItem(QWidget* owner, TEzAggregableObject* object, IItemWindow* window, const char* editName,
                     const QString& caption, const QString& property, const QString& sourceClass, const QString& sourceLink);
    ~TFrameBranchItem() override;
    void HandleMessage(const QString& name, TMessageParams& params) override;
    bool Validate() override { return true; }
    bool Save() override;

    QLineEdit* Edit;

private:
    QString FProperty, FSourceLink;
    std::unique_ptr<TEzAggregableObject> FSource;
};
