#pragma once

#include "support/net/LoopbackServer.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <mutex>

namespace lw::test {

struct SmtpTestMessage {
    QByteArray MailFrom;          // the address inside <>
    QList<QByteArray> Recipients;
    QByteArray Data;              // the message as sent, dot-stuffing undone
};

// A tiny SMTP server on 127.0.0.1 without TLS: it offers AUTH LOGIN (and, when
// asked, STARTTLS, which it then refuses with 454), records every command line
// and every accepted message.
class SmtpTestServer : public LoopbackServer {
public:
    SmtpTestServer();
    ~SmtpTestServer() override;

    void SetOfferStartTls(bool offer) { FOfferStartTls = offer; }
    QList<QByteArray> Commands() const;  // every line received outside DATA
    bool ReceivedCommand(const QByteArray& verb) const;  // case-insensitive
    QList<SmtpTestMessage> Messages() const;

protected:
    void Serve(LoopbackConnection& connection) override;

private:
    mutable std::mutex FLock;
    QList<QByteArray> FCommands;
    QList<SmtpTestMessage> FMessages;
    std::atomic<bool> FOfferStartTls{false};
};

// The decoded bytes of the base64 MIME part carrying that file name, or a null
// array when the message has no such part.
QByteArray MimeAttachment(const QByteArray& data, const QByteArray& fileName);

}  // namespace lw::test
