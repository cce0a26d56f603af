/*
 * Sends one GET or POST per call through libcurl and returns status, reason phrase and body. Both
 * public methods end in Perform, which checks the address, configures a fresh handle and lets
 * detail::Perform run it. No handle is kept between calls, so requests share no connection or
 * cookies; FTimeout is the one setting they have in common.
 */
#include "platform/net/HttpClient.h"

#include "platform/net/Curl.h"
#include "platform/net/ENetError.h"

#include <QUrl>

namespace lw::net {

namespace {

// Keeps the reason phrase of the last status line (a 100 Continue comes first
// when a server sends it).
size_t ReadHeader(char* data, size_t size, size_t count, void* target)
{
    // "HTTP/1.1 404 Not Found" leaves "Not Found". "HTTP/2 200" has no third part and clears
    // whatever an earlier status line left.
    const QByteArray line(data, qsizetype(size * count));
    if (line.startsWith("HTTP/")) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        *static_cast<QString*>(target) =
            parts.size() > 2 ? QString::fromLatin1(parts.mid(2).join(' ')) : QString();
    }
    return size * count;
}

}  // namespace

HttpResponse HttpClient::Post(const QString& url, const QByteArray& body,
                              const QList<QByteArray>& headers) const
{
    // A non-null pointer is what marks a POST, so an empty body is still posted.
    return Perform(url, &body, headers);
}

HttpResponse HttpClient::Get(const QString& url, const QList<QByteArray>& headers) const
{
    return Perform(url, nullptr, headers);
}

HttpResponse HttpClient::Perform(const QString& url, const QByteArray* body,
                                 const QList<QByteArray>& headers) const
{
    // Checked before any handle exists, so a relative address or another scheme fails without
    // network traffic.
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || parsed.host().isEmpty() || (scheme != "http" && scheme != "https"))
        throw ENetError(QStringLiteral("Invalid address: %1").arg(url));

    detail::CurlPtr curl = detail::NewCurl();
    CURL* h = curl.get();
    char error[CURL_ERROR_SIZE] = {};
    HttpResponse response;
    const QByteArray address = url.toUtf8();

    detail::SlistPtr list;
    if (body) {
        // A name with nothing after the colon tells curl to leave out the header it would add by
        // itself. The caller's lines are appended after these.
        detail::Append(list, "Content-Type:");
        detail::Append(list, "Expect:");
    }
    for (const QByteArray& header : headers)
        detail::Append(list, header);

    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(h, CURLOPT_URL, address.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for its time-outs, which matters in a program with several
    // threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(FTimeout));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, detail::AppendToByteArray);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &response.Body);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, ReadHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &response.StatusText);
    if (list)
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, list.get());
    if (body) {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        // curl does not copy the body; the caller's array stays alive because the transfer
        // finishes within this call.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, body->constData());
        // The explicit length lets a body contain zero bytes; without it curl would measure up to
        // the first one.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body->size()));
    }

    // Throws when the transfer fails, so a status is read only for a completed one. A 404 or 500
    // is no failure here and reaches the caller.
    detail::Perform(h, error);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    response.Status = int(status);
    return response;
}

}  // namespace lw::net
