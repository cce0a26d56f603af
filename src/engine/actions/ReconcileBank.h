#pragma once

// Reconciling a bank account: the rows of its check registers the user cleared, and the
// difference to the statement posted against another account.

#include "engine/registers/AECheckRegistry.h"
#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"

class TAEAccount;

// Writes the "RA" entry of the difference between bankAccount and otherAccount and
// marks the selected rows of every register (and the entry itself) cleared by it, in
// one transaction; a failure is rolled back and raised. The entry is dated entryDate
// (the statement date the window checked). The argument types keep the order: the
// registers before the difference do not compile.
void ReconcileBank(TAEAccount* bankAccount, TAEAccount* otherAccount, Currency difference, const TAECheckRegistries& registries,
                   lw::TDateTime entryDate);
