#pragma once

#include "platform/db/Connection.h"
#include "platform/db/ProcCatalog.h"

#include <QString>
#include <QVector>
#include <functional>
#include <utility>
#include <memory>

namespace lw::schema {

class ServerAdmin;

// The procedures of the accounting schema that run on every back end (each back end adds
// its own; see schema/embedded/EmbeddedSchema.h).
void RegisterProcedures(db::ProcCatalog& catalog);

struct CreateOptions {
    bool Demo = false;            // add the demo company and the "admin" and "bookkeeper" logins
    QString AdminPassword{};      // the demo logins' password (required with Demo)
    // Called after each step of the creation: "file", "tables", "demo", "committed",
    // "login", "published" (a test stops the process there).
    std::function<void(const char* step)> AfterStep{};
};

constexpr const char* DemoLogin = "admin";
// The demo's bookkeeper (employee 2, group "Bookkeepers"), with the admin's password.
constexpr const char* DemoBookkeeperLogin = "bookkeeper";
// A login without an employee yet (and without a password: it cannot log in).
constexpr const char* DemoNewLogin = "frontdesk";
// The demo's server administrator (an administrator employee), with the admin's password:
// the one login that may back up and restore.
constexpr const char* DemoServerAdminLogin = "sa";

// Creates the database on the server with the accounting schema, the
// SYS_APPLICATION_INFO product row and the program version; with Demo also the demo
// company and the admin login. The database is built under a working name and takes
// its own name only when complete with its login, so that a creation stopped at any
// point leaves either nothing (the next creation clears what it left) or a database
// that opens. Raises DatabaseError; a failed creation leaves no file.
void CreateDatabase(ServerAdmin& server, const QString& database, const CreateOptions& options);

// Creates the tables and the fixed rows on an open, empty database.
void CreateTables(db::Connection& connection);
// Brings a database made by an earlier build of this version up to this build's views
// (the person views' class name); a current one is left as it is. Raises DatabaseError.
void UpdateDatabase(db::Connection& connection);
// The fiscal-year tables and the class methods of the program's start (ShellSchema.cpp).
// Deleting a fiscal year that is not the company's last, or that holds live entries,
// is refused with the first of these texts that applies.
inline constexpr const char* FiscalYearNotLast = "Only the last fiscal year of a company can be deleted.";
inline constexpr const char* FiscalYearHoldsEntries = "A fiscal year that holds entries cannot be deleted.";
// What a login row that breaks the rule "admin is employee 1, and only admin" is refused with.
inline constexpr const char* AdminLoginOnlyForEmployee1 = "Only the administrator login maps to employee 1.";
void CreateShellTables(db::Connection& connection);
void InsertShellMethods(db::Connection& connection);
void RegisterShellProcedures(db::ProcCatalog& catalog);
// Writes values of a key below HKEY_SERVER "SOFTWARE\Brindlecote, Inc.\Ledgerwick\Settings\"
// (a "\"-separated path, created when missing).
void WriteServerSettings(db::Connection& connection, const QString& key, const QVector<std::pair<QString, Variant>>& values);
// Adds the demo company's rows (a company, a chart of accounts, customers, vendors, employees).
void AddDemoData(db::Connection& connection);

}  // namespace lw::schema
