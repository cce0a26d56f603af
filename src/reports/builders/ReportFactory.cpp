/*
 * Drives the runs and previews of one report from the messages passed to Update. A request is
 * announced first and then either carried out at once or, if a listener answers rmDeferBuild, kept
 * in FPendingAction until rmBuildFinished hands it to RunPendingAction. FBusy refuses further runs
 * and previews in the meantime. Rebuild, OpenReport and printing are empty hooks here, so derived
 * classes supply the actual report work, while this class keeps the ordered parameters, sources
 * and sort fields.
 */
#include "reports/builders/ReportFactory.h"

#include "reports/builders/ReportErrors.h"

#include <algorithm>

TReportFactory::TReportFactory(QObject* owner) : TObserverBase(QStringLiteral("ReportFactory")), FOwner(owner)
{
    ResetPending();
}

TReportFactory::~TReportFactory() = default;

TObserverPtr TReportFactory::Self()
{
    // Empty for a factory no shared_ptr holds (it could not be kept alive).
    if (const std::shared_ptr<TReportFactory> self = weak_from_this().lock())
        return TObserverPtr(std::shared_ptr<IObserver>(self));
    return TObserverPtr();
}

void TReportFactory::Update(const TReportMessage& message)
{
    // A handling may drop the last other reference (the director detaching a printer).
    const auto keepAlive = weak_from_this().lock();
    int32_t build = 0;   // the run or preview that an error ends
    try {
        switch (message.Code) {
        case rmViewerDestroyed:
            NotifyAll(rmDetach);
            break;
        case rmRunReport:
        case rmPreviewReport:
            // A request that arrives while busy is dropped, not queued, and gets no answer.
            if (FBusy)
                break;
            FBusy = true;
            build = message.Code;
            // The director may answer rmDeferBuild before this returns.
            NotifyAll(rmBeforeBuild);
            if (FDeferred)
                FPendingAction = message;
            else if (message.Code == rmRunReport)
                ShowWithParameters(message.Payload);
            else
                Preview(message.Payload);
            break;
        case rmDownloadFinished:
            // Announced while FBusy is still set, so a run requested by a listener during this
            // call is refused.
            NotifyAll(rmBuildFinished);
            FBusy = false;
            break;
        case rmCloseQuery:
            NotifyAll(rmCloseViewer);
            break;
        case rmDetach:
            Detach(message.Sender.Get());
            break;
        case rmZoom:
        case rmPageInfo:
        case rmGoToPage:
        case rmPrint:
        case rmSearch:
        case rmFirstPage:
        case rmLastPage:
        case rmPrevPage:
        case rmNextPage:
            // Passes the message on as received, payload included, whereas NotifyAll sends a new
            // one made from a code alone.
            Notify(message, nullptr);
            break;
        case rmGetSortFields:
            // The answer is written into the sender's shared reply object, so it can be read once
            // the notification returns. Another payload type or a null reply is ignored.
            if (const auto* reply = std::get_if<std::shared_ptr<TSortFieldsReply>>(&message.Payload); reply && *reply)
                (*reply)->Fields = FSortFields;
            break;
        case rmExport:
            // The runtime shows its own export errors.
            try {
                if (FReport)
                    FReport->Export(true);
            } catch (const std::exception&) {
            }
            break;
        case rmBuildFinished:
            if (FDeferred) {
                // Reset first: the action may announce and be answered again.
                const TReportMessage pending = FPendingAction;
                ResetPending();
                // Remembered so that a failure in the resumed action clears FBusy for a run or
                // preview; a resumed print leaves the flag as it was.
                build = pending.Code;
                RunPendingAction(pending);
            }
            break;
        case rmDeferBuild:
            FDeferred = true;
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        ShowReportError(e);
        // A failed run or preview must not leave the factory refusing every later request.
        if (build == rmRunReport || build == rmPreviewReport)
            FBusy = false;
        // Sent after FBusy is cleared, so a listener may start a new run in response.
        NotifyAll(rmError);
    }
}

IReportControl* TReportFactory::ReportControl() const
{
    // The raw pointer is handed out only while the panel's liveness token exists, so a destroyed
    // panel reads as null.
    return FReportControl && !FReportControlAlive.expired() ? FReportControl : nullptr;
}

void TReportFactory::SetReportControl(IReportControl* control)
{
    FReportControl = control;
    // A null control gets an empty token, which counts as expired, so the publishing below then
    // does nothing.
    FReportControlAlive = control ? control->LivenessToken() : std::weak_ptr<const void>();
    PublishSortFields();
}

// Compares names exactly, including case; among duplicates the first in list order is returned.
TReportParam* TReportFactory::FindParamByName(const QString& name) const
{
    for (const auto& param : FParams)
        if (param->Name == name)
            return param.get();
    return nullptr;
}

QString TReportFactory::GetReportFileName() const
{
    // Plain concatenation, so the folder must end with its separator: "reports/" and "Sales" give
    // "reports/Sales.rpt".
    return FReportFolder + FFileName + QStringLiteral(".rpt");
}

void TReportFactory::PublishSortFields()
{
    if (IReportControl* control = ReportControl()) {
        // The panel has the new fields before listeners hear of them.
        control->SetSortFields(FSortFields);
        NotifyAll(rmSortFields);
    }
}

QString TReportFactory::GetSortText(const TReportField& field) const
{
    return field.Name + (field.Descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}

void TReportFactory::RefreshSources()
{
    for (const auto& source : FSources)
        source->ClearSort();
}

void TReportFactory::Preview(const TReportPayload& payload)
{
    // Runs before the rebuild, so the parameters have their values when the report is built.
    FireParameterFiller();
    // With the keep flag off, the filler serves one preview only; the flag then returns to true
    // for the next filler.
    if (!FKeepParameterFiller) {
        FParameterFiller = nullptr;
        FKeepParameterFiller = true;
    }
    // An empty payload skips ApplySort, which would clear the sort the sources already have.
    const bool sort = !IsEmptyPayload(payload);
    if (sort)
        ApplySort(payload);
    Rebuild(false, sort);
    NotifyAll(rmReportShown);
}

void TReportFactory::ShowWithParameters(const TReportPayload& payload)
{
    // No filler runs here, unlike in Preview; the rebuild reuses what was fetched with the earlier
    // values.
    ApplySort(payload);
    Rebuild(true, true);
    NotifyAll(rmReportShown);
}

void TReportFactory::RunPendingAction(const TReportMessage& pending)
{
    switch (pending.Code) {
    case rmRunReport:
        ShowWithParameters(pending.Payload);
        break;
    case rmPreviewReport:
        Preview(pending.Payload);
        // A resumed preview is finished at this point, while a resumed run stays busy until
        // rmDownloadFinished or an error.
        FBusy = false;
        break;
    case paPrint:
        ResumePrint();
        break;
    default:
        break;
    }
}

void TReportFactory::ResetPending()
{
    FDeferred = false;
    FPendingAction = MakeReportMessage(paNone);
}

void TReportFactory::ApplySort(const TReportPayload& payload)
{
    RefreshSources();
}

void TReportFactory::FireParameterFiller()
{
    if (FParameterFiller) {
        // A copy: the filler may be cleared while it runs.
        const TParameterFiller filler = FParameterFiller;
        // The panel argument is null when there is no live panel, so a filler must allow for that.
        filler(*this, ReportControl());
    }
}

TReportParam* TReportFactory::AddParam(const QString& name, TReportSource* source, int number)
{
    auto param = std::make_unique<TReportParam>();
    param->Name = name;
    param->Source = source;
    param->Number = number;
    // Taken before the move; it stays valid as the vector grows, because only the owning pointers
    // move, until the parameters are cleared.
    TReportParam* added = param.get();
    InsertParam(std::move(param));
    return added;
}

namespace {

// Before the first item with a greater number; number 0 and the greatest go to the end.
template <class T>
void InsertByNumber(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> item)
{
    if (!item)
        return;
    auto at = list.end();
    // Adding 2 to 1, 3, 0 gives 1, 2, 3, 0. An equal number goes after the one already listed, and
    // listed zeros never count as greater than a positive number.
    if (item->Number != 0)
        at = std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<T>& listed) { return listed->Number > item->Number; });
    list.insert(at, std::move(item));
}

}  // namespace

void TReportFactory::InsertParam(std::unique_ptr<TReportParam> param)
{
    InsertByNumber(FParams, std::move(param));
}

void TReportFactory::InsertSource(std::unique_ptr<TReportSource> source)
{
    InsertByNumber(FSources, std::move(source));
}

TReportField* TReportFactory::AddSortField(const QString& name, const QString& caption, bool isOrderUsed, TReportSource* source)
{
    auto field = std::make_shared<TReportField>();
    field->Name = name;
    field->Caption = caption;
    field->IsOrderUsed = isOrderUsed;
    field->Source = source;
    // Only the list changes; a panel that is already attached sees the field after the next
    // PublishSortFields.
    AppendSortField(field);
    return field.get();
}

void TReportFactory::AppendSortField(TReportFieldPtr field)
{
    if (field)
        FSortFields.push_back(std::move(field));
}
