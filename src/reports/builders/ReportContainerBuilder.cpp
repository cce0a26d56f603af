/*
 * Places a new report form where its owner calls for and then shows it. PlaceContainer has to run
 * before ShowContainer, which recognises an MDI child by the form's parent. If the form is deleted
 * in between, the QPointer is null and the steps do nothing.
 */
#include "reports/builders/ReportContainerBuilder.h"

#include "controls/manager/IManage.h"
#include "platform/core/ScreenServices.h"
#include "platform/report/viewer/Viewer.h"
#include "reports/windows/ReportForm.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

QMdiArea* OwnersMdiArea(QWidget* owner)
{
    if (!owner || !Manage())
        return nullptr;
    const IManage::TMainWindow main = Manage()->MainWindow();
    // A main window without an MDI area also gives null, and the form then fills it like any other
    // owner.
    return main.Window && main.Window == owner ? main.MdiArea : nullptr;
}

}  // namespace

IReportViewer* TReportFormContainerBuilder::GetViewer()
{
    return dynamic_cast<IReportViewer*>(FContainer.data());
}

void TReportFormContainerBuilder::PlaceContainer()
{
    auto* form = qobject_cast<TReportForm*>(FContainer.data());
    if (!form)
        return;
    QWidget* owner = form->Owner();
    if (QMdiArea* area = OwnersMdiArea(owner)) {
        // The new frame becomes the form's parent, which is how ShowContainer finds it.
        QMdiSubWindow* frame = area->addSubWindow(form);
        frame->setAttribute(Qt::WA_DeleteOnClose, false);   // the form decides when it goes
        // Paged, printed and exported from its own tool bar.
        form->CRViewer->SetDisplayToolbar(true);
        frame->setWindowState(Qt::WindowMaximized);
    } else if (owner) {
        FillOwner(form, owner);
        // The main window's report tool bar drives an embedded form.
        form->CRViewer->SetDisplayToolbar(false);
    }
    // Reached without an owner too, so the cursor is reset wherever the form went.
    lw::Screen().SetCursor(lw::ScreenServices::crDefault);
}

void TReportFormContainerBuilder::ShowContainer()
{
    auto* form = qobject_cast<TReportForm*>(FContainer.data());
    if (!form)
        return;
    form->show();
    if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        frame->showMaximized();
}
