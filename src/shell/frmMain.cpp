#include "shell/frmMain.h"

#include "shell/IPCConnector.h"
#include "shell/IPCMessage.h"
#include "shell/Manage.h"

#include "controls/WindowFactoryRegistry.h"
#include "objmodel/EzAggregableObject.h"
#include "platform/ui/MainWindowRegistry.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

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
    CreateActions();
    if (TManage* manage = TManage::Instance())
        manage->RestoreFormState(this);
}

// Until the main window's commands are built: the "Create …" commands open a new document
// through the window-factory registry, and "aRefresh" has no page to reload.
const TfrmMain::TCreateCommand TfrmMain::CreateCommands[] = {
    {"aCreatePurchaseOrder", "Create &Purchase Order", "CDEPO"},
    {"aCreatePOReceipt", "Create PO &Receipt", "CDEPOReceipt"},
    {"aCreateReturnPO", "Create Return PO", "CDEReturnPO"},
    {"aCreateReturnPOReceipt", "Create Return PO Receipt", "CDEReturnPOReceipt"},
    {"aCreateBill", "Create Bill", "CDEBill"},
    {"aCreateSalesOrder", "Create Sa&les Order", "CDESO"},
    {"aCreateInvoice", "Create &Invoice", "CDEInvoice"},
    {"aCreateReturnSO", "Create Return SO", "CDEReturnSO"},
    {"aCreateCreditMemo", "Create Credit Memo", "CDECreditMemo"},
};

void TfrmMain::CreateActions()
{
    auto* refresh = new QAction(QStringLiteral("&Refresh"), this);
    refresh->setObjectName(QStringLiteral("aRefresh"));
    QMenu* vendors = menuBar()->addMenu(QStringLiteral("Ve&ndors"));
    QMenu* customers = menuBar()->addMenu(QStringLiteral("&Customers"));
    for (const TCreateCommand& command : CreateCommands) {
        auto* action = new QAction(QString::fromLatin1(command.Caption), this);
        action->setObjectName(QString::fromLatin1(command.Name));
        const QString className = QString::fromLatin1(command.ClassName);
        connect(action, &QAction::triggered, this, [className] {
            if (const auto factory = lw::controls::WindowFactoryRegistry::Document(QStringLiteral("TfrmDocumentForm")))
                factory(className, nullptr);
        });
        const bool purchase = className == QLatin1String("CDEPO") || className.startsWith(QLatin1String("CDEPOR"))
                              || className.startsWith(QLatin1String("CDEReturnPO")) || className == QLatin1String("CDEBill");
        (purchase ? vendors : customers)->addAction(action);
    }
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
