#pragma once

#include "platform/ui/actions/NotifyEvent.h"

#include <QKeySequence>
#include <QObject>
#include <QString>

namespace lw::ui {

class ActionManager;

// One command of an action manager. Menus, bar buttons and its short-cut all run
// Execute; the items showing it follow its properties.
class Action : public QObject {
    Q_OBJECT
public:
    explicit Action(ActionManager* manager);

    ActionManager* Manager() const { return FManager; }

    const QString& Name() const { return FName; }
    void SetName(const QString& name);
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& hint);
    const QString& Category() const { return FCategory; }
    void SetCategory(const QString& category) { FCategory = category; }
    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int index);
    const QKeySequence& ShortCut() const { return FShortCut; }
    void SetShortCut(const QKeySequence& shortCut);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int group) { FGroupIndex = group; }
    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool autoCheck);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    // Checking an action of a group (GroupIndex > 0) unchecks the others of its group.
    bool Checked() const { return FChecked; }
    void SetChecked(bool checked);
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);

    const NotifyEvent& OnExecute() const { return FOnExecute; }
    void SetOnExecute(NotifyEvent handler) { FOnExecute = std::move(handler); }

    // A disabled action does nothing. Otherwise an auto-check action flips first (a
    // checked action of a group stays checked), then OnExecute runs with this action
    // as sender. Answers whether OnExecute ran.
    bool Execute();

signals:
    // A property the items show has changed.
    void Changed();
    void ShortCutChanged();

private:
    void SetCheckedAlone(bool checked);
    friend class ActionManager;

    ActionManager* FManager;
    QString FName, FCaption, FHint, FCategory;
    int FTag = 0;
    int FImageIndex = -1;
    QKeySequence FShortCut;
    int FGroupIndex = 0;
    bool FAutoCheck = false;
    bool FEnabled = true;
    bool FChecked = false;
    bool FVisible = true;
    NotifyEvent FOnExecute;
};

}  // namespace lw::ui
