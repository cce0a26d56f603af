// The localizer's class names and captions of Qt and stand-in objects.
#include "controls/localizer/LocalizerClassNames.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMetaObject>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Keyed by the name in the meta-object, namespace included. Two classes may lead to one name, as
// QListWidget and lw::ui::OwnerDataView do, so the table cannot be read backwards.
const QHash<QString, QString>& MappedNames()
{
    static const QHash<QString, QString> names{
        {QStringLiteral("QLabel"), QStringLiteral("TLabel")},
        {QStringLiteral("QPushButton"), QStringLiteral("TButton")},
        {QStringLiteral("QCheckBox"), QStringLiteral("TCheckBox")},
        {QStringLiteral("QRadioButton"), QStringLiteral("TRadioButton")},
        {QStringLiteral("QGroupBox"), QStringLiteral("TGroupBox")},
        {QStringLiteral("QFrame"), QStringLiteral("TPanel")},
        {QStringLiteral("QToolButton"), QStringLiteral("TSpeedButton")},
        {QStringLiteral("QAction"), QStringLiteral("TMenuItem")},
        {QStringLiteral("QComboBox"), QStringLiteral("TComboBox")},
        {QStringLiteral("lw::ui::FlatComboBox"), QStringLiteral("TFlatComboBox")},
        {QStringLiteral("lw::ui::DataGrid"), QStringLiteral("TwwDBGrid")},
        {QStringLiteral("lw::ui::OwnerDataView"), QStringLiteral("TListView")},
        {QStringLiteral("QListWidget"), QStringLiteral("TListView")},
        {QStringLiteral("QTreeWidget"), QStringLiteral("TTreeView")},
        {QStringLiteral("lw::ui::ActionManager"), QStringLiteral("TActionManager")},
    };
    return names;
}

// The first letter alone decides for Qt, so a program class must not begin with Q, or it is no
// longer seen as the program's own.
bool IsQtOrStandIn(const char* className)
{
    return className[0] == 'Q' || qstrncmp(className, "lw::", 4) == 0;
}

// The first Qt class above (or of) the class.
const QMetaObject* QtBase(const QMetaObject* meta)
{
    // The first loop passes the program's classes, the second the lw:: ones. From a program class
    // over an lw:: class over QWidget, they stop at the lw:: class and then at QWidget.
    while (meta && !IsQtOrStandIn(meta->className()))
        meta = meta->superClass();
    while (meta && qstrncmp(meta->className(), "lw::", 4) == 0)
        meta = meta->superClass();
    return meta;
}

// Compares exact names, not inheritance: a QLabel derives from QFrame but does not match "QFrame"
// here.
bool IsOneOf(const QMetaObject* meta, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (meta && qstrcmp(meta->className(), name) == 0)
            return true;
    return false;
}

// A window class of the program: its own class, directly over a plain Qt window or widget.
bool IsProgramWindow(const QObject* object)
{
    const QMetaObject* meta = object->metaObject();
    if (IsQtOrStandIn(meta->className()) || !object->isWidgetType())
        return false;
    // A program class over QDialog counts even with another program class in between, as QtBase
    // passes both; one over QLabel does not.
    return IsOneOf(QtBase(meta), {"QWidget", "QFrame", "QDialog", "QMainWindow"});
}

QString MappedName(const char* className)
{
    const QString name = QString::fromLatin1(className);
    return MappedNames().value(name, name);
}

// QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the page's
// grandparent. A page of a plain stack gives null.
QTabWidget* TabWidgetOf(const QObject* page)
{
    const auto* stack = qobject_cast<const QStackedWidget*>(page->parent());
    return stack ? qobject_cast<QTabWidget*>(stack->parent()) : nullptr;
}

bool IsInternal(const QObject* object)
{
    // Qt gives its helper children names such as qt_scrollarea_viewport.
    if (object->objectName().startsWith(QLatin1String("qt_")))
        return true;
    // A tool button takes its text from its default action again whenever that action changes, so
    // a text set on the button itself would not last.
    const auto* button = qobject_cast<const QToolButton*>(object);
    return button && button->defaultAction();   // left to its action
}

// Widgets whose child widgets are controls of the window rather than parts of one control.
bool ClassHoldsControls(const QObject* object)
{
    if (IsProgramWindow(object))
        return true;
    const QMetaObject* meta = object->metaObject();
    if (qstrncmp(meta->className(), "lw::", 4) == 0)
        return false;   // our composite stand-ins keep their inner widgets
    return IsOneOf(QtBase(meta), {"QWidget", "QFrame", "QGroupBox", "QDialog", "QMainWindow", "QSplitter",
                                  "QStackedWidget", "QToolBar", "QStatusBar", "QMenu", "QMenuBar", "QDockWidget",
                                  "QTabWidget", "QScrollArea"});
}

