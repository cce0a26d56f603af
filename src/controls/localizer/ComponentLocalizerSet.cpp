// The component localizers and their registrations.
#include "controls/localizer/ComponentLocalizerSet.h"

#include "controls/localizer/LocalizerClassNames.h"
#include "platform/ui/actions/Action.h"
#include "platform/ui/actions/ActionBar.h"
#include "platform/ui/actions/ActionManager.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/grids/DataGridModel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>

void TEzStandartLocalizer::Localize(QObject* component, const QString& from, const QString& to)
{
    // An empty caption still goes to TranslateInto; only an object without a caption is passed
    // over.
    if (const std::optional<QString> caption = ComponentCaption(component))
        TranslateInto(*caption, from, to, [component](const QString& text) { SetComponentCaption(component, text); });
}

void TEzDBGridLocalizer::Localize(QObject* component, const QString& from, const QString& to)
{
    auto* grid = qobject_cast<lw::ui::DataGrid*>(component);
    if (!grid)
        return;
    // The titles are changed in a copy of the column list, so SetColumns is called at most once,
    // and not at all when no title differs.
    QVector<lw::ui::DataGridColumn> columns = grid->GridModel()->Columns();
    bool changed = false;
    for (lw::ui::DataGridColumn& column : columns)
        TranslateInto(column.Title, from, to, [&](const QString& text) {
            // The comparison must come before the assignment; the flag also keeps a change found
            // in an earlier column.
            changed = changed || text != column.Title;
            column.Title = text;
        });
    if (changed)
        grid->SetColumns(columns);
}

namespace {

// Items before their sub-items, depth first.
void LocalizeItems(const std::vector<std::unique_ptr<lw::ui::ActionBarItem>>& items,
                   const std::function<void(lw::ui::ActionBarItem&)>& localize)
{
    for (const auto& item : items) {
        localize(*item);
        LocalizeItems(item->Items(), localize);
    }
}

// Column 0 of every row below parent, depth first.
void LocalizeRows(QAbstractItemModel& model, const QModelIndex& parent, bool recursive,
                  const std::function<void(const QModelIndex&)>& localize)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        // The index serves as the parent again after the callback, so the callback must not
        // insert, move or remove rows: a QModelIndex does not follow such changes.
        const QModelIndex index = model.index(row, 0, parent);
        localize(index);
        if (recursive)
            LocalizeRows(model, index, true, localize);
    }
}

}  // namespace

void TEzActionManagerLocalizer::Localize(QObject* component, const QString& from, const QString& to)
{
    auto* manager = qobject_cast<lw::ui::ActionManager*>(component);
    if (!manager)
        return;
    // The loop runs over a list of its own, so the iteration is not upset if setting a text
    // changes the manager's list.
    for (lw::ui::Action* action : QList<lw::ui::Action*>(manager->Actions())) {
        TranslateInto(action->Caption(), from, to, [action](const QString& text) { action->SetCaption(text); });
        TranslateInto(action->Hint(), from, to, [action](const QString& text) { action->SetHint(text); });
    }
    for (const auto& bar : manager->ActionBars())
        LocalizeItems(bar->Items(), [&](lw::ui::ActionBarItem& item) {
            TranslateInto(item.Caption(), from, to, [&item](const QString& text) { item.SetCaption(text); });
        });
}

void TEzListViewLocalizer::Localize(QObject* component, const QString& from, const QString& to)
{
    auto* view = qobject_cast<QTreeView*>(component);
    // Columns behind a hidden header keep their texts untranslated.
    if (!view || !view->model() || view->isHeaderHidden())
        return;
    QAbstractItemModel* model = view->model();
    for (int column = 0; column < model->columnCount(); ++column)
        TranslateInto(model->headerData(column, Qt::Horizontal).toString(), from, to, [&](const QString& text) {
            // The new text goes to the model, not to this view. A model that does not implement
            // setHeaderData keeps the old one: the QAbstractItemModel version only returns false.
            model->setHeaderData(column, Qt::Horizontal, text);
        });
}

void TEzTreeViewLocalizer::Localize(QObject* component, const QString& from, const QString& to)
{
    auto* view = qobject_cast<QAbstractItemView*>(component);
    if (!view || !view->model())
        return;
    QAbstractItemModel* model = view->model();
    // The empty index stands for the root, so the walk begins with the top-level nodes.
    LocalizeRows(*model, {}, true, [&](const QModelIndex& index) {
        // data() reads the display role while setData() without a role writes the edit role; the
        // model has to keep both as one text, as Qt's item widgets do.
        TranslateInto(index.data().toString(), from, to, [&](const QString& text) { model->setData(index, text); });
    });
}

