#pragma once

#include "platform/ui/actions/Action.h"
#include "platform/ui/actions/ActionBar.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStyle>
#include <memory>
#include <vector>

#include <QWidget>

class QAction;

namespace lw::ui {

// A window's commands: an ordered action list, an ordered list of action bars showing
// them, the pictures the actions name by index, and the bar style.
class ActionManager : public QObject {
    Q_OBJECT
public:
    // The host is the window whose short-cuts run the actions (nullptr: none).
    explicit ActionManager(QWidget* host);
    ~ActionManager() override;

    // Appends a new action (owned).
    Action* AddAction(const QString& name, const QString& caption = {});
    // Frees the action; items that showed it keep their place without one.
    void RemoveAction(Action* action);
    const QList<Action*>& Actions() const { return FActions; }
    // The first action of that name (exact case); nullptr when none.
    Action* FindAction(const QString& name) const;

    // A bar over a tool bar or a menu bar (not owned).
    ActionBar* AddBar(QWidget* control);
    const std::vector<std::unique_ptr<ActionBar>>& ActionBars() const { return FBars; }

    void SetImages(const QList<QIcon>& images);
    const QList<QIcon>& Images() const { return FImages; }
    // The picture of that index; a null icon outside the list.
    QIcon Image(int index) const;

    // The bars' style (not owned); nullptr: the application's.
    QStyle* Style() const { return FStyle; }
    void SetStyle(QStyle* style);

    // The action a key runs: the first of the list that carries it. Only that one is
    // registered, since Qt runs neither of two live actions with one key.
    Action* ShortCutOwner(const QKeySequence& key) const;

private:
    friend class Action;
    void UncheckGroupOf(const Action* checked);
    void ActionChanged(Action* action);
    void RegisterShortCuts();

    QPointer<QWidget> FHost;
    QList<Action*> FActions;
    std::vector<std::unique_ptr<ActionBar>> FBars;
    QList<QIcon> FImages;
    QPointer<QStyle> FStyle;
    struct ShortCut {
        QPointer<Action> Owner;
        std::unique_ptr<QAction> Carrier;
    };
    std::vector<ShortCut> FShortCuts;
};

}  // namespace lw::ui
