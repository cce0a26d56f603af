/*
 * Runs the program's main window: menus and tool bars on top, an MDI area in the middle and status
 * panels below. The constructor builds these in dependency order, and the first show fills the
 * status panels and opens the start page. Events from the MDI area and its child windows lead to a
 * queued rebuild of the window list, whose entries activate a window by posting its number back to
 * the main window. Logging off closes the windows, strips the menus and records each change, and a
 * successful log-on undoes exactly those changes. Both the window list and the log-off state rely
 * on actions looked up by name.
 */
#include "shell/main/frmMain.h"

#include "shell/main/ClientActionManager.h"
#include "shell/main/HelpHook.h"
#include "shell/start/IPCConnector.h"
#include "shell/start/IPCMessage.h"
#include "shell/manage/Manage.h"

#include "controls/bars/ActionBarEx.h"
#include "controls/localizer/ComponentLocalizerSet.h"
#include "controls/bars/ImageFactory.h"
#include "controls/bars/ImageLists.h"
#include "controls/manager/WindowFactoryRegistry.h"
#include "controls/bars/XPMenuItemEx.h"
#include "engine/security/AEApplicationSecurity.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/tests/TestRunner.h"
#include "platform/core/Exception.h"
#include "controls/localizer/LocalizerManager.h"
#include "controls/localizer/LocalizerSelector.h"
#include "platform/registry/Registry.h"
#include "platform/ui/actions/ActionBarStyles.h"
#include "platform/ui/actions/ActionManager.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "platform/ui/app/WindowMessageEvent.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QSet>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <QWindow>

Q_LOGGING_CATEGORY(lcIpc, "lw.ipc")

using lw::ui::Action;
using lw::ui::ActionBar;
using lw::ui::ActionBarItem;
using lw::ui::WindowMessageEvent;

namespace {

// The window number is kept as a dynamic property on the sub window, so it lives and dies with
// that window and needs no separate table.
const char* const HandleProperty = "lwWindowHandle";
// Raised before use, so the first window gets 1 and 0 stays free to mean "no sub window".
quint32 NextHandle = 0;
constexpr int WindowListGroup = 666;
// Used when a child window answers the image request with 0.
constexpr int DefaultWindowImage = 64;

// The panel's text in bold red at its top-left corner.
class TWarningLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // The base class is not called, so only the text is drawn, without the label's frame.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(Qt::red);
        painter.drawText(rect().adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, text());
    }
};

// Accepts either the sub window itself or the widget directly inside it. Null, or a widget placed
// elsewhere, gives null.
QMdiSubWindow* SubWindowOf(const QWidget* widget)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(const_cast<QWidget*>(widget)))
        return sub;
    return widget ? qobject_cast<QMdiSubWindow*>(widget->parentWidget()) : nullptr;
}

}  // namespace

// The last panel takes the remaining width and the others are fixed. With widths 200, 200, 160,
// 220 and 50, the first four keep their size and the fifth is at least 50 wide.
TStatusBar::TStatusBar(const QList<int>& widths, bool warning, QWidget* parent) : QFrame(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 1, 0, 1);
    layout->setSpacing(2);
    for (int i = 0; i < widths.size(); ++i) {
        QLabel* panel = warning ? new TWarningLabel(this) : new QLabel(this);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        if (i + 1 < widths.size())
            panel->setFixedWidth(widths[i]);
        else
            panel->setMinimumWidth(widths[i]);
        layout->addWidget(panel, i + 1 < widths.size() ? 0 : 1);
        FPanels.append(panel);
    }
}

QString TStatusBar::PanelText(int index) const
{
    return FPanels.at(index)->text();
}

void TStatusBar::SetPanelText(int index, const QString& text)
{
    FPanels.at(index)->setText(text);
}

