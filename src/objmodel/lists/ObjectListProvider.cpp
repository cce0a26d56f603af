/*
 * Turns the objects of one collection into the rows of a Qt item model, laid out by the columns of
 * a list definition. SetListDef comes first; Bind then obtains the collection, applies preloads,
 * filter and sorts, sets the row count and switches on a data handler. From there the view pulls:
 * data() asks CachedItem, which has ListData or TreeData fill one row at a time, from raw records
 * where possible and from row objects otherwise. Whatever changes the order or content of rows
 * must drop that cached row, which SetItemCount and Repaint do. The Locate methods scan the same
 * rows and pass the hit to the list view.
 */
#include "objmodel/lists/ObjectListProvider.h"

#include "objmodel/collections/CollectionProvider.h"
#include "objmodel/lists/CustomListDef.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/collections/EzAggregableObjectReference.h"
#include "objmodel/collections/EzObjectAggregator.h"
#include "objmodel/core/EzPropertyPath.h"
#include "objmodel/collections/EzTreeIterator.h"
#include "objmodel/collections/FilterParser.h"
#include "objmodel/lists/ObjectListView.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/core/EZObject.h"

#include <QSize>

// Ownership is settled here for the provider's lifetime: a collection passed in is used but not
// freed, while a null one makes Bind fetch its own into FOwnedCollection.
TObjectListProvider::TObjectListProvider(TEZDataProvider* provider, IObjectListView* listView,
                                         TCollectionProvider* collectionProvider,
                                         TEzAggregableObjectCollection* collection, QObject* parent)
    : QAbstractItemModel(parent),
      FProvider(provider),
      FListView(listView),
      FCollectionProvider(collectionProvider),
      FCollection(collection),
      FOwnsCollection(collection == nullptr)
{
    // With an empty factory FEvaluator stays null, and CellText then shows expression columns as
    // empty cells.
    if (const TListEvaluatorFactory& factory = ListEvaluatorFactory())
        FEvaluator = factory(provider);
}

TObjectListProvider::~TObjectListProvider()
{
    // The iterator points into the collection: it goes first.
    FIterator.reset();
    FOwnedCollection.reset();
}

// The definition is kept as a plain pointer and not freed here, so it must outlive its use by this
// model. Rows and collection are left alone; Bind loads them for the new definition.
void TObjectListProvider::SetListDef(TCustomListDef* def)
{
    // The column count comes from FListDef, so the pointer may change only between the begin and
    // end of a model reset.
    beginResetModel();
    FListDef = def;
    FCachedRow = -1;
    // One sort image per column, -1 meaning none. ColumnClick writes into this vector by column
    // number, so its size has to match the definition's column count.
    FHeaderImages.fill(-1, def ? def->ColumnCount() : 0);
    FHeaderCaptions.clear();
    endResetModel();
    if (FListView && def)
        for (int i = 0; i < def->ColumnCount(); ++i)
            FListView->SetColumnWidth(i, def->GetColumn(i)->Width(), def->GetColumn(i)->AutoSize());
}

// Both lists are parallel: captions[i] belongs to columns[i]. The column pointers remain owned by
// the definition and end with its Clear.
void TObjectListProvider::GetColumns(QStringList& captions, QList<TObjectListColumn*>& columns) const
{
    captions.clear();
    columns.clear();
    if (!FListDef)
        return;
    for (int i = 0; i < FListDef->ColumnCount(); ++i) {
        captions << FListDef->GetColumn(i)->Caption();
        columns << FListDef->GetColumn(i);
    }
}

// A full model reset, so indexes and selections a view holds from before are no longer valid
// afterwards.
void TObjectListProvider::SetItemCount(int count)
{
    beginResetModel();
    FItemCount = count;
    FCachedRow = -1;
    endResetModel();
}

// Row and column counts stay as they are; only the content is announced as changed. The cached row
// is dropped first, because the view may ask for data while the signal is being delivered.
void TObjectListProvider::Repaint()
{
    FCachedRow = -1;
    // With no rows or no columns there is no valid corner index to report, so no signal is sent.
    if (FItemCount > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(FItemCount - 1, columnCount() - 1));
}

void TObjectListProvider::SetDataHandler(TDataHandler handler)
{
    if (FDataHandler == handler)
        return;
    FDataHandler = handler;
    Repaint();
}

// Limits the collection to top-level objects, those whose self link is unset. For a self link
// field called Parent the filter reads "Parent IS Nothing". Callers must already have a collection
// and a definition.
void TObjectListProvider::SetRootFilter()
{
    FCollection->SetFilter(FListDef->SelfLinkFieldName() + QStringLiteral(" IS Nothing"));
}

