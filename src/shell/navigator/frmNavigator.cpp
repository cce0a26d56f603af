/*
 * Builds the navigator window, places it in the main window's MDI area and opens the start page.
 * The constructor makes the widgets and section actions first, because the navigator is given
 * them, then adds the window to the area, restores its stored state and fits it in. One activation
 * object per MDI area follows which navigator window is active and moves the command bindings
 * between them. The destructor takes the window out of that object before it deletes the
 * navigator.
 */
#include "shell/navigator/frmNavigator.h"

#include "shell/main/ClientActionManager.h"
#include "shell/navigator/ContentPane.h"
#include "shell/manage/Manage.h"
#include "shell/navigator/Navigator.h"
#include "shell/navigator/NavigatorHost.h"

#include "controls/bars/XPMenuItemEx.h"
#include "platform/core/Exception.h"
#include "platform/ui/actions/ActionBarStyles.h"
#include "platform/ui/actions/ActionManager.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/WindowMessageEvent.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>

#include <algorithm>

namespace {

const QSize DesignedSize(763, 531);

// A new window lies wholly in the area's visible part: where it was stored, moved in and
// shrunk to fit; else cascaded below the title bars of the windows already open.
void PlaceInside(QMdiArea& area, QMdiSubWindow& frame, bool stored)
{
    if (!area.isVisible() || frame.isMaximized() || frame.isMinimized())
        return;   // a hidden area has no size yet to fit in
    const QSize room = area.viewport()->size();
    // Never larger than the room, so the upper limits of the two clamps below cannot fall under 0.
    const QSize size = frame.size().boundedTo(room);
    QPoint at = frame.pos();
    if (!stored) {
        // At least 1, because the step is a divisor below.
        const int step = std::max(1, frame.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &frame));
        const QList<QMdiSubWindow*> windows = area.subWindowList();
        // Minimized and hidden windows take no place in the cascade, and the new window does not
        // count itself.
        const int others = int(std::count_if(windows.cbegin(), windows.cend(), [&](QMdiSubWindow* w) {
            return w != &frame && w->isVisible() && !w->isMinimized();
        }));
        // The number of offsets that still fit, before the cascade starts again at the corner.
        // With a room of 1000 by 700, a window of 763 by 531 and a step of 24, the smaller gap is
        // 169, which gives 7 + 1 = 8 offsets. A fourth window then goes to (72, 72), and a ninth
        // back to (0, 0).
        const int steps = std::min(room.width() - size.width(), room.height() - size.height()) / step + 1;
        at = QPoint(1, 1) * (step * (others % std::max(1, steps)));
    }
    at.setX(std::clamp(at.x(), 0, room.width() - size.width()));
    at.setY(std::clamp(at.y(), 0, room.height() - size.height()));
    frame.setGeometry(QRect(at, size));
}

struct SectionAction {
    const char* Name;
    const char* Caption;
    int ImageIndex;
};

const SectionAction SectionActions[] = {
    {"aCompany", "Company", 27}, {"aCustomers", "Customers", 33}, {"aVendors", "Vendors", 32},
    {"aItems", "Inventory", 9},  {"aBanking", "Banking", 26},     {"aReports", "Reports", 61},
    {"aHelp", "Help", 38},
};

// Binds the commands of the navigator window the MDI area activates and releases those
// of the one it activated before: the old window's first. A null activation while
// windows remain (the frame lost the focus to a dialog or another program) releases
// nothing.
class TNavigatorActivation : public QObject {
public:
    static inline const QString Name = QStringLiteral("NavigatorActivation");

    // The area is the parent and so owns this object; windows must expect it to disappear with the
    // area.
    explicit TNavigatorActivation(QMdiArea* area) : QObject(area), FArea(area)
    {
        setObjectName(Name);
        connect(area, &QMdiArea::subWindowActivated, this, &TNavigatorActivation::Activated);
    }

    // Returns the area's one activation object, making it on first use. The class has no
    // meta-object of its own, so the lookup relies on the object name to tell it from other
    // children.
    static TNavigatorActivation* Of(QMdiArea* area)
    {
        if (auto* found = area->findChild<TNavigatorActivation*>(Name, Qt::FindDirectChildrenOnly))
            return found;
        return new TNavigatorActivation(area);
    }

    // A window going away takes its handlers with it.
    void Forget(TfrmNavigator* window)
    {
        // The weak pointer clears itself only in the base destructors, which run after the window
        // has deleted its navigator.
        if (FLast == window)
            FLast = nullptr;
    }

private:
    void Activated(QMdiSubWindow* sub)
    {
        // Null for a subwindow that holds some other widget; activating one therefore releases the
        // last navigator's commands.
        auto* window = sub ? qobject_cast<TfrmNavigator*>(sub->widget()) : nullptr;
        if (!sub && !FArea->subWindowList().isEmpty())
            return;
        // The area may report the same window again, for instance when the focus returns from a
        // dialog, and its commands are still bound.
        if (window == FLast)
            return;
        try {
            if (FLast && FLast->Navigator())
                FLast->Navigator()->DeactivateHandlers();
            // Recorded before the new handlers are bound, so if binding throws, the next switch
            // still releases this window's. If the release above throws, the old window stays
            // recorded.
            FLast = window;
            if (window && window->Navigator())
                window->Navigator()->ActivateHandlers();
        } catch (const std::exception& e) {
            lw::ui::Application::HandleException(e);
        }
    }

    QMdiArea* FArea;
    QPointer<TfrmNavigator> FLast;
};

}  // namespace