void TEzComboBoxLocalizer::Localize(QObject* component, const QString& from, const QString& to)
{
    auto* combo = qobject_cast<QComboBox*>(component);
    if (!combo)
        return;
    for (int i = 0; i < combo->count(); ++i)
        TranslateInto(combo->itemText(i), from, to, [&](const QString& text) { combo->setItemText(i, text); });
    // In an editable box the current text is that of the edit field, which may match no item.
    // setEditText changes the field and leaves the items as they are.
    if (combo->isEditable())
        TranslateInto(combo->currentText(), from, to, [&](const QString& text) { combo->setEditText(text); });
}

void TEzLWListViewLocalizer::Localize(QObject* component, const QString& from, const QString& to)
{
    // The base class returns early for a hidden header or a view that is no QTreeView. Neither
    // stops the part below, so the view is cast and tested again, this time as any item view.
    TEzListViewLocalizer::Localize(component, from, to);
    auto* view = qobject_cast<QAbstractItemView*>(component);
    // The navigator window is known by its class name: the controls do not see the shell.
    if (!view || !view->model() || qstrcmp(view->window()->metaObject()->className(), "TfrmNavigator") != 0)
        return;
    QAbstractItemModel* model = view->model();
    // Not recursive: only the top-level rows are captions here.
    LocalizeRows(*model, {}, false, [&](const QModelIndex& index) {
        TranslateInto(index.data().toString(), from, to, [&](const QString& text) { model->setData(index, text); });
    });
}

void RegisterStandardLocalizers(TEzLocalizerManager& manager)
{
    // These are names as LocalizerClassName gives them: a QPushButton is met as "TButton", a
    // QAction as "TMenuItem". Each name gets its own localizer object, since the manager is handed
    // a unique_ptr.
    for (const char* name : {"TLabel", "TButton", "TCheckBox", "TRadioButton", "TGroupBox", "TRadioGroup", "TPanel",
                             "TBitBtn", "TSpeedButton", "TMenuItem"})
        manager.RegisterComponentLocalizer(QString::fromLatin1(name), std::make_unique<TEzStandartLocalizer>(), false);
    manager.RegisterComponentLocalizer(QStringLiteral("TDBGrid"), std::make_unique<TEzDBGridLocalizer>(), false);
    manager.RegisterComponentLocalizer(QStringLiteral("TActionManager"), std::make_unique<TEzActionManagerLocalizer>(), false);
    manager.RegisterComponentLocalizer(QStringLiteral("TListView"), std::make_unique<TEzListViewLocalizer>(), false);
    manager.RegisterComponentLocalizer(QStringLiteral("TTreeView"), std::make_unique<TEzTreeViewLocalizer>(), false);
    manager.RegisterComponentLocalizer(QStringLiteral("TComboBox"), std::make_unique<TEzComboBoxLocalizer>(), false);
    // The only registration whose last argument is true. The class table has no entry leading to
    // "TForm"; InheritsLocalizerClass answers to that name for the program's windows.
    manager.RegisterComponentLocalizer(QStringLiteral("TForm"), std::make_unique<TEzStandartLocalizer>(), true);
    manager.RegisterComponentLocalizer(QStringLiteral("TTabSheet"), std::make_unique<TEzStandartLocalizer>(), false);
}

void RegisterProgramLocalizers(TEzLocalizerManager& manager)
{
    manager.RegisterComponentLocalizer(QStringLiteral("TFlatComboBox"), std::make_unique<TEzComboBoxLocalizer>(), false);
    manager.RegisterComponentLocalizer(QStringLiteral("TEditHistoryButton"), std::make_unique<TEzStandartLocalizer>(), false);
    manager.RegisterComponentLocalizer(QStringLiteral("TCustomFields"), std::make_unique<TEzStandartLocalizer>(), false);
    // The class table turns lw::ui::DataGrid into "TwwDBGrid", so such a grid matches this name
    // and not "TDBGrid".
    manager.RegisterComponentLocalizer(QStringLiteral("TwwDBGrid"), std::make_unique<TEzWWDBGridLocalizer>(), false);
    // "TListView" is among the standard names too. This localizer does the header texts through
    // its base class, so it covers what the standard one does and adds the navigator's items.
    manager.RegisterComponentLocalizer(QStringLiteral("TListView"), std::make_unique<TEzLWListViewLocalizer>(), false);
}
