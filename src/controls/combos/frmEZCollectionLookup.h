#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

class TCustomEZButtonEdit;
class TEzAggregableObject;
class TEzAggregableObjectCollection;
class TObjListDefRes;
class TObjListViewAdapter;
class TObjectListProvider;
namespace lw::ui {
class OwnerDataView;
}

// The borderless drop-down of a button edit: the objects of a collection in the
// columns of the list definition named after the collection's class. A click,
// a double click or Enter picks; Escape, losing activation or the edit going
// away cancels. Frees itself when it closes; the rest of a double click whose
// first click picked goes nowhere.
class TfrmEZCollectionLookup : public QWidget {
    Q_OBJECT
public:
    TfrmEZCollectionLookup();
    ~TfrmEZCollectionLookup() override;

    void SetEdit(TCustomEZButtonEdit* edit);
    TCustomEZButtonEdit* Edit() const { return FEdit; }
    void Setup(TEzAggregableObjectCollection* collection, bool showAsTree);
    // Selects the object's row and shows the window (not modal).
    void Select(TEzAggregableObject* object);
    void Pick();
    void Cancel();

    lw::ui::OwnerDataView* List() const { return FList; }
    TObjectListProvider* ListProvider() const { return FListProvider.get(); }
    TObjListDefRes* ListDef() const { return FListDef.get(); }
    bool ShowAsTree() const { return FShowAsTree; }
    // The corner being dragged: 0 none, 1 top-right, 2 top-left, 3 bottom-left, 4 bottom-right.
    int ResizeCorner() const { return FCorner; }
    int CornerAt(const QPoint& point) const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void PlaceUnderEdit();
    void FitToRows();

    QPointer<TCustomEZButtonEdit> FEdit;
    TEzAggregableObjectCollection* FCollection = nullptr;
    QString FClassName;
    bool FShowAsTree = false;
    lw::ui::OwnerDataView* FList;
    std::unique_ptr<TObjListViewAdapter> FAdapter;
    std::unique_ptr<TObjectListProvider> FListProvider;
    std::unique_ptr<TObjListDefRes> FListDef;
    bool FClosing = false;
    int FCorner = 0;
    QPoint FReleasedAt;   // where the last click in the list ended, on the screen
};
