/*
 * Turns one SmtpMessage into a MIME mail and hands it to an SMTP server through libcurl. Send
 * first checks the server settings and every text that ends up in a header or address, so bad
 * input raises ENetError before a curl handle exists. It then builds the envelope recipients, the
 * header lines and the MIME parts as separate objects, attaches them to the handle and performs
 * the transfer. Those objects are locals of Send and have to outlive the transfer, because libcurl
 * keeps pointers to them.
 */
#include "platform/net/SmtpSender.h"

#include "platform/net/Curl.h"
#include "platform/net/ENetError.h"

#include <QDateTime>
#include <QLocale>

namespace lw::net {

namespace {

// Lets a unique_ptr own the MIME tree, so it is freed on every way out of Send, exceptions
// included.
struct MimeDeleter {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};

// Accepts the codes 32 to 126, so a tab or another control character counts as not plain. Empty
// text passes.
bool IsPlainAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > 126 || c.unicode() < 32)
            return false;
    return true;
}

// RFC 2047 encoded word when the text is not plain ASCII.
QByteArray HeaderText(const QString& text)
{
    if (IsPlainAscii(text))
        return text.toLatin1();
    // The name "Süd" becomes "=?UTF-8?B?U8O8ZA==?=", the Base64 of its four UTF-8 bytes.
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

// Header values must not carry line breaks (they would start new headers).
void CheckHeaderValue(const QString& value)
{
    if (value.contains('\r') || value.contains('\n'))
        throw ENetError(QStringLiteral("Invalid mail header value"));
}

QByteArray Angle(const QString& address)
{
    return "<" + address.trimmed().toUtf8() + ">";
}

}  // namespace

void SmtpSender::Send(const SmtpMessage& message) const
{
    if (FHost.trimmed().isEmpty())
        throw ENetError(QStringLiteral("No mail server is set"));
    if (FPort <= 0 || FPort > 65535)
        throw ENetError(QStringLiteral("Invalid mail server port"));
    if (message.To.isEmpty())
        throw ENetError(QStringLiteral("No recipient is set"));
    for (const QString& v : {message.FromName, message.FromAddress, message.Subject})
        CheckHeaderValue(v);
    for (const QString& v : message.To)
        CheckHeaderValue(v);
    // Encoded words are not allowed inside an address, and a strict server refuses
    // raw non-ASCII in one.
    const QStringList addresses = QStringList(message.To) << message.FromAddress;
    for (const QString& address : addresses)
        if (!IsPlainAscii(address))
            throw ENetError(QStringLiteral("The mail address \"%1\" is not plain ASCII").arg(address));
    // Each extra header is checked as a whole line, so one list entry can hold exactly one header.
    for (const QByteArray& v : message.ExtraHeaders)
        CheckHeaderValue(QString::fromUtf8(v));

    detail::CurlPtr curl = detail::NewCurl();
    CURL* h = curl.get();
    char error[CURL_ERROR_SIZE] = {};

    const bool implicitTls = FPort == 465;
    const QByteArray url = QStringLiteral("%1://%2:%3/")
                               .arg(implicitTls ? "smtps" : "smtp", FHost.trimmed())
                               .arg(FPort)
                               .toUtf8();
    const QByteArray from = Angle(message.FromAddress);
    const QByteArray user = FUserName.toUtf8();
    const QByteArray password = FPassword.toUtf8();

    detail::SlistPtr recipients;
    for (const QString& to : message.To)
        detail::Append(recipients, Angle(to));

    detail::SlistPtr headers;
    const QString fromHeader = message.FromName.isEmpty()
        ? QString::fromUtf8(from)
        : QString::fromLatin1(HeaderText(message.FromName)) + " " + QString::fromUtf8(from);
    // These lines are only what the reader of the mail sees; delivery follows CURLOPT_MAIL_FROM
    // and CURLOPT_MAIL_RCPT.
    detail::Append(headers, "From: " + fromHeader.toUtf8());
    detail::Append(headers, "To: " + message.To.join(", ").toUtf8());
    detail::Append(headers, "Subject: " + HeaderText(message.Subject));
    const QDateTime now = QDateTime::currentDateTime();
    // Minutes from UTC. At -12600 seconds this is -210, which prints as "-0330": the sign is
    // written separately, so hours and minutes are taken from the absolute value. The C locale
    // keeps day and month names English, as mail dates require.
    const int offset = now.offsetFromUtc() / 60;
    detail::Append(headers, "Date: " +
                   QLocale::c().toString(now, "ddd, dd MMM yyyy hh:mm:ss ").toLatin1() +
                   QString::asprintf("%c%02d%02d", offset < 0 ? '-' : '+', qAbs(offset) / 60,
                                     qAbs(offset) % 60).toLatin1());
    for (const QByteArray& extra : message.ExtraHeaders)
        detail::Append(headers, extra);

    std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(h));
    const QByteArray body = message.Body.toUtf8();
    curl_mimepart* text = curl_mime_addpart(mime.get());
    // The explicit size lets the text contain zero bytes; libcurl copies the data into the part.
    curl_mime_data(text, body.constData(), size_t(body.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    const QByteArray attachmentName = message.AttachmentName.toUtf8();
    // The name alone decides: a named attachment without bytes is still sent as an empty part, and
    // bytes without a name are ignored.
    if (!message.AttachmentName.isEmpty()) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        curl_mime_data(part, message.Attachment.constData(), size_t(message.Attachment.size()));
        curl_mime_filename(part, attachmentName.constData());
        curl_mime_type(part, "application/octet-stream");
        // Base64 carries arbitrary bytes through servers that take only 7-bit text and short
        // lines.
        curl_mime_encoder(part, "base64");
    }

    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Keeps libcurl from using signals for time-outs, which would be unsuitable in a process with
    // several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(FTimeout));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // Encrypt whenever offered; demand it before credentials are sent.
    curl_easy_setopt(h, CURLOPT_USE_SSL, long(FAuthenticate ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    // A stored user name has no effect unless authentication is switched on.
    if (FAuthenticate) {
        curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(h, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    }
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());

    detail::Perform(h, error);
}

}  // namespace lw::net
