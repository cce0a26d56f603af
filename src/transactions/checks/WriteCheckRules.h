#pragma once

// What the Write Check window checks on OK after the date, as plain values.

#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

#include <QString>
#include <QVector>
#include <optional>

// One row of the expense split.
struct TWriteCheckRow {
    QString Account;                       // the account's text; empty when none is chosen
    Variant AccountID = Variant::Null();
    Variant Value = Variant::Null();       // Null when the amount was cleared
    QString AccType;                       // the account's type code
};

struct TWriteCheckInput {
    QString CheckNumber;                   // as typed
    QString AccountID;                     // the bank account; empty when none is chosen
    Variant AccountStatus = Variant::Null();
    QString PersonClass;                   // "$ClassName" of the pay-to; empty when none is chosen
    QString PersonID;
    Currency Amount;
    lw::TDateTime Date = 0;
    QVector<TWriteCheckRow> Rows;          // read only for employees and payees
};

struct TWriteCheckRefusal {
    QString Text;                          // shown in a "Warning" box
    const char* Focus = nullptr;           // objectName of the control to focus, if any
};

// True for the persons whose check carries an expense split.
bool IsSplitPerson(const QString& className);
// The first refusal, none when the check may be written.
std::optional<TWriteCheckRefusal> CheckWriteCheck(const TWriteCheckInput& input);