// The steps depend on one another: the frame supplies the bars, and the later steps look up
// actions by name. The localizer manager must exist before the first ActiveFormChange, which hands
// it to the localizers it creates.
TfrmMain::TfrmMain(TManage* manage, QWidget* parent) : QMainWindow(parent), FManage(manage)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Ledgerwick"));
    setWindowIcon(QApplication::windowIcon());
    // With nothing stored it takes most of the screen it opens on: room for a navigator
    // window of its designed size below the bars.
    if (const QScreen* shown = screen()) {
        const QRect available = shown->availableGeometry();
        // On an available area of 1920 by 1040 this gives 1728 by 936, centred. RestoreFormState
        // runs later, so a stored placement can replace it.
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, available.size() * 0.9, available));
    } else {
        resize(800, 600);
    }
    FNavigatorImages = imNavigator();
    TImageFactory::Instance().FillImageList(&FNavigatorImages);
    CreateFrame();
    THelpHook::Install(this);
    CreateActions();
    CreateMenus();
    CreateToolBars();
    BindCommands();
    if (TManage* manage = Manager())
        manage->RestoreFormState(this);
    if (TManage* manage = Manager()) {
        TTestRunner* runner = manage->TestRunner();
        // The warning bar was hidden by CreateFrame and is shown only for a failed test. A cause
        // code of -1 means no cause, and the second panel then stays empty.
        if (runner && runner->FailedTest()) {
            FBarTestMessage->SetPanelText(0, QStringLiteral(" Warning: ") + runner->FailedTest()->FailedMessage()->Text());
            const TCause cause = runner->CurrentCause();
            if (cause.Code != -1)
                FBarTestMessage->SetPanelText(1, QStringLiteral(" Cause: ") + cause.Text);
            FBarTestMessage->show();
        }
    }
    ApplyRights();
    FClientActionManager = std::make_unique<TClientActionManager>(FActionManager.get());
    FClientActionManager->ApplyBindingRule();
    BuildReportMenu();
    QStyle* style = lw::ui::ActionBarStyles::Find(QString::fromLatin1(TXPStyleActionBarsEx::StyleName));
    FActionManager->SetStyle(style);
    // The window list actions belong to a manager of their own, which the two calls above do not
    // reach.
    FActionManagerSys->SetStyle(style);
    // Setting the style rebuilds every bar of the manager.
    FActiveWindows->SetStyle(style);
    CreateLanguage();
    connect(qApp, &QApplication::focusChanged, this, [this] { ActiveFormChange(); });
    // A window without a focus widget is activated too.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { ActiveFormChange(); });
    // Activation changes three things at once: which window commands apply, whether the MDI button
    // panel shows, and which entry of the window list is checked.
    connect(FMdiArea, &QMdiArea::subWindowActivated, this, [this] {
        ActiveFormChange();
        UpdateMDIButtons();
        QueueWindowListRebuild();
    });
    FindAction(QStringLiteral("aExport"))->SetEnabled(false);
    ActiveFormChange();

    FIPCConnector = new TIPCConnector(this);
    FIPCConnector->setObjectName(QStringLiteral("IPCConnector"));
    // The handler is set before the socket name, so the connector has somewhere to deliver a
    // message by the time it has a name.
    FIPCConnector->SetOnMessageReceipt([this](const QString& text) {
        qCInfo(lcIpc).noquote() << "received" << text;
        ProcessIPCMessage(FIPCConnector, text, Manager());
    });
    FIPCConnector->SetSocketName(TManage::SocketName);
}

namespace {

const QString LanguageValue = QStringLiteral("Language");

}  // namespace

