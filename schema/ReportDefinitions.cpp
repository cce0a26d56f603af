// The report definitions: their classes and tables, and the program's reports.
#include "schema/ReportDefinitions.h"

#include "platform/db/Command.h"

namespace lw::schema {

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. The braces are filled by position, so the order of the members in ReportDefinitionSpec
// matters. InsertReportDefinitions turns entries of this form into rows.
const QVector<ReportDefinitionSpec>& ReportDefinitions()
{
    static const QVector<ReportDefinitionSpec> reports = {
        {"Lists", "de_customers_list", "Customer List", {},
         {{"de_report_customers_list",
           {"company_id", "show_group"},
           {{"NAME", "Name", true}, {"CITY", "City", true}, {"CREDIT_LIMIT", "Credit Limit", true}, {"PHONE", "Phone", false}}}},
         false, QString(), {"Customers and Receivables"}},
    };
    return reports;
}

// Maps class properties to the columns that CreateReportTables makes, so a renamed column has to
// change in both. Links join a property of one class to a property of another: a CRPTPackageReport
// finds its CRPTDefinition by ReportID against ObjectID, and a CRPTPackage lists its
// CRPTPackageReport rows by ObjectID against PackageID. Parameters and fields are reached through
// linking classes, which carry the ReportID or SourceID of their owner.
QVector<ClassSpec> ReportClasses()
{
    return {
        {"CRPTPackage", "RPT_PACKAGES", "Report package", "B", "",
         {{"ObjectID", "ID", "", true}, {"Name", "NAME"}, {"IsUsed", "IS_USED"}, {"IsInternalUpdated", "IS_INTERNAL_UPDATED"}},
         {},
         {{"Reports", "CRPTPackageReport", "ObjectID", "PackageID", "", "V", ""}}},
        {"CRPTPackageReport", "RPT_PACKAGE_REPORTS", "Report of a package", "B", "",
         {{"ObjectID", "ID", "", true}, {"PackageID", "PACKAGE_ID"}, {"ReportID", "REPORT_ID"}, {"IsUsed", "IS_USED"}},
         {{"Report", "CRPTDefinition", "ReportID", "ObjectID", "", "R", ""}},
         {}},
        {"CRPTDefinition", "RPT_DEFINITIONS", "Report", "B", "",
         {{"ObjectID", "ID", "", true},
          {"Name", "NAME"},
          {"Caption", "CAPTION"},
          {"IsInternalUpdated", "IS_INTERNAL_UPDATED"},
          {"IsLogotype", "IS_LOGOTYPE"},
          {"Constraint", "CONSTRAINT_TEXT"}},
         {},
         {{"Params", "CRPTReportParam", "ObjectID", "ReportID", "", "V", ""},
          {"Sources", "CRPTReportSource", "ObjectID", "ReportID", "", "V", ""},
          {"Packages", "CRPTDefinitionPackage", "ObjectID", "ReportID", "", "V", ""}}},
        {"CRPTReportParam", "RPT_REPORT_PARAMS", "Report parameter", "B", "",
         {{"ObjectID", "ID", "", true}, {"ReportID", "REPORT_ID"}, {"Number", "NUMBER"}, {"ParamID", "PARAM_ID"}},
         {{"Param", "CRPTParam", "ParamID", "ObjectID", "", "R", ""}},
         {}},
        {"CRPTParam", "RPT_PARAMS", "Parameter", "B", "",
         {{"ObjectID", "ID", "", true}, {"Name", "NAME"}, {"Caption", "CAPTION"}},
         {},
         {}},
        {"CRPTReportSource", "RPT_REPORT_SOURCES", "Report source", "B", "",
         {{"ObjectID", "ID", "", true}, {"ReportID", "REPORT_ID"}, {"Number", "NUMBER"}, {"SourceID", "SOURCE_ID"}},
         {{"Source", "CRPTSource", "SourceID", "ObjectID", "", "R", ""}},
         {}},
        {"CRPTSource", "RPT_SOURCES", "Source", "B", "",
         {{"ObjectID", "ID", "", true}, {"Name", "NAME"}},
         {},
         {{"Params", "CRPTSourceParam", "ObjectID", "SourceID", "", "V", ""},
          {"Fields", "CRPTSourceField", "ObjectID", "SourceID", "", "V", ""}}},
        {"CRPTSourceParam", "RPT_SOURCE_PARAMS", "Source parameter", "B", "",
         {{"ObjectID", "ID", "", true}, {"SourceID", "SOURCE_ID"}, {"ParamID", "PARAM_ID"}},
         {{"Param", "CRPTParam", "ParamID", "ObjectID", "", "R", ""}},
         {}},
        {"CRPTSourceField", "RPT_SOURCE_FIELDS", "Source field", "B", "",
         {{"ObjectID", "ID", "", true}, {"SourceID", "SOURCE_ID"}, {"Number", "NUMBER"}, {"FieldID", "FIELD_ID"}},
         {{"Field", "CRPTField", "FieldID", "ObjectID", "", "R", ""}},
         {}},
        {"CRPTField", "RPT_FIELDS", "Field", "B", "",
         {{"ObjectID", "ID", "", true}, {"Name", "NAME"}, {"Caption", "CAPTION"}, {"IsOrderUsed", "IS_ORDER_USED"}},
         {},
         {}},
        {"CRPTDefinitionPackage", "RPT_DEFINITION_PACKAGES", "Package of a report", "B", "",
         {{"ObjectID", "ID", "", true}, {"ReportID", "REPORT_ID"}, {"PackageID", "PACKAGE_ID"}},
         {{"Package", "CRPTPackage", "PackageID", "ObjectID", "", "R", ""}},
         {}},
        {"CDECompanyLogo", "DE_COMPANY_LOGOS", "Company logo", "B", "",
         {{"ObjectID", "ID", "", true}, {"CompanyID", "COMPANY_ID"}, {"ReportID", "REPORT_ID"}, {"IsShowed", "IS_SHOWED"}},
         {{"Report", "CRPTDefinition", "ReportID", "ObjectID", "", "R", ""}},
         {}},
    };
}

// Meant for a database without these tables: the statements have no IF NOT EXISTS, so a second run
// fails at the first one.
void CreateReportTables(db::Connection& connection)
{
    // Tables come before those that refer to them. Where foreign keys are enforced, deleting a
    // definition takes its parameters, sources, logos and RPT_DEFINITION_PACKAGES rows along.
    // RPT_PACKAGE_REPORTS does not cascade from the report, so those rows must go first. For a
    // package it is the other way round: its RPT_PACKAGE_REPORTS rows go with it, and rows in
    // RPT_DEFINITION_PACKAGES hold it back.
    const char* const tables[] = {
        "CREATE TABLE RPT_PACKAGES (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(100) NOT NULL,"
        " IS_USED BIT NOT NULL DEFAULT 1, IS_INTERNAL_UPDATED BIT NOT NULL DEFAULT 0)",
        // "IsLogotype" is an INT holding 0 or 1: callers filter it with "=1".
        "CREATE TABLE RPT_DEFINITIONS (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(100) NOT NULL,"
        " CAPTION VARCHAR(200), IS_INTERNAL_UPDATED BIT NOT NULL DEFAULT 0, IS_LOGOTYPE INT NOT NULL DEFAULT 0,"
        " CONSTRAINT_TEXT VARCHAR(100) NULL)",
        "CREATE TABLE RPT_PACKAGE_REPORTS (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
        " PACKAGE_ID INT NOT NULL REFERENCES RPT_PACKAGES(ID) ON DELETE CASCADE,"
        " REPORT_ID INT NOT NULL REFERENCES RPT_DEFINITIONS(ID), IS_USED BIT NOT NULL DEFAULT 1)",
        "CREATE TABLE RPT_DEFINITION_PACKAGES (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
        " REPORT_ID INT NOT NULL REFERENCES RPT_DEFINITIONS(ID) ON DELETE CASCADE,"
        " PACKAGE_ID INT NOT NULL REFERENCES RPT_PACKAGES(ID))",
        "CREATE TABLE RPT_PARAMS (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(100) NOT NULL, CAPTION VARCHAR(200))",
        "CREATE TABLE RPT_REPORT_PARAMS (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
        " REPORT_ID INT NOT NULL REFERENCES RPT_DEFINITIONS(ID) ON DELETE CASCADE,"
        " NUMBER INT NOT NULL CHECK (NUMBER >= 1), PARAM_ID INT NOT NULL REFERENCES RPT_PARAMS(ID))",
        "CREATE TABLE RPT_SOURCES (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(128) NOT NULL)",
        "CREATE TABLE RPT_REPORT_SOURCES (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
        " REPORT_ID INT NOT NULL REFERENCES RPT_DEFINITIONS(ID) ON DELETE CASCADE,"
        " NUMBER INT NOT NULL, SOURCE_ID INT NOT NULL REFERENCES RPT_SOURCES(ID))",
        "CREATE TABLE RPT_SOURCE_PARAMS (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
        " SOURCE_ID INT NOT NULL REFERENCES RPT_SOURCES(ID) ON DELETE CASCADE, PARAM_ID INT NOT NULL REFERENCES RPT_PARAMS(ID))",
        "CREATE TABLE RPT_FIELDS (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(128) NOT NULL, CAPTION VARCHAR(200),"
        " IS_ORDER_USED BIT NOT NULL DEFAULT 0)",
        "CREATE TABLE RPT_SOURCE_FIELDS (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
        " SOURCE_ID INT NOT NULL REFERENCES RPT_SOURCES(ID) ON DELETE CASCADE,"
        " NUMBER INT NOT NULL, FIELD_ID INT NOT NULL REFERENCES RPT_FIELDS(ID))",
        // "IsShowed" is an INT holding 0 or 1, like "IsLogotype".
        "CREATE TABLE DE_COMPANY_LOGOS (ID INTEGER PRIMARY KEY AUTOINCREMENT, COMPANY_ID INT NOT NULL,"
        " REPORT_ID INT NOT NULL REFERENCES RPT_DEFINITIONS(ID) ON DELETE CASCADE, IS_SHOWED INT NOT NULL DEFAULT 0)",
        "CREATE INDEX DE_COMPANY_LOGOS_COMPANY ON DE_COMPANY_LOGOS (COMPANY_ID)",
    };
    db::Command command(connection);
    // Runs one statement at a time and opens no transaction, so it is up to the caller to have one
    // if a failure midway must leave nothing behind.
    for (const char* sql : tables) {
        command.SetCommandText(QString::fromLatin1(sql));
        command.Execute();
    }
}

namespace {

// Runs the inserts and lookups of InsertReportDefinitions through one shared command. Each call
// replaces the command's text and parameters, so a result has to be taken out before the next
// call.
class DefinitionWriter {
public:
    explicit DefinitionWriter(db::Connection& connection) : FCommand(connection) {}

