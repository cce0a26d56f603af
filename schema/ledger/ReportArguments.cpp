/*
 * Turns the text arguments of catalogue reports into typed values and wraps a report's body so
 * that it runs only once they have parsed. RegisterReportSource declares the parameters and
 * registers a handler that calls ReadReportArguments, then either refuses the call or runs the
 * body and sets 0. The parsers answer nullopt for text they cannot read, and ReadReportArguments
 * folds those answers into one Valid flag. The other helpers resolve a company to its subtree,
 * build empty typed tables and add the company's name as a last column.
 */
#include "schema/ledger/ReportArguments.h"

#include "schema/ledger/LedgerSupport.h"

#include "platform/core/DateTime.h"
#include "platform/db/ProcContext.h"

#include <QStringList>

namespace lw::schema {

QVector<db::ParamDef> CompanyParams()
{
    return {db::InParam(QStringLiteral("@company_id"), db::FieldType::String),
            db::InParam(QStringLiteral("@show_group"), db::FieldType::Integer, 0)};
}

// One statement serves both cases: with group false ?2 is 0, the recursive step yields no row and
// the company itself is the whole answer.
QVector<int> ReportCompanySet(db::ProcContext& ctx, int company, bool group)
{
    // UNION (not UNION ALL) stops at a company already met, so a loop in the tree ends.
    const db::ResultTable rows = ctx.Query(QStringLiteral("WITH RECURSIVE below(ID) AS (SELECT ID FROM COMPANY WHERE ID = ?1"
                                                          " UNION SELECT c.ID FROM COMPANY c JOIN below b ON c.PARENT_COMPANY_ID = b.ID"
                                                          " WHERE ?2 = 1) SELECT ID FROM below ORDER BY ID"),
                                           {company, group ? 1 : 0});
    QVector<int> ids;
    ids.reserve(rows.Rows.size());
    for (const QVector<Variant>& row : rows.Rows)
        ids.append(row[0].ToInt());
    return ids;
}

// Ids 3 and 7 give "3, 7". No ids give an empty text, which SQLite accepts between the parentheses
// of IN and matches to nothing.
QString SqlIdList(const QVector<int>& ids)
{
    QStringList parts;
    parts.reserve(ids.size());
    for (const int id : ids)
        parts.append(QString::number(id));
    return parts.join(QStringLiteral(", "));
}

void RefuseReportArguments(db::ProcContext& ctx)
{
    ctx.AddResultSet(db::ResultTable{});
    ctx.SetReturnValue(-1);
}

std::optional<ReportIdList> ParseReportIdList(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0)
        return ReportIdList{};
    // The closing ";" is required even after a single id: "12;" parses, "12" does not.
    if (!trimmed.endsWith(QLatin1Char(';')))
        return std::nullopt;
    ReportIdList list{false, {}};
    // Cutting one ";" and keeping empty parts makes the parse strict: "12;;13;" leaves an empty
    // part, toInt fails on it and the whole list is refused. IdList, by contrast, skips the pieces
    // it cannot read.
    for (const QString& part : trimmed.chopped(1).split(QLatin1Char(';'))) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        list.Ids.insert(id);
    }
    return list;
}

std::optional<QVector<int>> ParseReportIdSequence(const QString& text)
{
    const QString trimmed = text.trimmed();
    QVector<int> ids;
    if (trimmed.isEmpty())
        return ids;
    if (!trimmed.endsWith(QLatin1Char(';')))
        return std::nullopt;
    for (const QString& part : trimmed.chopped(1).split(QLatin1Char(';'))) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        ids.append(id);
    }
    return ids;
}

std::optional<int> ParseReportId(const Variant& value)
{
    if (value.IsEmptyOrNull())
        return std::nullopt;
    bool ok = false;
    // Going through the text takes 12 and " 12 " alike; a blank text fails toInt and so counts as
    // no id.
    const int id = value.ToString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(id) : std::nullopt;
}