// Paths, default language and both callbacks are set before Loaded, and the language menu is
// rebuilt only after it, when the localizer manager is ready.
void TfrmMain::CreateLanguage()
{
    FEzLocalizerManager = new TEzLocalizerManager(this);
    FEzLocalizerManager->setObjectName(QStringLiteral("EzLocalizerManager"));
    FEzLocalizerManager->SetDefaultLanguage(QStringLiteral("English"));
    FEzLocalizerManager->SetLanguageXMLPath(QStringLiteral("\\Languages"));
    FEzLocalizerManager->SetLanguageXMLDesignPath(QStringLiteral("\\bin\\Languages"));
    FEzLocalizerManager->SetOnCreate([](TEzLocalizerManager* manager) {
        RegisterProgramLocalizers(*manager);
        // If the install key cannot be opened, no language is set here. If the key is there
        // without the value, the empty default is passed on.
        lw::registry::Registry registry(lw::registry::HKEY_LOCAL_MACHINE);
        if (registry.OpenKey(TManage::InstallKey, false))
            manager->SetLanguage(registry.ReadString(LanguageValue, QString()));
    });
    FEzLocalizerManager->SetOnAfterLanguageChange([this](QObject* sender, const QString&, const QString&) {
        lw::registry::Registry registry(lw::registry::HKEY_LOCAL_MACHINE);
        registry.OpenKey(TManage::InstallKey, true);
        registry.WriteString(LanguageValue, static_cast<TEzLocalizerManager*>(sender)->CurrentLanguage());
        // The status panels join a label and a name, which no localizer can find whole;
        // the window list copies the titles the windows' localizers have just changed.
        if (!FLoggedOff)
            UpdateStatusBar();
        QueueWindowListRebuild();
        emit LanguageChanged();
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
    FEzLocalizerManager->Loaded();
    FEzLocalizerMenuActionSelector->Rebuild();
}

// Translates from the default language to the current one. The text comes back unchanged while
// there is no localizer manager or when the translation is empty, so a caller never loses its
// label.
QString TfrmMain::Localized(const QString& text) const
{
    if (!FEzLocalizerManager)
        return text;
    const QString translated = FEzLocalizerManager->Translate(text, FEzLocalizerManager->DefaultLanguage(),
                                                              FEzLocalizerManager->CurrentLanguage());
    return translated.isEmpty() ? text : translated;
}

// Keeps the window commands enabled only while there are child windows, and gives the active form
// a localizer the first time it is seen. It runs on each focus change, so it must stay cheap and
// harmless when repeated.
void TfrmMain::ActiveFormChange()
{
    const bool children = !FMdiArea->subWindowList().isEmpty();
    for (const char* name : {"aTile", "aCascade", "aClose2", "aCloseAll"})
        FindAction(QLatin1String(name))->SetEnabled(children);

    QWidget* form = QApplication::activeWindow();
    // When the main window, or no window, is active, the active MDI child's content is meant
    // instead. With no child either, the form stays the main window or null.
    if (!form || form == this) {
        QMdiSubWindow* child = FMdiArea->activeSubWindow();
        form = child ? child->widget() : form;
    }
    // A localizer directly below the form marks it as done, which prevents a second one. The main
    // window has had its own since CreateLanguage, and the about box is left out by class name.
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
    FMdiArea->viewport()->removeEventFilter(this);
    for (QMdiSubWindow* sub : FMdiArea->subWindowList())
        sub->removeEventFilter(this);
    // It was built with a raw pointer to the action manager, so it is freed here, while that
    // manager still exists.
    FClientActionManager.reset();
    // Cleared only if this window is the registered one, so the destruction of another instance
    // does not unregister the current main window.
    if (lw::ui::MainWindowRegistry::MainWindow() == this)
        lw::ui::MainWindowRegistry::SetMainWindow(nullptr);
}

// Builds two stacks. The upper one, set as the menu widget, holds the menu row, the tool bars and
// the window list; the central one holds the MDI area, the test warning and the status bar.
void TfrmMain::CreateFrame()
{
    auto* top = new QWidget(this);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);

    auto* pnlMenu = new QWidget(top);
    pnlMenu->setObjectName(QStringLiteral("pnlMenu"));
    auto* menuLayout = new QHBoxLayout(pnlMenu);
    menuLayout->setContentsMargins(0, 0, 0, 0);
    menuLayout->setSpacing(0);
    FMainMenuBar = new TActionMainMenuBarEx(pnlMenu);
    FMainMenuBar->setObjectName(QStringLiteral("ActionMainMenuBar"));
    // Keeps the menu inside the window on platforms with a global menu bar, since it shares its
    // row with the MDI button panel.
    FMainMenuBar->setNativeMenuBar(false);
    menuLayout->addWidget(FMainMenuBar, 1);
    FPnlMDIButtons = new QWidget(pnlMenu);
    FPnlMDIButtons->setObjectName(QStringLiteral("pnlMDIButtons"));
    FPnlMDIButtons->setFixedWidth(57);
    FPnlMDIButtons->setAutoFillBackground(true);
    FPnlMDIButtons->setBackgroundRole(QPalette::Highlight);
    auto* buttonsLayout = new QHBoxLayout(FPnlMDIButtons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    menuLayout->addWidget(FPnlMDIButtons);
    // Hidden until UpdateMDIButtons finds a maximized active child.
    FPnlMDIButtons->hide();
    topLayout->addWidget(pnlMenu);

    FPnlToolBars = new QWidget(top);
    FPnlToolBars->setObjectName(QStringLiteral("pnlToolBars"));
    auto* barsLayout = new QVBoxLayout(FPnlToolBars);
    barsLayout->setContentsMargins(0, 0, 0, 0);
    barsLayout->setSpacing(0);
    for (const char* name : {"tbStandart", "tbView", "tbDummy"}) {
        auto* bar = new TActionToolBarEx(FPnlToolBars);
        bar->setObjectName(QLatin1String(name));
        bar->setIconSize(QSize(16, 16));
        bar->setMovable(false);
        bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        barsLayout->addWidget(bar);
        FToolBars.append(bar);
    }
    // The last bar at this moment is tbDummy. CreateReportPanel appends another bar, so this line
    // has to come before that call.
    FToolBars.last()->setFixedHeight(2);
    CreateReportPanel();
    barsLayout->addWidget(FPnlReport);
    topLayout->addWidget(FPnlToolBars);

    FWindowListBar = new TActionToolBarEx(top);
    FWindowListBar->setObjectName(QStringLiteral("tbWindowList"));
    FWindowListBar->setIconSize(QSize(16, 16));
    FWindowListBar->setMovable(false);
    FWindowListBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FWindowListBar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FWindowListBar, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { ShowWindowListMenu(position); });
    topLayout->addWidget(FWindowListBar);
    setMenuWidget(top);

    auto* client = new QWidget(this);
    auto* clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);
    FMdiArea = new QMdiArea(client);
    FMdiArea->setObjectName(QStringLiteral("MDIClient"));
    FMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FMdiArea->setBackground(QBrush(QPixmap(QStringLiteral(":/ledgerwick/BACKGROUND"))));
    // Sub windows are children of the viewport, so its child events tell eventFilter when a window
    // arrives or leaves.
    FMdiArea->viewport()->installEventFilter(this);
    clientLayout->addWidget(FMdiArea, 1);
    FBarTestMessage = new TStatusBar({250, 50}, true, client);
    FBarTestMessage->setObjectName(QStringLiteral("barTestMessage"));
    FBarTestMessage->hide();
    clientLayout->addWidget(FBarTestMessage);
    // Other methods address these panels by index: 0 for the status tip, 1 for the employee, 2 for
    // the company and 4 for the fiscal year.
    FStatusBar = new TStatusBar({200, 200, 160, 220, 50}, false, client);
    FStatusBar->setObjectName(QStringLiteral("StatusBar"));
    clientLayout->addWidget(FStatusBar);
    setCentralWidget(client);
}

