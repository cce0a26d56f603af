// Page addresses: their parts, and the one encoder for values placed into them.
#include "platform/core/Url.h"

#include <QByteArray>

namespace lw {

QString UrlParts::Extension() const
{
    // Only the last dot counts: "a.tar.gz" gives "gz", and a name that ends in a dot gives an
    // empty text.
    const qsizetype dot = Document.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : Document.mid(dot + 1);
}

UrlParts UrlParts::Parse(const QString& url)
{
    UrlParts parts;
    QString rest = url;
    // This covers the whole address, so a backslash inside the query also comes back as a slash.
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString pathPrefix;
    const qsizetype scheme = rest.indexOf(QLatin1String("://"));
    if (scheme >= 0) {
        parts.Protocol = rest.left(scheme);
        rest = rest.mid(scheme + 3);
        // The host runs to the next "/", before the query is looked for.
        const qsizetype slash = rest.indexOf(QLatin1Char('/'));
        parts.Host = slash < 0 ? rest : rest.left(slash);
        rest = slash < 0 ? QString() : rest.mid(slash + 1);
        // The slash that ended the host was cut off with it and is put back here; an address with
        // a host but no slash also gets the path "/".
        pathPrefix = QStringLiteral("/");
    }
    const qsizetype query = rest.indexOf(QLatin1Char('?'));
    QString beforeQuery = rest;
    if (query >= 0) {
        parts.Query = rest.mid(query);
        beforeQuery = rest.left(query);
    }
    const qsizetype lastSlash = beforeQuery.lastIndexOf(QLatin1Char('/'));
    // Without a slash lastSlash is -1, so the path part is empty and the document is the whole
    // text.
    parts.Path = pathPrefix + beforeQuery.left(lastSlash + 1);
    parts.Document = beforeQuery.mid(lastSlash + 1);
    // The query is already cut off, so a "#" behind the "?" stays in the query and starts no
    // bookmark.
    const qsizetype hash = parts.Document.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        parts.Bookmark = parts.Document.mid(hash + 1);
        parts.Document.truncate(hash);
    }
    return parts;
}

QString UrlEncode(const QString& text)
{
    static const char Hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const char c : text.toUtf8()) {
        // The unsigned value keeps the shift below in range for bytes from 0x80 up: "é" is the
        // bytes C3 A9 and becomes "%C3%A9".
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9')) {
            out.append(c);
        } else if (b == ' ') {
            out.append('+');
        } else {
            out.append('%');
            out.append(Hex[b >> 4]);
            out.append(Hex[b & 0x0F]);
        }
    }
    return QString::fromLatin1(out);
}

QString UrlDecode(const QString& text)
{
    const QByteArray in = text.toUtf8();
    QByteArray out;
    const auto hex = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '+') {
            out.append(' ');
        } else if (c == '%') {
            // A missing digit counts as a bad one, so "%4" at the end of the text is dropped
            // without reading past it.
            const int hi = i + 1 < in.size() ? hex(in[i + 1]) : -1;
            const int lo = i + 2 < in.size() ? hex(in[i + 2]) : -1;
            if (hi >= 0 && lo >= 0 && hi * 16 + lo != 0)
                out.append(char(hi * 16 + lo));
            i += 2;   // the escape's two characters go with it, kept or dropped
        } else {
            out.append(c);
        }
    }
    // Decoding waits until all bytes are collected, because one character may be spread over
    // several escapes.
    return QString::fromUtf8(out);
}

}  // namespace lw
