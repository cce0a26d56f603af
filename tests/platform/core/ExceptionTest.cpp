/*
 * Checks that an exception caught through its base class still gives its message and its own class
 * name.
 */
#include "platform/core/Exception.h"
#include <gtest/gtest.h>

TEST(Exception, CarriesMessageAndClassName)
{
    try {
        throw EConvertError(QStringLiteral("'x' is not a valid integer value"));
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'x' is not a valid integer value"));
        EXPECT_EQ(e.ClassName(), QStringLiteral("EConvertError"));
    }
}