// Needs FPnlToolBars as its parent. The sort bar is added to FToolBars as well, so ToolBar finds
// it by name although it sits in this panel's layout.
void TfrmMain::CreateReportPanel()
{
    FPnlReport = new QWidget(FPnlToolBars);
    FPnlReport->setObjectName(QStringLiteral("pnlReport"));
    auto* layout = new QHBoxLayout(FPnlReport);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* sort = new TActionToolBarEx(FPnlReport);
    sort->setObjectName(QStringLiteral("tbSort"));
    sort->setIconSize(QSize(16, 16));
    sort->setMovable(false);
    sort->setToolButtonStyle(Qt::ToolButtonIconOnly);
    layout->addWidget(sort);
    FToolBars.append(sort);
    auto* controls = new QWidget(FPnlReport);
    controls->setObjectName(QStringLiteral("pnlReportControls"));
    auto* controlsLayout = new QHBoxLayout(controls);
    controlsLayout->setContentsMargins(2, 0, 2, 0);
    auto* zoom = new QComboBox(controls);
    zoom->setObjectName(QStringLiteral("fcbZoom"));
    zoom->addItems({QStringLiteral("Page Width"), QStringLiteral("Whole Page"), QStringLiteral("400%"),
                    QStringLiteral("300%"), QStringLiteral("200%"), QStringLiteral("150%"), QStringLiteral("100%"),
                    QStringLiteral("75%"), QStringLiteral("50%"), QStringLiteral("25%")});
    // Index 6 is "100%", counting from "Page Width" at 0. Adding an entry before it means changing
    // this number.
    zoom->setCurrentIndex(6);
    auto* pages = new QComboBox(controls);
    pages->setObjectName(QStringLiteral("fcbPages"));
    auto* pageNumber = new QLabel(QStringLiteral("of 1+"), controls);
    pageNumber->setObjectName(QStringLiteral("lbPageNumber"));
    auto* sortParams = new QComboBox(controls);
    sortParams->setObjectName(QStringLiteral("fcbSortParams"));
    sortParams->setMinimumWidth(120);
    sortParams->setPlaceholderText(QStringLiteral("Default"));
    // With no current item the box shows its placeholder, "Default".
    sortParams->setCurrentIndex(-1);
    controlsLayout->addWidget(zoom);
    controlsLayout->addWidget(pages);
    controlsLayout->addWidget(pageNumber);
    controlsLayout->addWidget(sortParams);
    layout->addWidget(controls);
    layout->addStretch(1);
    // Only the user's choice runs the commands: the report page fills and restores the
    // boxes itself without re-entering them.
    connect(zoom, &QComboBox::activated, this, [this] { FindAction(QStringLiteral("aZoom"))->Execute(); });
    connect(pages, &QComboBox::activated, this, [this] { FindAction(QStringLiteral("aPageChange"))->Execute(); });
    FPnlReport->hide();
}

// The manager given to the constructor wins over the global instance. The result can be null, so
// callers that use it test it first.
TManage* TfrmMain::Manager() const
{
    return FManage ? FManage : TManage::Instance();
}

// Most callers use the result without a null test, so a name passed here has to exist in the
// action manager. Renaming an action means changing the strings in this file too.
Action* TfrmMain::FindAction(const QString& name) const
{
    return FActionManager->FindAction(name);
}

