#pragma once

// Per-tab-page "must load" flags of a tabbed window, with the window's two loaders.

#include <functional>
#include <memory>
#include <vector>

class QObject;

// One tab page: its index in the page control and whether its data must be loaded
// before it is shown.
class TPage {
public:
    explicit TPage(int pageIndex = 0, bool dirty = true) : FPageIndex(pageIndex), FDirty(dirty) {}

    int PageIndex() const { return FPageIndex; }
    void SetPageIndex(int index) { FPageIndex = index; }
    bool Dirty() const { return FDirty; }
    void SetDirty(bool dirty) { FDirty = dirty; }

private:
    int FPageIndex;
    bool FDirty;
};

class TRefreshInspector;

// A window's loader of one page; it clears the page's flag itself.
using TRefreshPageEvent = std::function<void(TRefreshInspector& inspector, TPage& page)>;

// Keeps one dirty flag per tab page and calls back into its window to load one; it
// never loads anything itself.
class TRefreshInspector {
public:
    // pageCount dirty records numbered 0 to pageCount - 1; the window is not kept.
    TRefreshInspector(QObject* window, int pageCount);
    virtual ~TRefreshInspector();
    TRefreshInspector(const TRefreshInspector&) = delete;
    TRefreshInspector& operator=(const TRefreshInspector&) = delete;

    // Loads the page unconditionally.
    void SetOnRefresh(TRefreshPageEvent event) { FOnRefresh = std::move(event); }
    // Loads the page when it is dirty.
    void SetOnShow(TRefreshPageEvent event) { FOnShow = std::move(event); }

    // With a refresh callback: every page dirty, then the given page loaded. Without
    // one nothing changes.
    virtual void InvalidateAll(int pageIndex);
    // With a show callback: the callback decides for the given page.
    virtual void PageShown(int pageIndex);

    // nullptr outside 0 to GetCount() - 1.
    TPage* GetPage(int index) const;
    int GetCount() const { return int(FPages.size()); }
    void SetAllDirty(bool dirty);
    // Replaces every record by pageCount new dirty ones.
    void Reset(int pageCount);
    // Appends a record; nullptr is ignored.
    void AddPage(std::unique_ptr<TPage> page);

private:
    std::vector<std::unique_ptr<TPage>> FPages;
    TRefreshPageEvent FOnRefresh;
    TRefreshPageEvent FOnShow;
};
