/*
 * Holds the facts of one error and writes them as an ERROR element. WriteErrorState sets the
 * order: WriteErrorElement creates the element, then the active controls, the window state and, on
 * request, the database information are added below it. The last two are delegated to TUIState and
 * TDBInfo.
 */
#include "errorreport/reporter/EZError.h"

#include "errorreport/reporter/DBInfo.h"
#include "errorreport/dialogs/UIState.h"

#include <QLocale>

#include <sstream>

namespace {

std::string Utf8(const QString& s)
{
    return s.toStdString();
}

}  // namespace

// The time is that of construction; SetTime replaces it for an error that arose earlier.
TEZError::TEZError(QWidget* source, const QString& category, const QString& message, int severityLevel)
    : lw::Exception(message), FSource(source), FCategory(category), FSeverityLevel(severityLevel),
      FTime(QDateTime::currentDateTime())
{
}

QString TEZError::FormatTime(const QDateTime& time)
{
    // The C locale fixes the am/pm text, and "ap" makes the hours run to 12: 15:04:05 is written
    // as "03:04:05 pm".
    return QLocale::c().toString(time, QStringLiteral("MM/dd/yyyy hh:mm:ss ap"));
}

void TEZError::WriteUIState(QWidget* control, pugi::xml_node node) const
{
    TUIState().Write(control, node);
}

void TEZError::WriteDBInfo(QWidget* control, pugi::xml_node node) const
{
    TDBInfo().Write(control, node);
}

QString TEZError::WriteActiveControls(QWidget* control, pugi::xml_node node) const
{
    if (!node || !control)
        return {};
    pugi::xml_node element = node.append_child("ACTIVECONTROLS");
    // Goes from the control outwards and stops after its window, even if that window has a parent.
    // A button in a group box in a dialog gives three entries, the button first.
    for (QWidget* w = control; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        pugi::xml_node c = element.append_child("Control");
        c.append_attribute("ClassName") = w->metaObject()->className();
        c.append_attribute("Name") = Utf8(w->objectName()).c_str();
    }
    std::ostringstream out;
    element.print(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

QString TEZError::GetActiveControlsXML(QWidget* control) const
{
    // The document is only a scratch place for the element. The result is the text of
    // ACTIVECONTROLS alone, without the declaration or TMP, and is empty for a null control.
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    return WriteActiveControls(control, doc.append_child("TMP"));
}

pugi::xml_node TEZError::WriteErrorElement(pugi::xml_node node) const
{
    if (!node)
        return {};
    pugi::xml_node error = node.append_child("ERROR");
    error.append_attribute("Category") = Utf8(FCategory).c_str();
    // FSource is a QPointer, so a source widget destroyed since the error also gives "Unknown".
    error.append_attribute("Source") =
        FSource ? Utf8(FSource->objectName()).c_str() : "Unknown";
    error.append_attribute("SeverityLevel") = FSeverityLevel;
    error.append_attribute("Message") = Utf8(Message()).c_str();
    error.append_attribute("Time") = Utf8(FormatTime(FTime)).c_str();
    // Tells the reader of the report how Time is laid out; it must change together with
    // FormatTime.
    error.append_attribute("FormatTime") = "mm/dd/yyyy hh:nn:ss am/pm";
    if (!FStack.isEmpty())
        error.append_child("STACK").text() = Utf8(FStack.join(QLatin1Char('\n'))).c_str();
    return error;
}

pugi::xml_node TEZError::WriteErrorState(bool includeDbInfo, pugi::xml_node node,
                                         QWidget* activeControl) const
{
    pugi::xml_node error = WriteErrorElement(node);
    if (!error)
        return error;
    WriteActiveControls(activeControl, error);
    // A null source makes the state cover all reported windows instead of one control.
    WriteUIState(FSource, error);
    if (includeDbInfo)
        WriteDBInfo(FSource, error);
    return error;
}
