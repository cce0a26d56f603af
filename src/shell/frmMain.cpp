#include "shell/frmMain.h"

#include "shell/IPCConnector.h"
#include "shell/IPCMessage.h"
#include "shell/Manage.h"

#include "platform/ui/MainWindowRegistry.h"

#include <QCloseEvent>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>

Q_LOGGING_CATEGORY(lcIpc, "lw.ipc")

TfrmMain::TfrmMain(TManage* manage, QWidget* parent) : QMainWindow(parent), FManage(manage)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Ledgerwick"));
    resize(1024, 720);
    FMdiArea = new QMdiArea(this);
    setCentralWidget(FMdiArea);
    FIPCConnector = new TIPCConnector(this);
    FIPCConnector->setObjectName(QStringLiteral("IPCConnector"));
    FIPCConnector->SetOnMessageReceipt([this](const QString& text) {
        qCInfo(lcIpc).noquote() << "received" << text;
        ProcessIPCMessage(FIPCConnector, text, FManage);
    });
    FIPCConnector->SetSocketName(TManage::SocketName);
    if (FManage)
        FManage->RestoreFormState(this);
}

TfrmMain::~TfrmMain()
{
    if (lw::ui::MainWindowRegistry::MainWindow() == this)
        lw::ui::MainWindowRegistry::SetMainWindow(nullptr);
}

QWidget* TfrmMain::FindMDIChild(const QString& name) const
{
    for (QMdiSubWindow* child : FMdiArea->subWindowList()) {
        if (child->widget() && child->widget()->objectName() == name) {
            FMdiArea->setActiveSubWindow(child);
            return child->widget();
        }
    }
    return nullptr;
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    if (FManage)
        FManage->SaveFormState(this);
    FMdiArea->closeAllSubWindows();
    event->accept();
}
