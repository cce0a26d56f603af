#pragma once

#include "engine/operations/AEDataProvider.h"
#include "platform/core/Variant.h"
#include "platform/db/Connection.h"
#include "platform/db/ProcCatalog.h"
#include "support/core/Assertions.h"
#include "support/core/ScriptedBoxes.h"
#include "support/core/TerminateRecorder.h"
#include "support/core/TestScreenServices.h"
#include "support/db/TestDatabase.h"

#include <functional>
#include <memory>

// The demo database, connected as its admin, with a gateway on it. Tests may add
// procedures of their own (stand-ins that fail on purpose) before SetUp connects.
class EngineTest : public lw::test::DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The demo's journal is emptied for the tests that count from a blank ledger.
    bool FKeepDemoJournal = false;
    // The login connected; empty for the demo's admin.
    QString FLogin;
    // Registers extra procedures on the test's catalogue (call from a SetUp override
    // before EngineTest::SetUp).
    std::function<void(lw::db::ProcCatalog&)> FExtraProcedures;

    TAEDataProvider& Gateway() { return *FGateway; }
    QString AccountId(const char* number);   // the id of an account of the demo chart by its number
    QString PersonId(const char* code);      // the id of a demo person by its code
    // The ledger's invariants: every posted entry balances and the trial balance of
    // the posted entries is exactly zero; every entry has at least two lines.
    void ExpectLedgerSound();

    lw::test::ScriptedBoxes FBoxes;
    lw::test::TerminateRecorder FTerminations;
    lw::test::TestScreenServices FScreen{FBoxes, FTerminations};
    lw::ScreenServices* FPrevious = nullptr;
    std::unique_ptr<TAEDataProvider> FGateway;
};
