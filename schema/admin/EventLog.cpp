// The edit history of the entity editors: each logged object keeps a "LogEntries"
// detail set of log entries in one table shared by every logged class, told apart
// by the logged object's key and class name.
#include "schema/admin/EventLog.h"

#include "schema/tables/SchemaHelpers.h"

#include "platform/core/DateTime.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"

namespace lw::schema {

namespace {

const char* const Tables[] = {
    "CREATE TABLE AE_EVENTS (ID INTEGER PRIMARY KEY AUTOINCREMENT, EVENT_NAME VARCHAR(50) NOT NULL UNIQUE,"
    " DESCRIPTION VARCHAR(100))",
    "INSERT INTO AE_EVENTS (EVENT_NAME, DESCRIPTION) VALUES ('Object created', 'Created'),"
    " ('Object modified', 'Modified')",
    "CREATE TABLE AE_EVENT_LOG (ID INTEGER PRIMARY KEY AUTOINCREMENT, OBJECT_ID INT NOT NULL,"
    " CLASS_NAME VARCHAR(64) NOT NULL, EVENT_DATE DATETIME NOT NULL, EVENT_TYPE_ID INT REFERENCES AE_EVENTS(ID),"
    " EMPLOYEE_ID INT NULL, MACHINE_NAME VARCHAR(15), IP_ADDRESS VARCHAR(15))",
    "CREATE INDEX AE_EVENT_LOG_OBJECT ON AE_EVENT_LOG (OBJECT_ID, CLASS_NAME)",
};

// The classes whose editors keep an edit history.
const char* const LoggedClasses[] = {"CDECompany", "CAEAccount",  "CDECustomer", "CDEVendor", "CDEPayee",
                                     "CDETerms",   "CDETaxCode",  "CDETaxJurisdiction", "CDEShipTo"};

}  // namespace

void CreateEventLogTables(db::Connection& connection)
{
    RunAll(connection, Tables);
}

QStringList LoggedClassNames()
{
    QStringList names;
    for (const char* logged : LoggedClasses)
        names << QString::fromLatin1(logged);
    return names;
}

QVector<ClassSpec> EventLogClasses()
{
    return {
        {"CDEEvent", "AE_EVENTS", "Event", "B", "",
         {{"ObjectID", "ID", "", true}, {"EventName", "EVENT_NAME"}, {"Description", "DESCRIPTION"}},
         {},
         {}},
        {"CDEEventLogEntry", "AE_EVENT_LOG", "Event log entry", "B", "",
         {{"ObjectID", "ID", "", true},
          {"LoggedObjectID", "OBJECT_ID"},
          {"ClassName", "CLASS_NAME"},
          {"EventDate", "EVENT_DATE"},
          {"EventTypeID", "EVENT_TYPE_ID"},
          {"EmployeeID", "EMPLOYEE_ID"},
          {"MachineName", "MACHINE_NAME"},
          {"IPAddress", "IP_ADDRESS"}},
         {{"EventType", "CDEEvent", "EventTypeID", "ObjectID", "", "R", ""},
          {"Employee", "CSEEmployee", "EmployeeID", "ObjectID", "", "R", ""}},
         {}},
        // The employees as the logins name them: the key is the employee's id.
        {"CSEEmployee", "AE_SE_LOGINS", "Employee login", "B", "",
         {{"ObjectID", "EMPLOYEE_ID", "", true}, {"Name", "LOGIN_NAME"}},
         {},
         {}},
    };
}

// The log is the object's own ("V"): it never blocks deleting the object and goes with it.
QVector<ClassSpec> WithLogEntries(QVector<ClassSpec> classes)
{
    for (ClassSpec& c : classes)
        for (const char* logged : LoggedClasses)
            if (c.Name == QLatin1String(logged))
                c.DetailLinks.append({QStringLiteral("LogEntries"), QStringLiteral("CDEEventLogEntry"),
                                      QStringLiteral("ObjectID"), QStringLiteral("LoggedObjectID"), QString(),
                                      QStringLiteral("V"), QStringLiteral("ClassName")});
    return classes;
}

void AddEventLogDemoData(db::Connection& connection)
{
    // The customer's history names two logins: the administrator and a part-time
    // bookkeeper of the demo's own.
    Run(connection, QStringLiteral("INSERT INTO V_EMPLOYEES (COMPANY_ID, NAME, LOGIN_NAME, FIRST_NAME, LAST_NAME, IS_ADMIN)"
                                   " VALUES (1, 'Lena Marsh', 'lena', 'Lena', 'Marsh', 0)"));
    Run(connection, QStringLiteral("INSERT INTO AE_SE_LOGINS (LOGIN_NAME, EMPLOYEE_ID)"
                                   " SELECT LOGIN_NAME, ID FROM V_EMPLOYEES WHERE LOGIN_NAME = 'lena'"));
    const TDateTime today = Today();
    const struct {
        double Days;
        const char* Event;
        const char* Login;
        const char* Machine;
        const char* Address;
    } entries[] = {
        {-30 + 9.5 / 24, "Object created", "admin", "FRONTDESK", "192.168.1.20"},
        {-12 + 14.25 / 24, "Object modified", "lena", "BOOKS-PC", "192.168.1.34"},
        {-2 + 11.0 / 24, "Object modified", "admin", "FRONTDESK", "192.168.1.20"},
    };
    for (const auto& e : entries)
        Run(connection,
            QStringLiteral("INSERT INTO AE_EVENT_LOG (OBJECT_ID, CLASS_NAME, EVENT_DATE, EVENT_TYPE_ID, EMPLOYEE_ID,"
                           " MACHINE_NAME, IP_ADDRESS) SELECT p.ID, 'CDECustomer', :Date,"
                           " (SELECT ID FROM AE_EVENTS WHERE EVENT_NAME = :Event),"
                           " (SELECT EMPLOYEE_ID FROM AE_SE_LOGINS WHERE LOGIN_NAME = :Login), :Machine, :Address"
                           " FROM AE_PERSONS p WHERE p.PERSON_TYPE = 'C' AND p.CODE = 'C-ALDER'"),
            {Variant::FromDate(today + e.Days), QString::fromLatin1(e.Event), QString::fromLatin1(e.Login),
             QString::fromLatin1(e.Machine), QString::fromLatin1(e.Address)});
}

}  // namespace lw::schema
