#pragma once

#include "engine/registers/AEDataFilter.h"
#include "engine/registers/AERegestry.h"
#include "engine/registers/AERegestryRecord.h"
#include "engine/registers/AESorterRecord.h"

#include <memory>
#include <vector>

class TAEAccount;
class TAEOperation;
class TAECheckRegistry;
using TAECheckRegistries = std::vector<TAECheckRegistry*>;

// The show flags of the check register, each a parameter of "ae_check_registry_filter"
// sent with 1 when set (never sent when clear).
enum TAECheckShowFlag {
    csfUndeposits = 0,      // "show_undeposits"
    csfPayments = 1,        // "show_payments"
    csfDeposits = 2,        // "show_deposits"
    csfCleared = 3,         // "show_cleared"
    csfNotCleared = 4,      // "show_not_cleared"
    csfPrintable = 5,       // "show_printable"
    csfNonPrintable = 6,    // "show_nonprintable"
    csfPrintedOnly = 7,     // "show_printed_only"
    csfNonPrintedOnly = 8,  // "show_nonprinted_only"
    csfNonChecks = 9,       // "show_nonchecks"
};

class TAECheckRegistryFilter : public TAEDataFilter {
public:
    Variant effectingAccount, checkNumber, name, deposits, payments, date_from, source;   // unassigned: not sent
    Variant check_id;
    Variant date_to = Variant::Null();
    unsigned ShowFlags = 127;   // bits 0 to 9, see TAECheckShowFlag

    // The account whose rows are listed (a copy is kept); "" = every account. Resets check_id to Null.
    void SetAccount(const QString& accountId);
    const QString& Account() const { return FAccount; }
    bool HasAccount() const { return !FAccount.isEmpty(); }
    // The same for an account object (nullptr = every account).
    void SetAccount(const TAEAccount* account);

    const std::vector<TAEFilterRecord>& BuildParams() override;

private:
    QString FAccount;
};

class TAECheckRegistry;

class TAECheckRegistryRecord : public TAERegestryRecord {
public:
    explicit TAECheckRegistryRecord(TAECheckRegistry* registry);

    TDateTime ENTRY_DATE = 0;
    QString CHECK_NUMBER;
    QString REFERENCE_NO;
    int BANK_ACCOUNT = 0;
    bool STATUS = false;          // the column's value is 2
    QString NAME;
    QString SUBACCOUNT_TYPE;      // trimmed
    Variant DEPOSITS = Variant::Null();
    Variant AMOUNT = Variant::Null();
    Currency CHECK_AMOUNT;
    QString EFF_ACCOUNT;
    QString SOURCE;
    QString DESCRIPTION;
    QString OPR_DESC;
    int TO_PRINT = 0;
    QString OPERATION_ID;

    // Marks the row's entry cleared by the reconciliation entry; "ae_br_clear_check" answering 0 fails.
    void ReconcileCheck(const TAEOperation& entry) const;

    void Clear() override;
    void LoadFromDataSet(lw::db::RecordSet& dataSet) override;
};

class TAECheckSorterRecord : public TAESorterRecord {
public:
    TAECheckSorterRecord(int kind, bool descending);
};

// Checks, payments and deposits of the bank and cash accounts.
class TAECheckRegistry : public TAERegestry {
public:
    explicit TAECheckRegistry(TAEDataProvider* provider);
    ~TAECheckRegistry() override;

    TAECheckRegistryFilter* Filter() const { return FFilter.get(); }
    TAECheckRegistryRecord* GetCurrentRecord() { return static_cast<TAECheckRegistryRecord*>(TAERegestry::GetCurrentRecord()); }


private:
    std::unique_ptr<TAECheckRegistryFilter> FFilter;
    std::unique_ptr<TAECheckRegistryRecord> FRecord;
};