ActionBarItem* TfrmMain::TopMenu(const QString& name) const
{
    return FTopMenus.value(name);
}

// The window list bar is not part of FToolBars and is compared separately. An unknown name gives
// null.
TActionToolBarEx* TfrmMain::ToolBar(const QString& name) const
{
    for (TActionToolBarEx* bar : FToolBars) {
        if (bar->objectName() == name)
            return bar;
    }
    return name == FWindowListBar->objectName() ? FWindowListBar : nullptr;
}

// Numbers a sub window on the first request and returns the same number afterwards. The event
// filter asks as soon as a window is added, so the numbers follow the order of opening, which
// RebuildWindowList uses for sorting.
quint32 TfrmMain::WindowHandle(const QWidget* child)
{
    QMdiSubWindow* sub = SubWindowOf(child);
    if (!sub)
        return 0;
    QVariant handle = sub->property(HandleProperty);
    if (!handle.isValid()) {
        handle = ++NextHandle;
        sub->setProperty(HandleProperty, handle);
    }
    return handle.toUInt();
}

// Besides finding the child by object name, this activates it, so it is not a plain query. Null
// means no child has that name, and the active window is then left alone.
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

// Without a manager or a security object nothing is allowed and the three commands are hidden.
// Visibility is set both ways, so calling this again for another user can bring a command back.
void TfrmMain::ApplyRights()
{
    TManage* manage = Manager();
    TAEApplicationSecurity* security = manage ? manage->Security() : nullptr;
    const auto allowed = [security](const char* right) {
        return security && security->IsAllowed(QLatin1String(right));
    };
    FindAction(QStringLiteral("aCompaniesList"))->SetVisible(allowed("Company Management"));
    FindAction(QStringLiteral("aEmployeesList"))->SetVisible(allowed("Access to Employees List"));
    FindAction(QStringLiteral("aBackupRestore"))->SetVisible(allowed("Backup / Restore Database"));
}

// Walks each shown menu and its submenus and leaves one separator where hidden items have made
// several adjacent. With Open, separator, hidden Save, separator, Exit, the first separator is
// hidden and the second stays.
void TfrmMain::HideDoubleSeparators()
{
    const std::function<void(const std::vector<std::unique_ptr<ActionBarItem>>&)> hide =
        [&hide](const std::vector<std::unique_ptr<ActionBarItem>>& items) {
            ActionBarItem* previous = nullptr;
            for (const auto& item : items) {
                // Separators hidden by an earlier run are shown again first, because the items
                // between them may have become visible since.
                if (item->Separator())
                    item->SetVisible(true);
                // Hidden items do not become the previous one, so separators on either side of
                // them count as neighbours.
                if (!item->Shown())
                    continue;
                if (item->Separator() && previous && previous->Separator())
                    previous->SetVisible(false);
                previous = item.get();
                hide(item->Items());
            }
        };
    for (const auto& menu : FMenuBar->Items()) {
        if (menu->Shown())
            hide(menu->Items());
    }
    FMenuBar->RebuildControls();
}

// Needs a gateway, and without one the panels keep their text. Labels are translated apart from
// the names, which is why a language change has to call this again.
void TfrmMain::UpdateStatusBar()
{
    TManage* manage = Manager();
    if (!manage || !manage->Gateway())
        return;
    QString name;
    manage->Gateway()->GetEmployeeName(name);
    FStatusBar->SetPanelText(1, Localized(QStringLiteral("Employee: ")) + name);
    QString company;
    manage->Gateway()->GetCompanyName(company);
    FStatusBar->SetPanelText(2, Localized(QStringLiteral("Company: ")) + company);
    lw::TDateTime start = 0, end = 0;
    QString fiscalYear;
    // Without an active year, or with a start of 0, the text stays empty and clears whatever the
    // panel showed before.
    if (manage->ActiveFiscalYear(start, end) && start != 0) {
        const QLocale locale;
        fiscalYear = Localized(QStringLiteral("Current Fiscal Year : ")) +
                     locale.toString(lw::SerialToDate(start), QLocale::ShortFormat) + QStringLiteral(" - ") +
                     locale.toString(lw::SerialToDate(end), QLocale::ShortFormat);
    }
    FStatusBar->SetPanelText(4, fiscalYear);
}