bool HoldsControls(const QObject* object)
{
    if (!object->isWidgetType())
        return false;
    // This depends on where the object stands, not on its class, so it must be decided before the
    // cache is asked. Otherwise the answer for a page could be kept for other objects of the same
    // class.
    if (IsTabSheet(object))
        return true;
    // Decided by the class alone: once per class (the UI thread only).
    static QHash<const QMetaObject*, bool> byClass;
    // A class has one meta-object, so its address serves as the key. Negative answers are kept
    // too.
    const auto found = byClass.constFind(object->metaObject());
    if (found != byClass.cend())
        return *found;
    const bool holds = ClassHoldsControls(object);
    byClass.insert(object->metaObject(), holds);
    return holds;
}

}  // namespace

bool IsTabSheet(const QObject* object)
{
    const QTabWidget* tabs = TabWidgetOf(object);
    // Standing below the inner stack is not enough: indexOf gives -1 for a child that is no page.
    return tabs && tabs->indexOf(const_cast<QWidget*>(static_cast<const QWidget*>(object))) >= 0;
}

QString LocalizerClassName(const QObject* object)
{
    // A page is named by its place: a QWidget is "TTabSheet" inside a tab widget and keeps its
    // mapped name elsewhere.
    if (IsTabSheet(object))
        return QStringLiteral("TTabSheet");
    return MappedName(object->metaObject()->className());
}

bool InheritsLocalizerClass(const QObject* object, const QString& className)
{
    if (LocalizerClassName(object) == className)
        return true;
    // The object's own class is already dealt with, so the walk starts one above it. Every name on
    // the way is mapped: a QLabel matches "TLabel" and, through QFrame, also "TPanel".
    for (const QMetaObject* meta = object->metaObject()->superClass(); meta; meta = meta->superClass())
        if (MappedName(meta->className()) == className)
            return true;
    return className == QLatin1String("TForm") && IsProgramWindow(object);
}

std::optional<QString> ComponentCaption(const QObject* object)
{
    // Tab pages come first because a page may also be a group box or a program window; its caption
    // is then the text on the tab, not its own title.
    if (IsTabSheet(object)) {
        const QTabWidget* tabs = TabWidgetOf(object);
        return tabs->tabText(tabs->indexOf(const_cast<QWidget*>(static_cast<const QWidget*>(object))));
    }
    if (const auto* action = qobject_cast<const QAction*>(object))
        return action->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(object))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(object))
        return label->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(object))
        return group->title();
    // A program window counts even when embedded in another widget. A plain QWidget inside a
    // window is neither, so it has no caption.
    if (object->isWidgetType() && (static_cast<const QWidget*>(object)->isWindow() || IsProgramWindow(object)))
        return static_cast<const QWidget*>(object)->windowTitle();
    return std::nullopt;
}

void SetComponentCaption(QObject* object, const QString& caption)
{
    // The tests keep the order of ComponentCaption, so a text is written where it was read. The
    // last branch is wider: it sets a title on any remaining widget, so callers ask
    // ComponentCaption first whether there is a caption.
    if (IsTabSheet(object)) {
        QTabWidget* tabs = TabWidgetOf(object);
        tabs->setTabText(tabs->indexOf(static_cast<QWidget*>(object)), caption);
    } else if (auto* action = qobject_cast<QAction*>(object)) {
        action->setText(caption);
    } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
        button->setText(caption);
    } else if (auto* label = qobject_cast<QLabel*>(object)) {
        label->setText(caption);
    } else if (auto* group = qobject_cast<QGroupBox*>(object)) {
        group->setTitle(caption);
    } else if (object->isWidgetType()) {
        static_cast<QWidget*>(object)->setWindowTitle(caption);
    }
}

QList<QObject*> LocalizerComponents(const QObject* object)
{
    QList<QObject*> components;
    // Direct children only, and without asking HoldsControls: the actions of a composite control
    // are still listed although its inner widgets are not.
    for (QObject* child : object->children())
        if (!child->isWidgetType() && !IsInternal(child))
            components.append(child);
    return components;
}

QList<QObject*> LocalizerChildControls(const QObject* object)
{
    QList<QObject*> controls;
    if (!HoldsControls(object))
        return controls;
    // The pages hang below the inner stack, which IsInternal would drop by its qt_ name, so they
    // are fetched by index, in tab order.
    if (const auto* tabs = qobject_cast<const QTabWidget*>(object)) {
        for (int i = 0; i < tabs->count(); ++i)
            controls.append(tabs->widget(i));
        return controls;
    }
    // The content is a child of the viewport, another qt_ widget, and has to be asked for by
    // itself. An area without content gives an empty list.
    if (const auto* area = qobject_cast<const QScrollArea*>(object)) {
        if (area->widget())
            controls.append(area->widget());
        return controls;
    }
    for (QObject* child : object->children())
        if (child->isWidgetType() && !IsInternal(child))
            controls.append(child);
    return controls;
}
