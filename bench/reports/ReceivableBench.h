#pragma once

// The receivable reports' books, written in bulk with SQL: the accounts, the customers,
// and rounds of one charge and one payment per customer.
#include "../BenchTables.h"

#include <tuple>

namespace bench {

struct ReceivableBench : TablesBench {
    // The company, its receivable, sales and cash accounts, and `customers` customers.
    void AddCustomers(int customers)
    {
        Run(QStringLiteral("INSERT INTO COMPANY (ID, NAME) VALUES (1, 'Bench')"));
        Run(QStringLiteral("INSERT INTO CHART_OF_ACCOUNTS (ACCOUNT_ID, ACCOUNT, DESCRIPTION, TYPE, PLUS_SIDE, COMPANY_ID) VALUES"
                           " (1, '1200', 'Receivable', 'R', 'D', 1), (2, '4100', 'Sales', 'I', 'C', 1), (3, '1050', 'Cash', 'C', 'D', 1)"));
        Run(QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1)"
                           " INSERT INTO V_CUSTOMERS (COMPANY_ID, CODE, NAME, ACCOUNT_ID) SELECT 1, 'C' || I, 'Customer ' || I, 1 FROM N")
                .arg(customers));
    }

    // Round k: per customer a charge (debit receivable) and a payment (credit receivable) of
    // the same amount. Entry ids are laid out per round: charges then payments, one per
    // customer each. Answers the id before the round's first charge.
    int AddRound(int k, int customers)
    {
        const int charges = 2 * k * customers;
        const int payments = charges + customers;
        Run(QStringLiteral("INSERT INTO AE_GJ_HEADERS (ID, BRANCH_ID, ENTRY_DATE, OPERATION_TYPE, SUBACCOUNT_ID, STATUS)"
                           " SELECT %1 + ROWID, 1, 46000 + %2, 'JR', ID, 1 FROM AE_PERSONS WHERE PERSON_TYPE = 'C'")
                .arg(charges).arg(k * 30));
        Run(QStringLiteral("INSERT INTO AE_GJ_HEADERS (ID, BRANCH_ID, ENTRY_DATE, OPERATION_TYPE, SUBACCOUNT_ID, STATUS)"
                           " SELECT %1 + ROWID, 1, 46000 + %2, 'PR', ID, 1 FROM AE_PERSONS WHERE PERSON_TYPE = 'C'")
                .arg(payments).arg(k * 30 + 5));
        for (const auto& [first, debit, credit] : {std::tuple{charges, 1, 2}, std::tuple{payments, 3, 1}}) {
            Run(QStringLiteral("INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT, SUBACCOUNT_ID)"
                               " SELECT ID, %2, 1000000, CASE %2 WHEN 1 THEN SUBACCOUNT_ID END FROM AE_GJ_HEADERS"
                               " WHERE ID > %1 AND ID <= %1 + %3")
                    .arg(first).arg(debit).arg(customers));
            Run(QStringLiteral("INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, CREDIT, SUBACCOUNT_ID)"
                               " SELECT ID, %2, 1000000, CASE %2 WHEN 1 THEN SUBACCOUNT_ID END FROM AE_GJ_HEADERS"
                               " WHERE ID > %1 AND ID <= %1 + %3")
                    .arg(first).arg(credit).arg(customers));
        }
        return charges;
    }
};

}  // namespace bench
