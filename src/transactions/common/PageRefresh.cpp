/*
 * Holds one dirty record per tab page and passes the loading on to two callbacks. No flag is
 * cleared here once a callback returns, so a page that its callback leaves dirty is still dirty at
 * the next show.
 */
#include "transactions/common/PageRefresh.h"

TRefreshInspector::TRefreshInspector(QObject* /*window*/, int pageCount)
{
    Reset(pageCount);
}

TRefreshInspector::~TRefreshInspector() = default;

void TRefreshInspector::InvalidateAll(int pageIndex)
{
    if (!FOnRefresh)
        return;
    // Marked before the callback runs, so the flag it clears on its own page stays cleared.
    SetAllDirty(true);
    if (TPage* page = GetPage(pageIndex))
        FOnRefresh(*this, *page);
}

void TRefreshInspector::PageShown(int pageIndex)
{
    if (!FOnShow)
        return;
    if (TPage* page = GetPage(pageIndex))
        FOnShow(*this, *page);
}

TPage* TRefreshInspector::GetPage(int index) const
{
    return index >= 0 && index < GetCount() ? FPages[size_t(index)].get() : nullptr;
}

void TRefreshInspector::SetAllDirty(bool dirty)
{
    for (const auto& page : FPages)
        page->SetDirty(dirty);
}

void TRefreshInspector::Reset(int pageCount)
{
    FPages.clear();
    for (int i = 0; i < pageCount; ++i)
        FPages.push_back(std::make_unique<TPage>(i, true));
}

void TRefreshInspector::AddPage(std::unique_ptr<TPage> page)
{
    if (page)
        FPages.push_back(std::move(page));
}