    // Returns the ID of the new row. Values are bound by position, in the order the parameters
    // stand in the SQL; names such as :Report just help the reader, so swapping two values is not
    // noticed.
    int64_t Insert(const QString& sql, const QVector<Variant>& values)
    {
        FCommand.SetCommandText(sql);
        for (int i = 0; i < values.size(); ++i)
            FCommand.Params(i).Value = values[i];
        FCommand.Execute();
        // SQLite keeps the last row ID for the connection, so it has to be asked for before
        // another insert. This replaces the INSERT text in the shared command, which has already
        // run by then.
        return Scalar(QStringLiteral("SELECT last_insert_rowid()"), {}).ToInt();
    }

    // Gives the first column of the first row, or Null when there is no row; Named relies on that
    // Null to see that a name is missing.
    Variant Scalar(const QString& sql, const QVector<Variant>& values)
    {
        FCommand.SetCommandText(sql);
        for (int i = 0; i < values.size(); ++i)
            FCommand.Params(i).Value = values[i];
        const db::RecordSetPtr rows = FCommand.Open();
        return rows->IsEmpty() ? Variant::Null() : rows->Fields(0).Value();
    }

    // The row of that name, made when missing.
    Variant Named(const QString& table, const QString& name, const QString& caption)
    {
        // A table name cannot be a bound parameter, so it is put into the text, while the searched
        // name is bound. The NAME columns have no collation of their own, so SQLite compares
        // exactly and "Name" and "NAME" are two rows. A row that is found keeps its caption; the
        // one passed in is then ignored.
        const Variant id = Scalar(QStringLiteral("SELECT ID FROM %1 WHERE NAME = :Name").arg(table), {name});
        if (!id.IsEmptyOrNull())
            return id;
        // Tests for a null string, not an empty one. Callers pass QString() for RPT_PACKAGES,
        // which has no CAPTION column and would fail on the other insert.
        if (caption.isNull())
            return int(Insert(QStringLiteral("INSERT INTO %1 (NAME) VALUES (:Name)").arg(table), {name}));
        return int(Insert(QStringLiteral("INSERT INTO %1 (NAME, CAPTION) VALUES (:Name, :Caption)").arg(table), {name, caption}));
    }

private:
    db::Command FCommand;
};

// Stores a missing text as NULL, so that a report without a constraint has a NULL in
// CONSTRAINT_TEXT.
Variant TextOrNull(const QString& text)
{
    return text.isEmpty() ? Variant::Null() : Variant(text);
}

}  // namespace

// Writes each definition from the top down: package, report, package links, parameters, then
// sources with their parameters and fields, as each step needs the IDs of the one before. Only
// packages and parameters are looked up by name first. The rest is plainly inserted, so running
// the same definitions twice gives each report twice.
void InsertReportDefinitions(db::Connection& connection, const QVector<ReportDefinitionSpec>& definitions)
{
    DefinitionWriter w(connection);
    for (const ReportDefinitionSpec& d : definitions) {
        // Reports that name the same package share one row; the first of them creates it.
        const Variant package = w.Named(QStringLiteral("RPT_PACKAGES"), d.Package, QString());
        const int report = int(w.Insert(QStringLiteral("INSERT INTO RPT_DEFINITIONS (NAME, CAPTION, IS_LOGOTYPE, CONSTRAINT_TEXT)"
                                                       " VALUES (:Name, :Caption, :Logo, :Constraint)"),
                                        {d.Name, d.Caption, d.IsLogotype ? 1 : 0, TextOrNull(d.Constraint)}));
        // The main package comes first, then the others. The customer list gets links to "Lists"
        // and to "Customers and Receivables", two rows in each of the two link tables.
        for (const QString& name : QStringList{d.Package} + d.OtherPackages) {
            const Variant linked = name == d.Package ? package : w.Named(QStringLiteral("RPT_PACKAGES"), name, QString());
            // The relation is stored twice, once for each direction: the Reports list of
            // CRPTPackage reads this table and the Packages list of CRPTDefinition reads the next.
            // Both rows must be written together, or the two lists would disagree.
            w.Insert(QStringLiteral("INSERT INTO RPT_PACKAGE_REPORTS (PACKAGE_ID, REPORT_ID) VALUES (:Package, :Report)"),
                     {linked, report});
            w.Insert(QStringLiteral("INSERT INTO RPT_DEFINITION_PACKAGES (REPORT_ID, PACKAGE_ID) VALUES (:Report, :Package)"),
                     {report, linked});
        }
        // The number comes from the definition and must be at least 1, by the CHECK on the table.
        // Named can sit inside the argument list although it uses the same command, because
        // arguments are evaluated before Insert sets its own text.
        for (const ReportParamSpec& p : d.Params)
            w.Insert(QStringLiteral("INSERT INTO RPT_REPORT_PARAMS (REPORT_ID, NUMBER, PARAM_ID) VALUES (:Report, :Number, :Param)"),
                     {report, p.Number, w.Named(QStringLiteral("RPT_PARAMS"), p.Name, p.Caption)});
        // Raised before use, so the sources of a report are numbered from 1 in the order they are
        // listed.
        int number = 0;
        for (const ReportSourceSpec& s : d.Sources) {
            // A new row for each use, even when two reports name the same procedure, because the
            // parameters and fields that follow belong to this source alone.
            const int source = int(w.Insert(QStringLiteral("INSERT INTO RPT_SOURCES (NAME) VALUES (:Name)"), {s.Procedure}));
            w.Insert(QStringLiteral("INSERT INTO RPT_REPORT_SOURCES (REPORT_ID, NUMBER, SOURCE_ID) VALUES (:Report, :Number, :Source)"),
                     {report, ++number, source});
            // A source gives names without captions, so the name doubles as the caption.
            // Parameters are shared by name and the first caption stays, which is why the report's
            // own parameters, with their real captions, are written before this loop.
            for (const QString& name : s.Params)
                w.Insert(QStringLiteral("INSERT INTO RPT_SOURCE_PARAMS (SOURCE_ID, PARAM_ID) VALUES (:Source, :Param)"),
                         {source, w.Named(QStringLiteral("RPT_PARAMS"), name, name)});
            // Starts again for each source: NAME, CITY, CREDIT_LIMIT and PHONE of the customer
            // list become fields 1 to 4.
            int fieldNumber = 0;
            for (const ReportFieldSpec& f : s.Fields) {
                // Fields are not shared by name as parameters are, so the same column can have
                // another caption or order setting in another source.
                const int field = int(w.Insert(QStringLiteral("INSERT INTO RPT_FIELDS (NAME, CAPTION, IS_ORDER_USED)"
                                                              " VALUES (:Name, :Caption, :Used)"),
                                               {f.Name, f.Caption, f.IsOrderUsed}));
                w.Insert(QStringLiteral("INSERT INTO RPT_SOURCE_FIELDS (SOURCE_ID, NUMBER, FIELD_ID) VALUES (:Source, :Number, :Field)"),
                         {source, ++fieldNumber, field});
            }
        }
    }
}

}  // namespace lw::schema
