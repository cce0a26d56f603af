/*
 * Answers which parts of a layout refer to the page count, from the flags held by their parsed
 * expressions.
 */
#include "platform/report/Layout.h"

namespace lw::report {

bool Item::UsesPageCount() const
{
    if (Visible.UsesPageCount || Value.UsesPageCount)
        return true;
    for (const TextPart& p : Parts)
        if (p.Insert.UsesPageCount)
            return true;
    return false;
}

bool Layout::BandsUsePageCount() const
{
    // *b is false for a band the layout left out.
    for (const auto* b : {&ReportHeader, &PageHeader, &Detail, &ReportFooter, &PageFooter})
        if (*b && (*b)->Visible.UsesPageCount)
            return true;
    for (const Group& g : Groups)
        if ((g.Header && g.Header->Visible.UsesPageCount) || (g.Footer && g.Footer->Visible.UsesPageCount))
            return true;
    return false;
}

}  // namespace lw::report
