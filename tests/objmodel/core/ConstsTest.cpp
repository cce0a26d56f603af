/*
 * Checks the colour and caption tables that the Init functions of uConsts fill. The tables are
 * shared by all callers, so a second fill must leave the same number of rows and must not append
 * to them. The second test reads rows by index, which ties down their order as well as their
 * contents.
 */
#include "objmodel/core/uConsts.h"

#include <gtest/gtest.h>

using namespace uConsts;

TEST(Consts, FillingTwiceKeepsTheSameRows)
{
    InitPersonKindColors();
    InitAccountTypeColors();
    InitAdjustmentStateColors();
    InitStatementTypeColors();
    // A copy by value, taken between the two fills, so the second one cannot change what the
    // captions are compared with.
    const auto captions = AdjustmentCaptions;
    InitPersonKindColors();
    InitAccountTypeColors();
    InitAdjustmentStateColors();
    InitStatementTypeColors();
    EXPECT_EQ(PersonKindColors.size(), 4u);
    EXPECT_EQ(PersonKindClassColors.size(), 4u);
    EXPECT_EQ(AccountTypeColors.size(), 23u);
    EXPECT_EQ(AdjustmentCaptions.size(), 13u);
    EXPECT_EQ(AdjustmentStateColors.size(), 4u);
    EXPECT_EQ(StatementTypeColors.size(), 3u);
    for (size_t i = 0; i < captions.size(); ++i)
        EXPECT_EQ(AdjustmentCaptions[i].Caption, captions[i].Caption);
}

TEST(Consts, ColoursInThePlatformEncodingAndCaptionsByPosition)
{
    InitPersonKindColors();
    InitAccountTypeColors();
    // 0x00BBGGRR
    EXPECT_EQ(PersonKindColors[3].Code, QLatin1Char('E'));
    // Blue is the highest of the three colour bytes, so 0x00FF0000 is pure blue, and 0x00008000
    // below is green at 128.
    EXPECT_EQ(PersonKindColors[3].Color, 0x00FF0000u);
    EXPECT_EQ(PersonKindClassColors[1].ClassName, QStringLiteral("CDEVendor"));
    EXPECT_EQ(PersonKindClassColors[1].Color, 0x00008000u);
    EXPECT_EQ(AccountTypeColors[0].Code, QLatin1Char('A'));
    EXPECT_EQ(AccountTypeColors[0].Color, 0x00FF123Fu);
    EXPECT_EQ(AccountTypeColors[22].Code, QLatin1Char('Z'));
    // "Fully adjusted" at rows 0, 3 and 7, in two colours.
    for (int row : {0, 3, 7})
        EXPECT_EQ(AdjustmentCaptions[size_t(row)].Caption, QStringLiteral("Fully adjusted"));
    EXPECT_EQ(AdjustmentCaptions[0].Color, RGBColor(128, 0, 0));
    EXPECT_EQ(AdjustmentCaptions[3].Color, RGBColor(0, 0, 255));
    EXPECT_EQ(AdjustmentCaptions[12].Caption, QStringLiteral("Not adjusted and partially adjusted charges"));
}
