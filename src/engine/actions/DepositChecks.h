#pragma once

// Depositing checks: the rows of the check register the user selected go into one bank
// account.

#include "platform/core/DateTime.h"

#include <QString>

class TAEAccount;
class TAECheckRegistry;

// Deposits the selected rows into depositAccount: one "DT" entry per company and
// account the money is held on, each check marked deposited and linked to its entry
// (adjustment type 3), all in one transaction. A failure is rolled back and raised;
// the gateway's company is put back in every case.
void DepositChecks(TAEAccount* depositAccount, TAECheckRegistry& registry, lw::TDateTime depositDate, const QString& memo);
