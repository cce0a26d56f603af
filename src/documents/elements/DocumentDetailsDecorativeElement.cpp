/*
 * Shows the lines of a details section as a grid with in-place editors and a totals bar. The child
 * elements are not laid out on the panel: Realign builds columns from the section and hands the
 * children's controls to the editing helper as cell editors. When a row is selected, RowChanged
 * binds the section to that line, so the children show and store its values, while PaintCell reads
 * texts straight from the line objects. A line just added is held in FPendingLine until an object
 * is chosen in it, and the row events may remove it again before that.
 */
#include "documents/elements/DocumentDetailsDecorativeElement.h"

#include "controls/grids/LVEditingHelper.h"
#include "controls/grids/LVEditor.h"
#include "controls/grids/ObjListViewAdapter.h"
#include "documents/model/Document.h"
#include "documents/model/DocumentDetail.h"
#include "documents/elements/DocumentDetailFooter.h"
#include "documents/elements/DocumentDecorator.h"
#include "documents/model/DocumentDetailsDefinition.h"
#include "documents/elements/DecorativeElements.h"
#include "documents/elements/DocumentDetailsFooterExpressionElement.h"
#include "documents/model/DocumentExpressionProperty.h"
#include "documents/validators/DocumentValidator.h"
#include "documents/elements/ElementFrame.h"
#include "objmodel/evaluator/DocumentEvaluator.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/EZObject.h"
#include "objmodel/core/EzPropertyPath.h"
#include "objmodel/lists/ObjectListProvider.h"
#include "platform/core/Exception.h"
#include "platform/ui/widgets/AnchorLayout.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/grids/FooterBar.h"
#include "platform/ui/grids/OwnerDataView.h"
#include "platform/ui/widgets/TemplateColor.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QFontMetrics>
#include <QPainter>
#include <QProxyStyle>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

constexpr int RowHeight = 21;
constexpr int FooterHeight = 18;

// Passes painting back to the grid element, which knows the columns and lines, and fixes the row
// height. The view owns this delegate and FGrid is a plain pointer, so the view must not paint
// after the grid element is gone.
class TDetailsCellPainter : public QStyledItemDelegate {
public:
    TDetailsCellPainter(TDocumentDetailsDecorativeElement* grid, QObject* parent)
        : QStyledItemDelegate(parent), FGrid(grid)
    {
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        FGrid->PaintCell(painter, option, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), RowHeight);
    }

private:
    TDocumentDetailsDecorativeElement* FGrid;
};

// The grid paints its cells alone: no focus frame or hover panel of the view's style over them.
class TCellsOnlyStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_FrameFocusRect || element == PE_PanelItemViewRow || element == PE_PanelItemViewItem)
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

// Sends the grid's shortcut keys pressed in an in-place editor to the grid's
// actions: a line edit would otherwise take Ctrl+A as select-all. A right click
// in an editor opens the grid's menu: the editors cover the edited line's cells.
class TEditorShortcuts : public QObject {
public:
    TEditorShortcuts(const QList<QAction*>& actions, QMenu* menu, QObject* parent) : QObject(parent), FMenu(menu)
    {
        for (QAction* action : actions)
            FActions << action;
    }

protected:
    // A handled key passes here twice. Accepting ShortcutOverride makes Qt deliver the key as a
    // KeyPress to the editor instead of firing the shortcut itself, and the KeyPress then triggers
    // the action. Triggering on both would run it twice, for example adding a line and at once
    // asking for another.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ContextMenu && FMenu) {
            FMenu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (const QPointer<QAction>& action : std::as_const(FActions)) {
            if (!action || action->shortcut() != pressed)
                continue;
            event->accept();
            if (event->type() == QEvent::KeyPress)
                action->trigger();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // QPointers, because the actions and the menu belong to the view: a deleted one reads as null
    // and is skipped.
    QList<QPointer<QAction>> FActions;
    QPointer<QMenu> FMenu;
};

}  // namespace

TDocumentDetailsDecorativeElement::TDocumentDetailsDecorativeElement(TDocumentDecorator* decorator,
                                                                     TDecorativeElement* parent,
                                                                     TDocumentElement* element)
    : TDivDecorativeElement(decorator, parent, element)
{
}

