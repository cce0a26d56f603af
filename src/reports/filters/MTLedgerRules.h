#pragma once

// What the master transaction ledger and its dialogs decide, over plain values: the
// filter values of each view, what counts as filtered, the pop-up menu's enabling,
// the account filter's choices, ticks and client filter.

#include "platform/core/Variant.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

// The filter values of one view, named after the ledger procedure's parameters; Null
// is no condition. AccountType is held by the account view only (from its account
// filter), CustomFilter by the general view only.
struct TLedgerValues {
    Variant AccountID = Variant::Null();
    Variant AccountType = Variant::Null();
    Variant CheckNumber = Variant::Null();
    Variant RefNumber = Variant::Null();
    Variant PersonID = Variant::Null();
    Variant PersonType = Variant::Null();
    Variant EntryNo = Variant::Null();
    Variant ShowGrouped = Variant::Null();
    Variant Debit = Variant::Null();
    Variant Credit = Variant::Null();
    Variant OperationType = Variant::Null();
    Variant CustomFilter = Variant::Null();
    Variant ShowVoid = Variant::Null();
};

// The view's own values Null: the general view's all of them, the account view's all
// but its account filter's choice (AccountID, AccountType).
void ResetLedgerValues(TLedgerValues& values, bool generalView);
// True when one of the view's own values is set (dates, show_posted and the account
// filter's choice do not count).
bool HasOwnValues(const TLedgerValues& values, bool generalView);

// The parameter names of "ae_mtl_filter" as each view sends them, and their values in that order.
extern const char* const GeneralViewParams;
extern const char* const AccountViewParams;

// The pop-up menu of the current row.
struct TLedgerMenu {
    bool Log = false, Print = false, Void = false, Reverse = false, GoToSource = false, Grouped = false;
};
// hasRows: the active view has rows; postedDate and operType the current row's.
TLedgerMenu LedgerMenu(bool hasRows, const Variant& postedDate, const QString& operType, const Variant& showVoid,
                       const std::function<bool()>& logAllowed);

// The account filter's choice of a row by its HELPID: 1-4 every person of a kind,
// 5 an account type, 6-9 one person, 10 one account.
struct TAccountChoice {
    Variant AccountID = Variant::Null();
    Variant AccountType = Variant::Null();
    Variant PersonID = Variant::Null();
    Variant PersonType = Variant::Null();
};
TAccountChoice AccountChoiceOf(int helpId, const QString& type, const Variant& id);

// The grid's client filter for the ticked codes in list order: the header rows
// always, then each code as a literal (a quote doubled).
QString AccountFilterText(const QStringList& tickedCodes);
// The ticks of count items from the stored "AccFilter" digits; every item ticked when
// the value is missing or shorter than the list.
QVector<bool> AccountFilterTicks(const Variant& stored, int count);
QString AccountFilterDigits(const QVector<bool>& ticks);

// "Entry number should be integer." unless the text is empty or an integer.
bool EntryNumberValid(const QString& text);
