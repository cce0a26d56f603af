#pragma once

#include "RegisterFixture.h"

#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"

#include <QVector>

// An empty ledger the tests fill row by row: accounts, persons, entries with their
// lines, checks, adjustments and clearing marks, all in company 1 unless told.
class LedgerFixture : public RegisterFixture {
protected:
    bool WithDemo() const override { return false; }
    void SetUp() override;

    struct Line {
        int Account;
        Currency Debit;    // 0 with Credit set = a credit line
        Currency Credit;
        int Person = 0;
    };

    int Account(const QString& number, const QString& type);
    int Person(const QString& type, const QString& name, int account);
    // A live entry; answers its id.
    int Entry(lw::TDateTime date, const QString& operationType, const QVector<Line>& lines, int person = 0,
              const QString& sourceType = QString(), const QString& sourceNumber = QString(), int branch = 1);
    // A written ('P') or received ('R') check with its entry; answers the check's id.
    int Check(char kind, const QString& number, int bank, int effecting, int person, Currency amount, int toPrint, lw::TDateTime date,
              int branch = 1);
    int CheckOperation(int check);
    int Adjust(int type, Currency amount, int source, int destination);
    void Clear(int operation, int reconciliation);

    static Currency Money(int units) { return Currency::FromInt(units); }
    lw::TDateTime FToday = 46000;   // a fixed day
};
