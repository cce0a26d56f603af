// The demo entries the financial statements need beside the landed journal: earnings of
// the prior fiscal year, and this year's transfer between the bank accounts, equipment
// bought from the bank and an owner's contribution, so every cash-flow section has a line.
#include "codes/LedgerCodes.h"

#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"
#include "platform/db/Command.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/StoredProc.h"

#include <QDate>

#include <algorithm>
#include <utility>
#include <vector>

namespace lw::schema {

namespace {

class Journal {
public:
    explicit Journal(db::Connection& connection) : FConnection(connection) {}

    Variant Call(const char* name, const std::vector<std::pair<const char*, Variant>>& values)
    {
        db::StoredProc proc(FConnection);
        proc.SetProcedureName(QString::fromLatin1(name));
        proc.Refresh();
        for (const auto& [param, value] : values)
            proc.ParamByName(QLatin1Char('@') + QLatin1String(param)).Value = value;
        proc.ExecProc();
        const Variant result = proc.ReturnValue();
        if (!result.IsEmptyOrNull() && result.ToInt() == -1)
            throw db::DatabaseError(QStringLiteral("The demo journal was refused by %1.").arg(QLatin1String(name)));
        return result;
    }

    Variant Scalar(const QString& sql, const QVector<Variant>& values = {})
    {
        db::Command command(FConnection);
        command.SetCommandText(sql);
        for (int i = 0; i < values.size(); ++i)
            command.Params(i).Value = values[i];
        db::RecordSetPtr set = command.Open();
        if (set->IsEmpty())
            return Variant::Null();
        set->First();
        return set->Fields(0).Value();
    }

    Variant Account(const char* number)
    {
        return Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = :A"), {QString::fromLatin1(number)});
    }

    // An entry of one debit and one credit line of the demo company, posted when asked.
    void Entry(TDateTime date, const char* type, const char* description, const char* debit, const char* credit, Currency amount,
               bool post)
    {
        const Variant op = Call("ae_gjh_add", {{"BRANCH_ID", 1}, {"ENTRY_DATE", Variant::FromDate(date)}, {"DESCRIPTION", description},
                                               {"OPERATION_TYPE", type}, {"LOGIN_ID", 1}, {"PROC_NAME", "ae_gjh_add"}});
        Call("ae_gjd_add", {{"OPERATION_ID", op}, {"ACCT_ID", Account(debit)}, {"DESCRIPTION", description}, {"DEBIT_AMT", amount},
                            {"EFFECTING_ACCT", Account(credit)}, {"LOGIN_ID", 1}, {"PROC_NAME", "ae_gjd_add"}});
        Call("ae_gjd_add", {{"OPERATION_ID", op}, {"ACCT_ID", Account(credit)}, {"DESCRIPTION", description}, {"CREDIT_AMT", amount},
                            {"EFFECTING_ACCT", Account(debit)}, {"LOGIN_ID", 1}, {"PROC_NAME", "ae_gjd_add"}});
        if (post)
            Call("ae_br_post_entries", {{"branch_id", 1}, {"login_id", 1}, {"type", 0}, {"operation_id", op}});
    }

private:
    db::Connection& FConnection;
};

}  // namespace

void AddFinancialDemoData(db::Connection& connection)
{
    Journal journal(connection);
    const TDateTime today = Today();
    const Variant year = journal.Scalar(QStringLiteral("SELECT START_DATE FROM AE_FISCAL_YEARS WHERE COMPANY_ID = 1"
                                                       " AND START_DATE <= :Day AND END_DATE + 1 > :Day2"),
                                        {Variant::FromDate(today), Variant::FromDate(today)});
    const TDateTime start = year.IsEmptyOrNull() ? DateToSerial(QDate(QDate::currentDate().year(), 1, 1)) : year.ToDate();
    // This year's entries fall between its start and today whatever the day.
    const auto inYear = [&](int daysAgo) { return std::max(start, today - daysAgo); };

    journal.Entry(start - 40, codes::JournalEntry, "Advisory retainer, prior year", "1020", "4100", Currency::FromInt(2400), true);
    journal.Entry(start - 30, codes::JournalEntry, "Bank service fees, prior year", "5900", "1020", Currency::FromInt(35), true);

    journal.Entry(inYear(45), codes::Transfer, "Transfer to savings", "1020", "1010", Currency::FromInt(5000), true);
    journal.Entry(inYear(33), codes::JournalEntry, "Laptop and monitor", "1500", "1020", Currency::FromInt(1650), true);
    // Left unposted: the statements' posted-only figures leave it out.
    journal.Entry(inYear(8), codes::JournalEntry, "Owner's additional capital", "1010", "3100", Currency::FromInt(3000), false);
}

}  // namespace lw::schema
