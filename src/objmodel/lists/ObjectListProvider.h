#pragma once

#include "objmodel/evaluator/ListExpressionEvaluator.h"

#include <QAbstractItemModel>
#include <QStringList>
#include <memory>

class IObjectListView;
class TCollectionProvider;
class TCustomListDef;
class TEZDataProvider;
class TEzAggregableObject;
class TEzAggregableObjectCollection;
class TEzTreeIterator;
class TObjectListColumn;

// One row of an owner-data list view as the data request fills it.
struct TListItemData {
    QString Caption;
    QStringList SubItems;
    TEzAggregableObject* Data = nullptr;   // flat lists: made on the first ObjectRole ask
    int Indent = -1;
    int ImageIndex = -1;
    bool Filled = false;
};

// Feeds an owner-data list view with the business objects of one collection in
// the columns of a list definition, flat or as a tree; sorts by a clicked
// column, filters, searches a column incrementally and selects rows by object.
// As a model it has one row per list item; only the rows asked for are built.
class TObjectListProvider : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Roles {
        ObjectRole = Qt::UserRole + 1,   // the row object (TEzAggregableObject*, as a pointer)
        ImageIndexRole,                  // rows: the tree image of column 0; header: the sort image
        IndentRole,                      // the row's indent (-1 in flat display)
        WidthRole,                       // header: the column's width in pixels
    };
    enum class TDataHandler { None, List, Tree };

    // collection nil: the provider fetches (and owns) its collection from the
    // collection provider on every Bind.
    TObjectListProvider(TEZDataProvider* provider, IObjectListView* listView, TCollectionProvider* collectionProvider,
                        TEzAggregableObjectCollection* collection, QObject* parent = nullptr);
    ~TObjectListProvider() override;

    void SetListDef(TCustomListDef* def);
    TCustomListDef* ListDef() const { return FListDef; }
    // One line per column: its caption, with the column as the line's object.
    void GetColumns(QStringList& captions, QList<TObjectListColumn*>& columns) const;

    void Bind();
    void ApplyView();
    void PreloadAggregations();
    void SetShowAsTree(bool value);
    bool ShowAsTree() const { return FShowAsTree; }
    void SetFilter(const QString& text);
    const QString& Filter() const { return FFilter; }
    // Fields the view reads of each row beside the columns (a status it colours rows by).
    void AddViewFields(const QStringList& names) { FViewFields << names; }
    // The fields of each object Bind reads: the key, what the columns show and sort by,
    // the links the columns, the preloads and the tree go through, what the filter and the
    // view ask; empty (every field) for a list with an expression, which may ask anything.
    QStringList ReadFields() const;
    bool KeepCollection() const { return FKeepCollection; }
    void SetKeepCollection(bool value) { FKeepCollection = value; }

    // The data-request handlers: fill item for the row index.
    void ListData(TListItemData& item, int index);
    void TreeData(TListItemData& item, int index);
    TDataHandler DataHandler() const { return FDataHandler; }
    void SetDataHandler(TDataHandler handler);

    void ColumnClick(int column);
    void Locate_ID(const Variant& id);
    void Locate_Obj(TEzAggregableObject* object);
    void Locate_ObjRef(const Variant& value);
    void Locate(TObjectListColumn* column, const QString& text, bool prefixOnly);
    void ClearOldLocateParams();

    // The object shown in row index (nil outside the rows).
    TEzAggregableObject* RowObject(int index) const;
    // The plain value of a flat list's row by name, read without making the row's
    // object; nullptr when the row needs its object for it (RowObject then).
    const Variant* PeekRowValue(int index, const QString& name) const;
    int ItemCount() const { return FItemCount; }
    // Rows the data-request handlers filled so far: what painting asked of the list.
    int DataRequests() const { return FDataRequests; }
    // Every visible row built again on the next request.
    void Repaint();

    TEZDataProvider* Provider() const { return FProvider; }
    IObjectListView* ListView() const { return FListView; }
    void SetListView(IObjectListView* view) { FListView = view; }
    TEzAggregableObjectCollection* Collection() const { return FCollection; }
    TCollectionProvider* CollectionProvider() const { return FCollectionProvider; }
    bool OwnsCollection() const { return FOwnsCollection; }
    TEzTreeIterator* Iterator() const { return FIterator.get(); }
    int LocatePosition() const { return FLocatePosition; }
    const QString& LocateText() const { return FLocateText; }

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A column caption shown instead of the definition's (a translation) until the next SetListDef.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role = Qt::EditRole) override;

private:
    void SetItemCount(int count);
    void SetRootFilter();
    void ApplyColumnSorts();
    void BuildIterator();
    QString CellText(TEzAggregableObject* object, const TObjectListColumn& column, bool evaluate);
    // Whether the rows are a tree's, walked by the iterator (not the collection's order).
    bool WalksTree() const;
    // Whether row index is a flat list's row, readable from the collection's records.
    bool IsRecordRow(int index) const;
    // The text of a plain-value column read without the row's object; false when it needs one.
    bool RecordCellText(int index, const TObjectListColumn& column, QString& text) const;
    const TListItemData* CachedItem(int row) const;
    void SelectRow(int row);

    TEZDataProvider* FProvider;
    IObjectListView* FListView;
    TCollectionProvider* FCollectionProvider;
    TEzAggregableObjectCollection* FCollection;
    std::unique_ptr<TEzAggregableObjectCollection> FOwnedCollection;
    bool FOwnsCollection;
    std::unique_ptr<IListExpressionEvaluator> FEvaluator;
    std::unique_ptr<TEzTreeIterator> FIterator;
    TCustomListDef* FListDef = nullptr;
    QString FFilter;
    bool FShowAsTree = false;
    bool FKeepCollection = false;
    int FLocatePosition = 0;
    QString FLocateText;
    int FItemCount = 0;
    TDataHandler FDataHandler = TDataHandler::None;
    QVector<int> FHeaderImages;
    QStringList FHeaderCaptions;   // overrides; empty: the definition's
    QStringList FViewFields;
    mutable int FCachedRow = -1;
    mutable int FDataRequests = 0;
    mutable TListItemData FCachedItem;
};
