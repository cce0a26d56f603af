#pragma once

// The report sources through the real call path on the demo database: a call by
// argument names and its rows read back by column name.

#include "platform/core/DateTime.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/StoredProc.h"
#include "support/db/TestDatabase.h"

#include <QMap>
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

    double FToday = 0;
};

}  // namespace lw::schema
