#pragma once

// Receiving payments: one check, or one per customer of a split payment, each to its
// own company.

#include <memory>
#include <vector>

class TAECheck;
class TAEDataProvider;

// Receives each check, as its header is set, under the company it names, in one
// transaction. The gateway sends its own company with every call, so it is switched to
// each check's and put back afterwards, failed or not. Raises what the writes raise;
// nothing stays written then.
void ReceivePayments(TAEDataProvider& gateway, const std::vector<std::unique_ptr<TAECheck>>& checks);
