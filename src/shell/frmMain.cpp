#include "shell/frmMain.h"

#include "shell/ClientActionManager.h"
#include "shell/IPCConnector.h"
#include "shell/IPCMessage.h"
#include "shell/Manage.h"

#include "controls/ActionBarEx.h"
#include "controls/ImageFactory.h"
#include "controls/ImageLists.h"
#include "controls/XPMenuItemEx.h"
#include "platform/ui/ActionBarStyles.h"
#include "platform/ui/ActionManager.h"
#include "platform/ui/Application.h"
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
    FNavigatorImages = imNavigator();
    TImageFactory::Instance().FillImageList(&FNavigatorImages);
    CreateActions();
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

namespace {

struct HostAction {
    const char* Name;
    const char* Caption;
    int ImageIndex;
    bool OnBar;
};

// The commands the navigator windows bind, until the main window has its own.
const HostAction HostActions[] = {
    {"aBack", "&Back", 17, true},          {"aForward", "&Forward", 16, true},
    {"aLevelUp", "Up Level", 13, true},    {"aHome", "&Home", 12, true},
    {"aNavigationPane", "Navigation Pane", 10, true},
    {"aLargeIcons", "Large Icons", 39, true}, {"aSmallIcons", "Small Icons", 40, true},
    {"aList", "List", 41, true},
    {"aNavigationStart", "aNavigationStart", -1, false}, {"aNavigationEnd", "aNavigationEnd", -1, false},
};

}  // namespace

void TfrmMain::CreateActions()
{
    FActionManager = std::make_unique<lw::ui::ActionManager>(this);
    FActionManager->setObjectName(QStringLiteral("ActionManager"));
    FActionManager->SetImages(FNavigatorImages);
    auto* toolBar = new TActionToolBarEx(this);
    toolBar->setObjectName(QStringLiteral("tbStandart"));
    toolBar->setIconSize(QSize(16, 16));
    toolBar->setMovable(false);
    addToolBar(toolBar);
    lw::ui::ActionBar* bar = FActionManager->AddBar(toolBar);
    for (const HostAction& h : HostActions) {
        lw::ui::Action* action = FActionManager->AddAction(QLatin1String(h.Name), QLatin1String(h.Caption));
        action->SetImageIndex(h.ImageIndex);
        const QString name = action->Name();
        if (name == QLatin1String("aNavigationPane")) {
            action->SetAutoCheck(true);
            action->SetChecked(true);
        } else if (name == QLatin1String("aLargeIcons") || name == QLatin1String("aSmallIcons")
                   || name == QLatin1String("aList")) {
            action->SetAutoCheck(true);
            action->SetGroupIndex(1);
        }
        if (h.OnBar)
            bar->AddItem(action)->SetShowCaption(false);
    }
    FActionManager->SetStyle(lw::ui::ActionBarStyles::Find(QString::fromLatin1(TXPStyleActionBarsEx::StyleName)));
    bar->RebuildControls();
    FClientActionManager = std::make_unique<TClientActionManager>(FActionManager.get());
}

QWidget* TfrmMain::FindMDIChild(const QString& name) const
{
    // Top-most first: the active window is unknown while the program is inactive.
    const QList<QMdiSubWindow*> children = FMdiArea->subWindowList(QMdiArea::StackingOrder);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        QMdiSubWindow* child = *it;
        if (child->widget() && child->widget()->objectName() == name) {
            FMdiArea->setActiveSubWindow(child);
            return child->widget();
        }
    }
    return nullptr;
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (FShown)
        return;
    FShown = true;
    TManage* manage = TManage::Instance();
    if (!manage)
        return;
    const QStringList& arguments = manage->Arguments();
    const QString start = arguments.size() == 1 ? arguments.first() : QStringLiteral("acc://ledgerwick/company/company.fp");
    try {
        manage->OpenPage(start, true);
    } catch (const std::exception& e) {
        lw::ui::Application::HandleException(e);
    }
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    if (FManage)
        FManage->SaveFormState(this);
    FMdiArea->closeAllSubWindows();
    event->accept();
}
