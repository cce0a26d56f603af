/*
 * Plays the receiving end of a plain SMTP conversation, so a test can send mail and then look at
 * what arrived. Serve handles a client line by line on the server's thread and files commands and
 * finished messages in two lists; the test's thread reads them through accessors that return
 * copies, and FLock guards both. MimeAttachment then digs an attached file out of a stored
 * message.
 */
#include "support/net/SmtpTestServer.h"

namespace lw::test {

namespace {

QByteArray Address(const QByteArray& argument)
{
    const qsizetype open = argument.indexOf('<');
    const qsizetype close = argument.indexOf('>', open);
    return open >= 0 && close > open ? argument.mid(open + 1, close - open - 1) : argument.trimmed();
}

}  // namespace

QByteArray MimeAttachment(const QByteArray& data, const QByteArray& fileName)
{
    const qsizetype name = data.indexOf("filename=\"" + fileName + "\"");
    if (name < 0)
        return {};
    const qsizetype start = data.indexOf("\r\n\r\n", name);
    const qsizetype end = data.indexOf("\r\n--", start);
    if (start < 0 || end < 0)
        return {};
    // The blank line after the file name ends the part's headers, and start + 4 skips it: with
    // start 100 and end 180, 76 bytes are taken.
    QByteArray encoded = data.mid(start + 4, end - start - 4);
    encoded.replace("\r\n", "");
    return QByteArray::fromBase64(encoded);
}

SmtpTestServer::SmtpTestServer()
{
    Start();
}

SmtpTestServer::~SmtpTestServer()
{
    // Must come before the members go, since Serve uses them on the server's thread.
    Stop();
}

QList<QByteArray> SmtpTestServer::Commands() const
{
    std::lock_guard lock(FLock);
    return FCommands;
}

bool SmtpTestServer::ReceivedCommand(const QByteArray& verb) const
{
    for (const QByteArray& line : Commands())
        if (line.toUpper().startsWith(verb.toUpper()))
            return true;
    return false;
}

QList<SmtpTestMessage> SmtpTestServer::Messages() const
{
    std::lock_guard lock(FLock);
    return FMessages;
}

void SmtpTestServer::Serve(LoopbackConnection& c)
{
    SmtpTestMessage message;
    c.Write("220 127.0.0.1 ESMTP test\r\n");
    QByteArray line;
    while (c.ReadLine(line)) {
        {
            std::lock_guard lock(FLock);
            // Recorded before the reply, so a client that has its answer finds the command in the
            // list.
            FCommands.append(line);
        }
        const QByteArray verb = line.left(line.indexOf(' ') < 0 ? line.size() : line.indexOf(' ')).toUpper();
        const QByteArray argument = line.mid(verb.size()).trimmed();
        if (verb == "EHLO") {
            c.Write(QByteArray("250-127.0.0.1\r\n") + (FOfferStartTls ? "250-STARTTLS\r\n" : "") +
                    "250-AUTH LOGIN\r\n250 SIZE 52428800\r\n");
        } else if (verb == "HELO") {
            c.Write("250 127.0.0.1\r\n");
        } else if (verb == "MAIL") {
            message = SmtpTestMessage{Address(argument), {}, {}};
            c.Write("250 OK\r\n");
        } else if (verb == "RCPT") {
            message.Recipients.append(Address(argument));
            c.Write("250 OK\r\n");
        } else if (verb == "DATA") {
            c.Write("354 End data with <CR><LF>.<CR><LF>\r\n");
            QByteArray data;
            if (!c.ReadUntil("\r\n.\r\n", data))
                return;
            // The first line has no CR LF before it, so its doubled dot is undone separately.
            data.replace("\r\n..", "\r\n.");
            if (data.startsWith(".."))
                data.remove(0, 1);
            // The marker took the last line's CR LF with it, so it is put back.
            message.Data = data + "\r\n";
            {
                std::lock_guard lock(FLock);
                FMessages.append(message);
            }
            c.Write("250 OK queued\r\n");
        } else if (verb == "AUTH") {
            // Any two lines pass as credentials, and neither goes into FCommands.
            QByteArray reply;
            c.Write("334 VXNlcm5hbWU6\r\n");
            if (!c.ReadLine(reply))
                return;
            c.Write("334 UGFzc3dvcmQ6\r\n");
            if (!c.ReadLine(reply))
                return;
            c.Write("235 Authentication successful\r\n");
        } else if (verb == "STARTTLS") {
            c.Write("454 TLS not available\r\n");
        } else if (verb == "RSET" || verb == "NOOP") {
            c.Write("250 OK\r\n");
        } else if (verb == "QUIT") {
            c.Write("221 Bye\r\n");
            return;
        } else {
            c.Write("502 Command not implemented\r\n");
        }
    }
}

}  // namespace lw::test
