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

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent)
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
        ProcessIPCMessage(FIPCConnector, text);
    });
    FIPCConnector->SetSocketName(TManage::SocketName);
    if (TManage* manage = TManage::Instance())
        manage->RestoreFormState(this);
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
    if (TManage* manage = TManage::Instance())
        manage->SaveFormState(this);
    FMdiArea->closeAllSubWindows();
    event->accept();
}