// A null host is accepted: the window then has no images, no client action manager and no MDI
// frame.
TfrmNavigator::TfrmNavigator(INavigatorHost* host) : FHost(host)
{
    setObjectName(QStringLiteral("frmNavigator"));
    setWindowTitle(QStringLiteral("Company"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(DesignedSize);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* top = new QVBoxLayout(Panel2);
    top->setContentsMargins(0, 0, 0, 0);
    CoolBar = new QWidget(Panel2);
    CoolBar->setObjectName(QStringLiteral("CoolBar"));
    auto* band = new QHBoxLayout(CoolBar);
    band->setContentsMargins(2, 2, 2, 2);
    Panel3 = new QWidget(CoolBar);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* address = new QHBoxLayout(Panel3);
    address->setContentsMargins(0, 0, 0, 0);
    Label1 = new QLabel(QStringLiteral("URL:"), Panel3);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(Panel3);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFrame(false);
    address->addWidget(Label1);
    address->addWidget(Edit1, 1);
    band->addWidget(Panel3);
    top->addWidget(CoolBar);
    // Hidden until Alt+U shows it; Edit1 exists all the same, because the navigator is given it.
    CoolBar->hide();
    layout->addWidget(Panel2);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    layout->addWidget(Panel1, 1);

    FDomains = std::make_unique<lw::ui::ActionManager>(this);
    FDomains->setObjectName(QStringLiteral("amDomains"));
    AddSectionActions();
    if (host && host->NavigatorImages())
        FDomains->SetImages(*host->NavigatorImages());
    FDomains->SetStyle(lw::ui::ActionBarStyles::Find(QString::fromLatin1(TXPStyleActionBarsEx::StyleName)));

    FNavigator = new TNavigator(Panel1, Edit1, host ? host->NavigatorImages() : nullptr,
                                host ? host->ClientActionManager() : nullptr, FDomains.get(), host);
    connect(Edit1, &QLineEdit::returnPressed, this, &TfrmNavigator::Edit1Enter);
    // Alt+U works whichever child has the focus.
    qApp->installEventFilter(this);

    QMdiArea* area = host ? host->MdiArea() : nullptr;
    QMdiSubWindow* frame = nullptr;
    if (area) {
        FActivation = TNavigatorActivation::Of(area);
        // Puts this widget inside a new frame, which becomes its parent; SubWindow relies on that.
        frame = area->addSubWindow(this);
        frame->resize(DesignedSize);
        // Only a stored state moves it now; the area's own placement is replaced below.
        frame->setAttribute(Qt::WA_Moved, false);
    }
    // Runs once the frame exists and before PlaceInside, which corrects whatever position was
    // restored.
    if (TManage* manage = TManage::Instance())
        manage->RestoreFormState(this);
    // The attribute was cleared above, so finding it set means that the restored state moved the
    // frame.
    if (frame)
        PlaceInside(*area, *frame, frame->testAttribute(Qt::WA_Moved));
    show();
    // Shown from its creation on, even while the main window is not yet: the start page
    // comes first, so a caller's page follows it in the history.
    FormShow();
}

TfrmNavigator::~TfrmNavigator()
{
    qApp->removeEventFilter(this);
    // The main window may be going away around this window: only what still lives is touched.
    if (auto* activation = static_cast<TNavigatorActivation*>(FActivation.data()))
        activation->Forget(this);
    // Deleted by hand because the navigator was given Panel1, Edit1 and the action manager, all of
    // which are destroyed only after this body ends.
    delete FNavigator;
    FNavigator = nullptr;
}

void TfrmNavigator::AddSectionActions()
{
    for (const SectionAction& s : SectionActions) {
        lw::ui::Action* action = FDomains->AddAction(QLatin1String(s.Name), QLatin1String(s.Caption));
        action->SetHint(QLatin1String(s.Caption));
        action->SetCategory(QStringLiteral("Navigators"));
        action->SetAutoCheck(true);
        action->SetGroupIndex(100);
        action->SetImageIndex(s.ImageIndex);
    }
}

// Null when the window was made without an MDI area.
QMdiSubWindow* TfrmNavigator::SubWindow() const
{
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

void TfrmNavigator::Edit1Enter()
{
    try {
        FNavigator->Navigate(Edit1->text());
    } catch (const std::exception& e) {
        lw::ui::Application::HandleException(e);
    }
}

bool TfrmNavigator::event(QEvent* event)
{
    // Answers with the image index of the page shown. The message counts as handled even while
    // there is no navigator, and then its result is left alone.
    if (auto* message = lw::ui::WindowMessageEvent::As(event, WM_CHILD_FORM)) {
        if (FNavigator)
            message->SetResult(FNavigator->ContentPane()->ImageIndex());
        return true;
    }
    return QWidget::event(event);
}

// Installed on the application, so it sees the key presses of all windows and must pick out its
// own. Consuming the key also stops it from travelling on to the parent widget, where the filter
// would see it again and switch the bar back.
bool TfrmNavigator::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Null when the event is watched on a QWindow, which receives keys before the widgets do.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (key->key() == Qt::Key_U && (key->modifiers() & Qt::AltModifier) && widget
            && (widget == this || isAncestorOf(widget))) {
            CoolBar->setVisible(CoolBar->isHidden());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmNavigator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TfrmNavigator::FormShow()
{
    // Both the constructor and showEvent come here, and whichever is first opens the start page.
    // Showing the window again later keeps the current page.
    if (FShown)
        return;
    // Set before navigating, so a show event during the navigation cannot start a second one.
    FShown = true;
    try {
        FNavigator->Navigate(StartURL);
    } catch (const std::exception& e) {
        lw::ui::Application::HandleException(e);
    }
}

void TfrmNavigator::closeEvent(QCloseEvent* event)
{
    // A window can receive more than one close event; only the first stores the state.
    if (!FStateSaved) {
        FStateSaved = true;
        if (TManage* manage = TManage::Instance())
            manage->SaveFormState(this);
    }
    QWidget::closeEvent(event);
}
