#pragma once

#include "schema/tables/ClassMetadata.h"

#include <QStringList>

namespace lw::db {
class Connection;
}

namespace lw::schema {

// A report definition as the report engine reads it, written down readably; the
// rows of the "CRPT…" classes are made from it.
struct ReportParamSpec {
    QString Name;
    QString Caption;
    int Number = 1;   // the layout's parameter order (from 1)
};
struct ReportFieldSpec {
    QString Name;      // a result column of the source
    QString Caption;
    bool IsOrderUsed = false;
};
struct ReportSourceSpec {
    QString Procedure;
    QStringList Params;   // the procedure's parameters in its order; a name no report parameter has gets its own object
    QVector<ReportFieldSpec> Fields;
};
struct ReportDefinitionSpec {
    QString Package{};
    QString Name{};       // the layout's file name, exact case
    QString Caption{};
    QVector<ReportParamSpec> Params{};
    QVector<ReportSourceSpec> Sources{}; // the layout's tables 1, 2, …
    bool IsLogotype = false;
    QString Constraint{};                // "<list>.lst"; empty: none
    QStringList OtherPackages{};         // further packages that offer the same report
    bool IsInternal = false;             // printed by the program only: kept out of the catalogue
};

// The program's reports (the demo database has them all).
const QVector<ReportDefinitionSpec>& ReportDefinitions();

// "CRPTPackage", "CRPTDefinition", "CRPTReportParam", their items and parameter,
// source and field objects, and the company's report logos "CDECompanyLogo".
QVector<ClassSpec> ReportClasses();
void CreateReportTables(db::Connection& connection);
// Adds definitions; a package or parameter of an existing name is reused.
void InsertReportDefinitions(db::Connection& connection, const QVector<ReportDefinitionSpec>& definitions);

}  // namespace lw::schema