// Runs on the first show and again after a log-on, through RestoreMenus. Exactly one program
// argument is opened as the start page; none, or several, lead to the company page.
void TfrmMain::FormShow()
{
    UpdateStatusBar();
    HideDoubleSeparators();
    TManage* manage = Manager();
    if (manage) {
        const QStringList& arguments = manage->Arguments();
        const QString start =
            arguments.size() == 1 ? arguments.first() : QStringLiteral("acc://ledgerwick/company/company.fp");
        manage->OpenPage(start, true);
    }
    FWindowListBar->show();
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (FShown)
        return;
    // Set before FormShow runs, so a failure there is reported once and not repeated at the next
    // show.
    FShown = true;
    // An exception must not travel through Qt's event delivery, so it ends here in the
    // application's handler.
    try {
        FormShow();
    } catch (const std::exception& e) {
        lw::ui::Application::HandleException(e);
    }
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // The placement is saved before anything closes, so it is stored even when the user then
    // cancels.
    if (TManage* manage = Manager())
        manage->SaveFormState(this);
    if (!CloseAll()) {
        event->ignore();   // a document's user cancelled: the program goes on
        return;
    }
    for (QMdiSubWindow* sub : FMdiArea->subWindowList())
        sub->close();
    event->accept();
}

// Handles status tips and the program's own window messages. True marks an event as finished, and
// the rest goes to the base class.
bool TfrmMain::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        FStatusBar->SetPanelText(0, static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    if (WindowMessageEvent::As(event, WM_NEW_NAVIGATOR)) {
        if (TManage* manage = Manager())
            manage->NewNavigatorWindow();
        return true;
    }
    if (auto* message = WindowMessageEvent::As(event, WM_CHILD_FORM)) {
        // The message carries the number from WindowHandle, not a pointer.
        ChildFormMessage(message->WParam());
        return true;
    }
    // The busy messages are consumed without any action here.
    if (WindowMessageEvent::As(event, WM_DB_BUSY_BEGIN) || WindowMessageEvent::As(event, WM_DB_BUSY_END))
        return true;
    return QMainWindow::event(event);
}

// Restores and activates the child with this number. If it closed between posting and delivery, no
// child matches and nothing happens.
void TfrmMain::ChildFormMessage(quintptr handle)
{
    for (QMdiSubWindow* sub : FMdiArea->subWindowList()) {
        if (WindowHandle(sub) != handle)
            continue;
        try {
            if (sub->isMinimized())
                sub->showNormal();
            FMdiArea->setActiveSubWindow(sub);
            sub->raise();
        } catch (const std::exception&) {
            // The number is shown as eight hexadecimal digits: 26 becomes $0000001A.
            throw lw::Exception(QStringLiteral("Error activating form: $%1")
                                    .arg(QString::number(handle, 16).toUpper().rightJustified(8, QLatin1Char('0'))));
        }
        return;
    }
}

// Watches two kinds of object: the viewport for windows coming and going, and each sub window for
// changes the window list or the MDI buttons show. It only observes, and the event still goes on
// to its receiver through the base class result.
bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    try {
        if (watched == FMdiArea->viewport()) {
            if (event->type() == QEvent::ChildAdded) {
                if (auto* sub = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child())) {
                    // Called for its side effect of numbering the window now, in order of opening.
                    WindowHandle(sub);
                    sub->installEventFilter(this);
                    QueueWindowListRebuild();
                }
            } else if (event->type() == QEvent::ChildRemoved) {
                QueueWindowListRebuild();
                // Delayed until the event loop runs again, so the child windows are counted after
                // the removal has been dealt with.
                QTimer::singleShot(0, this, [this] { ActiveFormChange(); });
            }
        } else if (qobject_cast<QMdiSubWindow*>(watched)) {
            switch (event->type()) {
            // A close or hide event can come before the window's state has settled, which the
            // queued rebuild allows for.
            case QEvent::WindowTitleChange:
            case QEvent::Close:
            case QEvent::Hide:
                QueueWindowListRebuild();
                break;
            case QEvent::WindowStateChange:
                UpdateMDIButtons();
                break;
            default:
                break;
            }
        }
    } catch (const std::exception&) {
        throw lw::Exception(QStringLiteral("Error handling message, Main WND Proc"));
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::UpdateMDIButtons()
{
    QMdiSubWindow* active = FMdiArea->activeSubWindow();
    FPnlMDIButtons->setVisible(active && active->isMaximized());
}

// Merges several requests into one rebuild. A window that opens, gets its title and is activated
// within one pass of the event loop asks three times and causes a single rebuild.
void TfrmMain::QueueWindowListRebuild()
{
    if (FRebuildQueued)
        return;
    FRebuildQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild, so a change arriving during it can queue another one.
        FRebuildQueued = false;
        RebuildWindowList();
    });
}

