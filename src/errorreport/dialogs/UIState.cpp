/*
 * Dumps live widget trees as XML. Write chooses the starting widgets; WriteComponent then writes
 * one element per object, lets WriteProperties add its readable properties, and calls itself for
 * the children. ElementName turns object names into valid tags, both for objects and for
 * properties. Windows named in IsReporterWindow are filtered from the top-level list and again at
 * each child widget. ReportedWindows and ReportedForms supply the starting points and keep their
 * order stable between reports.
 */
#include "errorreport/dialogs/UIState.h"

#include <QApplication>
#include <QColor>
#include <QCursor>
#include <QFont>
#include <QKeySequence>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaProperty>
#include <QRect>
#include <QSizePolicy>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace {

const QString Masked = QStringLiteral("***");

std::string Utf8(const QString& s)
{
    return s.toStdString();
}

// Either sign is enough: a name containing "MailPass" in any letter case, whatever the widget's
// class or echo mode, or a line edit whose echo mode is not Normal.
bool IsPasswordField(const QObject* object)
{
    if (object->objectName().contains(QLatin1String("MailPass"), Qt::CaseInsensitive))
        return true;
    auto* edit = qobject_cast<const QLineEdit*>(object);
    return edit && edit->echoMode() != QLineEdit::Normal;
}

// The properties that can carry what the user typed. For a password field these are masked, while
// others, such as its geometry, are still written.
bool IsTextProperty(const char* name)
{
    const QByteArray n(name);
    return n == "text" || n == "displayText" || n == "selectedText" || n == "plainText" ||
           n == "html" || n == "value";
}

// The value as text; nothing when the type has no text form.
std::optional<QString> PropertyText(const QMetaProperty& property, const QVariant& value)
{
    // Enums come first because the switch below has no case for them. They are written by key
    // name, flags as keys joined with "|"; when no key matches, the number is written instead.
    if (property.isEnumType()) {
        const QMetaEnum e = property.enumerator();
        const int v = value.toInt();
        const QByteArray keys = e.isFlag() ? e.valueToKeys(v) : QByteArray(e.valueToKey(v));
        return keys.isEmpty() ? QString::number(v) : QString::fromLatin1(keys);
    }
    const QMetaType type = value.metaType();
    // A pointer to an object is written as its address in decimal, so a null pointer gives "0".
    if (type.flags() & QMetaType::PointerToQObject)
        return QString::number(quintptr(value.value<QObject*>()));
    // Geometry becomes comma-separated numbers. A rectangle at 10,20 that is 300 wide and 200 high
    // gives "10,20,300,200": width and height, not the right and bottom edges.
    switch (type.id()) {
    case QMetaType::QSize: {
        const QSize s = value.toSize();
        return QStringLiteral("%1,%2").arg(s.width()).arg(s.height());
    }
    case QMetaType::QSizeF: {
        const QSizeF s = value.toSizeF();
        return QStringLiteral("%1,%2").arg(s.width()).arg(s.height());
    }
    case QMetaType::QPoint: {
        const QPoint p = value.toPoint();
        return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
    }
    case QMetaType::QPointF: {
        const QPointF p = value.toPointF();
        return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
    }
    case QMetaType::QRect: {
        const QRect r = value.toRect();
        return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    case QMetaType::QRectF: {
        const QRectF r = value.toRectF();
        return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    case QMetaType::QFont:
        return value.value<QFont>().toString();
    case QMetaType::QColor:
        // Alpha comes first, so opaque red is "#ffff0000".
        return value.value<QColor>().name(QColor::HexArgb);
    case QMetaType::QCursor:
        return QString::number(int(value.value<QCursor>().shape()));
    case QMetaType::QLocale:
        return value.toLocale().name();
    case QMetaType::QSizePolicy: {
        const QSizePolicy p = value.value<QSizePolicy>();
        return QStringLiteral("%1,%2").arg(int(p.horizontalPolicy())).arg(int(p.verticalPolicy()));
    }
    case QMetaType::QKeySequence:
        return value.value<QKeySequence>().toString();
    default:
        break;
    }
    if (value.canConvert<QString>())
        return value.toString();
    // No value makes WriteProperties leave the property out instead of writing an empty one.
    return std::nullopt;
}

// Walks the declared properties from index 0, so inherited ones come before those of the class
// itself. Dynamic properties are not part of the meta-object and are not written.
void WriteProperties(QObject* object, pugi::xml_node node)
{
    pugi::xml_node properties = node.append_child("PROPERTIES");
    const QMetaObject* meta = object->metaObject();
    const bool password = IsPasswordField(object);
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isReadable())
            continue;
        std::optional<QString> text;
        if (password && IsTextProperty(property.name())) {
            // The mask is set without reading the property, and it is the same for an empty field
            // as for a filled one.
            text = Masked;
        } else {
            const QVariant value = property.read(object);
            if (!value.isValid())
                continue;  // a property that cannot be read is left out
            text = PropertyText(property, value);
        }
        if (!text)
            continue;
        pugi::xml_node child = properties.append_child(Utf8(TUIState::ElementName(property.name())).c_str());
        child.append_attribute("type") = property.typeName();
        child.append_attribute("value") = Utf8(*text).c_str();
    }
}

