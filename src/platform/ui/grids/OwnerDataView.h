#pragma once

#include <QIcon>
#include <QList>
#include <QElapsedTimer>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <functional>

namespace lw::ui {

class ModelReadGuard;
class OwnerDataView;

// Paints an owner-data row: column 0 shifted by the row's indent and starting with
// the row's image, and the grid lines when the view has them. A view's own
// delegate derives from it to keep these.
class OwnerDataDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit OwnerDataDelegate(OwnerDataView* view);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    OwnerDataView* FView;
};

// A report-style owner-data list: rows are asked of the model only when they
// are painted. The model may give a row an indent and an image index (roles
// set with SetRoles) that the view draws in column 0 from its image list; the
// header shows a sort image per column (0 ascending, 1 descending, -1 none).
class OwnerDataView : public QTreeView {
    Q_OBJECT
public:
    explicit OwnerDataView(QWidget* parent = nullptr);

    void SetRoles(int imageIndexRole, int indentRole);
    int ImageIndexRole() const { return FImageIndexRole; }
    int IndentRole() const { return FIndentRole; }
    void SetImages(const QList<QIcon>& images) { FImages = images; }
    const QList<QIcon>& Images() const { return FImages; }
    QIcon Image(int index) const;

    // The selected row; inside a handler of the current row's change it is already
    // the row the user is choosing, by mouse as by keyboard. -1 when none.
    int SelectedRow() const;
    // Selects the row alone and makes it current; -1 clears the selection.
    void SelectRow(int row);
    void SetHeaderImage(int column, int imageIndex);
    int HeaderImage(int column) const;
    // Typing in the list: with a handler set, the text typed so far (within the
    // platform's keyboard input interval) goes to it instead of the view's own search.
    void SetKeyboardSearchHandler(std::function<void(const QString&)> handler) { FOnSearch = std::move(handler); }
    void keyboardSearch(const QString& search) override;
    // Pixels per indent level.
    int IndentWidth() const { return FIndentWidth; }
    // Grid lines: each cell framed on its right and bottom.
    void SetGridLines(bool on);
    bool GridLines() const { return FGridLines; }
    // The width the list asks of its layout (its columns'); 0 keeps the view's own.
    void SetPreferredWidth(int width) { FPreferredWidth = width; updateGeometry(); }
    QSize sizeHint() const override;
    // A model that failed to read shows no rows until it is reset; the error is reported once.
    ModelReadGuard* ReadGuard() const { return FReadGuard; }

    void setModel(QAbstractItemModel* model) override;
    QAbstractItemDelegate* itemDelegateForIndex(const QModelIndex& index) const override;

signals:
    void ColumnClicked(int column);
    // Enter or a double click on a row.
    void RowActivated(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Runs a mouse handler with the row it is about to select alone known as chosen.
    template <typename Handler>
    void Choosing(QMouseEvent* event, Handler handler);

    ModelReadGuard* FReadGuard;
    int FChosenRow = -1;
    int FPreferredWidth = 0;
    int FImageIndexRole = -1;
    int FIndentRole = -1;
    int FIndentWidth = 16;
    bool FGridLines = false;
    QList<QIcon> FImages;
    QList<int> FHeaderImages;
    std::function<void(const QString&)> FOnSearch;
    QString FSearchText;
    QElapsedTimer FSearchTimer;
};

}  // namespace lw::ui
