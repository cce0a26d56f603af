/*
 * Builds the application's main window around an MDI area and wires up its commands, menus,
 * language support and the messages of other instances. The constructor's order matters: pictures
 * come before the actions that use them, and the action manager comes before the language menu and
 * the document commands that add to it. After that the window is driven by events: focus changes
 * give windows a localizer, the first show opens the start page, and closing saves the window
 * state. The destructor cuts the event connections before the children are destroyed.
 */
#include "shell/frmMain.h"

#include "shell/ClientActionManager.h"
#include "shell/HelpHook.h"
#include "shell/IPCConnector.h"
#include "shell/IPCMessage.h"
#include "shell/Manage.h"

#include "controls/ActionBarEx.h"
#include "controls/ComponentLocalizerSet.h"
#include "controls/ImageFactory.h"
#include "controls/ImageLists.h"
#include "controls/WindowFactoryRegistry.h"
#include "controls/XPMenuItemEx.h"
#include "objmodel/EzAggregableObject.h"
#include "controls/LocalizerManager.h"
#include "controls/LocalizerSelector.h"
#include "controls/XPMenuItemEx.h"
#include "platform/registry/Registry.h"
#include "platform/ui/ActionBarStyles.h"
#include "platform/ui/ActionManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainWindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

Q_LOGGING_CATEGORY(lcIpc, "lw.ipc")

TfrmMain::TfrmMain(TManage* manage, QWidget* parent) : QMainWindow(parent), FManage(manage)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Ledgerwick"));
    resize(1024, 720);
    FMdiArea = new QMdiArea(this);
    setCentralWidget(FMdiArea);
    THelpHook::Install(this);
    // Filled before CreateActions, which hands this list to the action manager.
    FNavigatorImages = imNavigator();
    TImageFactory::Instance().FillImageList(&FNavigatorImages);
    CreateActions();
    FIPCConnector = new TIPCConnector(this);
    FIPCConnector->setObjectName(QStringLiteral("IPCConnector"));
    // The handler is in place before the socket gets its name, so an incoming message finds it
    // set.
    FIPCConnector->SetOnMessageReceipt([this](const QString& text) {
        qCInfo(lcIpc).noquote() << "received" << text;
        ProcessIPCMessage(FIPCConnector, text, FManage);
    });
    FIPCConnector->SetSocketName(TManage::SocketName);
    CreateLanguage();
    // After the language's menu bar, which replaces the window's first one.
    CreateDocumentCommands();
    // Comes last, when the tool bar and the menus exist. Without a manager the window keeps the
    // size given above.
    if (FManage)
        FManage->RestoreFormState(this);
}

// Until the main window's commands are built: the "Create …" commands open a new document
// through the window-factory registry, and "aRefresh" has no page to reload.
const TfrmMain::TCreateCommand TfrmMain::CreateCommands[] = {
    {"aCreatePurchaseOrder", "Create &Purchase Order", "CDEPO", true},
    {"aCreatePOReceipt", "Create PO &Receipt", "CDEPOReceipt", true},
    {"aCreateReturnPO", "Create Return PO", "CDEReturnPO", true},
    {"aCreateReturnPOReceipt", "Create Return PO Receipt", "CDEReturnPOReceipt", true},
    {"aCreateBill", "Create Bill", "CDEBill", true},
    {"aCreateSalesOrder", "Create Sa&les Order", "CDESO", false},
    {"aCreateInvoice", "Create &Invoice", "CDEInvoice", false},
    {"aCreateReturnSO", "Create Return SO", "CDEReturnSO", false},
    {"aCreateCreditMemo", "Create Credit Memo", "CDECreditMemo", false},
};

void TfrmMain::CreateDocumentCommands()
{
    FActionManager->AddAction(QStringLiteral("aRefresh"), QStringLiteral("&Refresh"));
    QMenu* vendors = menuBar()->addMenu(QStringLiteral("Ve&ndors"));
    QMenu* customers = menuBar()->addMenu(QStringLiteral("&Customers"));
    for (const TCreateCommand& command : CreateCommands) {
        // "aCreateBill" has Vendors set and lands in the vendors' menu; "aCreateInvoice" has it
        // cleared and lands in the customers'.
        lw::ui::Action* action = FActionManager->AddAction(QLatin1String(command.Name), QLatin1String(command.Caption));
        const QString className = QLatin1String(command.ClassName);
        // The class name is captured by value because the lambda outlives this loop. The factory
        // is looked up when the command runs, so it can be registered after the window is built;
        // while there is none, the command does nothing.
        action->SetOnExecute(lw::ui::NotifyEvent(this, [className](QObject*) {
            if (const auto factory = lw::controls::WindowFactoryRegistry::Document(QStringLiteral("TfrmDocumentForm")))
                factory(className, nullptr);
        }));
        // The menu gets a plain QAction that forwards to the command, so both routes run the same
        // handler. With the command as the connection's context, the link ends when the command is
        // destroyed.
        QAction* item = (command.Vendors ? vendors : customers)->addAction(action->Caption());
        connect(item, &QAction::triggered, action, [action] { action->Execute(); });
    }
}

namespace {

const QString LanguageValue = QStringLiteral("Language");

}  // namespace