// The children are cleared here and not left to the base class, whose destructor runs only after
// this class's own members, the editing helper among them, are destroyed.
TDocumentDetailsDecorativeElement::~TDocumentDetailsDecorativeElement()
{
    FFooterCells.clear();
    // The line elements' controls are handed back before the children go.
    if (FEditing)
        FEditing->SetListView(nullptr);
    ClearChildren();
}

// The cast is unchecked: the decorator makes this class only for an element it has found to be a
// TDocumentDetail.
TDocumentDetail* TDocumentDetailsDecorativeElement::Section() const
{
    return static_cast<TDocumentDetail*>(Element());
}

TEzAggregableObjectCollection* TDocumentDetailsDecorativeElement::Lines() const
{
    TEzPropertyValue* value = Element()->GetValue();
    return value ? value->GetAsCollection() : nullptr;
}

// Compares addresses and does not read the line passed in, so it can be asked about a line that
// has already been deleted. Gives -1 for a null line, a missing collection or a line not in it.
int TDocumentDetailsDecorativeElement::RowOf(const TEzAggregableObject* line) const
{
    TEzAggregableObjectCollection* lines = Lines();
    if (!line || !lines)
        return -1;
    for (int i = 0; i < lines->GetCount(); ++i)
        if (lines->GetItem(i) == line)
            return i;
    return -1;
}

// Forgets the pending line once the collection no longer holds it, so callers should use this
// before they touch FPendingLine.
TEzAggregableObject* TDocumentDetailsDecorativeElement::PendingLine()
{
    if (RowOf(FPendingLine) < 0)
        FPendingLine = nullptr;
    return FPendingLine;
}

void TDocumentDetailsDecorativeElement::CreateControls()
{
    TDivDecorativeElement::CreateControls();
    QWidget* panel = Control();

    FListView = new lw::ui::OwnerDataView(panel);
    // The list keeps 4 pixels free at the sides and 2 above and below: a panel of 300 by 100 gives
    // a list of 292 by 96, and the anchors keep those margins when the panel is resized.
    FListView->setGeometry(4, 2, panel->width() - 8, panel->height() - 4);
    using lw::ui::AnchorLayout;
    AnchorLayout::Of(panel)->Set(FListView, AnchorLayout::Align::None,
                                 AnchorLayout::akLeft | AnchorLayout::akTop | AnchorLayout::akRight | AnchorLayout::akBottom);
    FListView->setRootIsDecorated(false);
    FListView->setUniformRowHeights(true);
    FListView->setSortingEnabled(false);
    FListView->setFrameShape(QFrame::Box);
    FListView->setLineWidth(1);
    FListView->header()->setSectionsClickable(false);
    FListView->header()->setSortIndicatorShown(false);
    FListView->setItemDelegate(new TDetailsCellPainter(this, FListView));
    auto* style = new TCellsOnlyStyle;
    // setStyle does not take ownership, so the view is made the parent of the style and deletes
    // it.
    style->setParent(FListView);
    FListView->setStyle(style);

    FPopup = new QMenu(FListView);
    FDeleteAction = new QAction(QStringLiteral("Delete"), FListView);
    FDeleteAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    // The shortcut works while the list or a widget inside it has the focus. With a window-wide
    // context, two grids in one document would make the same keys ambiguous and neither action
    // would fire.
    FDeleteAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(FDeleteAction, &QAction::triggered, FListView, [this]() {
        Guard([this]() {
            const int row = FEditing->SelectedRow();
            if (row >= 0)
                FEditing->DeleteRow(row);
        });
    });
    FAddAction = new QAction(QStringLiteral("Add"), FListView);
    FAddAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    FAddAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Asks for the row after the last one. In an empty grid that is row 0, which InsertLine takes
    // as the sign of a line that is not removed when it is left.
    QObject::connect(FAddAction, &QAction::triggered, FListView,
                     [this]() { Guard([this]() { FEditing->InsertRow(FEditing->RowCount()); }); });
    FPopup->addAction(FDeleteAction);
    FPopup->addAction(FAddAction);
    FListView->addAction(FDeleteAction);
    FListView->addAction(FAddAction);
    FListView->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the position in viewport coordinates, so the viewport and not the view
    // maps it to the screen.
    QObject::connect(FListView, &QWidget::customContextMenuRequested, FListView,
                     [this](const QPoint& at) { FPopup->popup(FListView->viewport()->mapToGlobal(at)); });

    FFooterBar = new lw::ui::FooterBar(panel);
    FFooterBar->setFixedHeight(FooterHeight);
    QPalette palette = FFooterBar->palette();
    palette.setColor(QPalette::Window, lw::ui::TemplateColor(lw::ui::clWindow));
    FFooterBar->setPalette(palette);
    // The bar and the list are siblings in the panel and the list fills nearly all of it, so the
    // bar has to be on top to be seen.
    FFooterBar->raise();

    FEditing = std::make_unique<TLVEditingHelper>();
    FAdapter = std::make_unique<TObjListViewAdapter>(FListView);
    FListProvider = std::make_unique<TObjectListProvider>(Decorator()->Provider(), FAdapter.get(), nullptr, Lines());
    FDefinition = std::make_unique<TDocumentDetailsDefinition>();
    FEditing->SetOnLeaveRow([this](TLVEditingHelper*, int row, TLVEditor*, int) { Guard([&]() { LeaveRow(row); }); });
}

