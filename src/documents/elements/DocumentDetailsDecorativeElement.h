#pragma once

#include "documents/elements/DecorativeElements.h"

#include "controls/combos/EZButtonEdit.h"
#include "controls/combos/frmEZCollectionLookup.h"
#include "platform/ui/grids/FooterBar.h"
#include "platform/ui/grids/OwnerDataView.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVector>

class QAction;
class QMenu;
class QModelIndex;
class QPainter;
class QStyleOptionViewItem;
class TDocumentDetail;
class TDocumentDetailsDefinition;
class TDocumentDetailsFooterExpressionElement;
class TEzAggregableObject;
class TEzAggregableObjectCollection;
class TEzPropertyValue;
class TLVEditingHelper;
class TObjListViewAdapter;
class TObjectListProvider;

// A details section as an editable grid: one column per visible line
// property, the section's controls as in-place editors over the selected
// line, the totals in a footer bar, and "Add" (Ctrl+A) and "Delete" (Ctrl+D).
// The line elements are bound to the selected line, or to the section's blank
// line when none is selected. A line added by "Add" stays pending until an
// object is chosen in it; an edit ending in another row deletes it.
class TDocumentDetailsDecorativeElement : public TDivDecorativeElement {
public:
    TDocumentDetailsDecorativeElement(TDocumentDecorator* decorator, TDecorativeElement* parent,
                                      TDocumentElement* element);
    ~TDocumentDetailsDecorativeElement() override;

    void CreateControls() override;
    void Realign() override;
    // The line count, a repaint and the totals (the line editors are shown by RowChanged).
    void DisplayValue() override;
    void Unhook() override;
    // The children are in-place editors: the editing controller places them.
    void AlignAll() override;

    // The editing controller's events.
    void InsertLine(int index);
    void LeaveRow(int row);
    void EndEdit(int row);
    void DeleteLine(int index);
    void RowChanged(int row);

    lw::ui::OwnerDataView* ListView() const { return FListView; }
    lw::ui::FooterBar* FooterBar() const { return FFooterBar; }
    TLVEditingHelper* EditingHelper() const { return FEditing.get(); }
    TObjectListProvider* ListProvider() const { return FListProvider.get(); }
    TDocumentDetailsDefinition* Definition() const { return FDefinition.get(); }
    QAction* AddAction() const { return FAddAction; }
    QAction* DeleteAction() const { return FDeleteAction; }
    int FooterCellCount() const { return int(FFooterCells.size()); }
    TDocumentDetailsFooterExpressionElement* FooterCell(int index) const { return FFooterCells.at(size_t(index)).get(); }
    // The added line not yet confirmed (nil for none).
    TEzAggregableObject* PendingLine();
    // The pending line while it holds nothing but what it was added with (nil for none).
    TEzAggregableObject* BlankPendingLine();
    // Removes the blank pending line, if any.
    void DropBlankLine();
    // The editable values of every line but the blank pending one, a nil after each line.
    QVector<TEzPropertyValue*> LineValues();
    // Selects the line (when it is one of the grid's) and shows its values and messages.
    bool ShowLine(TEzAggregableObject* line);

    // The text a cell shows (raises what its value or expression raises) and
    // whether its value is marked invalid.
    QString CellText(int row, int column, bool* mark = nullptr);
    // The cell painter.
    void PaintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index);

protected:
    bool OrdersTabs() const override { return false; }

private:
    TDocumentDetail* Section() const;
    TEzAggregableObjectCollection* Lines() const;
    int RowOf(const TEzAggregableObject* line) const;
    void SetupEditors();
    bool AnyChildObjectChanged() const;
    // After a line left the collection: no line element may stay bound to it.
    void RebindSelectedLine();
    QString ExpressionText(TEzAggregableObject* line, const QString& expression);
    // A plain column's text: the value, or the linked object's representation.
    QString ValueText(TEzPropertyValue* value);
    QString ObjectText(TEzAggregableObject* object);
    void ReportCellError(int column, const std::exception& e);
    // The shown texts of a line's editable columns.
    QStringList LineTexts(TEzAggregableObject* line);
    template <class Visit>
    void ForEachEditableColumn(TEzAggregableObject* line, Visit visit);

    QPointer<lw::ui::OwnerDataView> FListView;
    QPointer<lw::ui::FooterBar> FFooterBar;
    QPointer<QMenu> FPopup;
    QPointer<QAction> FAddAction;
    QPointer<QAction> FDeleteAction;
    std::unique_ptr<TObjListViewAdapter> FAdapter;
    std::unique_ptr<TObjectListProvider> FListProvider;
    std::unique_ptr<TLVEditingHelper> FEditing;
    std::unique_ptr<TDocumentDetailsDefinition> FDefinition;
    std::vector<std::unique_ptr<TDocumentDetailsFooterExpressionElement>> FFooterCells;
    TEzAggregableObject* FPendingLine = nullptr;   // compared by identity only: it may be gone
    bool FPendingRemovable = false;                 // a line added as row 0 stays
    QStringList FPendingTexts;                      // the pending line's texts when it was added
    bool FEditStarted = false;
    QSet<int> FReportedColumns;
    // The representations of the stored objects the cells show, by class and id, read
    // once while the lines are shown: lines naming one tax code or item share its text.
    QHash<QString, QString> FObjectTexts;
};
