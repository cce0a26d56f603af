#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace lw::db {

enum class SqlTarget { Sqlite, PostgreSql };

// A text as the target server runs it.
struct SqlTranslation {
    QString Sql;
    bool SelectIdentity = false;     // the session answers a one-row set "IDENTITY" after the statement
    bool ChangesSchema = false;      // CREATE, DROP or ALTER
    // Target parameter i + 1 takes the value of source parameter Params[i] (1-based);
    // empty when the numbering is the source's.
    QVector<int> Params;
    // CREATE TABLE columns declared NOT NULL ON CONFLICT REPLACE: a trigger of the schema
    // must put their default in place of a Null.
    QStringList ReplaceNullColumns;
};

// Turns the texts procedures and the program write (SQLite's dialect plus the T-SQL
// shapes the program sends) into the target's dialect, once per text. A text it cannot
// translate raises DatabaseError naming the construct; it never passes one on unchanged.
class SqlDialect {
public:
    explicit SqlDialect(SqlTarget target) : FTarget(target) {}

    SqlTarget Target() const { return FTarget; }
    const SqlTranslation& Translate(const QString& text);

    // Every distinct text a session prepares, handed to `recorder` (tests sweep them
    // through a dialect); null stops it.
    using Recorder = void (*)(const QString& text);
    static void SetRecorder(Recorder recorder);
    static void Record(const QString& text);

private:
    SqlTarget FTarget;
    QHash<QString, SqlTranslation> FCache;
};

// The PostgreSQL form of `text`; raises DatabaseError when it has no such form.
SqlTranslation TranslateForPostgreSql(const QString& text);

// The clause a translated INSERT of the program's identity shape ends with, answering the
// row's `key` as "IDENTITY". The translation names ID; the session, which knows the table,
// puts the table's own key in its place.
QString PgIdentityReturning(const QString& key);

// The PostgreSQL domains the translated CREATE TABLE texts declare columns with: each stands
// for one declared type sharing a base type with others (money and BIGINT are both bigint),
// or for a column declared without a type, so that a column reads back as its declaration says. Run once per database, before tables.
QString PgTypeDomains();

}  // namespace lw::db
