/*
 * Posts the report package to a web address and reads the result from the reply body. Problems do
 * not reach the caller as exceptions: they are logged and returned as Failed.
 */
#include "errorreport/communicators/EZERWebCommunicator.h"

#include "errorreport/settings/EZERSettingsStorage.h"
#include "platform/net/HttpClient.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWebReport, "lw.errorreport.web", QtWarningMsg)

TEZERWebCommunicator::TEZERWebCommunicator(const TEZERSettingsStorage& storage)
    : TEZERCommunicator(storage), FWebHost(storage.Read("WebHost").trimmed())
{
}

int TEZERWebCommunicator::Send(const QString& text)
{
    return SendStream(Package(text));
}

int TEZERWebCommunicator::SendStream(const QByteArray& stream)
{
    if (IsOffline())
        return Failed;
    try {
        const lw::net::HttpResponse reply = lw::net::HttpClient().Post(FWebHost, stream);
        // Only status 200 lets the body count; even another success code such as 204 is a failure
        // here.
        if (reply.Status != 200) {
            qCWarning(lcWebReport).noquote() << "HTTP error:" << reply.StatusText;
            return Failed;
        }
        // The body must match exactly: "0" followed by a line break is not taken as sent.
        if (reply.Body == "0")
            return Sent;
        if (reply.Body == "1")
            return AlreadyFixed;
    } catch (const std::exception& e) {
        qCWarning(lcWebReport).noquote() << "error report not posted:" << e.what();
    }
    // Reached after an exception and for a 200 reply with some other body.
    return Failed;
}
