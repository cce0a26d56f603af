/*
 * Gives each test its own passed and failed message, both pointing back at the test.
 */
#include "engine/tests/Test.h"

TTest::TTest(TAEDataProvider& gateway)
    : FProvider(gateway), FPassedMessage(std::make_unique<TTestMessage>(this)),
      FFailedMessage(std::make_unique<TTestMessage>(this))
{
}

TTest::~TTest() = default;
