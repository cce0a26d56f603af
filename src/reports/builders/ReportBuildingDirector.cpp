/*
 * Passes the turn to build from one report factory to the next and runs the builders' steps. The
 * first rmBeforeBuild sets the busy flag; a later one is answered with rmDeferBuild and queued.
 * Each finish or error calls ResumeNext, which wakes the next waiter or frees the director.
 */
#include "reports/builders/ReportBuildingDirector.h"

#include "reports/builders/ReportErrors.h"

void TReportBuildingDirector::Update(const TReportMessage& message)
{
    try {
        switch (message.Code) {
        case rmBeforeBuild:
            if (!FBusy) {
                FBusy = true;
            } else if (message.Sender) {
                // The sender is still inside its announcement and reads this on return.
                SendTo(message.Sender, MakeReportMessage(rmDeferBuild));
                FQueue.push_back(message);
            }
            break;
        case rmDetach:
            Detach(message.Sender.Get());
            break;
        case rmBuildFinished:
        case rmError:
            ResumeNext();
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        ShowReportError(e);
    }
}

void TReportBuildingDirector::Detach(const IObserver* observer)
{
    // Entries before the read position have already been resumed.
    for (size_t i = size_t(FReadPosition); i < FQueue.size(); ++i)
        if (FQueue[i].Sender.Is(observer)) {
            // Blanked rather than erased, so the read position stays valid; ResumeNext skips it,
            // and WaiterCount still includes it until then.
            FQueue[i].Sender = nullptr;
            break;
        }
    FObservers.Remove(observer);
}

void TReportBuildingDirector::SendTo(const TObserverPtr& observer, TReportMessage message)
{
    // A counted target stays alive while it handles the message.
    const TObserverPtr target = observer;
    if (!target)
        return;
    message.Sender = Self();
    // Caught here, so a target that fails on rmDeferBuild is still queued by Update.
    try {
        target->Update(message);
    } catch (const std::exception& e) {
        ShowReportError(e);
    }
}

void TReportBuildingDirector::ClearQueue()
{
    FQueue.clear();
    FReadPosition = 0;
}

void TReportBuildingDirector::ResumeNext()
{
    // With A, B, C waiting and B detached, the first call resumes A and moves to 1; the next skips
    // B, takes C, reaches 3 and clears the queue.
    while (FReadPosition < int(FQueue.size()) && !FQueue[size_t(FReadPosition)].Sender)
        ++FReadPosition;
    if (FReadPosition >= int(FQueue.size())) {
        ClearQueue();
        FBusy = false;
        return;
    }
    // Advance before resuming: a waiter that ends at once resumes the next one, never
    // itself; the last one runs while the director is already free.
    const TObserverPtr waiter = FQueue[size_t(FReadPosition)].Sender;
    ++FReadPosition;
    if (FReadPosition >= int(FQueue.size())) {
        ClearQueue();
        FBusy = false;
    }
    SendTo(waiter, MakeReportMessage(rmBuildFinished));
}

IReportViewer* TReportBuildingDirector::BuildContainer(IReportContainerBuilder& builder)
{
    // A raise skips the remaining steps and undoes nothing; the viewer can also be null without an
    // error.
    try {
        builder.Prepare();
        builder.PlaceContainer();
        builder.ShowContainer();
        return builder.GetViewer();
    } catch (const std::exception& e) {
        ShowReportError(e);
        return nullptr;
    }
}

IReportControl* TReportBuildingDirector::BuildControls(IReportControlBuilder& builder)
{
    // Stops at the first failing step, leaving the panel as far as it was built.
    try {
        builder.SetDefaultDates();
        builder.BuildSortControls();
        builder.PrepareControls();
        builder.BuildKindControls();
        builder.LoadParameters();
        builder.ArrangeControls();
        builder.ShowControl();
        return builder.GetReportControl();
    } catch (const std::exception& e) {
        ShowReportError(e);
        return nullptr;
    }
}