// Only creates the iterator over the current collection. Its Build is called later, once the
// filters are set, and the row count is taken after that.
void TObjectListProvider::BuildIterator()
{
    FIterator.reset();
    FIterator = std::make_unique<TEzTreeIterator>(FCollection, FListDef->ChildLinkName());
}

// Applies the sort state stored in the columns without toggling it, so a column clicked before a
// new Bind keeps its direction. Several columns may be marked by the definition; after a
// ColumnClick just one is.
void TObjectListProvider::ApplyColumnSorts()
{
    for (int i = 0; i < FListDef->ColumnCount(); ++i) {
        const TObjectListColumn* column = FListDef->GetColumn(i);
        if (column->Sorted())
            FCollection->Sort(column->ObjectProperty(), column->Descending());
    }
}

namespace {

// Filters the collection; a filter that raises leaves the list showing no rows
// (empty() does that) and raises on.
template <class Empty>
void FilterOrEmpty(TEzAggregableObjectCollection* collection, const QString& text, Empty empty)
{
    // An empty text does not touch the collection, so a root filter set just before stays in
    // force.
    if (text.isEmpty())
        return;
    try {
        collection->SetFilter(text);
    } catch (...) {
        // The row count drops to 0 before the exception leaves, so the view does not go on asking
        // for rows of a half-filtered list.
        empty();
        throw;
    }
}

}  // namespace

namespace {

// The property paths a filter compares (none for a filter that does not parse: it raises when applied).
void AddFilterPaths(const TSearchConditionElement& element, QStringList& paths)
{
    // A condition is a tree: predicates are the leaves that name a path, nested conditions are
    // walked recursively. For two predicates joined in one condition, both paths are added.
    if (const auto* predicate = dynamic_cast<const TPredicate*>(&element)) {
        paths << predicate->Path().Names.join(QLatin1Char('.'));
    } else if (const auto* condition = dynamic_cast<const TSearchCondition*>(&element)) {
        for (const auto& part : condition->Elements())
            AddFilterPaths(*part, paths);
    }
}

}  // namespace

// Collects every property path the list will touch, then reduces each to the one field of the row
// it starts from. An empty result means no restriction, so the early returns widen the read rather
// than narrow it.
QStringList TObjectListProvider::ReadFields() const
{
    if (!FListDef || !FProvider || !FProvider->ClassDefinition(FListDef->ClassName()))
        return {};
    QStringList paths{FListDef->SelfLinkFieldName(), FListDef->ChildLinkName()};
    for (int i = 0; i < FListDef->ColumnCount(); ++i) {
        const TObjectListColumn* column = FListDef->GetColumn(i);
        // One expression column is enough to give up the restriction for the whole list.
        if (column->IsExpression())
            return {};
        paths << column->ObjectProperty();
    }
    paths << FListDef->AggregationInfos() << FViewFields;
    if (!FFilter.isEmpty()) {
        try {
            TFilterParser parser;
            parser.Parse(FFilter);
            AddFilterPaths(*parser.Condition(), paths);
        } catch (const std::exception&) {
        }
    }
    // A path's first step is a field of the row, or a link that reads the key its master field holds.
    const std::unique_ptr<TEZObject> row = TEZObject::Create(FProvider, FListDef->ClassName());
    // This object is made only to look up the class's links and is freed on return.
    QStringList fields;
    for (const QString& path : paths) {
        QStringList names;
        SplitPropertyPath(path, names);
        // Only the first step matters here: in a path such as Customer.Name the row itself
        // supplies just what leads to Customer. An empty self link or child link name yields an
        // empty step and is skipped.
        const QString name = names.value(0).trimmed();
        if (name.isEmpty())
            continue;
        // Detail links are looked up without a leading underscore, master links with the name as
        // written. _Items is thus tried as master link _Items, then as detail link Items, and is
        // otherwise taken as a plain field.
        const QString linkName = name.startsWith(QLatin1Char('_')) ? name.mid(1) : name;
        if (const TEZLink* link = row->FindMasterLink(name))
            fields << link->MasterFieldName();
        else if (const TEZLink* detail = row->FindDetailLink(linkName))
            fields << detail->MasterFieldName();
        else
            fields << name;
    }
    // Two columns going through the same link give the same master field twice, for example.
    fields.removeDuplicates();
    return fields;
}

