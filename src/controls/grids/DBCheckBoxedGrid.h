#pragma once

#include "platform/ui/grids/DataGrid.h"

#include <QPixmap>
#include <QString>
#include <functional>
#include <vector>

class QMenu;
class QPainter;
class QStyleOptionViewItem;

using TCheckProc = std::function<void(int recNo)>;

// A read-only data grid whose first column holds a check box per record. The
// grid keeps the check states itself, one per record number of the data set:
// a caller that changes, re-sorts or refilters the records calls Rebuild. The
// check column's title is CheckFieldname; a right-click on it offers "Check
// All" and "Uncheck All"; every change reports the current record number
// through OnSelect.
class TDBCheckBoxedGrid : public lw::ui::DataGrid {
    Q_OBJECT
public:
    explicit TDBCheckBoxedGrid(QWidget* owner = nullptr);
    ~TDBCheckBoxedGrid() override;

    const QString& CheckFieldname() const { return FCheckFieldname; }
    void SetCheckFieldname(const QString& caption);
    const TCheckProc& OnSelect() const { return FOnSelect; }
    void SetOnSelect(TCheckProc handler) { FOnSelect = std::move(handler); }

    // The state of the data set's current record; both raise the list-index
    // error for a record the states do not cover (records changed without Rebuild).
    virtual bool GetCheckState() const;
    virtual void SetCheckState(bool value);
    // The check column plus one column per field, every state false, the
    // first record current.
    virtual void Rebuild();
    virtual void CheckAll();
    virtual void UncheckAll();

    QMenu* PopupMenu() const { return FMenu; }
    // The grid's column of the check boxes.
    static constexpr int CheckColumn = 0;

protected:
    // A click on a cell of the column: the check column inverts the current
    // record's state; other columns keep the grid's own handling.
    virtual void CellClick(int column);
    // Paints one cell of a data set with records.
    virtual void DrawColumnCell(QPainter& painter, const QStyleOptionViewItem& option, int row, int column);
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Return in a cell's editor ends the row's edit, as leaving the grid does: the row is
    // stored (its checks run) and counted at once.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class TCheckBoxedGridDelegate;
    void PaintCell(QPainter& painter, const QStyleOptionViewItem& option, int row, int column);
    bool HasRecords() const;
    int CheckIndex(int recNo) const;   // raises the list-index error outside the states
    void SetAll(bool value);
    void Changed();
    void FocusCheckCell();

    QPixmap FCheckedPicture;
    QPixmap FUncheckedPicture;
    QString FCheckFieldname;
    TCheckProc FOnSelect;
    std::vector<bool> FChecks;   // index = record number - 1
    QMenu* FMenu;
};
