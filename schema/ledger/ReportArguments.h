#pragma once

// The arguments the report sources share: lists of ids ("ALL" or "12;13;") and
// dates ("mm/dd/yyyy"), as the report fillers send them.

#include "platform/core/Variant.h"
#include "platform/db/ResultTable.h"
#include "platform/db/ProcCatalog.h"

#include <QSet>
#include <QString>
#include <QVector>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

namespace lw::schema {

struct ReportIdList {
    bool All = true;    // "ALL" or nothing
    QSet<int> Ids;
};

// The catalogue reports' company filter: company_id has no default, so a source
// called without it raises instead of showing every company's books; "show_group" 1
// adds the companies below it (ReportCompanySet).
QVector<db::ParamDef> CompanyParams();

// The companies a catalogue report covers: the company itself and, with group, every
// company below it at any depth (COMPANY.PARENT_COMPANY_ID), in one query. Empty when
// the company does not exist.
QVector<int> ReportCompanySet(db::ProcContext& ctx, int company, bool group);
// The ids as the text of an SQL "IN (…)" list: integers only, so nothing from outside
// reaches the statement's text.
QString SqlIdList(const QVector<int>& ids);

// Arguments that do not parse: -1 with an empty result set, so a report shows an
// empty table (the runtime reads the -1) instead of failing on a missing one.
void RefuseReportArguments(db::ProcContext& ctx);

// Nullopt when the text is neither "ALL" nor ids each followed by ";".
std::optional<ReportIdList> ParseReportIdList(const QString& text);
// Ids each followed by ";" in their order, repeats kept (empty text: none); nullopt
// for anything else, "ALL" included: such a list names each row it asks for.
std::optional<QVector<int>> ParseReportIdSequence(const QString& text);
// An id sent as an integer or as its text; nullopt when it is neither.
std::optional<int> ParseReportId(const Variant& value);
// A "mm/dd/yyyy" date as a day serial; nullopt for any other text.
std::optional<double> ParseReportDate(const QString& text);

// The arguments of one report call, parsed by name; Valid is false when one does not parse.
struct ReportArguments {
    bool Valid = true;
    int Company = 0;
    QString CompanyName;
    double To = 0;                // current_date or dt_to
    double From = 0;              // dt_from
    ReportIdList Persons;         // customers, vendors or person
    ReportIdList SalesPersons;    // sales_person
    bool OverCredit = false;      // over_credit
};

// Reads company_id and the names given; an absent name keeps its default.
ReportArguments ReadReportArguments(db::ProcContext& ctx, const QVector<const char*>& names);

using ReportSourceBody = std::function<void(db::ProcContext&, const ReportArguments&)>;

// Registers a source declaring company_id, show_group and the names given (all text);
// a call whose arguments do not parse answers -1 and an empty table, else the body
// runs and the source answers 0.
void RegisterReportSource(db::ProcCatalog& catalog, const char* name, std::initializer_list<const char*> params,
                          ReportSourceBody body);

// An empty result set with typed columns, filled row by row by a source.
db::ResultTable ReportTable(std::initializer_list<std::pair<const char*, db::FieldType>> columns);

// The company's name (empty when there is none), for a report's heading.
QString ReportCompanyName(db::ProcContext& ctx, const Variant& company);
// Appends COMPANY_NAME holding the name to every row of the table.
void AppendCompanyName(db::ResultTable& rows, const QString& name);

// The statement of account of the persons of a kind up to the arguments' date (StatementRows),
// with the company's name in COMPANY_NAME.
void StatementWithCompanyName(db::ProcContext& ctx, const char* personType, const ReportArguments& a,
                              const ReportIdList& salesPersons);

}  // namespace lw::schema
