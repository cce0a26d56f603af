#include "platform/net/Curl.h"

#include "platform/net/ENetError.h"

#include <mutex>

namespace lw::net::detail {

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
    list.release();
    list.reset(grown);
}

size_t AppendToByteArray(char* data, size_t size, size_t count, void* target)
{
    static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
    return size * count;
}

QString CurlErrorText(CURLcode code, const char* buffer)
{
    if (buffer && *buffer)
        return QString::fromUtf8(buffer);
    return QString::fromUtf8(curl_easy_strerror(code));
}

}  // namespace lw::net::detail
