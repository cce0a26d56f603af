#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace lw::db {

// What a single SQLite statement says about the types of its values, so the
// session can bind and read them by the declared column types: the column each
// "?" is compared with or inserted into, and for each SELECT item either a
// column it takes its type from (plain, or through SUM/MIN/MAX/…) or a CAST type.
struct SqlShape {
    QStringList Tables;              // tables and views the statement names
    QVector<QString> ParamColumns;   // per "?": the column name, or empty when unknown
    struct Item {
        QString Column;              // a column whose declared type the item has
        QString CastType;            // or the type of CAST(… AS type)
        bool MoneyOnly = false;      // SUM/AVG/TOTAL: only a money column keeps its type
    };
    QVector<Item> SelectItems;       // empty when the statement is no plain SELECT

    static SqlShape Analyze(const QString& sql);
};

}  // namespace lw::db