// The full load: fetches an owned collection anew, preloads, filters, counts, sorts and only then
// lets rows be built. If the filter raises, the list is left with 0 rows and no data handler.
void TObjectListProvider::Bind()
{
    // With no handler CachedItem returns nothing, so a view that repaints during the rebuild gets
    // blank cells instead of reading a collection that is being replaced.
    SetDataHandler(TDataHandler::None);
    if (FOwnsCollection) {
        // The iterator refers to the old collection and must go before it; FCollection is cleared
        // too, so that nothing points at the freed one.
        FIterator.reset();
        FCollection = nullptr;
        FOwnedCollection.reset();
        if (FCollectionProvider) {
            FOwnedCollection.reset(FCollectionProvider->GetCollectionReading(FListDef->ClassName(), ReadFields()));
            FCollection = FOwnedCollection.get();
        }
    }
    if (!FCollection || !FListDef) {
        SetItemCount(0);
        return;
    }
    // A self link makes the rows those of the iterator, even when they are shown flat. FShowAsTree
    // only chooses the handler further down.
    if (!FListDef->SelfLinkFieldName().isEmpty()) {
        BuildIterator();
        if (!FListDef->ClassName().contains(QLatin1Char('.')))
            SetRootFilter();
        PreloadAggregations();
        FilterOrEmpty(FCollection, FFilter, [this] { SetItemCount(0); });
        // Build comes after the filters, and the count after Build, since the row count is the
        // number of nodes the iterator holds.
        FIterator->Build();
        SetItemCount(FIterator->GetCount());
    } else {
        PreloadAggregations();
        FilterOrEmpty(FCollection, FFilter, [this] { SetItemCount(0); });
        SetItemCount(FCollection->GetCount());
    }
    ApplyColumnSorts();
    // The handler was None until here, so this switch also repaints and discards any blank row
    // cached in the meantime.
    SetDataHandler(FShowAsTree ? TDataHandler::Tree : TDataHandler::List);
    Repaint();
}

// Reworks the collection already held: unlike Bind it neither fetches nor preloads, and it does
// nothing without a collection or definition.
void TObjectListProvider::ApplyView()
{
    if (!FCollection || !FListDef)
        return;
    if (FShowAsTree) {
        BuildIterator();
        if (FOwnsCollection)
            SetRootFilter();
        FilterOrEmpty(FCollection, FFilter, [this] { SetItemCount(0); });
        FIterator->Build();
        SetItemCount(FIterator->GetCount());
    } else {
        FilterOrEmpty(FCollection, FFilter, [this] { SetItemCount(0); });
        SetItemCount(FCollection->GetCount());
    }
    ApplyColumnSorts();
    Repaint();
}

// Resolves the definition's aggregation paths for the whole collection before rows are shown. The
// child link is added only for tree display, where the nodes are reached through it.
void TObjectListProvider::PreloadAggregations()
{
    if (!FCollection || !FListDef)
        return;
    TEzObjectAggregator aggregator(FCollection, FProvider);
    for (const QString& path : FListDef->AggregationInfos())
        aggregator.Aggregate(path, false);
    if (FShowAsTree && !FListDef->ChildLinkName().isEmpty())
        aggregator.Aggregate(FListDef->ChildLinkName(), true);
}

// FKeepCollection decides the cost of the switch: reuse the collection in hand, or go through
// Bind, which fetches an owned one again.
void TObjectListProvider::SetShowAsTree(bool value)
{
    FShowAsTree = value;
    if (FKeepCollection)
        ApplyView();
    else
        Bind();
}

// Ignored in tree display, where not even the text is stored. In flat display the text is kept
// without a collection too, and the next Bind applies it.
void TObjectListProvider::SetFilter(const QString& text)
{
    if (FShowAsTree)
        return;
    FFilter = text;
    if (!FCollection)
        return;
    if (text.isEmpty())
        FCollection->ClearFilter();
    else
        FilterOrEmpty(FCollection, text, [this] { SetItemCount(0); });
    SetItemCount(FCollection->GetCount());
    Repaint();
}

// Gives the object behind a row from whichever source defines the row order: the iterator's nodes
// when WalksTree, otherwise the collection. Rows out of range give null, and callers test for
// that.
TEzAggregableObject* TObjectListProvider::RowObject(int index) const
{
    if (index < 0)
        return nullptr;
    if (WalksTree()) {
        if (index >= FIterator->GetCount())
            return nullptr;
        return FIterator->GetItem(index)->Object();
    }
    if (!FCollection || index >= FCollection->GetCount())
        return nullptr;
    return FCollection->GetItem(index);
}

