/*
 * Turns the arguments of reports, which arrive largely as text, into numbers, dates and sets of
 * companies. The parsers return nullopt for text they cannot read, which keeps bad input apart
 * from a valid empty list; RefuseReportArguments supplies an answer for refused input.
 * ReportCompanySet widens a company to those below it, and SqlIdList writes such IDs as text for
 * an SQL list.
 */
#include "schema/ReportArguments.h"

#include "platform/core/DateTime.h"
#include "platform/db/embedded/ProcContext.h"

#include <QStringList>

namespace lw::schema {

QVector<db::ParamDef> CompanyParams()
{
    return {db::embedded::InParam(QStringLiteral("@company_id"), db::FieldType::String),
            db::embedded::InParam(QStringLiteral("@show_group"), db::FieldType::Integer, 0)};
}

// Without group the recursive half selects nothing and the result is the company alone. An unknown
// company gives an empty list.
QVector<int> ReportCompanySet(db::embedded::ProcContext& ctx, int company, bool group)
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

// Takes only integers, so the text needs no quoting: 3 and 7 give "3, 7". An empty vector gives an
// empty text.
QString SqlIdList(const QVector<int>& ids)
{
    QStringList parts;
    parts.reserve(ids.size());
    for (const int id : ids)
        parts.append(QString::number(id));
    return parts.join(QStringLiteral(", "));
}

void RefuseReportArguments(db::embedded::ProcContext& ctx)
{
    ctx.AddResultSet(db::ResultTable{});
    ctx.SetReturnValue(-1);
}

// Blank text or ALL gives a default-built list. Otherwise each number needs its semicolon, the
// last one too: "1;2;" is read and "1;2" is refused.
std::optional<ReportIdList> ParseReportIdList(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0)
        return ReportIdList{};
    if (!trimmed.endsWith(QLatin1Char(';')))
        return std::nullopt;
    ReportIdList list{false, {}};
    // The closing semicolon is cut off first, or the split would end in an empty part and fail. An
    // empty part in the middle, as in "1;;2;", refuses the whole text.
    for (const QString& part : trimmed.chopped(1).split(QLatin1Char(';'))) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        list.Ids.insert(id);
    }
    return list;
}

// Unlike ParseReportIdList it keeps order and repeats, so "3;1;3;" gives 3, 1, 3. ALL has no
// special meaning and is refused.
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

// Null, text that is not a number and a number too large for int all give nullopt.
std::optional<int> ParseReportId(const Variant& value)
{
    if (value.IsEmptyOrNull())
        return std::nullopt;
    bool ok = false;
    const int id = value.ToString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(id) : std::nullopt;
}

std::optional<double> ParseReportDate(const QString& text)
{
    try {
        return lw::ParseMDY(text.trimmed());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace lw::schema
