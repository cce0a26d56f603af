/*
 * Collects XML fragments from widgets that implement IDBInfo and joins them under one DATABASEINFO
 * element. Write picks the starting widgets, and WriteImplementer asks a widget and then,
 * recursively, its nearest implementing descendants. Each answer is parsed in a document of its
 * own first, so a malformed one cannot damage the report.
 */
#include "errorreport/reporter/DBInfo.h"

#include "errorreport/dialogs/UIState.h"
#include "platform/ui/app/IDBInfo.h"
#include "platform/ui/app/MessageBox.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QWidget>

namespace {

// The interface is looked up at run time; nullptr means the object does not implement it.
IDBInfo* AsDBInfo(QObject* object)
{
    return dynamic_cast<IDBInfo*>(object);
}

// The nearest implementing descendants of the widget, in child order; each
// found implementer answers for its own components.
void CollectImplementers(QObject* parent, QList<QWidget*>& out)
{
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // MDI children's forms are asked as forms of their own.
        if (!widget || TUIState::IsReporterWindow(widget) || qobject_cast<QMdiSubWindow*>(widget))
            continue;
        // The search stops at the first implementer on a branch. WriteImplementer continues below
        // it, so no widget is asked twice in one walk.
        if (AsDBInfo(widget))
            out.append(widget);
        else
            CollectImplementers(widget, out);
    }
}

}  // namespace

void TDBInfo::AddContribution(const QString& text, pugi::xml_node databaseInfo) const
{
    // Several dumps written one after the other are read as a fragment, each
    // top-level element joining DATABASEINFO in order.
    pugi::xml_document doc;
    const std::string utf8 = text.toStdString();
    const pugi::xml_parse_result result =
        doc.load_buffer(utf8.data(), utf8.size(), pugi::parse_default | pugi::parse_fragment,
                        pugi::encoding_utf8);
    bool textOutside = false;
    // Fragment parsing accepts bare text at the top level, so it is checked here: "<A/><B/>"
    // passes, "<A/>x" is refused, and white space between elements is ignored.
    for (pugi::xml_node child : doc.children())
        if (child.type() == pugi::node_pcdata && !QString::fromUtf8(child.value()).trimmed().isEmpty())
            textOutside = true;
    if (!result || textOutside) {
        const QString reason = result ? QStringLiteral("Text outside the document element")
                                      : QString::fromUtf8(result.description());
        lw::ui::MessageBox::Show(QApplication::applicationName(),
                                 QStringLiteral("Can't add to report information from database. %1").arg(reason),
                                 lw::mtInformation, lw::mbOK);
        return;
    }
    // Only elements are taken over, not comments or declarations. They are copied deeply because
    // the parsed document ends with this method.
    for (pugi::xml_node child : doc.children())
        if (child.type() == pugi::node_element)
            databaseInfo.append_copy(child);
}

void TDBInfo::WriteImplementer(QWidget* widget, pugi::xml_node node) const
{
    // The control given to Write need not implement the interface; its components are still
    // searched.
    if (IDBInfo* info = AsDBInfo(widget))
        AddContribution(info->GetDBInfo(), node);
    QList<QWidget*> inner;
    CollectImplementers(widget, inner);
    for (QWidget* w : inner)
        WriteImplementer(w, node);
}

void TDBInfo::Write(QWidget* control, pugi::xml_node node) const
{
    // Created before anyone is asked, so the element exists even when nothing is contributed.
    pugi::xml_node info = node.append_child("DATABASEINFO");
    if (!control) {
        for (QWidget* form : TUIState::ReportedForms())
            if (AsDBInfo(form))
                WriteImplementer(form, info);
        return;
    }
    for (QWidget* w = control; w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(w)) {
            // The main window's walk skips MDI subwindows, so the control's answers are not
            // repeated here.
            if (AsDBInfo(w->window()))
                WriteImplementer(w->window(), info);
            break;
        }
    WriteImplementer(control, info);
}