const Variant* TObjectListProvider::PeekRowValue(int index, const QString& name) const
{
    return IsRecordRow(index) ? FCollection->PeekValue(index, name) : nullptr;
}

// Depends on the self link and the iterator, not on FShowAsTree, so a self-linked list displayed
// flat still takes its rows from the iterator.
bool TObjectListProvider::WalksTree() const
{
    return FListDef && !FListDef->SelfLinkFieldName().isEmpty() && FIterator;
}

// Row numbers match collection positions only when no iterator is involved; that is what allows
// reading a record by row index.
bool TObjectListProvider::IsRecordRow(int index) const
{
    return FListDef && FCollection && !WalksTree() && index >= 0 && index < FCollection->GetCount();
}

// Expressions are evaluated only when evaluate is true. TreeData passes false, so expression
// columns are blank in a tree.
QString TObjectListProvider::CellText(TEzAggregableObject* object, const TObjectListColumn& column, bool evaluate)
{
    QString text;
    if (column.IsExpression()) {
        if (!evaluate || !FEvaluator)
            return text;
        try {
            // The evaluator is shared by all rows and must be pointed at this row's object before
            // each evaluation.
            FEvaluator->SetCurrentObject(object);
            text = FEvaluator->Evaluate(column.ObjectProperty()).ToString();
        } catch (const std::exception&) {
            text.clear();   // a failing expression shows an empty cell
        }
        return text;
    }
    GetPropertyTextByPath(object, column.ObjectProperty(), text);
    return text;
}

// A false result means "use the row's object", not "empty cell". Expressions, paths with a dot and
// values the record cannot supply all take that way.
bool TObjectListProvider::RecordCellText(int index, const TObjectListColumn& column, QString& text) const
{
    if (column.IsExpression() || column.ObjectProperty().contains(QLatin1Char('.')))
        return false;
    const Variant* value = PeekRowValue(index, column.ObjectProperty());
    if (!value)
        return false;
    text = TEzPropertyValue::ValueText(*value);
    // Keeps a multi-line value on one line in its cell: two lines "A" and "B" become "A B".
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    return true;
}

// Leaves item unfilled when the row does not exist; CachedItem then reports no data.
void TObjectListProvider::ListData(TListItemData& item, int index)
{
    if (!FListDef)
        return;
    const bool viaRecords = IsRecordRow(index);
    if (!viaRecords && !RowObject(index))
        return;
    // A plain value is read from the row's record; the row's object is made only
    // for a column that needs it (a link path, an expression) or when asked for.
    TEzAggregableObject* object = nullptr;
    // The object is fetched at most once per row once found: the first cell that needs it stores
    // it, and later cells of the same row reuse it.
    auto cell = [&](const TObjectListColumn& column) {
        QString text;
        if (viaRecords && RecordCellText(index, column, text))
            return text;
        if (!object)
            object = RowObject(index);
        return object ? CellText(object, column, true) : QString();
    };
    const int n = FListDef->ColumnCount();
    item.Indent = -1;
    item.Caption = n > 0 ? cell(*FListDef->GetColumn(0)) : QString();
    item.SubItems.clear();
    for (int i = 1; i < n; ++i)
        item.SubItems << cell(*FListDef->GetColumn(i));
    // Null when every cell came from the record. data() fills it in when ObjectRole is asked for.
    item.Data = object;
    item.Filled = true;
}

void TObjectListProvider::TreeData(TListItemData& item, int index)
{
    if (!FListDef || !FIterator || index < 0 || index >= FIterator->GetCount())
        return;
    TEzTreeContainer* node = FIterator->GetItem(index);
    TEzAggregableObject* object = node->Object();
    const int n = FListDef->ColumnCount();
    item.Data = object;
    item.Caption = n > 0 ? CellText(object, *FListDef->GetColumn(0), false) : QString();
    // Image 4 marks a node without children, 2 a collapsed one and 3 an expanded one.
    item.ImageIndex = node->Children().empty() ? 4 : (node->Collapsed() ? 2 : 3);
    // Levels count from 1 for this purpose: a node at level 1 gets indent 0, one at level 3 gets
    // indent 2.
    item.Indent = node->Level() - 1;
    item.SubItems.clear();
    for (int i = 1; i < n; ++i)
        item.SubItems << CellText(object, *FListDef->GetColumn(i), false);
    item.Filled = true;
}

