/*
 * Gathers sort terms into one comma-separated text, passes it to the record set, and finds a
 * definition's parameters by position. SortText and SortCount move together: AddSort extends both,
 * ClearSort resets both, ApplySort reads both. Param turns an index into a name and hands that to
 * ParamFinder.
 */
#include "reports/builders/ReportSource.h"

#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"

void TReportSource::ClearSort()
{
    SortCount = 0;
    SortText.clear();
}

void TRDCReportSource::AddSort(const QString& text)
{
    const QString term = text.trimmed();
    if (term.isEmpty())
        return;
    // The count decides on the separator: "A ASC" then " B DESC " gives "A ASC,B DESC".
    if (SortCount != 0)
        SortText += QLatin1Char(',');
    SortText += term;
    ++SortCount;
}

void TRDCReportSource::ApplySort()
{
    // With no terms nothing is sent, so ClearSort followed by ApplySort leaves the record set's
    // current sort as it is.
    if (SortCount != 0 && Recordset)
        Recordset->SetSort(SortText);
}

namespace {

TEzAggregableObjectCollection* ParamsOf(TEzAggregableObject* definition)
{
    return definition ? definition->GetPropertyByName(QStringLiteral("Params"))->GetAsCollection() : nullptr;
}

}  // namespace

int TEzRDCReportSource::ParamCount() const
{
    const TEzAggregableObjectCollection* params = ParamsOf(Definition);
    return params ? params->GetCount() : 0;
}

QString TEzRDCReportSource::ParamName(int index) const
{
    TEzAggregableObject* param = ParamsOf(Definition)->GetItem(index)->GetPropertyByName(QStringLiteral("Param"))->GetAsObject();
    return param ? param->GetPropertyByName(QStringLiteral("Name"))->GetValue().ToString() : QString();
}

TReportParam* TEzRDCReportSource::Param(int index) const
{
    return ParamFinder ? ParamFinder(ParamName(index)) : nullptr;
}