// The order matters: the sub-elements are sorted before the columns are built from them, and the
// columns exist before SetupEditors matches editors to them. Footer cells are appended without
// clearing earlier ones, so this is meant to run once for a grid, after its children are added.
void TDocumentDetailsDecorativeElement::Realign()
{
    TDivDecorativeElement::Realign();
    FListView->setVisible(true);

    Section()->SortSubElements();
    FDefinition->BuildDefinition(Section());
    FAdapter->Attach(FListProvider.get());
    FListProvider->SetListDef(FDefinition.get());

    // The children serve only as cell editors, so their frames and controls must not show at their
    // template places.
    for (const auto& child : FChildren) {
        if (child->Frame())
            child->Frame()->OuterPanel()->hide();
        if (child->Control())
            child->Control()->hide();
    }
    SetupEditors();
    // The rows stand in the order of the detail collection: never sorted.
    FListProvider->Bind();

    if (TDocumentDetailFooter* footer = Section()->FindDetailFooter())
        for (int i = 0; i < footer->SubElementCount(); ++i) {
            TDocumentElement* total = footer->GetSubElement(i);
            FFooterCells.push_back(std::make_unique<TDocumentDetailsFooterExpressionElement>(
                Decorator(), this, total, FFooterBar, total->OrderIndex()));
        }
}

