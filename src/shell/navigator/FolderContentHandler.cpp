/*
 * Lists the child pages of a folder's tree node and turns a click on one into a navigation. Open
 * makes the list and activates the view style actions, Show fills the list from the node that the
 * content tree finds for the URL, and Close takes list and actions down again. A style goes from
 * an action through ChangeViewStyle to SetViewStyle, and UpdateAction checks the action that
 * matches the current style. The list exists only between Open and Close, so methods that use it
 * test FListView first.
 */
#include "shell/navigator/FolderContentHandler.h"

#include "shell/main/ClentActionRecord.h"
#include "shell/navigator/ContentNode.h"
#include "shell/navigator/ContentPane.h"
#include "shell/navigator/ContentTree.h"
#include "shell/navigator/Navigator.h"

#include "platform/ui/actions/Action.h"

#include <QIcon>
#include <QLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>

namespace {

constexpr int SmallIconSize = 16;
constexpr int LargeIconSize = 32;

// Report has no entry, so right after Open no action here matches the current style.
const struct {
    const char* Action;
    TFolderContentHandler::TViewStyle Style;
} StyleActions[] = {
    {"aLargeIcons", TFolderContentHandler::TViewStyle::LargeIcons},
    {"aSmallIcons", TFolderContentHandler::TViewStyle::SmallIcons},
    {"aList", TFolderContentHandler::TViewStyle::List},
};

// The navigator's pictures are small: large icons show them scaled up.
QIcon WithLargeSize(QIcon icon)
{
    // A 16 by 16 picture gains a 32 by 32 copy, while the small one stays in the icon for the
    // other styles. An icon without a picture comes back unchanged.
    const QPixmap small = icon.pixmap(SmallIconSize, SmallIconSize);
    if (!small.isNull())
        icon.addPixmap(small.scaled(LargeIconSize, LargeIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return icon;
}

// Items read as links: underlined, with the pointing hand over them.
class TFolderListWidget : public QListWidget {
public:
    explicit TFolderListWidget(QWidget* parent) : QListWidget(parent)
    {
        QFont linkFont = font();
        linkFont.setUnderline(true);
        setFont(linkFont);
        // Without tracking, Qt reports moves only while a button is held, and the cursor would not
        // follow the pointer.
        setMouseTracking(true);
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        QListWidget::mouseMoveEvent(event);
        viewport()->setCursor(itemAt(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
};

}  // namespace

TFolderContentActionHandler::TFolderContentActionHandler(TClientActionManager* manager, TFolderContentHandler* handler)
    : TClientActionHandler(manager, QStringLiteral("FolderActions")), FHandler(handler)
{
}

void TFolderContentActionHandler::Initialize()
{
    // The records are added once, before the base class initializes; a repeated call must not add
    // them again.
    if (!Initialized()) {
        for (const auto& s : StyleActions)
            AddRecord(TClentActionRecord(QLatin1String(s.Action), this, &TFolderContentActionHandler::ChangeViewStyle));
    }
    TClientActionHandler::Initialize();
}

void TFolderContentActionHandler::UpdateAction(lw::ui::Action* action)
{
    TClientActionHandler::UpdateAction(action);
    for (const auto& s : StyleActions) {
        if (action->Name() == QLatin1String(s.Action) && FHandler->ViewStyle() == s.Style)
            action->SetChecked(true);
    }
}

void TFolderContentActionHandler::ChangeViewStyle(QObject* sender)
{
    auto* action = qobject_cast<lw::ui::Action*>(sender);
    // An action that has just been unchecked chooses nothing; only a checked one sets its style.
    if (!action || !action->Checked())
        return;
    for (const auto& s : StyleActions) {
        if (action->Name() == QLatin1String(s.Action))
            FHandler->SetViewStyle(s.Style);
    }
}

TFolderContentHandler::TFolderContentHandler(TContentPane* pane) : TContentHandler(pane)
{
    TClientActionManager* manager = pane && pane->Navigator() ? pane->Navigator()->ClientActionManager() : nullptr;
    FClientActionHandler = std::make_unique<TFolderContentActionHandler>(manager, this);
}

TFolderContentHandler::~TFolderContentHandler()
{
    // The click handler connected in Open captures this, so the list must not outlive the handler.
    // After Close the pointer is null and the delete does nothing.
    delete FListView.data();
}

void TFolderContentHandler::Open()
{
    Close();
    QWidget* panel = ContentPane()->ClientPanel();
    auto* list = new TFolderListWidget(panel);
    FListView = list;
    list->setObjectName(QStringLiteral("FolderList"));
    list->setFrameShape(QFrame::NoFrame);
    QObject::connect(list, &QListWidget::itemClicked, list, [this](QListWidgetItem* item) { OpenItem(item); });
    // FListView has to be assigned by now, as SetViewStyle changes no widget without it. Each Open
    // starts in Report, whatever style was chosen earlier.
    SetViewStyle(TViewStyle::Report);
    if (panel->layout())
        panel->layout()->addWidget(list);
    list->show();
    FClientActionHandler->Activate();
}

void TFolderContentHandler::Show()
{
    if (!FListView)
        return;
    // Emptied first, so a second Show refills the list instead of adding to it. A URL without a
    // node leaves it empty.
    FListView->clear();
    TNavigator* navigator = ContentPane()->Navigator();
    TContentNode* node = navigator && navigator->ContentTree() ? navigator->ContentTree()->FindNodeByURL(URL()) : nullptr;
    if (!node)
        return;
    const QList<QIcon>* images = navigator->ImageList();
    for (int i = 0; i < node->GetChildCount(); ++i) {
        const TContentNode* child = node->GetChild(i);
        auto* item = new QListWidgetItem(child->Caption(), FListView);
        if (images && child->ImageIndex() >= 0 && child->ImageIndex() < images->size())
            item->setIcon(WithLargeSize(images->at(child->ImageIndex())));
        // The URL, not the node: another section's load frees the nodes while this page
        // can stay shown.
        item->setData(URLRole, child->GetURL());
    }
}

void TFolderContentHandler::Close()
{
    TContentHandler::Close();
    if (!FListView)
        return;
    FClientActionHandler->Deactivate();
    delete FListView.data();
    FListView.clear();
}

void TFolderContentHandler::SetViewStyle(TViewStyle style)
{
    // Kept even when there is no list to apply it to.
    FViewStyle = style;
    if (!FListView)
        return;
    // Report: one column; large icons on a grid with the caption below; small icons in
    // rows and list in columns, the caption beside the picture.
    const bool large = style == TViewStyle::LargeIcons;
    FListView->setViewMode(large ? QListView::IconMode : QListView::ListMode);
    FListView->setFlow(style == TViewStyle::List || style == TViewStyle::Report ? QListView::TopToBottom
                                                                                 : QListView::LeftToRight);
    FListView->setWrapping(style != TViewStyle::Report);
    FListView->setResizeMode(QListView::Adjust);
    FListView->setMovement(QListView::Static);
    FListView->setSpacing(style == TViewStyle::SmallIcons ? 4 : 0);
    FListView->setWordWrap(large);
    const int size = large ? LargeIconSize : SmallIconSize;
    FListView->setIconSize(QSize(size, size));
    // A cell of 110 by 72 leaves 40 pixels of height beside the 32-pixel picture, room for a
    // wrapped caption. An unset QSize turns the grid off for the other styles.
    FListView->setGridSize(large ? QSize(110, 72) : QSize());
    FListView->doItemsLayout();
    FListView->viewport()->update();
}

void TFolderContentHandler::OpenItem(QListWidgetItem* item)
{
    if (item)
        PostNavigate(TNavigator::WM_NAVIGATE_PENDING, item->data(URLRole).toString());
}
