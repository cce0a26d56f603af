#pragma once

// Lets one report factory build at a time: the first announced build goes, later
// ones are told to wait and resumed one by one in arrival order as builds end.
// Also runs the step sequences of the container and panel builders.

#include "controls/manager/ObserverList.h"
#include "reports/builders/IReportBuilders.h"

class TReportBuildingDirector : public TUncountedObserver {
public:
    TReportBuildingDirector() : TUncountedObserver(QStringLiteral("ReportBuildingDirector")) {}

    // Errors are shown, never passed on.
    void Update(const TReportMessage& message) override;
    // Forgets the observer's waiting message, then removes it (the list closes up).
    void Detach(const IObserver* observer) override;

    // A build has been let go and not yet ended.
    bool Busy() const { return FBusy; }
    int WaiterCount() const { return int(FQueue.size()) - FReadPosition; }

    // Delivers the message with this director as its Sender; an error is shown.
    void SendTo(const TObserverPtr& observer, TReportMessage message);

    // Prepare, PlaceContainer, ShowContainer, then the viewer; nullptr after an error (shown).
    IReportViewer* BuildContainer(IReportContainerBuilder& builder);
    // The panel's building steps, then the panel; nullptr after an error (shown).
    IReportControl* BuildControls(IReportControlBuilder& builder);

private:
    void ResumeNext();
    void ClearQueue();

    TWaiters FQueue;
    int FReadPosition = 0;
    bool FBusy = false;
};
