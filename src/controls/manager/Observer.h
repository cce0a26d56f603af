#pragma once

// The message protocol the parts of one shown or printed report talk through:
// the observer interface, the message record and its codes, and the reference
// an observer list keeps.

#include <QString>
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

class IObserver;
class TReportField;

// Message codes; no other code is sent.
enum TReportMessageCode : int32_t {
    rmViewerDestroyed = 1,
    rmReportShown = 2,
    rmRunReport = 3,
    rmSortFields = 4,
    rmDownloadFinished = 5,
    rmPreviewReport = 6,
    rmBeforeBuild = 7,
    rmCloseQuery = 8,
    rmDetach = 11,
    rmCloseViewer = 12,
    rmZoom = 13,
    rmPageInfo = 14,
    rmGoToPage = 15,
    rmGetSortFields = 16,
    rmPrint = 17,
    rmExport = 19,
    rmSearch = 20,
    rmBuildFinished = 23,
    rmDeferBuild = 24,
    rmError = 25,
    rmFirstPage = 26,
    rmLastPage = 27,
    rmPrevPage = 28,
    rmNextPage = 29,
};

using TReportFieldPtr = std::shared_ptr<TReportField>;
using TSortFieldList = std::vector<TReportFieldPtr>;

// rmPageInfo: the receiver writes the current page number here.
struct TPageInfoReply {
    int Page = 0;
};

// rmGetSortFields: the factory puts its sort fields here (the same shared objects).
struct TSortFieldsReply {
    TSortFieldList Fields;
};

// What a message carries: nothing; a zoom level or page number (int); a search
// text; the sort field of a run request; or a reply object the receiver fills.
using TReportPayload = std::variant<std::monostate, int, QString, TReportFieldPtr, std::shared_ptr<TPageInfoReply>,
                                    std::shared_ptr<TSortFieldsReply>>;

inline bool IsEmptyPayload(const TReportPayload& payload)
{
    return std::holds_alternative<std::monostate>(payload);
}

// A reference to an observer as lists and messages keep it. A counted observer (a
// report factory) is kept alive by it; an uncounted one (panel, container,
// director, relay) is watched through its liveness token and reads as nil once gone.
class TObserverPtr {
public:
    TObserverPtr() = default;
    TObserverPtr(std::nullptr_t) {}
    TObserverPtr(std::shared_ptr<IObserver> counted) : FCounted(std::move(counted)) {}
    TObserverPtr(IObserver* uncounted, std::weak_ptr<const void> alive) : FUncounted(uncounted), FAlive(std::move(alive)) {}

    IObserver* Get() const
    {
        if (FCounted)
            return FCounted.get();
        return FUncounted && !FAlive.expired() ? FUncounted : nullptr;
    }
    IObserver* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool Is(const IObserver* observer) const { return observer && Get() == observer; }

private:
    std::shared_ptr<IObserver> FCounted;
    IObserver* FUncounted = nullptr;
    std::weak_ptr<const void> FAlive;
};

struct TReportMessage {
    int32_t Code = 0;
    TObserverPtr Sender;     // set by the deliverer
    TReportPayload Payload;  // empty when the code carries none
};

// The building director's queue.
using TWaiters = std::vector<TReportMessage>;

// A message with that code, no sender and an empty payload.
TReportMessage MakeReportMessage(int32_t code);

class IObserver {
public:
    virtual ~IObserver() = default;

    virtual void Update(const TReportMessage& message) = 0;
    // Passes the message to every attached observer but exclude (nullptr: to all).
    virtual void Notify(const TReportMessage& message, const IObserver* exclude) = 0;
    virtual QString GetName() const = 0;
    virtual int GetTag() const = 0;
    virtual void SetTag(int value) = 0;
    // The attached observer at a position; nil for a detached one or out of range.
    virtual TObserverPtr GetObserver(int index) const = 0;
    virtual void Attach(const TObserverPtr& observer) = 0;
    virtual void Detach(const IObserver* observer) = 0;
    // This observer as others keep it (counted or guarded).
    virtual TObserverPtr Self() = 0;
};