std::optional<double> ParseReportDate(const QString& text)
{
    // ParseMDY reports bad text by throwing. Catching it here lets a caller test a date the same
    // way as an id or a list.
    try {
        return lw::ParseMDY(text.trimmed());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

ReportArguments ReadReportArguments(db::ProcContext& ctx, const QVector<const char*>& names)
{
    ReportArguments a;
    const std::optional<int> company = ParseReportId(ctx.Param(QStringLiteral("company_id")));
    // The company is required: a null or unreadable company_id makes the whole call invalid,
    // whatever the other arguments hold.
    a.Valid = company.has_value();
    a.Company = company.value_or(0);
    for (const char* name : names) {
        const QString text = ledger::Text(ctx, name);
        const QLatin1String n(name);
        // current_date and dt_to both land in To, so a source that names the two keeps the one
        // listed later.
        if (n == QLatin1String("current_date") || n == QLatin1String("dt_to") || n == QLatin1String("dt_from")) {
            const std::optional<double> date = ParseReportDate(text);
            a.Valid = a.Valid && date.has_value();
            (n == QLatin1String("dt_from") ? a.From : a.To) = date.value_or(0);
        } else if (n == QLatin1String("customers") || n == QLatin1String("vendors") || n == QLatin1String("person")
                   || n == QLatin1String("sales_person")) {
            const std::optional<ReportIdList> list = ParseReportIdList(text);
            a.Valid = a.Valid && list.has_value();
            (n == QLatin1String("sales_person") ? a.SalesPersons : a.Persons) = list.value_or(ReportIdList{});
        } else if (n == QLatin1String("over_credit")) {
            // An empty flag means 0 here, whereas ParseReportId would refuse it. Only 1 switches
            // OverCredit on; 2 parses but leaves it off.
            const std::optional<int> flag = text.isEmpty() ? std::optional<int>(0) : ParseReportId(text);
            a.Valid = a.Valid && flag.has_value();
            a.OverCredit = flag.value_or(0) == 1;
        }
    }
    // The name costs a query, so it is read only after every argument has parsed.
    if (a.Valid)
        a.CompanyName = ReportCompanyName(ctx, a.Company);
    return a;
}

void RegisterReportSource(db::ProcCatalog& catalog, const char* name, std::initializer_list<const char*> params,
                          ReportSourceBody body)
{
    QVector<db::ParamDef> declared = CompanyParams();
    for (const char* p : params)
        declared.append(db::InParam(QLatin1Char('@') + QLatin1String(p), db::FieldType::String, Variant::Null()));
    // The handler outlives this call but the initializer list's array does not, so the pointers
    // are copied. The texts they point to must live as long as the handler, as string literals do.
    const QVector<const char*> names(params);
    catalog.Register(QString::fromLatin1(name), declared, [names, body = std::move(body)](db::ProcContext& ctx) {
        const ReportArguments a = ReadReportArguments(ctx, names);
        if (!a.Valid) {
            RefuseReportArguments(ctx);
            return;
        }
        body(ctx, a);
        ctx.SetReturnValue(0);
    });
}

db::ResultTable ReportTable(std::initializer_list<std::pair<const char*, db::FieldType>> columns)
{
    db::ResultTable t;
    for (const auto& [name, type] : columns)
        t.Fields.append({QString::fromLatin1(name), type});
    return t;
}

void StatementWithCompanyName(db::ProcContext& ctx, const char* personType, const ReportArguments& a,
                              const ReportIdList& salesPersons)
{
    StatementRows(ctx, personType, 0, a.To, a.Persons, salesPersons, a.Company);
    // Relies on StatementRows having added its table last.
    AppendCompanyName(ctx.ResultSets().back(), a.CompanyName);
}

QString ReportCompanyName(db::ProcContext& ctx, const Variant& company)
{
    return ctx.Scalar(QStringLiteral("SELECT NAME FROM COMPANY WHERE ID = ?"), {company}).ToString();
}

void AppendCompanyName(db::ResultTable& rows, const QString& name)
{
    // Field and cells are added together to keep each row as long as Fields. Call it once the
    // table is filled, since a row added later would lack the cell.
    rows.Fields.append({QStringLiteral("COMPANY_NAME"), db::FieldType::String});
    for (QVector<Variant>& row : rows.Rows)
        row.append(name);
}

}  // namespace lw::schema