// Empties the window part of the menu, the window list bar and their actions, then creates them
// anew from the open navigator windows. Other child windows, hidden ones and those without content
// are left out.
void TfrmMain::RebuildWindowList()
{
    try {
        struct TWindowEntry {
            QString Caption;
            quint32 Handle;
            QMdiSubWindow* Window;
        };
        std::vector<TWindowEntry> entries;
        for (QMdiSubWindow* sub : FMdiArea->subWindowList()) {
            QWidget* widget = sub->widget();
            if (!widget || sub->isHidden() || qstrcmp(widget->metaObject()->className(), "TfrmNavigator") != 0)
                continue;
            entries.push_back({widget->windowTitle(), WindowHandle(sub), sub});
        }
        // Sorted upwards by number and then walked backwards, so the newest window comes first.
        // Windows 3, 7 and 9 appear as 1 for window 9, 2 for window 7 and 3 for window 3.
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.Handle < b.Handle; });

        ActionBarItem* windowMenu = TopMenu(QStringLiteral("mnuWindow"));
        // The first five items of the Window menu are its fixed part, and what follows are window
        // entries. Changing the number of fixed items means changing this 5.
        while (windowMenu->Items().size() > 5)
            windowMenu->RemoveItem(windowMenu->Items().back().get());
        FWindowListActionBar->ClearItems();
        // The actions go last, after the menu and bar items that refer to them.
        while (!FActiveWindows->Actions().isEmpty())
            FActiveWindows->RemoveAction(FActiveWindows->Actions().last());

        // There may be no active sub window while the program is in the background, so the current
        // one is taken to keep an entry checked.
        QMdiSubWindow* active = FMdiArea->activeSubWindow() ? FMdiArea->activeSubWindow() : FMdiArea->currentSubWindow();
        int number = 1;
        for (auto it = entries.rbegin(); it != entries.rend(); ++it, ++number) {
            Action* action = FActiveWindows->AddAction(QStringLiteral("aWindow%1").arg(it->Handle),
                                                       QStringLiteral("&%1 %2").arg(number).arg(it->Caption));
            action->SetTag(int(it->Handle));
            action->SetGroupIndex(WindowListGroup);
            action->SetAutoCheck(true);
            action->SetChecked(it->Window == active);
            // Sent to the child's content, this message asks for an image index; posted to the
            // main window, the same message asks for activation.
            const qintptr image = lw::ui::SendMessage(it->Window->widget(), WM_CHILD_FORM);
            action->SetImageIndex(image != 0 ? int(image) : DefaultWindowImage);
            const quint32 handle = it->Handle;
            // Only the number is captured, so an entry whose window has gone holds no dangling
            // pointer. Posting lets the action's handler return before the activation and the
            // rebuild that follows it.
            action->SetOnExecute({this, [this, handle](QObject*) { lw::ui::PostMessage(this, WM_CHILD_FORM, handle); }});
            windowMenu->AddItem(action);
            // The bar button shows the plain title, without the number and mnemonic of the menu
            // entry.
            FWindowListActionBar->AddItem(action)->SetCaption(it->Caption);
        }
        FMenuBar->RebuildControls();
        FWindowListActionBar->RebuildControls();
        ActiveFormChange();
    } catch (const lw::EAbort&) {
        throw;
    } catch (const std::exception&) {
        throw lw::Exception(QStringLiteral("Error menu recreation."));
    }
}

// Opens only over a button of the bar, not over its empty part. Each item copies its action's
// image and enabled state at this moment, and choosing it executes the action.
void TfrmMain::ShowWindowListMenu(const QPoint& position)
{
    if (!FWindowListBar->actionAt(position))
        return;
    QMenu menu(this);
    menu.setSeparatorsCollapsible(false);
    const auto add = [this, &menu](const QString& caption, const char* name) {
        Action* action = FindAction(QLatin1String(name));
        QAction* item = menu.addAction(FActionManager->Image(action->ImageIndex()), caption);
        item->setEnabled(action->Enabled());
        connect(item, &QAction::triggered, this, [action] { action->Execute(); });
    };
    add(QStringLiteral("&Close Active Window"), "aCloseCurrentWindow");
    menu.addSeparator();
    add(FindAction(QStringLiteral("aTile"))->Caption(), "aTile");
    add(FindAction(QStringLiteral("aCascade"))->Caption(), "aCascade");
    menu.exec(FWindowListBar->mapToGlobal(position));
}

void TfrmMain::CloseMDIWindows(bool all)
{
    if (!all) {
        QMdiSubWindow* active = FMdiArea->activeSubWindow() ? FMdiArea->activeSubWindow() : FMdiArea->currentSubWindow();
        if (active)
            active->close();
        return;
    }
    // Closing one window may destroy others, so the loop works on a copy of guarded pointers and
    // skips those that have become null.
    QList<QPointer<QMdiSubWindow>> children;
    for (QMdiSubWindow* sub : FMdiArea->subWindowList())
        children.append(sub);
    for (const QPointer<QMdiSubWindow>& sub : children) {
        if (sub)
            sub->close();
    }
}

