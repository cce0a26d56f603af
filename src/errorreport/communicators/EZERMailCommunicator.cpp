/*
 * Mails the report package through an SMTP server, using settings that are read once on
 * construction. Send packs the text and SendStream builds a fixed low-priority message around the
 * bytes. Being offline, a port that is not a number and an exception from the mail sender all end
 * in Failed; the exception is also logged.
 */
#include "errorreport/communicators/EZERMailCommunicator.h"

#include "errorreport/settings/EZERSettingsStorage.h"
#include "platform/net/SmtpSender.h"

#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcMailReport, "lw.errorreport.mail", QtWarningMsg)

TEZERMailCommunicator::TEZERMailCommunicator(const TEZERSettingsStorage& storage)
    : TEZERCommunicator(storage),
      FTo(storage.Read("MailTo").split(QRegularExpression("[,;]"), Qt::SkipEmptyParts)),
      FFrom(storage.Read("CustomerMail")),
      FHost(storage.Read("MailHost")),
      FPort(storage.Read("MailPort")),
      FUserName(storage.Read("MailName")),
      FPassword(storage.Read("MailPass")),
      FAuthentication(storage.IsOn("Authentication"))
{
    // Splitting keeps the blank after a separator: "one; two" gives "one" and " two", which is
    // trimmed to "two" here.
    for (QString& to : FTo)
        to = to.trimmed();
}

int TEZERMailCommunicator::Send(const QString& text)
{
    return SendStream(Package(text));
}

int TEZERMailCommunicator::SendStream(const QByteArray& stream)
{
    if (IsOffline())
        return Failed;
    bool portOk = false;
    // The setting is free text, so " 25 " is accepted as 25, while an empty or non-numeric value
    // leaves portOk false and stops before a message is built.
    const int port = FPort.trimmed().toInt(&portOk);
    if (!portOk)
        return Failed;
    lw::net::SmtpMessage message;
    message.FromName = "Error";
    message.FromAddress = FFrom;
    message.To = FTo;
    message.Subject = "ErrorReporter";
    message.Body = "error";
    message.ExtraHeaders = {"X-Priority: 5 (Lowest)", "Importance: low"};
    message.AttachmentName = "ErrorReport.file";
    message.Attachment = stream;

    lw::net::SmtpSender sender;
    sender.SetHost(FHost);
    sender.SetPort(port);
    sender.SetAuthenticate(FAuthentication);
    sender.SetUserName(FUserName);
    sender.SetPassword(FPassword);
    try {
        sender.Send(message);
    } catch (const std::exception& e) {
        // The result code carries no reason, so the cause is kept in the log.
        qCWarning(lcMailReport).noquote() << "error report mail not sent:" << e.what();
        return Failed;
    }
    return Sent;
}
