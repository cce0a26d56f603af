// The language menu of the localizer.
#include "controls/localizer/LocalizerSelector.h"

#include "controls/localizer/LocalizerManager.h"
#include "platform/ui/actions/Action.h"
#include "platform/ui/actions/ActionBar.h"
#include "platform/ui/actions/ActionManager.h"

#include <QPainter>
#include <QPixmap>

TEzLocalizerCustomSelector::TEzLocalizerCustomSelector(QObject* owner) : QObject(owner) {}

// Leaves the manager's list so that it keeps no pointer to a destroyed selector. After
// ManagerDestroyed the pointer is null and there is nothing to leave.
TEzLocalizerCustomSelector::~TEzLocalizerCustomSelector()
{
    if (FManager)
        FManager->RemoveSelector(this);
}

// Leaves the old manager before joining the new one, so the selector is registered with one at a
// time. With nullptr it only detaches: Rebuild is not called, and commands already in the menu
// stay there.
void TEzLocalizerCustomSelector::SetLocalizerManager(TEzLocalizerManager* manager)
{
    if (FManager)
        FManager->RemoveSelector(this);
    FManager = manager;
    if (!FManager)
        return;
    FManager->AddSelector(this);
    Rebuild();
}

TEzLocalizerMenuActionSelector::TEzLocalizerMenuActionSelector(QObject* owner) : TEzLocalizerCustomSelector(owner) {}

TEzLocalizerMenuActionSelector::~TEzLocalizerMenuActionSelector() = default;

// This setter and the caption's both try the build, which returns early until both values are
// present, so they may be called in either order.
void TEzLocalizerMenuActionSelector::SetActionManager(lw::ui::ActionManager* manager)
{
    FActionManager = manager;
    BuildLanguageActions();
}

void TEzLocalizerMenuActionSelector::SetManuActionItemCaption(const QString& caption)
{
    FManuActionItemCaption = caption;
    BuildLanguageActions();
}

namespace {

// Searches depth first: an item is compared before its children, and its whole subtree before its
// next sibling. With equal captions the first in that order wins; nullptr when none matches.
lw::ui::ActionBarItem* FindItem(const std::vector<std::unique_ptr<lw::ui::ActionBarItem>>& items, const QString& caption)
{
    for (const auto& item : items) {
        if (item->DisplayCaption() == caption)
            return item.get();
        if (lw::ui::ActionBarItem* found = FindItem(item->Items(), caption))
            return found;
    }
    return nullptr;
}

// A dot of diameter 6 in the middle of a transparent picture of the list's size.
QIcon MarkImage(const QList<QIcon>& images)
{
    // The list must not be empty, since first() needs an element; BuildLanguageActions checks that
    // before calling.
    const QList<QSize> sizes = images.first().availableSizes();
    const QSize size = sizes.isEmpty() ? QSize(16, 16) : sizes.first();
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // For a 16 by 16 picture the corner is 16 / 2 - 3 = 5, so the dot spans 5 to 11 both ways,
    // centred on 8.
    painter.drawEllipse(QRectF(size.width() / 2 - 3, size.height() / 2 - 3, 6, 6));
    painter.end();
    return QIcon(picture);
}

}  // namespace

void TEzLocalizerMenuActionSelector::BuildLanguageActions()
{
    // Cleared first, so that a missing manager, an empty caption or a failed search leaves
    // nullptr, on which Rebuild and UpdateMarks do nothing.
    FMenuItem = nullptr;
    if (!FActionManager || FManuActionItemCaption.isEmpty())
        return;
    for (const auto& bar : FActionManager->ActionBars()) {
        FMenuItem = FindItem(bar->Items(), FManuActionItemCaption);
        if (FMenuItem)
            break;
    }
    if (!FMenuItem)
        return;
    // The earlier dot goes before a new one is appended; otherwise each build would leave one more
    // picture in the list. It also resets the index to -1, which stays when the list is empty, and
    // then no command shows a dot.
    RemoveMark();
    QList<QIcon> images = FActionManager->Images();
    if (!images.isEmpty()) {
        images.append(MarkImage(images));
        // The dot is the last picture: appended to 10 images it makes 11 and gets index 10.
        FMarkImageIndex = int(images.size()) - 1;
        FActionManager->SetImages(images);
    }
    Rebuild();
}

void TEzLocalizerMenuActionSelector::RemoveMark()
{
    if (FMarkImageIndex < 0)
        return;
    QList<QIcon> images = FActionManager->Images();
    // The list may have become shorter since the dot was added, so the position is checked before
    // removing.
    if (FMarkImageIndex < images.size())
        images.removeAt(FMarkImageIndex);
    FMarkImageIndex = -1;
    FActionManager->SetImages(images);
}

void TEzLocalizerMenuActionSelector::Rebuild()
{
    TEzLocalizerManager* manager = LocalizerManager();
    if (!manager || !FMenuItem || !FActionManager)
        return;
    // Walks a copy of the list, because RemoveAction changes the manager's own. The category picks
    // out the language commands and leaves the program's other actions alone.
    for (lw::ui::Action* action : QList<lw::ui::Action*>(FActionManager->Actions()))
        if (action->Category() == LanguageCategory)
            FActionManager->RemoveAction(action);
    FMenuItem->ClearItems();
    const auto add = [&](const QString& caption, int tag) {
        lw::ui::Action* action = FActionManager->AddAction(QString(), caption);
        action->SetTag(tag);
        action->SetCategory(LanguageCategory);
        action->SetOnExecute(lw::ui::NotifyEvent(this, [this](QObject* sender) {
            SelectLanguage(qobject_cast<lw::ui::Action*>(sender));
        }));
        FMenuItem->AddItem(action);
    };
    // Tag -1 stands for the default language when the list lacks it; the other tags are positions
    // in Languages(), so two languages get 0 and 1.
    if (!manager->Languages().contains(manager->DefaultLanguage()))
        add(QStringLiteral("Default"), -1);
    for (int i = 0; i < manager->Languages().size(); ++i)
        add(manager->Languages()[i], i);
    FMenuItem->Bar()->RebuildControls();
    // Comes last, as the images are set on the commands just added.
    UpdateMarks();
}

void TEzLocalizerMenuActionSelector::UpdateMarks()
{
    TEzLocalizerManager* manager = LocalizerManager();
    if (!manager || !FMenuItem)
        return;
    for (const auto& item : FMenuItem->Items())
        if (lw::ui::Action* action = item->GetAction())
            action->SetImageIndex(action->Caption() == manager->CurrentLanguage() ? FMarkImageIndex : -1);
}

// Turns the command's tag back into a language. Tags outside the present list are ignored, so with
// two languages a leftover tag 2 does nothing.
void TEzLocalizerMenuActionSelector::SelectLanguage(lw::ui::Action* action)
{
    TEzLocalizerManager* manager = LocalizerManager();
    if (!manager || !action)
        return;
    if (action->Tag() == -1)
        manager->SetLanguage(manager->DefaultLanguage());
    else if (action->Tag() >= 0 && action->Tag() < manager->Languages().size())
        manager->SetLanguage(manager->Languages()[action->Tag()]);
}
