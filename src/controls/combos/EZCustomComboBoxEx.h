#pragma once

#include "controls/combos/EZCollectionSettings.h"
#include "controls/combos/EZItemEx.h"
#include "platform/core/Variant.h"
#include "platform/ui/widgets/FlatComboBox.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

namespace lw::controls {
class TTextWidthMeter;
}
class TEzAggregableObject;
class TEzAggregableObjectCollection;
class QStringListModel;
class TEzTreeIterator;

// The drop-down list through which windows pick a business object: the objects
// of one collection as items of columns (display properties), flat or as a tree
// over a self-referencing link, after fixed extra items. Each item is drawn by
// the box in columns or as one delimited text; F3 opens the lookup dialog.
// Changed fires on the user's pick and on SelectionChanged, never when the
// items are rebuilt or the index is set directly.
class TEZCustomComboBoxEx : public lw::ui::FlatComboBox {
    Q_OBJECT
public:
    enum TDisplayMode { dmBorderedColumns, dmNonborderedColumns, dmCells, dmDelimiter };
    using DrawItemHandler = std::function<void(QPainter& painter, int index, const QRect& rect, bool selected)>;

    explicit TEZCustomComboBoxEx(QWidget* parent = nullptr);
    ~TEZCustomComboBoxEx() override;

    TEZCollectionSettings& EZCollectionSettings() { return FSettings; }
    const TEZCollectionSettings& EZCollectionSettings() const { return FSettings; }

    // Shows the collection (owned under DestroyCollection; a previous owned one is
    // freed), rebuilt in full; nothing is selected afterwards.
    void SetCollection(TEzAggregableObjectCollection* collection);
    TEzAggregableObjectCollection* Collection() const { return FCollection; }
    // Rebuilds the items from the collection and the settings. Full: re-reads the
    // collection with FullDataRefresh, unless it belongs to an object or its maker
    // put it together. Collection errors reach the caller; errors while filling
    // are shown ("Error") and the items built so far stay.
    virtual void ReloadItems(bool full);
    virtual void FillItems();
    virtual void ClearItemRecords();
    // Widens the stored column widths to the texts of item index (-1: the last).
    virtual void MeasureColumns(int index);
    virtual void UpdateDropDownWidth();
    // Remembers the index as accepted and fires Changed.
    virtual void SelectionChanged();

    TEzAggregableObject* GetSelectedObject() const;
    // Selects the item holding exactly this object (nil: none); an object not
    // listed leaves the selection. Fires Changed when the index changed.
    void SelectObject(TEzAggregableObject* object);
    bool CanSelectItem(int index) const;
    // From the selected item on, the first one that may be selected.
    void MoveToSelectableItem();
    // The lookup dialog (or LookupForm), modal; true when closed with OK. A box
    // without a collection shows nothing.
    bool ShowLookup();
    const TEZItemEx& GetItemRecord(int index) const { return FItemRecords.at(size_t(index)); }
    int ItemRecordCount() const { return int(FItemRecords.size()); }
    TEzTreeIterator* Iterator() const { return FIterator.get(); }

    TDisplayMode DisplayMethod() const { return FDisplayMethod; }
    void SetDisplayMethod(TDisplayMode mode);
    const QStringList& ExtraItems() const { return FExtraItems; }
    void SetExtraItems(const QStringList& items) { FExtraItems = items; }
    const QString& Delimiter() const { return FDelimiter; }
    void SetDelimiter(const QString& value) { FDelimiter = value; }
    bool UseCustomColors() const { return FUseCustomColors; }
    void SetUseCustomColors(bool value) { FUseCustomColors = value; }
    quint32 ExtraColor() const { return FExtraColor; }
    void SetExtraColor(quint32 value) { FExtraColor = value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    QDialog* LookupForm() const { return FLookupForm; }
    void SetLookupForm(QDialog* form) { FLookupForm = form; }
    void SetOnDrawItem(DrawItemHandler handler) { FOnDrawItem = std::move(handler); }

    // Colour key text (matched without regard to case) -> stored colour value.
    QList<QPair<QString, quint32>>& ColorMap() { return FColorMap; }
    // The colours of the extra items by position.
    QList<quint32>& ExtraColors() { return FExtraColors; }

    int LastIndex() const { return FLastIndex; }
    // Widest item text without its tabs (measured when first asked after a fill).
    int MaxTextWidth() const;
    int ColumnsWidth() const { return FColumnsWidth; }
    // The measured width of each display property's column (one fill's layout).
    const QVector<int>& ColumnWidths() const { return FColumnWidths; }
    int DropDownWidth() const { return FDropDownWidth; }

    // Drawing: the colour of item index's text, where each column's text starts
    // in an item drawn from left, and the text drawn in the delimited form.
    QColor ItemTextColor(int index, bool selected) const;
    QVector<int> ColumnTextLefts(int index, int left) const;
    QString DelimitedText(int index) const;
    void DrawItem(QPainter& painter, int index, const QRect& rect, bool selected) const;
    int ItemHeight() const;
    static const QPixmap& TreeImage();

    void showPopup() override;

signals:
    void Changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void UserPicked(int index);
    QString ObjectItemText(TEzAggregableObject* object, const QList<QStringList>& paths) const;
    QHash<TEzAggregableObject*, QString> UnsortedItemTexts(const QList<QStringList>& paths) const;
    // Widens the stored column widths to the columns of one item text.
    void MeasureItemText(QStringView text, int level);
    lw::controls::TTextWidthMeter& Meter() const;
    quint32 ObjectItemColor(TEzAggregableObject* object) const;
    int ExtraCount() const;
    int TextWidth(const QString& text) const;

    TEZCollectionSettings FSettings;
    TEzAggregableObjectCollection* FCollection = nullptr;
    std::unique_ptr<TEzAggregableObjectCollection> FOwnedCollection;
    std::unique_ptr<TEzTreeIterator> FIterator;
    std::vector<TEZItemEx> FItemRecords;
    TDisplayMode FDisplayMethod = dmBorderedColumns;
    QStringList FExtraItems;
    QString FDelimiter = QStringLiteral(", ");
    bool FUseCustomColors = false;
    quint32 FExtraColor;
    bool FReadOnly = false;
    QPointer<QDialog> FLookupForm;
    DrawItemHandler FOnDrawItem;
    QList<QPair<QString, quint32>> FColorMap;
    QList<quint32> FExtraColors;
    int FLastIndex = -1;
    mutable int FMaxTextWidth = 0;   // -1: not measured yet
    QStringListModel* FItemTexts;
    int FColumnsWidth = 0;
    QVector<int> FColumnWidths;
    int FDropDownWidth = 0;
    mutable std::unique_ptr<lw::controls::TTextWidthMeter> FMeter;   // of the current font
    const std::vector<TEzAggregableObject*>* FUnsortedItems = nullptr;   // while a reload fills a sorted collection
};

// Selects the first object item whose SearchProperty value equals value (Null,
// Empty or empty text: none); an absent value leaves the selection. Fires
// Changed when the index changed; an item that may not be selected is then
// unselected without a further event. Nothing without a SearchProperty.
void SetComboValue(TEZCustomComboBoxEx* combo, const Variant& value);
// The SearchProperty value of the selected object; Null for no selection, an
// extra item or an empty SearchProperty.
Variant GetComboValue(const TEZCustomComboBoxEx* combo);