void TDocumentDetailsDecorativeElement::SetupEditors()
{
    FEditing->SetListView(FListView);
    QList<QAction*> actions{FAddAction, FDeleteAction};
    auto* shortcuts = new TEditorShortcuts(actions, FPopup, FListView);
    for (int i = 0; i < FDefinition->ColumnCount() && i < FEditing->Editors().Count(); ++i) {
        TDocumentProperty* property = FDefinition->ColumnProperty(i);
        TDecorativeElement* child = nullptr;
        // Columns and children are matched by property and not by position, since an element
        // without a decorative element leaves no child and would shift the positions.
        for (const auto& c : FChildren)
            if (c->Element() == property)
                child = c.get();
        // A property that got no decorative element or no control leaves its column without an
        // editor.
        if (!child || !child->Control())
            continue;
        // Gives the editor of a computed column the same grey that PaintCell uses for calculated
        // cells.
        if (dynamic_cast<TDocumentExpressionProperty*>(property))
            child->SetColor(lw::ui::clBtnFace);
        TLVEditor* editor = FEditing->Editors().GetEditor(i);
        editor->SetEditControl(child->Control());
        editor->SetMarginTop(2);
        editor->SetMarginBottom(0);
        editor->SetMarginLeft(0);
        editor->SetMarginRight(2);
        editor->SetVertAlignment(3);
        editor->SetClipToCell(true);
        // An event filter sees only the events of the object it is installed on, and in a
        // composite control the focus is usually in an inner widget, so the inner widgets get it
        // as well.
        child->Control()->installEventFilter(shortcuts);
        for (QWidget* inner : child->Control()->findChildren<QWidget*>())
            inner->installEventFilter(shortcuts);
        // A choice keeps the line and goes on to the next column, never to a new line.
        if (auto* object = dynamic_cast<TObjectDecorativeElement*>(child))
            object->SetOnChosen([this, i]() { Guard([&]() { FEditing->MoveToNextColumnInRow(i); }); });
    }
    FEditing->SetOnRowChanged([this](TLVEditingHelper*, int row) { Guard([&]() { RowChanged(row); }); });
    FEditing->SetOnEndEdit([this](TLVEditingHelper*, int row, QWidget*, int) { Guard([&]() { EndEdit(row); }); });
    FEditing->SetOnDeleteRow([this](TLVEditingHelper*, int row) { Guard([&]() { DeleteLine(row); }); });
    FEditing->SetOnInsertRow([this](TLVEditingHelper*, int row) { Guard([&]() { InsertLine(row); }); });
    FEditing->SetSkipInactiveColumns(true);
    FEditing->SetFooterBar(FFooterBar);
}

void TDocumentDetailsDecorativeElement::Unhook()
{
    // The decorator calls this before it deletes the widgets. The helper exists only from
    // CreateControls on, hence the test before it is released.
    TDivDecorativeElement::Unhook();
    if (!FEditing)
        return;
    FEditing->Release();
}

// The children are left out: they stand in the cells as editors, not at their places in the
// template.
void TDocumentDetailsDecorativeElement::AlignAll()
{
    AlignSelf();
}

void TDocumentDetailsDecorativeElement::DisplayValue()
{
    // The cached texts last from one display to the next, so a linked object that was changed is
    // read again here.
    FObjectTexts.clear();
    TEzAggregableObjectCollection* lines = Lines();
    const int count = lines ? lines->GetCount() : 0;
    // An equal count is taken to mean the same rows, which only need a repaint. Going from 3 lines
    // to 4 rebuilds the view and loses the selection; it is restored by line and not by index, and
    // if that line is gone RowOf gives -1 and no row is selected here.
    if (count != FListProvider->ItemCount()) {
        // The model is reset: the selected line is selected again.
        TEzAggregableObject* selected = FListProvider->RowObject(FEditing->SelectedRow());
        FListProvider->ApplyView();
        const int row = RowOf(selected);
        if (row >= 0)
            FListView->SelectRow(row);
    } else {
        FListProvider->Repaint();
    }
    FListView->viewport()->update();
    for (const auto& cell : FFooterCells)
        cell->DisplayValue();
}

void TDocumentDetailsDecorativeElement::RowChanged(int row)
{
    // An object chosen in the pending line confirms it before the editors show another line.
    if (FPendingLine && Section()->BoundObject() == FPendingLine && AnyChildObjectChanged())
        FPendingLine = nullptr;
    TEzAggregableObjectCollection* lines = Lines();
    // A blank line just added and left for another one goes (one added to an empty grid stays).
    if (FPendingRemovable && lines && row >= 0 && row < lines->GetCount() && BlankPendingLine()
        && row != RowOf(FPendingLine)) {
        // The target is held by pointer because the deletion can shift it: with the pending line
        // at row 1 and row 2 selected, the target is at row 1 afterwards. SetLastRow then gives
        // the helper the new number.
        TEzAggregableObject* selected = lines->GetItem(row);
        lines->Delete(RowOf(FPendingLine));
        FPendingLine = nullptr;
        Element()->NotifyDependents(0);
        DisplayValue();
        row = RowOf(selected);
        FEditing->SetLastRow(row);
    }
    TEzAggregableObject* line = lines && row >= 0 && row < lines->GetCount() ? lines->GetItem(row) : nullptr;
    // Binding comes before the children are told of the change and display, since they read their
    // values through the section's bound line. A row outside the collection binds no line.
    Section()->BindToLine(line);
    for (size_t i = 0; i < FChildren.size(); ++i) {
        FChildren[i]->Element()->ChangedAll(2);
        FChildren[i]->DisplayValue();
    }
}

