#pragma once

#include <QString>

// Implemented by windows (and frames) that can describe the business objects
// they work on for an error report. The answer is XML: one "EzObjectDebugInfo"
// document, or several written one after the other.
// Asked with dynamic_cast on the window or component.
class IDBInfo {
public:
    virtual ~IDBInfo() = default;
    virtual QString GetDBInfo() = 0;
};