// Climbs from the control to the nearest MDI subwindow and answers the top-level window around it;
// nullptr means the control is not inside an MDI child.
QWidget* MdiMainWindow(QWidget* control)
{
    for (QWidget* w = control; w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(w))
            return w->window();
    return nullptr;
}

}  // namespace

// Replaces each character outside ASCII letters, digits, "_", "-" and "." with "_": "my button"
// becomes "my_button". Different names can therefore end up as the same element name.
QString TUIState::ElementName(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("Nameless");
    QString out;
    for (QChar c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.';
        out += ok ? c : QChar('_');
    }
    // An XML name cannot start with a digit, "-" or ".", so "1st" becomes "_1st". The early return
    // for an empty name guarantees that out[0] exists.
    if (!(out[0].isLetter() || out[0] == '_'))
        out.prepend('_');
    return out;
}

// Compares exact object names, so a dialog listed here must keep the name set in its constructor.
// A null window answers false.
bool TUIState::IsReporterWindow(const QWidget* window)
{
    static const QStringList own{"fSendProgress", "FEZERReportUserView", "FEZERSettingsConfigurator",
                                 "fMessageOffline", "fConfirmation"};
    return window && own.contains(window->objectName());
}

QList<QWidget*> TUIState::ReportedWindows()
{
    QList<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        // Popups, tool tips and similar types are not listed. A dialog with a parent widget is not
        // listed either, but WriteComponent reaches it as a child of that parent.
        if ((type == Qt::Window || type == Qt::Dialog) && w->isVisible() && !w->parentWidget() &&
            !IsReporterWindow(w))
            windows.append(w);
    }
    // The application keeps no order of its widgets; its windows are in creation order.
    const QWindowList order = QGuiApplication::topLevelWindows();
    // A widget whose window is not in the list gets index -1 and sorts first; the stable sort
    // keeps the order of such ties.
    std::stable_sort(windows.begin(), windows.end(), [&order](QWidget* a, QWidget* b) {
        return order.indexOf(a->windowHandle()) < order.indexOf(b->windowHandle());
    });
    return windows;
}

QList<QWidget*> TUIState::ReportedForms()
{
    QList<QWidget*> forms;
    for (QWidget* window : ReportedWindows()) {
        forms.append(window);
        // The search covers all depths, so an area nested in other containers is found too. A
        // subwindow that holds no widget adds no form.
        for (QMdiArea* area : window->findChildren<QMdiArea*>())
            for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
                if (sub->widget() && !IsReporterWindow(sub->widget()))
                    forms.append(sub->widget());
    }
    return forms;
}

void TUIState::Write(QWidget* control, pugi::xml_node node) const
{
    pugi::xml_node state = node.append_child("UISTATE");
    if (!control) {
        for (QWidget* window : ReportedWindows())
            WriteComponent(window, state);
        return;
    }
    // The main window's dump already reaches the control through its children; the control is then
    // written again as an element of its own, after the main window.
    if (QWidget* main = MdiMainWindow(control))
        WriteComponent(main, state);
    WriteComponent(control, state);
}

void TUIState::WriteComponent(QObject* component, pugi::xml_node node) const
{
    pugi::xml_node element = node.append_child(Utf8(ElementName(component->objectName())).c_str());
    element.append_attribute("Type") = component->metaObject()->className();
    WriteProperties(component, element);
    QList<QObject*> children;
    for (QObject* child : component->children()) {
        if (child->isWidgetType()) {
            // Skipping a reporter window here drops its whole subtree, since the recursion never
            // enters it.
            if (!IsReporterWindow(static_cast<QWidget*>(child)))
                children.append(child);
        } else if (!child->objectName().isEmpty() && !child->objectName().startsWith("qt_")) {
            children.append(child);  // named non-visual components (actions, timers)
        }
    }
    // An object without reported children gets no COMPONENTS element.
    if (children.isEmpty())
        return;
    pugi::xml_node components = element.append_child("COMPONENTS");
    for (QObject* child : children)
        WriteComponent(child, components);
}