// Needed after a removal: the selected row can keep its number while another line now stands
// there, so the number alone would not show that the editors must be bound anew.
void TDocumentDetailsDecorativeElement::RebindSelectedLine()
{
    const int row = FEditing->SelectedRow();
    TEzAggregableObjectCollection* lines = Lines();
    if (lines && row >= 0 && row < lines->GetCount()) {
        RowChanged(row);
    } else {
        // The editors let go of the removed line's objects too.
        Section()->BindToLine(nullptr);
        for (size_t i = 0; i < FChildren.size(); ++i)
            FChildren[i]->DisplayValue();
    }
    // The controller reports the row it selects next as a change.
    FEditing->SetLastRow(-1);
}

bool TDocumentDetailsDecorativeElement::AnyChildObjectChanged() const
{
    return std::any_of(FChildren.begin(), FChildren.end(), [](const auto& c) { return c->ObjectChanged(); });
}

// At most one line is pending, so a second Add does nothing until the first is confirmed or gone.
// The index only decides whether the line may be removed when left; AddNew places it. The texts
// are noted at once, so a line that starts with a quantity of 1 still counts as blank while that 1
// is unchanged.
void TDocumentDetailsDecorativeElement::InsertLine(int index)
{
    TEzAggregableObjectCollection* lines = Lines();
    if (PendingLine() || !lines)
        return;
    FPendingLine = lines->AddNew();
    FPendingRemovable = index > 0;
    FPendingTexts = LineTexts(FPendingLine);
    DisplayValue();
    FEditStarted = false;
}

// Stores the editors into the pending line while the section is still bound to it, because a
// choice not yet stored could not confirm the line. Other lines are not stored here.
void TDocumentDetailsDecorativeElement::LeaveRow(int row)
{
    FEditStarted = false;
    if (!PendingLine() || row != RowOf(FPendingLine))
        return;
    for (size_t i = 0; i < FChildren.size(); ++i)
        FChildren[i]->StoreValue();
    if (AnyChildObjectChanged())
        FPendingLine = nullptr;   // an object was chosen in it: the line stays
}

void TDocumentDetailsDecorativeElement::EndEdit(int row)
{
    Section()->Changed(0);
    if (AnyChildObjectChanged()) {
        if (PendingLine() && row == RowOf(FPendingLine))
            FPendingLine = nullptr;
        return;
    }
    // Only the pending line is removed, and only while nothing was chosen in it.
    if (FEditStarted && PendingLine() && FPendingRemovable && row != RowOf(FPendingLine)) {
        Lines()->Delete(RowOf(FPendingLine));
        FPendingLine = nullptr;
        Element()->NotifyDependents(0);
        DisplayValue();
        RebindSelectedLine();
    }
    FEditStarted = true;
}

void TDocumentDetailsDecorativeElement::DeleteLine(int index)
{
    TEzAggregableObjectCollection* lines = Lines();
    if (!lines || index < 0 || index >= lines->GetCount())
        return;
    // Compared before the deletion, while the index still points at this line.
    if (lines->GetItem(index) == FPendingLine)
        FPendingLine = nullptr;
    lines->Delete(index);
    Element()->NotifyDependents(0);
    // The view must match the shortened collection before RebindSelectedLine asks for the selected
    // row.
    DisplayValue();
    RebindSelectedLine();
}

template <class Visit>
void TDocumentDetailsDecorativeElement::ForEachEditableColumn(TEzAggregableObject* line, Visit visit)
{
    for (int c = 0; c < FDefinition->ColumnCount(); ++c) {
        const TObjectListColumn* column = FDefinition->GetColumn(c);
        // The path may lead to no value, so visit has to accept null.
        if (!column->IsExpression() && !column->ObjectProperty().isEmpty())
            visit(GetPropertyByPath(line, column->ObjectProperty()));
    }
}