// Document windows are asked first, since they can refuse. At the first refusal this returns false
// with the MDI windows untouched, though documents closed before it stay closed.
bool TfrmMain::CloseAll()
{
    // The document windows live outside the frame, owned by the application.
    QList<QPointer<QWidget>> documents;
    if (TManage* manage = Manager())
        for (QWidget* window : manage->DocumentWindows())
            documents.append(window);
    for (const QPointer<QWidget>& document : documents) {
        if (document && !document->close())
            return false;
    }
    CloseMDIWindows(true);
    return true;
}

// Leaves only the File and Help menus, with Log on shown in File. Each change is recorded in one
// of three lists, which RestoreMenus plays back.
void TfrmMain::ReduceMenus()
{
    FPnlToolBars->hide();
    FWindowListBar->hide();
    ActionBarItem* file = TopMenu(QStringLiteral("mnuFile"));
    for (const auto& menu : FMenuBar->Items()) {
        if (menu.get() == file || menu.get() == TopMenu(QStringLiteral("mnuHelp")))
            continue;
        // Only items visible now are recorded, so one hidden for another reason does not appear
        // after the next log-on.
        if (menu->Visible()) {
            menu->SetVisible(false);
            FHiddenAtLogOff.append(menu.get());
        }
    }
    for (const auto& item : file->Items()) {
        Action* action = item->GetAction();
        // The walk ends at Log on, so the items after it keep their visibility.
        if (action && action->Name() == QLatin1String("aLogOn")) {
            item->SetVisible(true);
            FShownAtLogOff.append(item.get());
            break;
        }
        if (action && action->Name() == QLatin1String("aExit"))
            continue;
        if (item->Visible()) {
            item->SetVisible(false);
            FHiddenAtLogOff.append(item.get());
        }
    }
    // Hidden is not enough: a short-cut still runs an enabled command. Only Log on,
    // Exit and the help stay enabled.
    QSet<Action*> kept{FindAction(QStringLiteral("aLogOn")), FindAction(QStringLiteral("aExit"))};
    for (const auto& item : TopMenu(QStringLiteral("mnuHelp"))->Items())
        kept.insert(item->GetAction());
    // Only enabled actions are recorded, so a command already disabled before the log-off stays
    // disabled after it.
    for (Action* action : FActionManager->Actions()) {
        if (!kept.contains(action) && action->Enabled()) {
            action->SetEnabled(false);
            FDisabledAtLogOff.append(action);
        }
    }
    FMenuBar->RebuildControls();
}

// Undoes ReduceMenus from its lists and empties them for the next log-off. FormShow then refreshes
// the status panels, tidies the separators and opens the start page.
void TfrmMain::RestoreMenus()
{
    FPnlToolBars->show();
    FWindowListBar->show();
    for (ActionBarItem* item : std::as_const(FHiddenAtLogOff))
        item->SetVisible(true);
    for (ActionBarItem* item : std::as_const(FShownAtLogOff))
        item->SetVisible(false);
    FHiddenAtLogOff.clear();
    FShownAtLogOff.clear();
    // The guarded pointers skip actions destroyed while logged off.
    for (const QPointer<Action>& action : std::as_const(FDisabledAtLogOff))
        if (action)
            action->SetEnabled(true);
    FDisabledAtLogOff.clear();
    // The new user may have other rights than the last one, so they are applied again before the
    // menus are rebuilt.
    ApplyRights();
    FMenuBar->RebuildControls();
    FormShow();
}

// A refused close stops the log-off before anything has changed. Report managers are freed before
// the manager itself logs off.
void TfrmMain::LogOff()
{
    if (!CloseAll())
        return;
    ReduceMenus();
    FLoggedOff = true;
    TManage* manage = Manager();
    if (manage) {
        manage->SetLoggedOff(true);
        manage->FreeReportManagers();
        manage->LogOff();
    }
    // Clears the panels that describe the log-in; panel 0 holds the status tip and is kept.
    for (int i = 1; i <= 4; ++i)
        FStatusBar->SetPanelText(i, QString());
}

// A failed or cancelled log-on returns early and leaves the reduced menus and the logged-off state
// in place. RestoreMenus comes last because it opens a page, which should find the report managers
// created and the flags reset.
void TfrmMain::LogOn()
{
    TManage* manage = Manager();
    if (!manage)
        return;
    // The managers of the old log-in go first; new ones only for a log-in that succeeded.
    manage->FreeReportManagers();
    if (!manage->LogOn())
        return;
    manage->CreateReportManagers();
    FLoggedOff = false;
    manage->SetLoggedOff(false);
    RestoreMenus();
}
