#pragma once

// The owner-data list view an object-list provider serves, as the provider
// sees it. Rows and cells come from the provider's model; this is the rest.
class IObjectListView {
public:
    virtual ~IObjectListView() = default;
    // The selected row, -1 when none.
    virtual int SelectedIndex() const = 0;
    // Selects that row alone; -1 clears the selection.
    virtual void SelectIndex(int row) = 0;
    virtual void FocusIndex(int row) = 0;
    virtual void ScrollToIndex(int row) = 0;
    // The sort image of a column header: 0 ascending, 1 descending, -1 none.
    virtual void SetHeaderImage(int column, int imageIndex) = 0;
    // The columns were rebuilt: take each column's width and auto-size flag.
    virtual void SetColumnWidth(int column, int width, bool autoSize) = 0;
};