QStringList TDocumentDetailsDecorativeElement::LineTexts(TEzAggregableObject* line)
{
    QStringList texts;
    ForEachEditableColumn(line, [&](TEzPropertyValue* value) { texts << ValueText(value); });
    return texts;
}

// Blank means that the texts equal those noted when the line was added, so a text typed and then
// taken back leaves the line blank.
TEzAggregableObject* TDocumentDetailsDecorativeElement::BlankPendingLine()
{
    TEzAggregableObject* line = PendingLine();
    return line && LineTexts(line) == FPendingTexts ? line : nullptr;
}

// Does not ask FPendingRemovable: a blank line added to an empty grid, which stays while the user
// moves about, is dropped here too.
void TDocumentDetailsDecorativeElement::DropBlankLine()
{
    if (!PendingLine())
        return;
    // What the editors hold is the line's before it is judged blank.
    if (Section()->BoundObject() == FPendingLine)
        for (const auto& child : FChildren)
            child->StoreValue();
    TEzAggregableObject* blank = BlankPendingLine();
    if (!blank)
        return;
    // With a row selected the deletion goes through the helper, which is using the editors on that
    // row; without one the line is deleted directly.
    if (FEditing->SelectedRow() >= 0)
        FEditing->DeleteRow(RowOf(blank));
    else
        DeleteLine(RowOf(blank));
}

// Two lines with three editable columns give 8 entries, a null closing each line; the blank
// pending line adds nothing. The pointers belong to the lines and are valid only as long as those
// are.
QVector<TEzPropertyValue*> TDocumentDetailsDecorativeElement::LineValues()
{
    QVector<TEzPropertyValue*> values;
    TEzAggregableObjectCollection* lines = Lines();
    TEzAggregableObject* blank = BlankPendingLine();
    for (int i = 0; lines && i < lines->GetCount(); ++i) {
        if (lines->GetItem(i) == blank)
            continue;
        ForEachEditableColumn(lines->GetItem(i), [&](TEzPropertyValue* value) { values << value; });
        values << nullptr;
    }
    return values;
}

bool TDocumentDetailsDecorativeElement::ShowLine(TEzAggregableObject* line)
{
    const int row = RowOf(line);
    if (row < 0)
        return false;
    if (FEditing->SelectedRow() != row)
        FListView->SelectRow(row);
    // Called even when the row was already selected, since no change would be reported then and
    // the children would not show the line's current state.
    RowChanged(row);
    FEditing->SetLastRow(row);
    return true;
}

QString TDocumentDetailsDecorativeElement::ExpressionText(TEzAggregableObject* line, const QString& expression)
{
    TDocumentEvaluator* evaluator = Element()->Document()->Evaluator();
    // The evaluator belongs to the document and keeps this line as its current object afterwards,
    // so the line is set anew before each evaluation.
    evaluator->SetCurrentObject(line);
    TEzPropertyValue* value = evaluator->Evaluate(expression);
    if (!evaluator->DataError().isEmpty())
        return QStringLiteral("Error");
    return value && value->Kind() == TEzPropertyValue::TKind::Value ? value->GetAsString() : QString();
}

QString TDocumentDetailsDecorativeElement::CellText(int row, int column, bool* mark)
{
    // Cleared first, so that the early returns below leave it false. Computed cells are never
    // marked.
    if (mark)
        *mark = false;
    TEzAggregableObject* line = FListProvider->RowObject(row);
    if (!line || column < 0 || column >= FDefinition->ColumnCount())
        return QString();
    const TObjectListColumn* definition = FDefinition->GetColumn(column);
    if (definition->IsExpression())
        return ExpressionText(line, definition->ObjectProperty());
    if (definition->ObjectProperty().isEmpty())
        return QString();
    TEzPropertyValue* value = GetPropertyByPath(line, definition->ObjectProperty());
    if (mark)
        *mark = value && (value->Flags() & TDocumentValidator::InvalidMark);
    return ValueText(value);
}

