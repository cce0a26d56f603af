/*
 * Passes a provider's selection, scrolling and header requests on to a list view, and gives the
 * view that provider as its model. The view is held weakly, so its use is always preceded by a
 * null test. Attach has to come before FocusIndex and ScrollToIndex, which do nothing until the
 * view has a model to make an index from.
 */
#include "controls/grids/ObjListViewAdapter.h"

#include "objmodel/lists/ObjectListProvider.h"
#include "platform/ui/grids/OwnerDataView.h"

#include <QHeaderView>

TObjListViewAdapter::TObjListViewAdapter(lw::ui::OwnerDataView* view) : FView(view) {}

void TObjListViewAdapter::Attach(TObjectListProvider* provider)
{
    // The provider gets this adapter even when the view is already gone; SelectedIndex then
    // answers -1.
    provider->SetListView(this);
    if (!FView)
        return;
    FView->SetRoles(TObjectListProvider::ImageIndexRole, TObjectListProvider::IndentRole);
    FView->setModel(provider);
}

int TObjListViewAdapter::SelectedIndex() const
{
    return FView ? FView->SelectedRow() : -1;
}

void TObjListViewAdapter::SelectIndex(int row)
{
    if (FView)
        FView->SelectRow(row);
}

void TObjListViewAdapter::FocusIndex(int row)
{
    if (FView && FView->model() && row >= 0)
        FView->setCurrentIndex(FView->model()->index(row, 0));
}

void TObjListViewAdapter::ScrollToIndex(int row)
{
    if (FView && FView->model() && row >= 0)
        FView->scrollTo(FView->model()->index(row, 0), QAbstractItemView::EnsureVisible);
}

void TObjListViewAdapter::SetHeaderImage(int column, int imageIndex)
{
    if (FView)
        FView->SetHeaderImage(column, imageIndex);
}

void TObjListViewAdapter::SetColumnWidth(int column, int width, bool autoSize)
{
    if (!FView)
        return;
    // With autoSize the header takes the width from the contents from then on, and the given width
    // no longer counts.
    FView->setColumnWidth(column, width);
    if (autoSize)
        FView->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}
