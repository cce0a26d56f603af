#pragma once

#include <QList>

#include <pugixml.hpp>

class QWidget;

// Writes DATABASEINFO from the windows that describe their objects (IDBInfo).
class TDBInfo {
public:
    // With no control: every open window that implements IDBInfo and, within
    // each, its implementing components; else the control (after the main window
    // when the control is an MDI child's form) and its implementing components.
    void Write(QWidget* control, pugi::xml_node node) const;

    // Appends the elements of one answer; a text that is not well-formed shows
    // "Can't add to report information from database. %s" and adds nothing.
    void AddContribution(const QString& text, pugi::xml_node databaseInfo) const;

private:
    void WriteImplementer(QWidget* widget, pugi::xml_node node) const;
};
