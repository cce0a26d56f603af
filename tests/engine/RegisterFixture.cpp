/*
 * Opens a database on disk, installs the test's screen services and then builds the gateway;
 * teardown drops the gateway before the earlier services return.
 */
#include "RegisterFixture.h"

void RegisterFixture::SetUp()
{
    OpenDatabase({.Demo = WithDemo(),
                  .InMemory = false,
                  .ExtraProcedures = [this](lw::db::ProcCatalog& catalog) { RegisterTestProcedures(catalog); }});
    FPrevious = lw::SetScreenServices(&FScreen);
    FGateway = std::make_unique<TAEDataProvider>(Connection());
}

void RegisterFixture::TearDown()
{
    FGateway.reset();
    lw::SetScreenServices(FPrevious);
}
