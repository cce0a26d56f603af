#include "shell/navigator/Navigator.h"

#include "shell/main/ClientActionHandler.h"
#include "shell/main/ClientActionManager.h"
#include "shell/manage/Manage.h"
#include "shell/navigator/ContentHandler.h"
#include "shell/navigator/ContentPane.h"
#include "shell/navigator/ContentTree.h"

#include "controls/localizer/LocalizerManager.h"
#include "platform/core/Exception.h"
#include "platform/core/ScreenServices.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "platform/ui/app/WindowMessageEvent.h"

#include <QLineEdit>
#include <QSplitter>
#include <QVBoxLayout>

void LocalizeOwnedComponents(QObject* owner)
{
    TEzLocalizer::LocalizeOwned(owner);
}

TNavigator::TNavigator(QWidget* hostPanel, QLineEdit* urlEdit, const QList<QIcon>* images,
                       TClientActionManager* clientActionManager, lw::ui::ActionManager* sectionActionManager,
                       INavigatorHost* host)
    : QObject(hostPanel),
      FClientActionManager(clientActionManager),
      FSectionActionManager(sectionActionManager),
      FHost(host),
      FURLEdit(urlEdit),
      FImageList(images),
      FHostPanel(hostPanel)
{
    setObjectName(QStringLiteral("Navigator"));
    auto* layout = qobject_cast<QBoxLayout*>(hostPanel->layout());
    if (!layout) {
        layout = new QVBoxLayout(hostPanel);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    FSplitter = new QSplitter(Qt::Horizontal, hostPanel);
    FSplitter->setObjectName(QStringLiteral("Splitter"));
    FSplitter->setChildrenCollapsible(false);
    layout->addWidget(FSplitter, 1);
    FContentPane = std::make_unique<TContentPane>(this, hostPanel);
    FSplitter->addWidget(FContentPane->Panel());
    FContentTree = std::make_unique<TContentTree>(this);
    FSplitter->insertWidget(0, FContentTree->TreePanel());
    FSplitter->setStretchFactor(0, 0);
    FSplitter->setStretchFactor(1, 1);
    FSplitter->setSizes({TContentTree::TreePanelWidth, qMax(1, hostPanel->width() - TContentTree::TreePanelWidth)});
}

TNavigator::~TNavigator()
{
    FContentPane.reset();
    FContentTree.reset();
}

void TNavigator::Navigate(const QString& url)
{
    if (FNavigating)
        return;
    // The tree, folder pages and a new window's start page all come this way.
    if (TManage* manage = TManage::Instance(); manage && manage->RefusedWhileLoggedOff(url))
        return;
    FNavigating = true;
    QWidget* main = lw::ui::MainWindowRegistry::MainWindow();
    QWidget* window = FHostPanel->parentWidget() ? FHostPanel->parentWidget() : FHostPanel;
    try {
        FireNavigationStart();
        if (FURLEdit)
            FURLEdit->setText(url);
        if (!FFromHistory) {
            while (FHistory.size() > FHistoryIndex)
                FHistory.removeLast();
            FHistory.append(url);
            ++FHistoryIndex;
        }
        FFromHistory = false;
        FContentTree->Navigate(url);
        LocalizeOwnedComponents(main);
        LocalizeOwnedComponents(window);
        FContentPane->Navigate(url);
        FNavigating = false;
        FireNavigationEnd();
        LocalizeOwnedComponents(main);
        LocalizeOwnedComponents(window);
    } catch (const std::exception& e) {
        FNavigating = false;
        try {
            FireNavigationEnd();
        } catch (const std::exception&) {
            // The navigation's own error is the one to report.
        }
        throw lw::Exception(
            QStringLiteral("Error navigating to url:%1 exception %2").arg(url, lw::ExceptionMessage(e)));
    }
}

void TNavigator::PostNavigate(const QString& url)
{
    PendingURL = url;
    lw::ui::PostMessage(this, WM_NAVIGATE_PENDING);
}

void TNavigator::GoBack()
{
    if (FHistoryIndex <= 1)
        return;
    FFromHistory = true;
    --FHistoryIndex;
    PostNavigate(FHistory.at(FHistoryIndex - 1));
}

void TNavigator::GoForward()
{
    if (FHistoryIndex >= FHistory.size())
        return;
    FFromHistory = true;
    PostNavigate(FHistory.at(FHistoryIndex));
    ++FHistoryIndex;
}

namespace {

QString CurrentClassName(const TContentPane* pane)
{
    const TContentHandler* handler = pane ? pane->CurrentHandler() : nullptr;
    return handler ? handler->ClassName() : QStringLiteral("(none)");
}

}  // namespace

void TNavigator::ActivateHandlers()
{
    StepHandlers(&TClientActionHandler::Activate, "Error registering Action Handler Class:%1 exception: %2");
}

void TNavigator::DeactivateHandlers()
{
    StepHandlers(&TClientActionHandler::Deactivate, "Error releasing Action Handler Class:%1 exception: %2");
}

void TNavigator::StepHandlers(void (TClientActionHandler::*step)(), const char* errorText)
{
    try {
        if (TClientActionHandler* tree = FContentTree->ActionHandler())
            (tree->*step)();
        if (TContentHandler* handler = FContentPane->CurrentHandler(); handler && handler->ClientActionHandler())
            (handler->ClientActionHandler()->*step)();
    } catch (const std::exception& e) {
        throw lw::Exception(QString::fromLatin1(errorText).arg(CurrentClassName(FContentPane.get()), lw::ExceptionMessage(e)));
    }
}

void TNavigator::FireNavigationStart()
{
    if (FClientActionManager)
        FClientActionManager->ExecuteAction(QStringLiteral("aNavigationStart"));
}

void TNavigator::FireNavigationEnd()
{
    if (FClientActionManager)
        FClientActionManager->ExecuteAction(QStringLiteral("aNavigationEnd"));
}

void TNavigator::SetWindowCaption(const QString& caption)
{
    QWidget* window = FHostPanel->parentWidget() ? FHostPanel->parentWidget() : FHostPanel;
    window->setWindowTitle(caption);
}

bool TNavigator::event(QEvent* event)
{
    if (lw::ui::WindowMessageEvent::As(event, WM_NAVIGATE_PENDING)) {
        WMNavigatePending();
        return true;
    }
    return QObject::event(event);
}

void TNavigator::WMNavigatePending()
{
    // Nothing may unwind through the event loop: the error goes to the program's handler.
    try {
        Navigate(PendingURL);
    } catch (const std::exception& e) {
        lw::ui::Application::HandleException(e);
    }
}
