/*
 * Turns a parsed layout plus bound data into printable pages. Callers bind record sets and
 * parameter values through the accessors, then call ReadRecords, which copies them into FData and
 * drops the cached pages. Pages lays out that copy on first use, and both printing and export go
 * through it. Anything bound or changed after ReadRecords stays out of the pages until it is
 * called again.
 */
#include "platform/report/LayoutReport.h"

#include "platform/report/PrintExportService.h"
#include "platform/report/ReportError.h"

namespace lw::report {

class LayoutReport::BoundTable : public ReportTable {
public:
    void SetPrivateData(int kind, lw::db::RecordSetPtr recordSet) override
    {
        // Checked before the assignment, so a rejected kind leaves the previously bound set in
        // place.
        if (kind != RecordSetData)
            throw EReportError(QStringLiteral("Unsupported table data kind %1.").arg(kind));
        FRecordSet = std::move(recordSet);
    }
    lw::db::RecordSetPtr FRecordSet;
};

class LayoutReport::Parameter : public ReportParameterField {
public:
    void SetCurrentValue(const Variant& value) override
    {
        FValue = value.IsEmptyOrNull() ? QString() : value.ToString();
    }
    QString FValue;
};

LayoutReport::LayoutReport(std::shared_ptr<const Layout> layout, QString name)
    : FLayout(std::move(layout)), FName(std::move(name))
{
    for (int i = 0; i < FLayout->Tables.size(); ++i)
        FTables.push_back(std::make_unique<BoundTable>());
    for (int i = 0; i < FLayout->Parameters.size(); ++i)
        FParameters.push_back(std::make_unique<Parameter>());
    // Gives FData the layout's shape, so Pages called before ReadRecords finds a table without
    // rows and an empty text for each parameter.
    FData.Tables.resize(FTables.size());
    for (int i = 0; i < FLayout->Parameters.size(); ++i)
        FData.Parameters.push_back(QString());
}

LayoutReport::~LayoutReport() = default;

ReportTable& LayoutReport::Table(int index)
{
    // Indexes count from 1: with two tables, 2 returns FTables[1], while 0 and 3 throw.
    if (index < 1 || index > int(FTables.size()))
        throw EReportError(QStringLiteral("Report \"%1\" has no table %2.").arg(FName).arg(index));
    return *FTables[size_t(index - 1)];
}

ReportParameterField& LayoutReport::ParameterField(int index)
{
    if (index < 1 || index > int(FParameters.size()))
        throw EReportError(QStringLiteral("Report \"%1\" has no parameter field %2.").arg(FName).arg(index));
    return *FParameters[size_t(index - 1)];
}

void LayoutReport::ReadRecords()
{
    // Filled locally and moved into FData at the end, so a missing column throws with the old data
    // and pages still intact.
    ReportData data;
    data.Tables.resize(FTables.size());
    for (size_t t = 0; t < FTables.size(); ++t) {
        lw::db::RecordSet* set = FTables[t]->FRecordSet.get();
        if (!set)
            continue;   // a source that answered nothing: no rows, no column check
        const QStringList& columns = FLayout->Tables[int(t)].Columns;
        // Looked up once per table in layout order, so value i of each row belongs to Columns[i].
        std::vector<const lw::db::Field*> fields;
        fields.reserve(size_t(columns.size()));
        for (const QString& c : columns) {
            const lw::db::Field* f = set->FindField(c);
            if (!f)
                throw EReportError(QStringLiteral("Report \"%1\": table %2 has no column \"%3\".").arg(FName).arg(t + 1).arg(c));
            fields.push_back(f);
        }
        // The rows in the set's current (sorted, filtered) order; its cursor is put back.
        const lw::db::Bookmark mark = set->GetBookmark();
        auto& rows = data.Tables[t].Rows;
        rows.reserve(size_t(set->RecordCount()));
        for (set->First(); !set->Eof(); set->Next()) {
            QVector<Variant> row;
            row.reserve(qsizetype(fields.size()));
            for (const lw::db::Field* f : fields)
                row.push_back(f->Value());
            rows.push_back(std::move(row));
        }
        if (!mark.IsNull() && set->BookmarkValid(mark))
            set->GotoBookmark(mark);
    }
    for (const auto& p : FParameters)
        data.Parameters.push_back(p->FValue);
    FData = std::move(data);
    // Drops only this report's reference; a caller still holding the old pages keeps them alive.
    FPages.reset();
}

std::shared_ptr<const Document> LayoutReport::Pages()
{
    if (!FPages)
        FPages = RenderDocument(*FLayout, FData, FName);
    return FPages;
}

void LayoutReport::PrintOut()
{
    PrintExportService* service = CurrentPrintExportService();
    if (!service)
        throw EReportError(QStringLiteral("Printing is not available."));
    // The local pointer keeps the document alive during Print, even if FPages is reset meanwhile.
    const auto pages = Pages();
    service->Print(*pages);
}

void LayoutReport::Export(bool)
{
    // Without a service this returns quietly before any layout work, whereas PrintOut throws.
    PrintExportService* service = CurrentPrintExportService();
    if (!service)
        return;
    const auto pages = Pages();
    service->Export(*pages);
}

}  // namespace lw::report