// Makes the clicked column the only sorted one and flips its direction. A freshly loaded column
// has Descending true, so click one gives false (ascending, image 0) and click two gives true
// (descending, image 1). Other columns lose their sort mark but keep their direction for their
// next click.
void TObjectListProvider::ColumnClick(int column)
{
    if (!FListDef || column < 0 || column >= FListDef->ColumnCount())
        return;
    for (int i = 0; i < FListDef->ColumnCount(); ++i) {
        FListDef->GetColumn(i)->SetSorted(false);
        FHeaderImages[i] = -1;
        if (FListView)
            FListView->SetHeaderImage(i, -1);
    }
    TObjectListColumn* clicked = FListDef->GetColumn(column);
    clicked->SetSorted(true);
    clicked->SetDescending(!clicked->Descending());
    // List column i is built from definition column i.
    const int image = clicked->Descending() ? 1 : 0;
    // Index() must equal the column's position in the definition, or the image lands on another
    // header.
    FHeaderImages[clicked->Index()] = image;
    if (FListView)
        FListView->SetHeaderImage(clicked->Index(), image);
    emit headerDataChanged(Qt::Horizontal, 0, FListDef->ColumnCount() - 1);
    // Without a collection the new sort state is still stored, and the next Bind applies it
    // through ApplyColumnSorts.
    if (FCollection)
        FCollection->Sort(clicked->ObjectProperty(), clicked->Descending());
    // The row numbers stay the same but now stand for other objects, so the cached row must not be
    // reused.
    Repaint();
}

void TObjectListProvider::SelectRow(int row)
{
    if (!FListView)
        return;
    FListView->SelectIndex(row);
    if (row >= 0)
        FListView->FocusIndex(row);
}

// An empty or null id clears the selection, while an id that is not found leaves it unchanged. The
// scan does not stop at a hit, so with equal keys the last row wins.
void TObjectListProvider::Locate_ID(const Variant& id)
{
    if (!FListView)
        return;
    if (id.IsEmptyOrNull()) {
        FListView->SelectIndex(-1);
        return;
    }
    int found = -1;
    // The count check keeps each r within the collection, because ItemKey is called without a
    // range test of its own here.
    const bool flat = FCollection && !WalksTree() && FItemCount <= FCollection->GetCount();
    for (int r = 0; r < FItemCount; ++r) {
        // A flat list's keys are read from its records: no row object is made.
        if (flat) {
            if (FCollection->ItemKey(r).Equals(id))
                found = r;
        } else if (TEzAggregableObject* object = RowObject(r); object && object->GetObjectID().Equals(id)) {
            found = r;
        }
    }
    if (found >= 0)
        SelectRow(found);
}

// Compares pointers, so only the very same object matches, not another one with an equal key. Each
// row's object is requested on the way, unlike in the flat case of Locate_ID.
void TObjectListProvider::Locate_Obj(TEzAggregableObject* target)
{
    if (!FListView)
        return;
    if (!target) {
        FListView->SelectIndex(-1);
        return;
    }
    int found = -1;
    for (int r = 0; r < FItemCount; ++r)
        if (RowObject(r) == target)
            found = r;
    if (found >= 0)
        SelectRow(found);
}

// Matches by the value of each object's reference and needs every row's object for it. As in the
// other two searches, the last match is selected.
void TObjectListProvider::Locate_ObjRef(const Variant& value)
{
    if (!FListView)
        return;
    if (value.IsEmptyOrNull()) {
        FListView->SelectIndex(-1);
        return;
    }
    int found = -1;
    for (int r = 0; r < FItemCount; ++r)
        if (TEzAggregableObject* object = RowObject(r); object && object->GetReference()->GetValue().Equals(value))
            found = r;
    if (found >= 0)
        SelectRow(found);
}

// Repeated calls with the same text step from hit to hit. With hits in rows 1 and 4 of 5, the
// first call selects 1 and stores position 2; the second selects 4, the last row, and resets the
// position to 0, so the third finds row 1 again.
void TObjectListProvider::Locate(TObjectListColumn* column, const QString& text, bool prefixOnly)
{
    if (!FListView || !column)
        return;
    if (text.isEmpty()) {
        FLocatePosition = 0;
        return;
    }
    if (text != FLocateText)
        FLocatePosition = 0;
    FLocateText = text;
    // The text "ab" becomes "ab%" for a prefix search and "%ab%" for a search anywhere in the
    // cell.
    const QString pattern = prefixOnly ? text + QLatin1Char('%') : QLatin1Char('%') + text + QLatin1Char('%');
    for (int r = FLocatePosition; r < FItemCount; ++r) {
        QString cell;
        if (!RecordCellText(r, *column, cell)) {
            TEzAggregableObject* object = RowObject(r);
            if (!object)
                continue;
            GetPropertyTextByPath(object, column->ObjectProperty(), cell);
        }
        if (!LikeMatch(cell, pattern))
            continue;
        FLocatePosition = r + 1;
        SelectRow(r);
        if (r == FItemCount - 1)
            FLocatePosition = 0;
        break;
    }
    // Runs whether or not a row matched, so the current selection is brought into view either way.
    const int selected = FListView->SelectedIndex();
    if (selected >= 0)
        FListView->ScrollToIndex(selected);
}

