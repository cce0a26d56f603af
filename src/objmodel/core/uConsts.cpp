/*
 * Defines lookup tables of colours and captions, keyed by a letter, a class constant or position.
 * The tables start empty, and each Init function assigns whole tables, so it must run before they
 * are read and may run again without doubling rows.
 */
#include "objmodel/core/uConsts.h"

namespace uConsts {

std::vector<TAccColor> PersonKindColors;
std::vector<TObjectColor> PersonKindClassColors;
std::vector<TAccColor> AccountTypeColors;
// Filled by InitAccountTypeColors, not by InitAdjustmentStateColors.
std::vector<TAccColor> AdjustmentCaptions;
std::vector<TAccColor> AdjustmentStateColors;
std::vector<TAccColor> StatementTypeColors;

}  // namespace uConsts

using namespace uConsts;

void InitPersonKindColors()
{
    PersonKindColors = {
        {QLatin1Char('C'), RGBColor(128, 0, 0), {}},
        {QLatin1Char('V'), RGBColor(0, 128, 0), {}},
        {QLatin1Char('O'), RGBColor(128, 0, 128), {}},
        {QLatin1Char('E'), RGBColor(0, 0, 255), {}},
    };
    // The same four colours under class constants: 'C' and ClsCDECustomer both give (128, 0, 0). A
    // colour changed in one table needs the same change in the other to keep them equal.
    PersonKindClassColors = {
        {ClsCDECustomer, RGBColor(128, 0, 0)},
        {ClsCDEVendor, RGBColor(0, 128, 0)},
        {ClsCDEPayee, RGBColor(128, 0, 128)},
        {ClsCDEEmployee, RGBColor(0, 0, 255)},
    };
}

void InitAccountTypeColors()
{
    // Rows run from A to T and then jump to X, so U, V and W have none. Search by letter, not by
    // offset: position 20 holds X, not U.
    AccountTypeColors = {
        {QLatin1Char('A'), RGBColor(63, 18, 255), {}},   {QLatin1Char('B'), RGBColor(128, 0, 0), {}},
        {QLatin1Char('C'), RGBColor(128, 128, 0), {}},   {QLatin1Char('D'), RGBColor(255, 18, 255), {}},
        {QLatin1Char('E'), RGBColor(162, 128, 255), {}}, {QLatin1Char('F'), RGBColor(128, 128, 128), {}},
        {QLatin1Char('G'), RGBColor(0, 128, 128), {}},   {QLatin1Char('H'), RGBColor(255, 0, 0), {}},
        {QLatin1Char('I'), RGBColor(0, 0, 255), {}},     {QLatin1Char('J'), RGBColor(128, 0, 128), {}},
        {QLatin1Char('K'), RGBColor(0, 64, 128), {}},    {QLatin1Char('L'), RGBColor(0, 0, 90), {}},
        {QLatin1Char('M'), RGBColor(249, 113, 167), {}}, {QLatin1Char('N'), RGBColor(0, 0, 0), {}},
        {QLatin1Char('O'), RGBColor(21, 128, 255), {}},  {QLatin1Char('P'), RGBColor(0, 128, 0), {}},
        {QLatin1Char('Q'), RGBColor(255, 128, 83), {}},  {QLatin1Char('R'), RGBColor(0, 0, 128), {}},
        {QLatin1Char('S'), RGBColor(255, 0, 255), {}},   {QLatin1Char('T'), RGBColor(0, 0, 0), {}},
        {QLatin1Char('X'), RGBColor(0, 0, 0), {}},       {QLatin1Char('Y'), RGBColor(227, 128, 255), {}},
        {QLatin1Char('Z'), RGBColor(255, 128, 174), {}},
    };
    // The null QChar means no letter finds these rows. fromLatin1 reads one byte per character, so
    // captions must stay within Latin-1.
    const auto caption = [](const char* text, TColor color) { return TAccColor{QChar(), color, QString::fromLatin1(text)}; };
    // Captions repeat, so only the position tells rows apart: "Fully adjusted" stands at 0 in dark
    // red and at 3 and 7 in blue. A row inserted in the middle shifts those after it.
    AdjustmentCaptions = {
        caption("Fully adjusted", RGBColor(128, 0, 0)),
        caption("Not adjusted", RGBColor(0, 0, 128)),
        caption("Partially adjusted", RGBColor(128, 128, 0)),
        caption("Fully adjusted", RGBColor(0, 0, 255)),
        caption("Not adjusted and partially adjusted", RGBColor(0, 0, 0)),
        caption("Reconciled checks", RGBColor(0, 128, 0)),
        caption("Not reconciled checks", RGBColor(128, 0, 0)),
        caption("Fully adjusted", RGBColor(0, 0, 255)),
        caption("Not adjusted and partially adjusted", RGBColor(0, 0, 0)),
        caption("Reconciled checks", RGBColor(0, 128, 0)),
        caption("Not reconciled checks", RGBColor(128, 0, 0)),
        caption("Fully adjusted charges", RGBColor(0, 0, 255)),
        caption("Not adjusted and partially adjusted charges", RGBColor(0, 0, 0)),
    };
}

void InitAdjustmentStateColors()
{
    // Keys are the characters '1' to '4', not the numbers 1 to 4.
    AdjustmentStateColors = {
        {QLatin1Char('1'), RGBColor(0, 128, 0), {}},
        {QLatin1Char('2'), RGBColor(128, 0, 0), {}},
        {QLatin1Char('3'), RGBColor(0, 0, 255), {}},
        {QLatin1Char('4'), RGBColor(0, 0, 0), {}},
    };
}

void InitStatementTypeColors()
{
    // P and R share one colour, so only the letter tells them apart.
    StatementTypeColors = {
        {QLatin1Char('C'), RGBColor(0, 0, 255), {}},
        {QLatin1Char('P'), RGBColor(128, 0, 0), {}},
        {QLatin1Char('R'), RGBColor(128, 0, 0), {}},
    };
}
