// Every register opens with its filter on the demo company's books.
#include "RegisterFixture.h"

#include "engine/registers/AEAdjustmentRegistry.h"
#include "engine/registers/AECheckRegistry.h"
#include "engine/registers/AEOperationRegistry.h"
#include "engine/registers/AEPersonBalanceRegistry.h"
#include "engine/registers/AEPrintedCheckRegistry.h"
#include "engine/registers/AEStatementOfAccountRegistry.h"

namespace {

// Opens six registers on one gateway with their filters enabled and walks each from its first row
// to its last, checking that the selection flags match the row count and that every position
// yields a record.
class DemoRegistersTest : public RegisterFixture {};

TEST_F(DemoRegistersTest, EveryRegisterOpensWithItsFilterOnTheDemoBooks)
{
    TAEOperationRegistry operations(FGateway.get());
    TAECheckRegistry checks(FGateway.get());
    TAEAdjustmentRegistry adjustments(FGateway.get());
    TAEStatementOfAccountRegistry statements(FGateway.get());
    TAEPrintedCheckRegistry printed(FGateway.get());
    TAEPersonBalanceRegistry balances(FGateway.get());
    balances.Filter()->account_type = QStringLiteral("R");
    // With account type R the balance register should list one row for each active customer. The
    // count must be above 0, or an empty register would pass too.
    const int customers = Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_PERSONS WHERE PERSON_TYPE = 'C' AND ACTIVE = 1")).ToInt();
    ASSERT_GT(customers, 0);
    struct Case {
        TAERegestry* reg;
        int rows;   // -1: as many as the books hold
    };
    const Case cases[] = {{&operations, -1}, {&checks, -1}, {&adjustments, -1}, {&statements, -1}, {&printed, 0}, {&balances, customers}};
    for (const Case& c : cases) {
        c.reg->Filter()->SetEnabled(true);
        c.reg->Open();
        EXPECT_EQ(c.reg->SelectionCount(), c.reg->GetRecordCount()) << c.reg->ProcedureName().toStdString();
        // Only -1 skips the exact count. The 0 given for printed checks is a real expectation,
        // that the demo books hold none.
        if (c.rows >= 0) {
            EXPECT_EQ(c.reg->GetRecordCount(), c.rows) << c.reg->ProcedureName().toStdString();
        }
        for (int i = 0; i < c.reg->GetRecordCount(); ++i) {
            c.reg->GoTo(i);
            ASSERT_NE(c.reg->GetCurrentRecord(), nullptr);
        }
    }
}

}  // namespace
