/*
 * Wraps libcurl for the network classes and keeps a step time-out shared by the whole process.
 * Perform runs a handle the caller has set up, while CheckStep, called by curl during the
 * transfer, compares the time without movement with the limit in a StepWatch. Failures come out as
 * ENetError. NewCurl and Append keep handles and header lists in owning pointers.
 */
#include "platform/net/Curl.h"

#include "platform/net/ENetError.h"
#include "platform/net/StepTimeout.h"

#include <QElapsedTimer>

#include <atomic>
#include <mutex>

namespace lw::net {

namespace {
std::atomic<int> GStepTimeout{DefaultStepTimeout};
}

int StepTimeout()
{
    return GStepTimeout.load();
}

// Swaps in the new limit and remembers the old one for the destructor, so nested scopes unwind in
// reverse order. The value is shared by all threads; a transfer already running keeps the limit it
// read at its start.
ScopedStepTimeout::ScopedStepTimeout(int ms) : FPrevious(GStepTimeout.exchange(ms)) {}

ScopedStepTimeout::~ScopedStepTimeout()
{
    GStepTimeout.store(FPrevious);
}

}  // namespace lw::net

namespace lw::net::detail {

namespace {

// Watches one transfer: the time since a byte last moved either way.
struct StepWatch {
    qint64 Limit = 0;
    curl_off_t Moved = 0;   // counting from the start: curl's connect time-out does too
    QElapsedTimer Since;
    bool Expired = false;
};

// A non-zero result makes curl abort the transfer. With a Limit of 5000, a pause of exactly 5000
// ms goes on and 5001 ms ends it; a byte moved in either direction restarts the clock.
int CheckStep(void* data, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded)
{
    auto* watch = static_cast<StepWatch*>(data);
    if (downloaded + uploaded != watch->Moved) {
        watch->Moved = downloaded + uploaded;
        watch->Since.restart();
        return 0;
    }
    watch->Expired = watch->Since.elapsed() > watch->Limit;
    return watch->Expired ? 1 : 0;
}

}  // namespace

void Perform(CURL* h, const char* errorBuffer)
{
    StepWatch watch;
    watch.Limit = StepTimeout();
    watch.Since.start();
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(watch.Limit));
    // curl calls the progress function only when NOPROGRESS is off.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, CheckStep);
    // The handle keeps this pointer to a local after the return, so a further transfer on it must
    // go through Perform, which sets it anew.
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &watch);
    const CURLcode rc = curl_easy_perform(h);
    // Connecting (for SMTP up to the server's greeting) ends with curl's own time-out.
    if (watch.Expired || (rc == CURLE_OPERATION_TIMEDOUT && watch.Since.elapsed() >= watch.Limit))
        throw ENetError(QStringLiteral("The server did not answer within %1 ms").arg(watch.Limit));
    if (rc != CURLE_OK)
        throw ENetError(CurlErrorText(rc, errorBuffer));
}

CurlPtr NewCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CurlPtr h(curl_easy_init());
    if (!h)
        throw ENetError(QStringLiteral("Cannot start a network request"));
    return h;
}

void Append(SlistPtr& list, const QByteArray& line)
{
    curl_slist* grown = curl_slist_append(list.get(), line.constData());
    if (!grown)
        throw ENetError(QStringLiteral("Out of memory while building a request"));
    // On success curl has extended the old list, so ownership is released before the reset;
    // otherwise the reset could free the nodes in use. On failure the old list still belongs to
    // the caller.
    list.release();
    list.reset(grown);
}

size_t AppendToByteArray(char* data, size_t size, size_t count, void* target)
{
    static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
    // curl takes any other count as a write error and stops the transfer.
    return size * count;
}

QString CurlErrorText(CURLcode code, const char* buffer)
{
    if (buffer && *buffer)
        return QString::fromUtf8(buffer);
    return QString::fromUtf8(curl_easy_strerror(code));
}

}  // namespace lw::net::detail