void TObjectListProvider::ClearOldLocateParams()
{
    FLocatePosition = 0;
    FLocateText.clear();
}

// Model ---------------------------------------------------------------------

QModelIndex TObjectListProvider::index(int row, int column, const QModelIndex& parent) const
{
    // A valid parent gets no children: the model is a flat table even in tree display, where depth
    // is conveyed by IndentRole and the node images.
    if (parent.isValid() || row < 0 || row >= FItemCount || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex TObjectListProvider::parent(const QModelIndex&) const
{
    return {};
}

int TObjectListProvider::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FItemCount;
}

int TObjectListProvider::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !FListDef ? 0 : FListDef->ColumnCount();
}

// Holds exactly one row. A view painting five columns of a row asks five times, but the handler
// runs once; moving to another row fills it again. The returned pointer is good only until the
// next request for a different row.
const TListItemData* TObjectListProvider::CachedItem(int row) const
{
    if (row != FCachedRow) {
        auto* self = const_cast<TObjectListProvider*>(this);
        ++FDataRequests;
        FCachedItem = TListItemData();
        if (FDataHandler == TDataHandler::Tree)
            self->TreeData(FCachedItem, row);
        else if (FDataHandler == TDataHandler::List)
            self->ListData(FCachedItem, row);
        // An unfilled row is remembered as well, so it is not retried until the cache is dropped.
        FCachedRow = row;
    }
    return FCachedItem.Filled ? &FCachedItem : nullptr;
}

QVariant TObjectListProvider::data(const QModelIndex& index, int role) const
{
    // Also rejects indexes from before the row count shrank.
    if (!index.isValid() || index.row() >= FItemCount)
        return {};
    const TListItemData* item = nullptr;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        item = CachedItem(index.row());
        if (!item)
            return {};
        if (index.column() == 0)
            return item->Caption;
        // SubItems starts at column 1, so column 3 reads entry 2. A missing entry gives an empty
        // text.
        return index.column() - 1 < item->SubItems.size() ? item->SubItems.at(index.column() - 1) : QString();
    case ObjectRole:
        item = CachedItem(index.row());
        // item points at FCachedItem, so storing the object there makes it visible through item
        // below and keeps it for further asks on this row.
        if (item && !item->Data)
            FCachedItem.Data = RowObject(index.row());   // made on the first ask
        return item ? QVariant::fromValue(static_cast<void*>(item->Data)) : QVariant();
    case ImageIndexRole:
        item = CachedItem(index.row());
        return item && index.column() == 0 ? item->ImageIndex : -1;
    case IndentRole:
        item = CachedItem(index.row());
        return item ? item->Indent : -1;
    default:
        return {};
    }
}

QVariant TObjectListProvider::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || !FListDef || section < 0 || section >= FListDef->ColumnCount())
        return {};
    const TObjectListColumn* column = FListDef->GetColumn(section);
    switch (role) {
    case Qt::DisplayRole:
        // An empty override counts as none, so setting an empty caption brings the definition's
        // own back.
        return section < FHeaderCaptions.size() && !FHeaderCaptions.at(section).isEmpty() ? FHeaderCaptions.at(section)
                                                                                        : column->Caption();
    case ImageIndexRole:
        return section < FHeaderImages.size() ? FHeaderImages.at(section) : -1;
    case WidthRole:
        return column->Width();
    default:
        return {};
    }
}

bool TObjectListProvider::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || !FListDef || section < 0 || section >= FListDef->ColumnCount() ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    // Grown on first use, so that section is a valid position; the added entries are empty and
    // leave the other captions unchanged.
    if (FHeaderCaptions.size() < FListDef->ColumnCount())
        FHeaderCaptions.resize(FListDef->ColumnCount());
    FHeaderCaptions[section] = value.toString();
    emit headerDataChanged(Qt::Horizontal, section, section);
    return true;
}
