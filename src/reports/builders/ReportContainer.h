#pragma once

// What both viewer containers share: the runtime's viewer filling them below the
// optional parameter panel, the kept panel and factory, and the wait state.

#include "controls/manager/ObserverList.h"
#include "reports/windows/IReportViewer.h"
#include "reports/windows/WidgetReportWindow.h"

#include <QWidget>

class QVBoxLayout;

namespace lw::report {
class Viewer;
}

class TReportContainer : public QWidget, public TUncountedObserver, public TWidgetReportWindow, public IReportViewer {
    Q_OBJECT
public:
    lw::report::Viewer* CRViewer;

    // The codes both containers answer: rmReportShown, rmBeforeBuild, rmDetach, rmError.
    void Update(const TReportMessage& message) override;

    void SetCaption(const QString& caption) override { setWindowTitle(caption); }
    IReportWindow* GetWindow() override { return this; }
    // Puts the panel above the viewer.
    void SetReportControl(IReportControl* control) override;
    IReportControl* GetReportControl() const override;
    void SetFactory(const std::shared_ptr<TReportFactory>& factory) override { FFactory = factory; }
    std::shared_ptr<TReportFactory> GetFactory() const override { return FFactory.lock(); }

    // Busy, the hourglass and the container disabled; the cursor is set, not stacked.
    virtual void BeginWait();
    virtual void EndWait();
    bool Busy() const { return FBusy; }

protected:
    TReportContainer(const QString& objectName);
    // Tells the observers the viewer is gone while the panel still exists.
    ~TReportContainer() override;
    // The hourglass, then the factory's report into the viewer.
    void ViewFactoryReport(TReportFactory& factory);

    bool FBusy = false;

private:
    QVBoxLayout* FLayout;
    IReportControl* FReportControl = nullptr;
    std::weak_ptr<const void> FReportControlAlive;
    std::weak_ptr<TReportFactory> FFactory;
};

// Places a container in a widget so that it fills it.
void FillOwner(QWidget* container, QWidget* owner);
