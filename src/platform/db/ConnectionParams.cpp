/*
 * Converts between a connection string and its separate fields. Parse walks the text with one
 * index, a name=value pair per round, ignoring the case of keys; when a key is repeated, the last
 * value wins. ToString writes the fields that are not empty and uses Quote for values that Parse
 * would otherwise split or trim.
 */
#include "platform/db/ConnectionParams.h"

#include "platform/db/DatabaseError.h"

namespace lw::db {

namespace {

DatabaseError BadFormat()
{
    return DatabaseError(QStringLiteral("The connection string is not of the form name=value;name=value"));
}

QString Quote(const QString& value)
{
    // Outer spaces need quotes as well, because Parse trims an unquoted value. A value such as a"b
    // is written as "a""b".
    if (!value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\''))
        && value.trimmed() == value)
        return value;
    QString doubled = value;
    doubled.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

}  // namespace

ConnectionParams ConnectionParams::Parse(const QString& text)
{
    ConnectionParams params;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        const int eq = int(text.indexOf(QLatin1Char('='), i));
        const int semi = int(text.indexOf(QLatin1Char(';'), i));
        // No '=' comes before the next ';'. A blank stretch, as in "a=b;;c=d" or after a final
        // ';', is skipped; other text, as in "abc;c=d", is malformed.
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            if (text.mid(i, semi < 0 ? -1 : semi - i).trimmed().isEmpty()) {
                i = semi < 0 ? n : semi + 1;
                continue;
            }
            throw BadFormat();
        }
        const QString key = text.mid(i, eq - i).trimmed().toLower();
        i = eq + 1;
        while (i < n && text[i].isSpace())
            ++i;
        QString value;
        if (i < n && (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\''))) {
            const QChar quote = text[i++];
            bool closed = false;
            while (i < n) {
                if (text[i] == quote) {
                    // A doubled quote stands for one character of the value, so 'it''s' gives
                    // it's. The other kind of quote is ordinary text here.
                    if (i + 1 < n && text[i + 1] == quote) {
                        value += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += text[i++];
            }
            if (!closed)
                throw BadFormat();
            // Whatever follows the closing quote is skipped up to the next ';'.
            while (i < n && text[i] != QLatin1Char(';'))
                ++i;
        } else {
            // Here semi, found from the start of the pair, is the end of the value. The quoted
            // branch cannot use it, because that ';' may lie inside the quotes.
            const int end = semi < 0 ? n : semi;
            value = text.mid(i, end - i).trimmed();
            i = end;
        }
        ++i;  // past ';'
        if (key == QLatin1String("provider"))
            params.Provider = value;
        else if (key == QLatin1String("data source") || key == QLatin1String("server"))
            params.Server = value;
        else if (key == QLatin1String("initial catalog") || key == QLatin1String("database"))
            params.Database = value;
        else if (key == QLatin1String("user id") || key == QLatin1String("uid") || key == QLatin1String("user name"))
            params.UserName = value;
        else if (key == QLatin1String("password") || key == QLatin1String("pwd"))
            params.Password = value;
        // Other keys (Persist Security Info, Auto Translate, …) have no meaning here.
    }
    return params;
}

QString ConnectionParams::ToString() const
{
    QString text;
    auto add = [&](const char* key, const QString& value) {
        if (value.isEmpty())
            return;
        text += QLatin1String(key) + QLatin1Char('=') + Quote(value) + QLatin1Char(';');
    };
    add("Provider", Provider);
    add("Password", Password);
    add("User ID", UserName);
    add("Initial Catalog", Database);
    add("Data Source", Server);
    // Each pair ends in ';', so the last one is dropped; with all fields empty there is nothing to
    // drop.
    if (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    return text;
}

}  // namespace lw::db
