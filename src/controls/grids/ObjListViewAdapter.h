#pragma once

#include "objmodel/lists/ObjectListView.h"

#include <QPointer>

namespace lw::ui {
class OwnerDataView;
}
class TObjectListProvider;

// Connects an object-list provider to an owner-data list view: the view shows
// the provider's model and the provider selects, scrolls and marks headers
// through this adapter. Holds the view weakly.
class TObjListViewAdapter : public IObjectListView {
public:
    explicit TObjListViewAdapter(lw::ui::OwnerDataView* view);

    // Sets the provider as the view's model and its roles; the adapter becomes the provider's view.
    void Attach(TObjectListProvider* provider);
    lw::ui::OwnerDataView* View() const { return FView; }

    int SelectedIndex() const override;
    void SelectIndex(int row) override;
    void FocusIndex(int row) override;
    void ScrollToIndex(int row) override;
    void SetHeaderImage(int column, int imageIndex) override;
    void SetColumnWidth(int column, int width, bool autoSize) override;

private:
    QPointer<lw::ui::OwnerDataView> FView;
};
