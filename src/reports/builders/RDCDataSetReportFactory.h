#pragma once

#include "reports/builders/RDCReportFactory.h"

#include <QVector>

class TEZDataProvider;

// Sources are stored procedures run through the object model's provider.
class TRDCDataSetReportFactory : public TRDCReportFactory {
public:
    TRDCDataSetReportFactory(QObject* owner, TEZDataProvider* provider);

    TEZDataProvider* Provider() const { return FProvider; }

    // Binds the sources, then DiscardSavedData, PushParameters, ReadRecords.
    void Rebuild(bool reuse, bool sort) override;
    // Each source's rows to the layout's table of its position (from 1): the rows
    // kept (reuse) or the procedure run again; sorted when sort is set.
    virtual void BindSources(bool reuse, bool sort);
    // Runs the source's procedure; none when it answers -1 (or without a
    // provider). keep: the source keeps the rows.
    virtual lw::db::RecordSetPtr OpenSource(TRDCReportSource& source, bool keep);
    // "A;B;" and the values of the source's parameters.
    virtual QString GetSourceParamNames(const TReportSource& source) const;
    virtual QVector<Variant> GetSourceParamValues(const TReportSource& source) const;

private:
    TEZDataProvider* FProvider;
};
