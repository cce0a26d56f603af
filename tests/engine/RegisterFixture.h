#pragma once

#include "engine/operations/AEDataProvider.h"
#include "platform/db/Connection.h"
#include "platform/db/ProcCatalog.h"
#include "support/core/Assertions.h"
#include "support/core/ScriptedBoxes.h"
#include "support/core/TerminateRecorder.h"
#include "support/core/TestScreenServices.h"
#include "support/db/TestDatabase.h"

#include <memory>

// A fresh demo database with the schema's procedures plus the ones a test adds,
// connected as its admin, with a business gateway on it.
class RegisterFixture : public lw::test::DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Without the demo company the database holds only what a test writes (login "tester").
    virtual bool WithDemo() const { return true; }
    // Test procedures are registered before the connection opens.
    virtual void RegisterTestProcedures(lw::db::ProcCatalog&) {}

    lw::test::ScriptedBoxes FBoxes;
    lw::test::TerminateRecorder FTerminations;
    lw::test::TestScreenServices FScreen{FBoxes, FTerminations};
    lw::ScreenServices* FPrevious = nullptr;
    std::unique_ptr<TAEDataProvider> FGateway;
};