void TfrmMain::CreateLanguage()
{
    auto* menuBar = new TActionMainMenuBarEx(this);
    menuBar->setObjectName(QStringLiteral("ActionMainMenuBar"));
    setMenuBar(menuBar);
    lw::ui::ActionBar* bar = FActionManager->AddBar(menuBar);
    lw::ui::ActionBarItem* view = bar->AddItem();
    view->SetCaption(QStringLiteral("&View"));
    view->AddItem()->SetCaption(QStringLiteral("Lan&guage"));
    // The bar is built here so that the language item exists before the selector below looks for
    // its caption.
    bar->RebuildControls();

    FEzLocalizerManager = new TEzLocalizerManager(this);
    FEzLocalizerManager->setObjectName(QStringLiteral("EzLocalizerManager"));
    FEzLocalizerManager->SetDefaultLanguage(QStringLiteral("English"));
    FEzLocalizerManager->SetLanguageXMLPath(QStringLiteral("\\Languages"));
    FEzLocalizerManager->SetLanguageXMLDesignPath(QStringLiteral("\\bin\\Languages"));
    // The program's localizers are registered before the stored language is set, so that they are
    // known when it takes effect. If the key cannot be opened, SetLanguage is not called and the
    // default set above stands.
    FEzLocalizerManager->SetOnCreate([](TEzLocalizerManager* manager) {
        RegisterProgramLocalizers(*manager);
        lw::registry::Registry registry(lw::registry::HKEY_LOCAL_MACHINE);
        if (registry.OpenKey(TManage::InstallKey, false))
            manager->SetLanguage(registry.ReadString(LanguageValue, QString()));
    });
    // Stores the language under the value that the creation callback above reads, which carries
    // the choice over to the next start. Unlike there, the key is opened with true.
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
    FEzLocalizerMenuActionSelector->SetActionManager(FActionManager.get());
    // The item is found by its English caption, before the stored language renames it.
    FEzLocalizerMenuActionSelector->SetManuActionItemCaption(QStringLiteral("Lan&guage"));
    // Follows the settings and callbacks above, so the manager is fully set up by then. The
    // selector is rebuilt afterwards, when the languages have been dealt with.
    FEzLocalizerManager->Loaded();
    FEzLocalizerMenuActionSelector->Rebuild();

    // Connected after the localizer manager has been created: ActiveFormChange passes
    // FEzLocalizerManager on, and that member has no value before this method sets it.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { ActiveFormChange(); });
    connect(FMdiArea, &QMdiArea::subWindowActivated, this, [this] { ActiveFormChange(); });
}

void TfrmMain::ActiveFormChange()
{
    QWidget* form = QApplication::activeWindow();
    // An active document window is not a top-level window, so Qt reports the main window as
    // active. The document is then taken from the MDI area. Without one, form stays the main
    // window or null.
    if (!form || form == this) {
        QMdiSubWindow* child = FMdiArea->activeSubWindow();
        form = child ? child->widget() : form;
    }
    // The main window drops out here as well, since FEzLocalizer is its direct child. Just direct
    // children count, so a localizer deeper inside an embedded form does not stop the window from
    // getting its own.
    if (!form || qstrcmp(form->metaObject()->className(), "TfrmAbout") == 0 ||
        form->findChild<TEzLocalizer*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    // The window owns its localizer. The test above finds it on the next activation, so repeated
    // activations add no second one.
    auto* localizer = new TEzLocalizer(form);
    localizer->SetLocalizerManager(FEzLocalizerManager);
}

TfrmMain::~TfrmMain()
{
    // Window changes while the children go must not reach a half-destroyed main window.
    qApp->disconnect(this);
    FMdiArea->disconnect(this);
    // The entry is cleared just when it still names this window, so another window registered
    // meanwhile keeps its place.
    if (lw::ui::MainWindowRegistry::MainWindow() == this)
        lw::ui::MainWindowRegistry::SetMainWindow(nullptr);
}

namespace {

// One row per command. ImageIndex is a position in the navigator pictures, with -1 in the rows
// that have no picture. OnBar tells whether the command also gets a tool bar button; the others
// exist as actions to be found by name.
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
    // Held by a unique_ptr, which deletes it before the base class destructor clears up the
    // window's remaining children.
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
        // The navigation pane command toggles on its own and starts checked. The three icon and
        // list commands share group index 1, which ties them together as alternatives, and none of
        // them is checked here.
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
    // The style is chosen before the controls are rebuilt, so that the buttons are made in it.
    FActionManager->SetStyle(lw::ui::ActionBarStyles::Find(QString::fromLatin1(TXPStyleActionBarsEx::StyleName)));
    bar->RebuildControls();
    // Works on FActionManager and is declared after it in the class, so it is destroyed first.
    FClientActionManager = std::make_unique<TClientActionManager>(FActionManager.get());
}

QWidget* TfrmMain::FindMDIChild(const QString& name) const
{
    // Top-most first: the active window is unknown while the program is inactive.
    const QList<QMdiSubWindow*> children = FMdiArea->subWindowList(QMdiArea::StackingOrder);
    // Stacking order lists the top-most window last, hence the walk from the end. If two documents
    // share the name, the upper one is found and activated.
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
    // A window receives further show events, for instance after being hidden. The flag is set
    // before the page is opened, so a show event arriving during OpenPage does not open it again.
    if (FShown)
        return;
    FShown = true;
    TManage* manage = TManage::Instance();
    if (!manage)
        return;
    const QStringList& arguments = manage->Arguments();
    // Exactly one argument is taken as the page to open. With none, or with two or more, the
    // company page is opened.
    const QString start = arguments.size() == 1 ? arguments.first() : QStringLiteral("acc://ledgerwick/company/company.fp");
    // Qt does not support exceptions that leave an event handler, so a failing start page is
    // reported here and the window stays open.
    try {
        manage->OpenPage(start, true);
    } catch (const std::exception& e) {
        lw::ui::Application::HandleException(e);
    }
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // The state is saved first, while the documents are still open.
    if (FManage)
        FManage->SaveFormState(this);
    FMdiArea->closeAllSubWindows();
    event->accept();
}
