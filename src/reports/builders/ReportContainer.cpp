/*
 * Hosts the runtime's viewer with an optional parameter panel above it and answers the messages of
 * a build. The container disables itself on rmBeforeBuild, shows its factory's report on
 * rmReportShown and ends the wait on rmError. It owns neither factory nor panel: each may vanish
 * first and is checked when fetched.
 */
#include "reports/builders/ReportContainer.h"

#include "platform/core/ScreenServices.h"
#include "platform/report/viewer/Viewer.h"
#include "reports/builders/ReportFactory.h"

#include <QVBoxLayout>

void FillOwner(QWidget* container, QWidget* owner)
{
    QLayout* layout = owner->layout();
    // Only a layout made here gets zero margins; an owner's existing layout keeps its own, and the
    // container is appended to it.
    if (!layout) {
        layout = new QVBoxLayout(owner);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    container->setParent(owner);
    layout->addWidget(container);
}

TReportContainer::TReportContainer(const QString& objectName)
    : TUncountedObserver(QStringLiteral("ReportContainer")), TWidgetReportWindow(this)
{
    setObjectName(objectName);
    FLayout = new QVBoxLayout(this);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(0);
    CRViewer = new lw::report::Viewer(this);
    CRViewer->setObjectName(QStringLiteral("CRViewer"));
    FLayout->addWidget(CRViewer, 1);
}

TReportContainer::~TReportContainer()
{
    // Both links are cut first, so an observer asking for the factory or panel during the
    // announcement gets null.
    FFactory.reset();
    FReportControl = nullptr;
    Notify(MakeReportMessage(rmViewerDestroyed), nullptr);
}

void TReportContainer::Update(const TReportMessage& message)
{
    switch (message.Code) {
    case rmReportShown:
        // The lock keeps the factory alive while its report is shown; with no factory left the
        // message is ignored.
        if (const auto factory = FFactory.lock())
            ShowReport(*factory);
        break;
    case rmBeforeBuild:
        BeginWait();
        break;
    case rmDetach:
        Detach(message.Sender.Get());
        break;
    case rmError:
        EndWait();
        break;
    default:
        break;
    }
}

void TReportContainer::SetReportControl(IReportControl* control)
{
    FReportControl = control;
    // The raw pointer cannot tell that the panel was destroyed; the token's expiry does.
    FReportControlAlive = control ? control->LivenessToken() : std::weak_ptr<const void>();
    if (control && control->GetWindow())
        if (QWidget* panel = control->GetWindow()->GetHandle()) {
            panel->setParent(this);
            FLayout->insertWidget(0, panel);
        }
}

IReportControl* TReportContainer::GetReportControl() const
{
    return FReportControl && !FReportControlAlive.expired() ? FReportControl : nullptr;
}

void TReportContainer::ViewFactoryReport(TReportFactory& factory)
{
    lw::Screen().SetCursor(lw::ScreenServices::crAppStart);
    CRViewer->SetReportSource(factory.GetReport());
    CRViewer->ViewReport();
}

void TReportContainer::BeginWait()
{
    FBusy = true;
    lw::Screen().SetCursor(lw::ScreenServices::crAppStart);
    setEnabled(false);
}

void TReportContainer::EndWait()
{
    // Waits are not counted: one EndWait ends however many BeginWait calls came before.
    FBusy = false;
    lw::Screen().SetCursor(lw::ScreenServices::crDefault);
    setEnabled(true);
}
