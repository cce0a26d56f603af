// The main of every headless test program.
#include "support/core/TestBackend.h"
#include "support/core/TestDoubles.h"
#include "support/core/TestEnvironment.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest must have parsed --gtest_filter by now, since the exclusions are appended to
    // the filter it holds.
    lw::test::LeaveOutEmbeddedOnlyTests();
    lw::test::EnsureTestFolders();
    QCoreApplication app(argc, argv);
    ::testing::AddGlobalTestEnvironment(new lw::test::TestEnvironment);
    ::testing::UnitTest::GetInstance()->listeners().Append(new lw::test::HeadlessTestDoubles);
    // GoogleTest owns the environment and the listener added above and deletes them.
    return RUN_ALL_TESTS();
}
