#pragma once

// Writing a check: one call for a vendor's or customer's check, or, for an employee's
// or payee's, the check with the expense lines it pays.

#include "platform/core/Currency.h"
#include "platform/core/Variant.h"

#include <vector>

class TAECheck;

// An expense line of the check: the account it is spent on, its text and amount.
struct TCheckExpenseLine {
    Variant AccountID;
    Variant Description;
    Currency Amount;
};

// Writes the check as its header is set (bank account, person, number, date, amount).
// With expense lines, in one transaction: the check, the bank's credit of the whole
// amount (against the expense account when there is just one line), and a debit per
// line. Raises what the writes raise; nothing stays written then.
void WriteCheck(TAECheck& check, bool withExpenseLines, const std::vector<TCheckExpenseLine>& lines);
