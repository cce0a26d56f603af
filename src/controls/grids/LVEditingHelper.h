#pragma once

#include "controls/grids/LVEditors.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>

#include "platform/ui/grids/FooterBar.h"

#include <QTreeView>

class QKeyEvent;
class TLVEditor;

// Turns a report-style list view into a grid of editable rows: one edit
// control per column floats over the selected row; the keyboard and the mouse
// move between cells; the owner is asked to insert and delete rows and told
// when a cell's editing ends and when the current row changes. Holds no data.
//
// Repositioning never happens inside the event that causes it: the helper
// posts itself the numbered updates below and runs them in arrival order.
class TLVEditingHelper : public QObject {
    Q_OBJECT
public:
    enum : unsigned {
        LVM_UPDATEEDITORS = 1974,       // WM_USER + 950
        LVM_FOCUSCURRENTEDITOR = 1975,
        LVM_HIDEEDITORS = 1976,
        LVM_ROWCHANGED = 1977,
        LVM_POSITIONEDITORS = 1978,
        LVM_SHOWEDITORS = 1979,
        LVM_SELECTLASTROWIFNONE = 1980,
        LVM_SCROLLCOLUMNINTOVIEW = 1981,
    };

    using TEndEditEvent = std::function<void(TLVEditingHelper*, int row, QWidget* editControl, int column)>;
    using TRowEvent = std::function<void(TLVEditingHelper*, int row)>;
    using TLeaveRowEvent = std::function<void(TLVEditingHelper*, int row, TLVEditor* editor, int column)>;

    explicit TLVEditingHelper(QObject* parent = nullptr);
    ~TLVEditingHelper() override;

    // The list view must have its model (and so its columns). nil detaches.
    void SetListView(QTreeView* listView);
    QTreeView* ListView() const { return FListView; }
    TLVEditors& Editors() { return FEditors; }
    void SetFooterBar(lw::ui::FooterBar* footer);
    lw::ui::FooterBar* FooterBar() const { return FFooterBar; }

    void SetOnEndEdit(TEndEditEvent handler) { FOnEndEdit = std::move(handler); }
    void SetOnRowChanged(TRowEvent handler) { FOnRowChanged = std::move(handler); }
    void SetOnInsertRow(TRowEvent handler) { FOnInsertRow = std::move(handler); }
    void SetOnDeleteRow(TRowEvent handler) { FOnDeleteRow = std::move(handler); }
    void SetOnLeaveRow(TLeaveRowEvent handler) { FOnLeaveRow = std::move(handler); }
    // Every handler dropped and the list view detached, for an owner going away.
    void Release();

    bool SkipInactiveColumns() const { return FSkipInactiveColumns; }
    void SetSkipInactiveColumns(bool value) { FSkipInactiveColumns = value; }
    bool SingleEditor() const { return FSingleEditor; }
    void SetSingleEditor(bool value) { FSingleEditor = value; }
    int CurrentColumn() const { return FCurrentColumn; }
    void SetCurrentColumn(int column);
    int LastRow() const { return FLastRow; }
    void SetLastRow(int row);

    QRect GetCellRect(int row, int column) const;
    void InsertRow(int index);
    void DeleteRow(int index);
    int SelectedRow() const;
    int RowCount() const;
    int NextColumn(int from, bool skip, bool backwards) const;
    void MoveToNextColumn(bool skip);
    // The next column after `from` in the same row, focused; nothing past the last one.
    void MoveToNextColumnInRow(int from);
    void MoveToPrevColumn(bool skip);
    void MoveDown();
    void MoveUp();

    // The column editor whose control has (or contains) the focus.
    TLVEditor* FocusedEditor() const;
    // Called by the editors.
    // True when the key is consumed.
    bool EditorKeyPressed(TLVEditor* editor, QKeyEvent* event);
    void EditorEntered(TLVEditor* editor);
    void EditorExited(TLVEditor* editor);
    void FireEndEdit(TLVEditor* editor);
    // Ends the focused editor's edit on the row it belongs to, before a wrap moves the row.
    void EndEditBeforeRowMove();
    // Takes the focus from the focused editor, so that it stores what it holds (a money
    // edit takes its text when it is left) while its row is still the bound one.
    void FinishFocusedEdit();
    void Post(unsigned message);
    void Send(unsigned message);

    // The program-wide Tab handling: the live helpers in creation order.
    static int LiveCount();
    static bool TabFilterInstalled();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TLVTabFilter;
    bool HandleTab(QKeyEvent* event);
    bool HasFocusInGrid() const;
    bool AnyEditorShown() const;
    void LeaveGrid(bool backwards);
    void SelectRow(int row);
    void UpdateEditors();
    void RowChangedCheck();
    void PositionEditors();
    void ScrollRowIntoView(int row);
    void ShowEditors();
    void HideEditors();
    void FocusCurrentEditor();
    void SelectLastRowIfNone();
    void ScrollColumnIntoView(int column);
    void UpdateFooter();
    void ResetPlacements();
    int ColumnLeft(int column) const;
    int ColumnRight(int column) const;
    bool RowVisible(int row) const;
    void FocusListView();
    void Detach();

    QPointer<QTreeView> FListView;
    TLVEditors FEditors;
    QPointer<lw::ui::FooterBar> FFooterBar;
    int FCurrentColumn = -1;
    int FLastRow = -1;
    bool FSkipInactiveColumns = false;
    bool FSingleEditor = false;
    TEndEditEvent FOnEndEdit;
    TRowEvent FOnRowChanged;
    TRowEvent FOnInsertRow;
    TRowEvent FOnDeleteRow;
    TLeaveRowEvent FOnLeaveRow;
    QList<QMetaObject::Connection> FConnections;
    bool FHiding = false;
    // The editor whose end-of-edit went out before a Tab moved the row: its
    // focus-out, which follows on the new row, must not end the edit again.
    TLVEditor* FEndedBeforeRowMove = nullptr;
};
