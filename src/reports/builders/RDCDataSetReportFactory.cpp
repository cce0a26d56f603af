/*
 * Feeds a report from stored procedures. Each source is run through the provider with its own
 * parameters, and its rows go to the layout's table of the same position. Rows kept on a source
 * let a later rebuild with reuse skip the database.
 */
#include "reports/builders/RDCDataSetReportFactory.h"

#include "objmodel/core/EZDataProvider.h"

TRDCDataSetReportFactory::TRDCDataSetReportFactory(QObject* owner, TEZDataProvider* provider)
    : TRDCReportFactory(owner), FProvider(provider)
{
}

void TRDCDataSetReportFactory::Rebuild(bool reuse, bool sort)
{
    BindSources(reuse, sort);
    DiscardSavedData();
    PushParameters();
    ReadRecords();
}

void TRDCDataSetReportFactory::BindSources(bool reuse, bool sort)
{
    for (size_t i = 0; i < FSources.size(); ++i) {
        auto* source = dynamic_cast<TRDCReportSource*>(FSources[i].get());
        lw::db::RecordSetPtr rows;
        if (source && reuse) {
            rows = source->Recordset;
        } else if (source) {
            // Dropped before the run, so a procedure that answers -1 leaves no old rows behind for
            // a later reuse.
            source->Recordset.reset();
            rows = OpenSource(*source, true);
        }
        if (sort)
            FSources[i]->ApplySort();
        BindSourceTable(rows, int(i) + 1);
    }
}

lw::db::RecordSetPtr TRDCDataSetReportFactory::OpenSource(TRDCReportSource& source, bool keep)
{
    if (!FProvider)
        return nullptr;
    lw::db::RecordSetPtr rows;
    Variant result;
    FProvider->OpenProc(rows, source.Name, GetSourceParamNames(source), GetSourceParamValues(source), result);
    // An empty or null result counts as success; just -1 refuses the rows.
    if (!result.IsEmptyOrNull() && result.ToInt() == -1)
        return nullptr;
    if (keep)
        source.Recordset = rows;
    return rows;
}

QString TRDCDataSetReportFactory::GetSourceParamNames(const TReportSource& source) const
{
    QString names;
    // Walks FParams with the same filter as GetSourceParamValues, so the nth name belongs to the
    // nth value; change both together.
    for (const auto& param : FParams)
        if (param->Source == &source)
            names += param->Name + QLatin1Char(';');
    return names;
}

QVector<Variant> TRDCDataSetReportFactory::GetSourceParamValues(const TReportSource& source) const
{
    QVector<Variant> values;
    for (const auto& param : FParams)
        if (param->Source == &source)
            values << param->Value;
    return values;
}