QString TDocumentDetailsDecorativeElement::ValueText(TEzPropertyValue* value)
{
    if (!value || value->Kind() == TEzPropertyValue::TKind::Collection)
        return QString();
    QString text = value->Kind() == TEzPropertyValue::TKind::Value ? value->GetAsString() : ObjectText(value->GetAsObject());
    // A cell is one line high: "a", a line break and "b" show as "a b".
    return text.replace(QLatin1String("\r\n"), QLatin1String(" "));
}

QString TDocumentDetailsDecorativeElement::ObjectText(TEzAggregableObject* object)
{
    // An object without a key cannot be told apart in the cache, so its text is made anew each
    // time. The class name is part of the cache key because objects of two classes may share an
    // id: id 7 of class X is kept as "X|7".
    const Variant id = object ? object->GetObjectID() : Variant::Null();
    if (!VarHasValue(id))
        return GetRepresentation(object);
    const QString key = object->Row()->ClassName() + QLatin1Char('|') + id.ToString();
    auto found = FObjectTexts.constFind(key);
    if (found == FObjectTexts.cend())
        found = FObjectTexts.insert(key, GetRepresentation(object));
    return *found;
}

void TDocumentDetailsDecorativeElement::ReportCellError(int column, const std::exception& e)
{
    // One report for each column: the same failure usually comes back in every row and at every
    // repaint.
    if (FReportedColumns.contains(column))
        return;
    FReportedColumns.insert(column);
    // Not from inside the paint: the report's own repaints would paint this cell again.
    const QString message = QString::fromUtf8(e.what());
    // The message is copied because the exception is gone when the timer fires. With the view as
    // context, the call is dropped if the view is deleted first.
    QTimer::singleShot(0, FListView, [message]() { lw::ui::Application::HandleException(lw::Exception(message)); });
}

void TDocumentDetailsDecorativeElement::PaintCell(QPainter* painter, const QStyleOptionViewItem& option,
                                                  const QModelIndex& index)
{
    const int c = index.column();
    if (c < 0 || c >= FDefinition->ColumnCount())
        return;
    const TObjectListColumn* column = FDefinition->GetColumn(c);
    QString text;
    bool mark = false;
    // An exception must not leave a paint handler, as Qt does not pass it through its event loop.
    // The cell is painted empty instead and the error reported later.
    try {
        text = CellText(index.row(), c, &mark);
    } catch (const std::exception& e) {
        text.clear();
        mark = false;
        ReportCellError(c, e);
    }
    painter->save();
    const QRect cell = option.rect;
    painter->fillRect(cell, lw::ui::TemplateColor(column->Calculated() ? lw::ui::clBtnFace : lw::ui::clWindow));
    // For a cell 100 wide and 21 high, the text gets 95 by 20 in the first column and 91 by 20 in
    // the others.
    const QRect textRect(cell.left() + 3, cell.top() + 1, cell.width() - 3 - (c == 0 ? 2 : 6), cell.height() - 1);
    painter->setPen(option.palette.color(QPalette::Text));
    painter->setFont(option.font);
    const QFontMetrics& metrics = option.fontMetrics;
    if (metrics.horizontalAdvance(text) > textRect.width())
        text = metrics.elidedText(text, Qt::ElideRight, textRect.width());
    // A plain line that fits goes straight to its baseline, centred as the laid-out
    // form centres it: a grid paints many cells, and the layout costs most of each.
    if (text.contains(QLatin1Char('\t')))
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs, text);
    else if (!text.isEmpty())
        painter->drawText(QPointF(textRect.left(), textRect.top() + (textRect.height() - metrics.height()) / 2.0 + metrics.ascent()),
                          text);
    if (mark) {
        painter->setPen(QPen(Qt::red, 1));
        const int bottom = textRect.bottom();
        // Draws a zigzag, 2 pixels down and 2 up in steps of 4, along the whole text area and not
        // just under the text, so an empty cell that failed validation is marked too.
        for (int x = textRect.left(); x < textRect.left() + textRect.width(); x += 4) {
            painter->drawLine(x, bottom - 4, x + 2, bottom - 2);
            painter->drawLine(x + 2, bottom - 2, x + 4, bottom - 4);
        }
    }
    painter->restore();
}
