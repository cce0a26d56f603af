#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace lw::net {

// One mail: a text body and at most one attachment, sent as a MIME message.
struct SmtpMessage {
    QString FromName;
    QString FromAddress;
    QStringList To;
    QString Subject;
    QString Body;
    QList<QByteArray> ExtraHeaders;   // "Name: value" lines, e.g. "X-Priority: 5"
    QString AttachmentName;           // empty: no attachment
    QByteArray Attachment;
};

// Sends mail through an SMTP server with libcurl.
// TLS: port 465 speaks TLS from the start; on any other port STARTTLS is used
// whenever the server offers it. When authentication is asked the connection
// must be encrypted: a server that offers no STARTTLS makes the send fail
// before the user name or password leaves this process. Certificates are
// verified. Authentication is LOGIN. Addresses must be plain ASCII; a display
// name or subject that is not is sent as an RFC 2047 encoded word.
class SmtpSender {
public:
    QString Host() const { return FHost; }
    void SetHost(const QString& host) { FHost = host; }
    int Port() const { return FPort; }
    void SetPort(int port) { FPort = port; }
    bool Authenticate() const { return FAuthenticate; }
    void SetAuthenticate(bool on) { FAuthenticate = on; }
    QString UserName() const { return FUserName; }
    void SetUserName(const QString& name) { FUserName = name; }
    void SetPassword(const QString& password) { FPassword = password; }
    // The whole send, in milliseconds; connecting and each wait for the server are
    // bounded by StepTimeout() besides.
    int Timeout() const { return FTimeout; }
    void SetTimeout(int ms) { FTimeout = ms; }

    // Raises ENetError when the mail was not accepted.
    void Send(const SmtpMessage& message) const;

private:
    QString FHost;
    int FPort = 25;
    bool FAuthenticate = false;
    QString FUserName;
    QString FPassword;
    int FTimeout = 120000;
};

}  // namespace lw::net
