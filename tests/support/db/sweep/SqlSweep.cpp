// Linked into the test programs whose database texts must all have a PostgreSQL form:
// every distinct text a session prepares goes through the PostgreSQL dialect, and a
// refusal fails the running test unless the text is one of those listed below.
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlDialect.h"

#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Texts that may stay without a PostgreSQL form, each a pattern of the text.
const char* const AllowedRefusals[] = {
    // The embedded back end's own texts: it reads SQLite's catalogue and settings, and
    // its triggers are SQLite's (the PostgreSQL back end has its own).
    R"(^\s*PRAGMA\b)",
    R"(\bsqlite_(master|sequence|schema)\b)",
    R"(\bpragma_(table_info|foreign_key_list|index_list)\s*\()",
    R"(^\s*CREATE\s+(TEMP\s+|TEMPORARY\s+)?TRIGGER\b)",
    R"(\blast_insert_rowid\s*\()",

    // Texts a test sends to get an error.
    R"(^(ATTACH DATABASE '[^']*/logins\.lwsys' AS l|DETACH DATABASE main)$)",   // DatabaseCreationTest
};

bool Allowed(const QString& text)
{
    static const QVector<QRegularExpression> patterns = [] {
        QVector<QRegularExpression> list;
        for (const char* p : AllowedRefusals)
            list.append(QRegularExpression(QString::fromUtf8(p), QRegularExpression::CaseInsensitiveOption));
        return list;
    }();
    for (const QRegularExpression& p : patterns)
        if (p.match(text).hasMatch())
            return true;
    return false;
}

void Sweep(const QString& text)
{
    static QMutex mutex;
    static QSet<QString> seen;
    {
        QMutexLocker lock(&mutex);
        if (seen.contains(text))
            return;
        seen.insert(text);
    }
    try {
        lw::db::TranslateForPostgreSql(text);
    } catch (const lw::db::DatabaseError& e) {
        if (!Allowed(text))
            ADD_FAILURE() << "No PostgreSQL form: " << e.Message().toStdString() << "\n  text: " << text.toStdString();
    }
}

[[maybe_unused]] const bool Installed = (lw::db::SqlDialect::SetRecorder(&Sweep), true);

}  // namespace
