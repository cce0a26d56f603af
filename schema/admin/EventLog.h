#pragma once

#include "schema/tables/ClassMetadata.h"

#include <QStringList>

namespace lw::db {
class Connection;
}

namespace lw::schema {

// The edit history (EventLog.cpp): the events, one log table for every logged
// class, and the employee class over the logins.
void CreateEventLogTables(db::Connection& connection);
QVector<ClassSpec> EventLogClasses();
// The classes whose editors keep an edit history.
QStringList LoggedClassNames();
// The classes with their "LogEntries" detail link added to every logged class.
QVector<ClassSpec> WithLogEntries(QVector<ClassSpec> classes);
// A demo customer's history: three entries by two logins.
void AddEventLogDemoData(db::Connection& connection);

}  // namespace lw::schema
