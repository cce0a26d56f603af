#pragma once

#include <QObject>
#include <QString>

class TEzLocalizerManager;

namespace lw::ui {
class Action;
class ActionBarItem;
class ActionManager;
}

// Offers the manager's languages for choosing and marks the current one.
class TEzLocalizerCustomSelector : public QObject {
    Q_OBJECT
public:
    explicit TEzLocalizerCustomSelector(QObject* owner = nullptr);
    ~TEzLocalizerCustomSelector() override;

    TEzLocalizerManager* LocalizerManager() const { return FManager; }
    // Registers with the manager and rebuilds.
    void SetLocalizerManager(TEzLocalizerManager* manager);

    virtual void Rebuild() = 0;
    virtual void UpdateMarks() = 0;
    virtual void SelectLanguage(lw::ui::Action* action) = 0;

private:
    friend class TEzLocalizerManager;
    void ManagerDestroyed() { FManager = nullptr; }

    TEzLocalizerManager* FManager = nullptr;
};

// One command per language below a menu item of an action manager's bars (the first
// item captioned ManuActionItemCaption); the current language's command shows a dot.
class TEzLocalizerMenuActionSelector : public TEzLocalizerCustomSelector {
    Q_OBJECT
public:
    static inline const QString LanguageCategory = QStringLiteral("LocalizerLanguage");

    explicit TEzLocalizerMenuActionSelector(QObject* owner = nullptr);
    ~TEzLocalizerMenuActionSelector() override;

    lw::ui::ActionManager* ActionManager() const { return FActionManager; }
    void SetActionManager(lw::ui::ActionManager* manager);
    const QString& ManuActionItemCaption() const { return FManuActionItemCaption; }
    void SetManuActionItemCaption(const QString& caption);

    lw::ui::ActionBarItem* MenuItem() const { return FMenuItem; }
    int MarkImageIndex() const { return FMarkImageIndex; }

    void BuildLanguageActions();
    void Rebuild() override;
    void UpdateMarks() override;
    void SelectLanguage(lw::ui::Action* action) override;

private:
    void RemoveMark();

    lw::ui::ActionManager* FActionManager = nullptr;
    QString FManuActionItemCaption;
    lw::ui::ActionBarItem* FMenuItem = nullptr;
    int FMarkImageIndex = -1;
};
