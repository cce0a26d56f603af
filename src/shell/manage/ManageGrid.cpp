// The manager's grid title sorting and small lookups windows share.
#include "shell/manage/Manage.h"

#include "controls/grids/GridTitleSort.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/EzPropertyPath.h"
#include "objmodel/core/EzPropertyValue.h"

// Wires a grid's title clicks and title painting to one shared sort state, and answers small
// lookups on the object model. A click sorts the grid's data set and, on success, stores the field
// in FLastSortField, which the painter reads to pick the arrow. That field belongs to the manager,
// so the grids routed here share it. The lambdas keep the grid pointer, so they must not run after
// the grid is gone.
void TManage::SetupGrid(ISortGrid* grid)
{
    if (!grid)
        return;
    grid->RouteTitles([this, grid](const QString& fieldName) { GridTitleClick(*grid, fieldName); },
                      [this, grid](QPainter& canvas, bool& defaultDrawing, const QRect& rect, const TGridTitle& title) {
                          DrawGridTitle(*grid, canvas, defaultDrawing, rect, title);
                      });
}

void TManage::GridTitleClick(ISortGrid& grid, const QString& fieldName)
{
    // The field is remembered only when the sort reports success, so a refused click leaves the
    // arrow where it was.
    if (SortByTitle(grid.SortDataSet(), fieldName))
        FLastSortField = fieldName;
}

void TManage::DrawGridTitle(ISortGrid& grid, QPainter& canvas, bool& defaultDrawing, const QRect& rect,
                            const TGridTitle& title)
{
    PaintGridTitle(canvas, defaultDrawing, rect, title, TitleArrow(grid.SortDataSet(), FLastSortField, title.FieldName));
}

bool TManage::IsLogoShown(const QString& reportName)
{
    TEzAggregableObject* company = FCurrentEmployee
        ? FCurrentEmployee->GetPropertyByName(QStringLiteral("Company"))->GetAsObject()
        : nullptr;
    if (!company)
        return false;
    TEzAggregableObjectCollection* logos = company->GetPropertyByName(QStringLiteral("CompanyLogotypes"))->GetAsCollection();
    for (int i = 0; logos && i < logos->GetCount(); ++i) {
        TEzAggregableObject* logo = logos->GetItem(i);
        TEzAggregableObject* report = logo->GetPropertyByName(QStringLiteral("Report"))->GetAsObject();
        const Variant shown = logo->GetPropertyByName(QStringLiteral("IsShowed"))->Value();
        // A logo counts only when its report name matches exactly and its flag is a nonzero
        // number. A null flag means hidden.
        if (report && report->GetPropertyByName(QStringLiteral("Name"))->GetAsString() == reportName
            && !shown.IsEmptyOrNull() && shown.ToInt() != 0)
            return true;
    }
    return false;
}

void TManage::GetPathValue(TEzAggregableObject* object, const QString& path, QString& text)
{
    // Cleared first, so a null object or an unresolved path yields empty text, not the caller's
    // old one.
    text.clear();
    TEzPropertyValue* value = object ? GetPropertyByPath(object, path) : nullptr;
    if (value)
        text = value->GetAsString();
}
