#pragma once

// The ledger's custom filter conditions as the dialog builds them: what is chosen,
// the fragment line and the line shown, and the same condition written apart in SQL
// over the journal (l the line, h its entry) for the round trip through the ledger
// procedure. One table for the builder's test and the round trip.

#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

#include <QString>
#include <QVector>

// The database values the conditions are made of.
struct TFilterValues {
    int Person = 0;
    QString PersonName;
    int Account = 0;
    QString AccountName;
    int EffAccount = 0;
    QString EffAccountName;
    QString OperType;
    QString OperTypeName;
    lw::TDateTime Day = 0;   // a whole day
    int Entry = 0;
};

struct TFilterCase {
    QString Name;
    QString Field;       // the field's caption
    QString Condition;   // the condition's caption; empty: none chosen
    Variant Value;
    QString Display;
    QString Fragment;    // empty: refused with Shown as the warning's text
    QString Shown;
    QString Sql;         // the condition over l and h, written apart
};

QVector<TFilterCase> FilterCases(const TFilterValues& v);

// A reference with a quote in it, written on a check by the tests that look for it.
inline const QString QuotedReference = QStringLiteral("O'Neil 7");
