#pragma once

#include <curl/curl.h>

#include <QByteArray>
#include <QString>

#include <memory>

namespace lw::net::detail {

// One easy handle with libcurl's global set-up done once per process.
struct CurlDeleter {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
using CurlPtr = std::unique_ptr<CURL, CurlDeleter>;
CurlPtr NewCurl();

struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using SlistPtr = std::unique_ptr<curl_slist, SlistDeleter>;
void Append(SlistPtr& list, const QByteArray& line);

size_t AppendToByteArray(char* data, size_t size, size_t count, void* target);

// The text of a failed transfer: curl's detailed buffer when it has one.
QString CurlErrorText(CURLcode code, const char* buffer);

// Runs the transfer with every step bounded by StepTimeout() (the connect, and each
// wait in which no byte moves); raises ENetError when it fails.
void Perform(CURL* h, const char* errorBuffer);

}  // namespace lw::net::detail
