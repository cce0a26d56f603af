#pragma once

// What the ledger's custom filter dialog builds, over plain values: its fields and
// conditions, one condition line (the fragment the ledger procedure parses, and the
// line shown to the user) or the refusal, the joined fragment and the sort text.
// Typed values reach the fragment only as quoted, quote-doubled literals or as
// numbers written here.

#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

#include <QString>
#include <QStringList>
#include <optional>

class TCustomFilterBuilder {
public:
    // In the order of the dialog's field list.
    enum TField { fEntryDate, fName, fAccountNo, fDebitAmt, fCreditAmt, fCheckNumber, fReferenceNumber, fEntryNo, fEffAccountNo, fSource };
    // In the order of the condition list ("Contains" last).
    enum TCondition { cEqual, cGreater, cSmaller, cGreaterOrEqual, cSmallerOrEqual, cNotEqual, cEmpty, cNotEmpty, cContains };

    static constexpr int FieldCount = 10;

    // What the dialog holds for one condition. Value: the typed text (check number,
    // reference, entry number, an amount as typed), the chosen object's id (person,
    // account, effective account, operation type; Null when none is chosen) or the
    // date. Display: the chosen object's display text.
    struct TInput {
        int Field = -1;
        int Condition = -1;
        Variant Value = Variant::Null();
        QString Display;
    };
    struct TLine {
        QString Fragment;
        QString Shown;
    };

    static const QStringList& FieldCaptions();
    static const QStringList& ConditionCaptions();
    // The conditions a field offers: the first eight, "Contains" only for "Check
    // Number", "Reference Number" and "Entry No.".
    static QStringList ConditionsOf(int field);
    // The result column a field sorts by.
    static QString SortColumn(int field);

    // The line of one condition, or the refusal text (shown as a "Warning").
    static std::optional<QString> Build(const TInput& input, TLine& line);
    // A later entry of a multiple condition: " AND " or " OR " in front.
    static TLine Joined(const TLine& line, bool orJoin);
    // " (" + each entry's fragment and a blank + ")".
    static QString MultipleFragment(const QStringList& fragments);
    // " (" + the fragment + ")".
    static QString SingleFragment(const QString& fragment);
    // The sort column and " ASC" or " DESC" when sorting by a field, else "OPERATION_ID DESC".
    static QString SortText(bool sort, int field, bool descending);

    static const char* const IncorrectCondition;   // "You should enter correct condition."
};
