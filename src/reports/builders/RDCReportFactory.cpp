/*
 * Drives the report runtime for a factory: opens the layout, hands it parameters, sorts and
 * tables, and prints. Print announces the build first and reads FDeferred when the announcement
 * returns: it either prints at once or leaves a pending action for ResumePrint. Both ways meet in
 * PrintNow, and an exception there ends in PrintFailed.
 */
#include "reports/builders/RDCReportFactory.h"

#include "platform/core/Exception.h"
#include "reports/builders/ReportErrors.h"

#include <algorithm>

lw::report::ApplicationPtr TRDCReportFactory::CreateApplication()
{
    try {
        return lw::report::CreateApplication();
    } catch (const std::exception& e) {
        ShowReportError(e);
        return nullptr;
    }
}

lw::report::ReportPtr TRDCReportFactory::OpenReport()
{
    if (!FApplication)
        return nullptr;
    try {
        FReport = FApplication->OpenReport(GetReportFileName());
    } catch (const std::exception& e) {
        ShowReportError(e);
        FReport = nullptr;
    }
    return FReport;
}

void TRDCReportFactory::PushParameters()
{
    // Number only selects a parameter, it is not its position: Numbers 5, 0, 2 fill fields 1 and 2
    // with the first and third parameter.
    int position = 1;
    for (const auto& param : FParams)
        if (param->Number != 0)
            SetParameter(*param, position++);
}

void TRDCReportFactory::SetParameter(const TReportParam& param, int position)
{
    if (FReport)
        FReport->ParameterField(position).SetCurrentValue(param.Value);
}

void TRDCReportFactory::ApplySort(const TReportPayload& payload)
{
    TReportFactory::ApplySort(payload);
    const auto* field = std::get_if<TReportFieldPtr>(&payload);
    // Only a field of our own list names a source of ours.
    if (!field || !*field || std::find(FSortFields.begin(), FSortFields.end(), *field) == FSortFields.end())
        return;
    if ((*field)->Source)
        (*field)->Source->AddSort(GetSortText(**field));
}

bool TRDCReportFactory::Print()
{
    // Held for the whole call, as observers may drop their references on rmDetach; empty, without
    // raising, when no shared_ptr owns the factory.
    const auto keepAlive = weak_from_this().lock();
    try {
        NotifyAll(rmBeforeBuild);
        if (FDeferred) {
            // The filler's owner may be gone by the resume: the values are set now
            // and the filler is not kept.
            FireParameterFiller();
            FParameterFiller = nullptr;
            FKeepParameterFiller = true;
            FPendingAction.Code = paPrint;
            // True here means accepted, not yet printed.
            return true;
        }
        PrintNow(false);
        return true;
    } catch (const std::exception& e) {
        return PrintFailed(e);
    }
}

void TRDCReportFactory::ResumePrint()
{
    try {
        PrintNow(true);
    } catch (const std::exception& e) {
        PrintFailed(e);
    }
}

void TRDCReportFactory::PrintNow(bool filled)
{
    if (filled) {
        // The filler already ran when the print was deferred, so this goes straight to a rebuild
        // with fresh rows and announces the shown report itself.
        Rebuild(false, false);
        NotifyAll(rmReportShown);
    } else {
        Preview(TReportPayload());
    }
    // The runtime calls above skip silently without a report; this turns that into a failure.
    if (!FReport)
        throw lw::Exception(QStringLiteral("No report is open."));
    FReport->PrintOut();
    NotifyAll(rmBuildFinished);
    NotifyAll(rmDetach);
}

bool TRDCReportFactory::PrintFailed(const std::exception& e)
{
    ShowReportError(e);
    // The director also moves on to its next waiter on rmError, so a failed print does not hold up
    // the queue.
    NotifyAll(rmError);
    // Not left listed with its record sets after a cancel or a failure.
    NotifyAll(rmDetach);
    return false;
}

void TRDCReportFactory::BindSourceTable(const lw::db::RecordSetPtr& recordSet, int index)
{
    if (FReport)
        FReport->Table(index).SetPrivateData(lw::report::ReportTable::RecordSetData, recordSet);
}

void TRDCReportFactory::DiscardSavedData()
{
    if (FReport)
        FReport->DiscardSavedData();
}

void TRDCReportFactory::ReadRecords()
{
    if (FReport)
        FReport->ReadRecords();
}
