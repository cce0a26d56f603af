#include "shell/frmMain.h"

#include "shell/IPCConnector.h"
#include "shell/IPCMessage.h"
#include "shell/Manage.h"

#include "controls/ActionBarEx.h"
#include "controls/ComponentLocalizerSet.h"
#include "controls/ImageLists.h"
#include "controls/LocalizerManager.h"
#include "controls/LocalizerSelector.h"
#include "platform/registry/Registry.h"
#include "platform/ui/ActionManager.h"
#include "platform/ui/MainWindowRegistry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWindow>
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
    CreateLanguage();
    if (TManage* manage = TManage::Instance())
        manage->RestoreFormState(this);
}

namespace {

const QString LanguageValue = QStringLiteral("Language");

}  // namespace

void TfrmMain::CreateLanguage()
{
    FActionManager = new lw::ui::ActionManager(this);
    FActionManager->setObjectName(QStringLiteral("ActionManager"));
    FActionManager->SetImages(imNavigator());
    auto* menuBar = new TActionMainMenuBarEx(this);
    menuBar->setObjectName(QStringLiteral("ActionMainMenuBar"));
    setMenuBar(menuBar);
    lw::ui::ActionBar* bar = FActionManager->AddBar(menuBar);
    lw::ui::ActionBarItem* view = bar->AddItem();
    view->SetCaption(QStringLiteral("&View"));
    view->AddItem()->SetCaption(QStringLiteral("Lan&guage"));
    bar->RebuildControls();

    FEzLocalizerManager = new TEzLocalizerManager(this);
    FEzLocalizerManager->setObjectName(QStringLiteral("EzLocalizerManager"));
    FEzLocalizerManager->SetDefaultLanguage(QStringLiteral("English"));
    FEzLocalizerManager->SetLanguageXMLPath(QStringLiteral("\\Languages"));
    FEzLocalizerManager->SetLanguageXMLDesignPath(QStringLiteral("\\bin\\Languages"));
    FEzLocalizerManager->SetOnCreate([](TEzLocalizerManager* manager) {
        RegisterProgramLocalizers(*manager);
        lw::registry::Registry registry(lw::registry::HKEY_LOCAL_MACHINE);
        if (registry.OpenKey(TManage::InstallKey, false))
            manager->SetLanguage(registry.ReadString(LanguageValue, QString()));
    });
    FEzLocalizerManager->SetOnAfterLanguageChange([](QObject* sender, const QString&, const QString&) {
        lw::registry::Registry registry(lw::registry::HKEY_LOCAL_MACHINE);
        registry.OpenKey(TManage::InstallKey, true);
        registry.WriteString(LanguageValue, static_cast<TEzLocalizerManager*>(sender)->CurrentLanguage());
    });
    FEzLocalizer = new TEzLocalizer(this);
    FEzLocalizer->setObjectName(QStringLiteral("EzLocalizer"));
    FEzLocalizer->SetLocalizerManager(FEzLocalizerManager);
    FEzLocalizerMenuActionSelector = new TEzLocalizerMenuActionSelector(this);
    FEzLocalizerMenuActionSelector->setObjectName(QStringLiteral("EzLocalizerMenuActionSelector"));
    FEzLocalizerMenuActionSelector->SetLocalizerManager(FEzLocalizerManager);
    FEzLocalizerMenuActionSelector->SetActionManager(FActionManager);
    // The item is found by its English caption, before the stored language renames it.
    FEzLocalizerMenuActionSelector->SetManuActionItemCaption(QStringLiteral("Lan&guage"));
    FEzLocalizerManager->Loaded();
    FEzLocalizerMenuActionSelector->Rebuild();

    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { ActiveFormChange(); });
    connect(FMdiArea, &QMdiArea::subWindowActivated, this, [this] { ActiveFormChange(); });
}

void TfrmMain::ActiveFormChange()
{
    QWidget* form = QApplication::activeWindow();
    if (!form || form == this) {
        QMdiSubWindow* child = FMdiArea->activeSubWindow();
        form = child ? child->widget() : form;
    }
    if (!form || qstrcmp(form->metaObject()->className(), "TfrmAbout") == 0 ||
        form->findChild<TEzLocalizer*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    auto* localizer = new TEzLocalizer(form);
    localizer->SetLocalizerManager(FEzLocalizerManager);
}

TfrmMain::~TfrmMain()
{
    // Window changes while the children go must not reach a half-destroyed main window.
    qApp->disconnect(this);
    FMdiArea->disconnect(this);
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
