#pragma once

// The report sources through the real call path on the demo database: a call by
// argument names and its rows read back by column name.

#include "platform/core/DateTime.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/StoredProc.h"
#include "support/db/TestDatabase.h"

#include <QMap>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace lw::schema {

using ReportRow = QMap<QString, Variant>;
using ReportArgs = QVector<std::pair<const char*, Variant>>;

struct ReportAnswer {
    int Return = 0;
    bool HasSet = false;   // a result set came back
    QVector<ReportRow> Rows;
};

using Row = ReportRow;
using Args = ReportArgs;
using Answer = ReportAnswer;

class ReportSourceTest : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        OpenDatabase({.Demo = true});
        FToday = std::floor(Today());
    }

    ReportAnswer Run(const QString& proc, const ReportArgs& args)
    {
        db::StoredProc call(Connection());
        call.SetProcedureName(proc);
        call.Refresh();
        for (const auto& [name, value] : args)
            call.ParamByName(QLatin1Char('@') + QLatin1String(name)).Value = value;
        ReportAnswer answer;
        try {
            db::RecordSetPtr set = call.Open();
            answer.HasSet = true;
            for (set->First(); !set->Eof(); set->Next()) {
                ReportRow row;
                for (int i = 0; i < set->FieldCount(); ++i)
                    row.insert(set->Fields(i).Name(), set->Fields(i).Value());
                answer.Rows.append(row);
            }
        } catch (const db::DatabaseError&) {
        }
        answer.Return = call.ReturnValue().IsEmptyOrNull() ? 0 : call.ReturnValue().ToInt();
        return answer;
    }
    // The rows of a call that must succeed.
    QVector<ReportRow> Rows(const QString& proc, const ReportArgs& args)
    {
        const ReportAnswer answer = Run(proc, args);
        EXPECT_EQ(answer.Return, 0) << proc.toStdString();
        return answer.Rows;
    }
    static QString Mdy(double day) { return FormatMDY(day); }
    int Person(const char* code)
    {
        return Scalar(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = :C"), {QString::fromLatin1(code)}).ToInt();
    }
    // The day after every demo entry: the demo's documents carry dates of this calendar year.
    double LastDay()
    {
        return std::max(FToday, std::floor(Scalar(QStringLiteral("SELECT MAX(ENTRY_DATE) FROM AE_GJ_HEADERS")).ToDouble()));
    }
    // What an aging row says the person owes: the buckets less the unapplied payments.
    static Currency Owed(const ReportRow& r)
    {
        return r["P0_30_ARREARS"].ToCurrency() + r["P31_60_ARREARS"].ToCurrency() + r["P61_90_ARREARS"].ToCurrency()
               + r["PGREATER_90_ARREARS"].ToCurrency() - r["UNAPPLIED_PAYMENTS"].ToCurrency();
    }
    // The person's balance on accounts of a type, lines dated up to the day: `growing` is the
    // side that adds ("DEBIT" on receivables, "CREDIT" on payables).
    Currency SqlPersonBalance(const char* accountType, const char* growing, int person, double asOf)
    {
        const QLatin1String plus(growing);
        const QLatin1String minus(plus == QLatin1String("DEBIT") ? "CREDIT" : "DEBIT");
        return Scalar(QStringLiteral("SELECT CAST(COALESCE(SUM(COALESCE(l.%1, 0) - COALESCE(l.%2, 0)), 0) AS MONEY)"
                                     " FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
                                     " JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = l.ACCOUNT_ID"
                                     " WHERE h.STATUS = 1 AND a.TYPE = '%3' AND COALESCE(l.SUBACCOUNT_ID, h.SUBACCOUNT_ID) = :P"
                                     " AND h.ENTRY_DATE < :D")
                          .arg(plus, minus, QLatin1String(accountType)),
                      {person, Variant::FromDate(asOf + 1)})
            .ToCurrency();
    }

    double FToday = 0;
};

}  // namespace lw::schema
