/*
 * Builds the table of cases for the custom filter: what is entered for a field, and what must come
 * out. An accepted case carries the condition on the gjh, gjd, cr and ot aliases, the readable
 * text, and the same condition written for the h and l tables, so that both can be compared. A
 * refused case has a message in place of the readable text and no conditions. The IDs, names and
 * day come from the caller's values, which are first turned into the texts the rows are assembled
 * from.
 */
#include "CustomFilterCases.h"

namespace {

// The one place that formats days for this table, so the condition and the readable text of a case
// show a day alike.
QString Mdy(lw::TDateTime day)
{
    return lw::FormatMDY(day);
}

// The entry's check-register row's reference, as the ledger names it: its first row's.
const QString Reference = QStringLiteral("(SELECT c.REFERENCE_NO FROM AE_CHECK_REGISTER c WHERE c.OPERATION_ID = h.ID ORDER BY c.ID LIMIT 1)");
// The line's person, else its entry's.
const QString Person = QStringLiteral("(CASE WHEN l.SUBACCOUNT_ID IS NOT NULL THEN l.SUBACCOUNT_ID ELSE h.SUBACCOUNT_ID END)");

}  // namespace

// Some fields have rules of their own that the rows pin down. A reference matches the entry's
// source number or, for type CR, the register's reference. A check number adds the CR type for
// "Equal to" and "Contains" but not for "Not empty". A quote is doubled in both conditions, as in
// 'O''Neil 7', and stays single in the readable text.
QVector<TFilterCase> FilterCases(const TFilterValues& v)
{
    const QString day = Mdy(v.Day);
    // A day is matched as a range that includes its start and excludes the start of the next day,
    // so entries with a time of day are found too. "Not equal to" is the exact opposite: before
    // the day, or from the next day on.
    const QString next = Mdy(v.Day + 1);
    // The h conditions compare dates as plain day numbers. With a Day of 45000 the range runs from
    // 45000 up to but not including 45001, so an entry at 45000.75 is inside. Day must be a whole
    // number: the format rounds, and 45000.75 would become 45001.
    const QString from = QString::number(v.Day, 'f', 0);
    const QString to = QString::number(v.Day + 1, 'f', 0);
    // The gjd condition puts the person's ID in quotes, while the h and l condition uses it as a
    // bare number. Account IDs are bare in both, so the quoting must be kept per field.
    const QString person = QString::number(v.Person);
    const QString account = QString::number(v.Account);
    const QString eff = QString::number(v.EffAccount);
    // Serves twice: as the text typed into the filter and as the number expected in the
    // conditions.
    const QString entry = QString::number(v.Entry);
    // The added 0.75 is 18:00. The expected texts are made from Day alone, so a time that slipped
    // into a condition would show up as a difference.
    const Variant date = Variant::FromDate(v.Day + 0.75);   // a time of day is no part of the condition
    // The columns are caption, field, operator, value, the value's display name, expected
    // condition, expected text or message, and the h and l condition. Amounts in the last column
    // are ten thousand times the typed ones: "1,850.00" is 1850 in the first condition and
    // 18500000 in the last, "146.75" becomes 1467500. "Empty" and "Not empty" ignore the value, so
    // the "0.00" given with one of them appears nowhere. A null account is refused even with
    // "Empty", since the account check applies whatever the operator.
    return {
        // Every field with "Equal to".
        {"a day, whatever the time", "Entry Date", "Equal to", date, {},
         QStringLiteral("'%1' <= gjh.ENTRY_DATE and gjh.ENTRY_DATE <'%2'").arg(day, next), QStringLiteral("'Entry Date' = '%1'").arg(day),
         QStringLiteral("h.ENTRY_DATE >= %1 AND h.ENTRY_DATE < %2").arg(from, to)},
        {"a person, quoted", "Name", "Equal to", v.Person, v.PersonName, QStringLiteral("gjd.SUBACCOUNT_ID ='%1'").arg(person),
         QStringLiteral("'Name' = '%1'").arg(v.PersonName), Person + QStringLiteral(" = ") + person},
        {"an account, a number", "Account No.", "Equal to", v.Account, v.AccountName, QStringLiteral("gjd.ACCOUNT_ID =%1").arg(account),
         QStringLiteral("'Account No.' = '%1'").arg(v.AccountName), QStringLiteral("l.ACCOUNT_ID = ") + account},
        {"a debit typed with grouping", "Debit Amt", "Equal to", "1,850.00", {}, "gjd.DEBIT_AMOUNT =1850", "'Debit Amt' = 1,850.00",
         "l.DEBIT = 18500000"},
        {"a credit with cents", "Credit Amt", "Equal to", "146.75", {}, "gjd.CREDIT_AMOUNT =146.75", "'Credit Amt' = 146.75",
         "l.CREDIT = 1467500"},
        {"a check number of a check", "Check Number", "Equal to", "1001", {}, "gjh.SOURCE_NUMBER ='1001' and gjh.SOURCE_TYPE ='CR'",
         "'Check Number' = '1001'", "h.SOURCE_NUMBER = '1001' AND h.SOURCE_TYPE = 'CR'"},
        {"a reference with a quote", "Reference Number", "Equal to", QuotedReference, {},
         "(gjh.SOURCE_NUMBER = 'O''Neil 7' or (gjh.SOURCE_TYPE ='CR' and cr.REFERENCE_NO = 'O''Neil 7'))",
         "'Reference Number' = 'O'Neil 7'",
         QStringLiteral("(h.SOURCE_NUMBER = 'O''Neil 7' OR (h.SOURCE_TYPE = 'CR' AND %1 = 'O''Neil 7'))").arg(Reference)},
        {"a source number as reference", "Reference Number", "Equal to", "RP-0301", {},
         "(gjh.SOURCE_NUMBER = 'RP-0301' or (gjh.SOURCE_TYPE ='CR' and cr.REFERENCE_NO = 'RP-0301'))", "'Reference Number' = 'RP-0301'",
         QStringLiteral("(h.SOURCE_NUMBER = 'RP-0301' OR (h.SOURCE_TYPE = 'CR' AND %1 = 'RP-0301'))").arg(Reference)},
        {"an entry number", "Entry No.", "Equal to", entry, {}, QStringLiteral("gjh.OPERATION_ID =%1").arg(entry),
         QStringLiteral("'Entry No.' = %1").arg(entry), QStringLiteral("h.ID = ") + entry},
        {"an effective account", "Effective Account No.", "Equal to", v.EffAccount, v.EffAccountName,
         QStringLiteral("gjd.EFFECTING_ACCOUNT =%1").arg(eff), QStringLiteral("'Effective Account No.' = '%1'").arg(v.EffAccountName),
         QStringLiteral("l.EFFECTING_ACCOUNT_ID = ") + eff},
        {"a source", "Source", "Equal to", v.OperType, v.OperTypeName, QStringLiteral("ot.TYPE ='%1'").arg(v.OperType),
         QStringLiteral("'Source' = '%1'").arg(v.OperTypeName), QStringLiteral("h.OPERATION_TYPE = '%1'").arg(v.OperType)},
        // Each operator on an amount.
        {"debit above", "Debit Amt", "Greater than", "500", {}, "gjd.DEBIT_AMOUNT >500", "'Debit Amt' > 500", "l.DEBIT > 5000000"},
        {"debit below", "Debit Amt", "Smaller than", "200.5", {}, "gjd.DEBIT_AMOUNT <200.5", "'Debit Amt' < 200.5", "l.DEBIT < 2005000"},
        {"debit at least", "Debit Amt", "Greater than or equal to", "1850", {}, "gjd.DEBIT_AMOUNT >=1850", "'Debit Amt' >= 1850",
         "l.DEBIT >= 18500000"},
        {"debit at most", "Debit Amt", "Smaller than or equal to", "146.75", {}, "gjd.DEBIT_AMOUNT <=146.75", "'Debit Amt' <= 146.75",
         "l.DEBIT <= 1467500"},
        {"debit other than", "Debit Amt", "Not equal to", "180", {}, "gjd.DEBIT_AMOUNT <>180", "'Debit Amt' <> 180", "l.DEBIT <> 1800000"},
        {"entries from one on", "Entry No.", "Greater than or equal to", entry, {}, QStringLiteral("gjh.OPERATION_ID >=%1").arg(entry),
         QStringLiteral("'Entry No.' >= %1").arg(entry), QStringLiteral("h.ID >= ") + entry},
        // "Empty" and "Not empty".
        {"no credit", "Credit Amt", "Empty", "0.00", {}, "gjd.CREDIT_AMOUNT IS NULL", "'Credit Amt' Empty ", "l.CREDIT IS NULL"},
        {"any effective account", "Effective Account No.", "Not empty", v.EffAccount, v.EffAccountName,
         "gjd.EFFECTING_ACCOUNT IS NOT NULL", "'Effective Account No.' Not Empty ", "l.EFFECTING_ACCOUNT_ID IS NOT NULL"},
        {"any source number", "Check Number", "Not empty", "", {}, "gjh.SOURCE_NUMBER IS NOT NULL", "'Check Number' Not Empty ",
         "h.SOURCE_NUMBER IS NOT NULL"},
        {"no reference", "Reference Number", "Empty", "", {},
         "(gjh.SOURCE_NUMBER IS NULL or (gjh.SOURCE_TYPE ='CR' and cr.REFERENCE_NO IS NULL))", "'Reference Number' Empty ",
         QStringLiteral("(h.SOURCE_NUMBER IS NULL OR (h.SOURCE_TYPE = 'CR' AND %1 IS NULL))").arg(Reference)},
        // "Contains": the typed "%" and "_" stay wildcards.
        {"a check number containing", "Check Number", "Contains", "1_0", {}, "gjh.SOURCE_NUMBER LIKE'%1_0%' and gjh.SOURCE_TYPE ='CR'",
         "'Check Number' Contains '1_0'", "h.SOURCE_NUMBER LIKE '%1_0%' AND h.SOURCE_TYPE = 'CR'"},
        {"a reference containing", "Reference Number", "Contains", "neil", {},
         "(gjh.SOURCE_NUMBER LIKE '%neil%' or (gjh.SOURCE_TYPE ='CR' and cr.REFERENCE_NO LIKE '%neil%'))",
         "'Reference Number' Contains '%neil%'",
         QStringLiteral("(h.SOURCE_NUMBER LIKE '%neil%' OR (h.SOURCE_TYPE = 'CR' AND %1 LIKE '%neil%'))").arg(Reference)},
        {"an entry number containing", "Entry No.", "Contains", "1", {}, "gjh.OPERATION_ID LIKE'%1%'", "'Entry No.' Contains '%1%'",
         "CAST(h.ID AS TEXT) LIKE '%1%'"},
        // The day range's opposite, and a plain comparison of dates.
        {"any other day", "Entry Date", "Not equal to", date, {},
         QStringLiteral("('%1' > gjh.ENTRY_DATE or gjh.ENTRY_DATE >='%2')").arg(day, next), QStringLiteral("'Entry Date' <> '%1'").arg(day),
         QStringLiteral("(h.ENTRY_DATE < %1 OR h.ENTRY_DATE >= %2)").arg(from, to)},
        {"after a day began", "Entry Date", "Greater than", date, {}, QStringLiteral("gjh.ENTRY_DATE >'%1'").arg(day),
         QStringLiteral("'Entry Date' > '%1'").arg(day), QStringLiteral("h.ENTRY_DATE > ") + from},
        // Refusals.
        {"an amount that is no number", "Debit Amt", "Equal to", "1,5x", {}, {}, "You should enter correct condition.", {}},
        {"an entry number that is no number", "Entry No.", "Smaller than", "12a", {}, {}, "You should enter correct condition.", {}},
        {"no condition", "Debit Amt", "", "5", {}, {}, "You should enter correct condition.", {}},
        {"a name without a person", "Name", "Equal to", Variant::Null(), {}, {}, "You should enter person name.", {}},
        {"an account without an account", "Account No.", "Empty", Variant::Null(), {}, {}, "You should enter account.", {}},
        {"no effective account", "Effective Account No.", "Equal to", Variant::Null(), {}, {}, "You should enter effective account.", {}},
    };
}
