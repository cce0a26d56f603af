#pragma once

#include "platform/core/Variant.h"
#include "platform/ui/widgets/FlatComboBox.h"

#include <QPointer>
#include <functional>

class TEzAggregableObject;
class TEzAggregableObjectCollection;
class TfrmEZCollectionLookup;

// A flat combo box that shows the selected business object's representation
// and, dropped down, opens a lookup window listing a collection in the columns
// of its list definition; picking a row selects that object.
class TCustomEZButtonEdit : public lw::ui::FlatComboBox {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(TCustomEZButtonEdit*)>;
    using TBeforeDropDownEvent = std::function<void(TCustomEZButtonEdit*, Variant&)>;

    explicit TCustomEZButtonEdit(QWidget* parent = nullptr);
    ~TCustomEZButtonEdit() override;

    TEzAggregableObjectCollection* Collection() const { return FCollection; }
    void SetCollection(TEzAggregableObjectCollection* collection) { FCollection = collection; }
    TEzAggregableObject* SelectedObject() const { return FSelectedObject; }
    // The text becomes the object's representation (empty for none).
    void SetSelectedObject(TEzAggregableObject* object);
    // SetSelectedObject, then OnObjSelect.
    void SelectObject(TEzAggregableObject* object);

    int LookupHeight() const { return FLookupHeight; }
    void SetLookupHeight(int value) { FLookupHeight = value; }
    int LookupWidth() const { return FLookupWidth; }
    void SetLookupWidth(int value) { FLookupWidth = value; }
    bool ShowAsTree() const { return FShowAsTree; }
    void SetShowAsTree(bool value) { FShowAsTree = value; }
    void SetOnObjSelect(TNotifyEvent handler) { FOnObjSelect = std::move(handler); }
    void SetOnBeforeDropDown(TBeforeDropDownEvent handler) { FOnBeforeDropDown = std::move(handler); }
    QString Text() const { return currentText(); }

    // The lookup window last opened (nil once it closed).
    TfrmEZCollectionLookup* Lookup() const { return FLookup; }

    // Opens the lookup. A lookup whose setup fails is freed, the drop-down
    // state closed, and the error raised to the caller.
    void DropDown();

private:
    TEzAggregableObjectCollection* FCollection = nullptr;
    TEzAggregableObject* FSelectedObject = nullptr;
    int FLookupHeight = 250;
    int FLookupWidth = 500;
    bool FShowAsTree = false;
    TNotifyEvent FOnObjSelect;
    TBeforeDropDownEvent FOnBeforeDropDown;
    QPointer<TfrmEZCollectionLookup> FLookup;
};
