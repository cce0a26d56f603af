#pragma once

#include <QList>
#include <QString>

#include <pugixml.hpp>

class QObject;
class QWidget;

// Writes UISTATE: each window with its properties and, below, its components.
// Password fields are written as "***".
class TUIState {
public:
    // With no control: every open window of the program, else the control (after
    // the main window when the control is an MDI child's form).
    void Write(QWidget* control, pugi::xml_node node) const;
    void WriteComponent(QObject* component, pugi::xml_node node) const;

    // The open windows a report describes, in the order they were first shown:
    // visible top-level windows without a parent window, the reporter's own
    // windows left out.
    static QList<QWidget*> ReportedWindows();
    // The forms of those windows: each window followed by the forms of its MDI
    // children in creation order.
    static QList<QWidget*> ReportedForms();
    // The reporter's own windows, never described or pictured.
    static bool IsReporterWindow(const QWidget* window);
    // The component's name as an XML element name ("Nameless" when empty).
    static QString ElementName(const QString& name);
};
