/*
 * Runs SQL text and catalogue procedures on one SQLite connection and returns their rows as result
 * tables. ExecuteText goes straight to RunSql, while ExecuteProc opens a transaction or savepoint
 * and runs the procedure with a context that calls RunSql in turn. RunSql prepares each statement,
 * binds values by the column types found for them and reads rows back by their declared types.
 * Statements and column types are cached; the caches must go after a schema change and before the
 * handle closes. Only the outermost call sets the deadline, and nested calls share it.
 */
#include "platform/db/embedded/EmbeddedSession.h"

#include "platform/core/DateTime.h"
#include "platform/db/ProcCall.h"
#include "platform/db/RowStore.h"
#include "platform/db/SqlRewriter.h"
#include "platform/db/TypeConvert.h"
#include "platform/db/ColumnTypes.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/embedded/ConnectionRegistry.h"
#include "platform/db/embedded/EmbeddedProcContext.h"
#include "platform/db/SqlShape.h"

#include <sqlite3.h>
#include <climits>
#include <cstring>
#include <string>
#include <utility>

namespace lw::db::embedded {

namespace {

const QString ServerSource = QStringLiteral("Ledgerwick embedded server");
// When this many statements are cached, RunSql empties the whole cache before adding the next.
constexpr int MaxCachedStatements = 256;

// Decides whether an integer is handed out as 32 or 64 bits: 2147483647 still fits, 2147483648
// does not.
bool FitsInt32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

QString ColumnText(sqlite3_stmt* s, int c)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)), sqlite3_column_bytes(s, c));
}

// The last text read in one column of a result. A value equal to it shares its string:
// the codes, types and names a result repeats row after row are made and freed once.
struct LastText {
    // The raw UTF-8 bytes are kept beside the decoded text so that the next row can be compared
    // without decoding it.
    std::string Bytes;
    QString Text;
    // Tells "nothing read yet" from an empty text, which would otherwise match the initial state.
    bool Read = false;
    // Counts changes in a row and goes back to 0 on a match. At the limit the column is read
    // plainly for the rest of this run, as each run starts with fresh entries.
    int Misses = 0;
};

// A column whose text changed this many rows in a row (names, numbers) is read
// plainly from then on: keeping and comparing each text would only cost time.
constexpr int TextReuseMisses = 64;

QString ReusedText(sqlite3_stmt* s, int c, LastText* last)
{
    if (!last || last->Misses >= TextReuseMisses)
        return ColumnText(s, c);
    // The text is fetched before its size, so that the size counts the bytes of the UTF-8 form.
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
    const size_t size = size_t(sqlite3_column_bytes(s, c));
    if (last->Read && size == last->Bytes.size() && (size == 0 || std::memcmp(text, last->Bytes.data(), size) == 0)) {
        last->Misses = 0;
        // The returned string shares its data with the kept one, so a repeated value costs no new
        // allocation.
        return last->Text;
    }
    ++last->Misses;
    last->Bytes.assign(text, size);
    last->Text = QString::fromUtf8(text, qsizetype(size));
    last->Read = true;
    return last->Text;
}

// Reads a value as SQLite stored it, without regard to the declared type. It serves columns of
// unknown type and is the fallback for values that do not suit their column.
Variant ReadByStorage(sqlite3_stmt* s, int c, int storage, LastText* last = nullptr)
{
    switch (storage) {
    case SQLITE_INTEGER: {
        const int64_t v = sqlite3_column_int64(s, c);
        return FitsInt32(v) ? Variant(int(v)) : Variant(v);
    }
    case SQLITE_FLOAT: return Variant(sqlite3_column_double(s, c));
    case SQLITE_BLOB:
        // Latin-1 maps each byte to one character, so the bytes of a blob survive inside a string.
        return Variant(QString::fromLatin1(static_cast<const char*>(sqlite3_column_blob(s, c)), sqlite3_column_bytes(s, c)));
    default: return Variant(ReusedText(s, c, last));
    }
}

// Money and decimal columns hold ten-thousandths as integers; a computed value may come as a float or text.
Currency FixedPoint(sqlite3_stmt* s, int c, int storage)
{
    // An integer is already in ten-thousandths and is taken raw: 125000 is 12.50. A float or text
    // counts whole units, so 12.5 is 12.50 as well.
    if (storage == SQLITE_INTEGER)
        return Currency::FromRaw(sqlite3_column_int64(s, c));
    if (storage == SQLITE_FLOAT)
        return Currency::FromDouble(sqlite3_column_double(s, c));
    return Currency::FromString(ColumnText(s, c));
}

// Reads one value by the type of its column and falls back to its storage class when the two do
// not fit. Leaving the switch with break, or with a conversion error, leads to that fallback, so
// an odd value does not stop the whole result.
Variant ReadValue(sqlite3_stmt* s, int c, FieldType type, LastText* last = nullptr)
{
    const int storage = sqlite3_column_type(s, c);
    // Has to come first, since SQLite's numeric readers turn NULL into 0.
    if (storage == SQLITE_NULL)
        return Variant::Null();
    try {
        switch (type) {
        case FieldType::Boolean:
            if (storage == SQLITE_TEXT)
                return Variant(Variant(ColumnText(s, c)).ToBool());
            return Variant(sqlite3_column_int64(s, c) != 0);
        case FieldType::Byte: return Variant::FromByte(uint8_t(sqlite3_column_int64(s, c)));
        case FieldType::SmallInt:
        case FieldType::Integer:
            if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) {
                // A float stored in an integer column loses its fraction here: 2.7 reads as 2.
                const int64_t v = sqlite3_column_int64(s, c);
                return FitsInt32(v) ? Variant(int(v)) : Variant(v);
            }
            break;
        case FieldType::BigInt:
            if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
                return Variant(int64_t(sqlite3_column_int64(s, c)));
            break;
        case FieldType::Double: return Variant(sqlite3_column_double(s, c));
        case FieldType::Currency: return Variant(FixedPoint(s, c, storage));
        // Goes through the same fixed-point reading as money and is then handed out as a double,
        // so a stored 125000 becomes 12.5.
        case FieldType::Decimal: return Variant(FixedPoint(s, c, storage).ToDouble());
        case FieldType::DateTime:
            // A number is taken as a date serial, the form in which BindTyped writes dates.
            if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
                return Variant::FromDate(sqlite3_column_double(s, c));
            // Text is tried as an ISO date and time, then as an ISO date and last by ParseMDY.
            if (storage == SQLITE_TEXT) {
                const QString text = ColumnText(s, c);
                const QDateTime dt = QDateTime::fromString(text, Qt::ISODate);
                if (dt.isValid())
                    return Variant::FromDate(DateTimeToSerial(dt));
                const QDate d = QDate::fromString(text, Qt::ISODate);
                if (d.isValid())
                    return Variant::FromDate(DateToSerial(d));
                return Variant::FromDate(ParseMDY(text));
            }
            break;
        case FieldType::String:
        case FieldType::Memo:
        case FieldType::Guid:
            if (storage == SQLITE_TEXT || storage == SQLITE_BLOB)
                return Variant(ReusedText(s, c, last));
            // A number in a text column is read as a number first, so its text form is the one
            // Variant gives, not SQLite's.
            return Variant(ReadByStorage(s, c, storage).ToString());
        case FieldType::Binary:
        case FieldType::Unknown: break;
        }
    } catch (const Exception&) {
        // A stored value of another kind than the column declares reads as it is stored.
    }
    return ReadByStorage(s, c, storage, last);
}

FieldType TypeOfStorage(int storage)
{
    switch (storage) {
    case SQLITE_INTEGER: return FieldType::Integer;
    case SQLITE_FLOAT: return FieldType::Double;
    case SQLITE_BLOB: return FieldType::Binary;
    case SQLITE_TEXT: return FieldType::String;
    default: return FieldType::Unknown;
    }
}

int BindText(sqlite3_stmt* s, int i, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // TRANSIENT makes SQLite take its own copy; the UTF-8 buffer ends with this function, long
    // before the statement runs.
    return sqlite3_bind_text64(s, i, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Binds by the value's own type when no column type is known. A currency then goes as a plain
// double, 12.50 as 12.5 and not as 125000, because nothing says that the other side holds
// ten-thousandths.
int BindByVariant(sqlite3_stmt* s, int i, const Variant& v)
{
    switch (v.Type()) {
    case VarType::Unassigned:
    case VarType::Null: return sqlite3_bind_null(s, i);
    case VarType::Boolean: return sqlite3_bind_int64(s, i, v.ToBool() ? 1 : 0);
    case VarType::Byte:
    case VarType::Int32:
    case VarType::Int64: return sqlite3_bind_int64(s, i, v.ToInt64());
    case VarType::Double:
    case VarType::Currency:
    case VarType::Date: return sqlite3_bind_double(s, i, v.ToDouble());
    case VarType::String: return BindText(s, i, v.ToString());
    case VarType::Array:
    case VarType::Object: break;
    }
    throw DatabaseError(QStringLiteral("An array or object cannot be sent as a parameter value."));
}

// Converts the value to the form its column stores. For a money or decimal column 12.50 is bound
// as the integer 125000, so that it compares and adds up with the stored values.
int BindTyped(sqlite3_stmt* s, int i, const Variant& v, FieldType type)
{
    switch (type) {
    case FieldType::Currency:
    case FieldType::Decimal: return sqlite3_bind_int64(s, i, v.ToCurrency().Raw());
    case FieldType::Boolean: return sqlite3_bind_int64(s, i, v.ToBool() ? 1 : 0);
    case FieldType::Byte:
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt: return sqlite3_bind_int64(s, i, v.ToInt64());
    case FieldType::Double: return sqlite3_bind_double(s, i, v.ToDouble());
    case FieldType::DateTime: return sqlite3_bind_double(s, i, v.ToDate());
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Guid: return BindText(s, i, v.ToString());
    case FieldType::Binary:
    case FieldType::Unknown: break;
    }
    return BindByVariant(s, i, v);
}

int Bind(sqlite3_stmt* s, int i, const Variant& v, FieldType type)
{
    // Tested before any conversion, so a missing value goes as NULL whatever the column type.
    if (v.IsEmptyOrNull())
        return sqlite3_bind_null(s, i);
    if (type != FieldType::Unknown) {
        try {
            return BindTyped(s, i, v, type);
        } catch (const Exception&) {
            // The column was guessed from the text; send the value as it is and let the statement decide.
        }
    }
    return BindByVariant(s, i, v);
}

// Tells whether anything is left to run after a statement. A trailing comment does not count as
// blank; Prepare then returns an entry without a statement for it.
bool IsBlank(const QString& text)
{
    for (QChar c : text)
        if (!c.isSpace() && c != QLatin1Char(';'))
            return false;
    return true;
}

// MONEY_SUM(x): the exact sum of stored ten-thousandths, added up in 128 bits so
// that lines cancelling each other never overflow on the way; only a total outside
// the money range fails.
// SQLite's aggregate memory is aligned for 8 bytes only: the total is copied in and out.
struct MoneySum {
    unsigned char Total[sizeof(__int128)];
    // Set by the first value that is not NULL. Without one the sum is NULL rather than 0, as with
    // SQL's SUM.
    bool Any;
};

__int128 TotalOf(const MoneySum& sum)
{
    __int128 total;
    std::memcpy(&total, sum.Total, sizeof total);
    return total;
}

void MoneySumStep(sqlite3_context* context, int, sqlite3_value** values)
{
    // SQLite hands out zeroed memory on the first call for a group, so the total starts at 0 and
    // Any at false. Values of 125000 and -25000 leave 100000, which is 10.00.
    auto* sum = static_cast<MoneySum*>(sqlite3_aggregate_context(context, sizeof(MoneySum)));
    if (!sum || sqlite3_value_type(values[0]) == SQLITE_NULL)
        return;
    sum->Any = true;
    const __int128 total = TotalOf(*sum) + sqlite3_value_int64(values[0]);
    std::memcpy(sum->Total, &total, sizeof total);
}

void MoneySumFinal(sqlite3_context* context)
{
    // A size of 0 asks for existing memory only, so a group for which no step ran gives null here.
    auto* sum = static_cast<MoneySum*>(sqlite3_aggregate_context(context, 0));
    if (!sum || !sum->Any) {
        sqlite3_result_null(context);
        return;
    }
    const __int128 total = TotalOf(*sum);
    if (total > INT64_MAX || total < INT64_MIN)
        sqlite3_result_error(context, MoneyOverflowText, -1);
    else
        sqlite3_result_int64(context, int64_t(total));
}

// A session reaches its own database only: no other file can be attached (the
// login store and other databases stay out of reach of any statement).
int Authorize(void*, int action, const char*, const char*, const char*, const char*)
{
    // SQLite asks this while it prepares a statement, so a refused one never starts to run. The
    // refusal arrives in ThrowSqlite as SQLITE_AUTH and gets its own message there.
    return action == SQLITE_ATTACH || action == SQLITE_DETACH ? SQLITE_DENY : SQLITE_OK;
}

}  // namespace

// A statement with what is needed to run it again: the types its parameters are bound as and the
// columns its rows are read as. It owns the statement and must be deleted before the connection
// closes.
struct EmbeddedSession::Prepared {
    // Null when the text held only blanks or a comment; callers test it before running.
    sqlite3_stmt* Stmt = nullptr;
    QVector<FieldType> ParamTypes;
    QVector<FieldDef> Columns;
    // Kept with a cached statement because a later run skips the translation that found the
    // request for the identity value.
    bool SelectIdentity = false;
    bool ChangesSchema = false;
    ~Prepared() { sqlite3_finalize(Stmt); }
};

EmbeddedSession::EmbeddedSession(sqlite3* db, std::shared_ptr<const ProcCatalog> catalog, QString loginName)
    : FDb(db), FCatalog(std::move(catalog)), FLoginName(std::move(loginName)), FIdentity(Variant::Null())
{
    // The hooks keep the address of this object, so a session must not move while its handle is
    // open. The identity starts as null and stays so until the first insert.
    sqlite3_update_hook(FDb, &EmbeddedSession::OnUpdate, this);
    // The callback comes about every 1000 steps of SQLite's virtual machine, which is how a long
    // statement notices its deadline.
    sqlite3_progress_handler(FDb, 1000, &EmbeddedSession::OnProgress, this);
    sqlite3_set_authorizer(FDb, &Authorize, nullptr);
    sqlite3_create_function_v2(FDb, "MONEY_SUM", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, &MoneySumStep,
                               &MoneySumFinal, nullptr);
}

EmbeddedSession::~EmbeddedSession()
{
    // The order matters: statements left open would keep the connection alive after the close, and
    // the list entry goes last so that the database stays listed as long as it is open.
    ClearCaches();
    if (!sqlite3_get_autocommit(FDb))
        sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(FDb);
    if (FConnectionId > 0)
        ConnectionRegistry::Leave(FServerFolder, FConnectionId);
}

void EmbeddedSession::SetListEntry(const QString& serverFolder, qint64 connectionId)
{
    // Both values are needed to leave the list again. Without this call the id does not trigger a
    // Leave in the destructor.
    FServerFolder = serverFolder;
    FConnectionId = connectionId;
}

QString EmbeddedSession::DatabaseFile() const
{
    const char* file = sqlite3_db_filename(FDb, "main");
    return file ? QString::fromUtf8(file) : QString();
}

void EmbeddedSession::OnUpdate(void* self, int op, const char*, const char*, long long rowid)
{
    // SQLite calls this for each inserted row of a rowid table, rows written by triggers included,
    // so FIdentity holds the last of them.
    if (op == SQLITE_INSERT)
        static_cast<EmbeddedSession*>(self)->FIdentity = Variant(int64_t(rowid));
}

int EmbeddedSession::OnProgress(void* self)
{
    auto* s = static_cast<EmbeddedSession*>(self);
    if (s->FHasDeadline && std::chrono::steady_clock::now() > s->FDeadline) {
        // Recorded so that ThrowSqlite can tell an expired deadline from another interruption; the
        // nonzero answer makes SQLite stop the statement with SQLITE_INTERRUPT.
        s->FTimedOut = true;
        return 1;
    }
    return 0;
}

// Turns the last failure of the connection into a DatabaseError and always throws. The code and
// text are read from the connection, so no other SQLite call that resets them may come between the
// failure and this one.
void EmbeddedSession::ThrowSqlite(int rc)
{
    ErrorInfo info;
    info.Source = ServerSource;
    info.NativeError = sqlite3_extended_errcode(FDb);
    info.Description = QString::fromUtf8(sqlite3_errmsg(FDb));
    // The low byte is the primary code, the bits above it give the detail: a failed CHECK is 275,
    // which is 19 plus 256, and falls under SQLITE_CONSTRAINT.
    switch (rc & 0xff) {
    case SQLITE_CONSTRAINT:
        info.SqlState = QStringLiteral("23000");
        // The storage rules of CREATE TABLE (SqlRewriter) answer as the server would.
        if (info.Description.endsWith(QLatin1String(LengthCheckName))) {
            info.NativeError = NativeErrors::Truncation;
            info.SqlState = QStringLiteral("22001");
            info.Description = QStringLiteral("String or binary data would be truncated.");
        } else if (info.Description.endsWith(QLatin1String(MoneyCheckName))) {
            info.SqlState = QStringLiteral("22018");
            info.Description = QStringLiteral("A money column stores whole ten-thousandths of the currency unit: write 12.50 as 125000.");
        }
        break;
    // A lock that outlasted the busy wait gets the same state as an expired query, so callers see
    // both as a time-out.
    case SQLITE_BUSY:
    case SQLITE_LOCKED: info.SqlState = QStringLiteral("HYT00"); break;
    case SQLITE_ERROR: info.SqlState = QStringLiteral("42000"); break;
    case SQLITE_AUTH:
        info.SqlState = QStringLiteral("42000");
        info.Description = QStringLiteral("ATTACH and DETACH are not allowed: a session works on its own database only.");
        break;
    case SQLITE_INTERRUPT:
        if (FTimedOut) {
            info.SqlState = QStringLiteral("HYT00");
            info.NativeError = NativeErrors::QueryTimeout;
            info.Description = QStringLiteral("Query timeout expired");
            break;
        }
        [[fallthrough]];
    default: info.SqlState = QStringLiteral("HY000"); break;
    }
    throw DatabaseError(QVector<ErrorInfo>{info});
}

void EmbeddedSession::Exec(const char* sql)
{
    const int rc = sqlite3_exec(FDb, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        ThrowSqlite(rc);
}

void EmbeddedSession::ClearCaches()
{
    // The cache holds plain pointers that it owns, so they have to be deleted before the table is
    // cleared.
    qDeleteAll(FCache);
    FCache.clear();
    FTableColumns.clear();
}

// Level 1 is a real transaction; deeper levels are savepoints named after their number, so level 2
// begins with SAVEPOINT lw_trans_2. The caller keeps the count and must end the levels in reverse
// order.
void EmbeddedSession::Transaction(TransAction action, int level)
{
    const QByteArray name = "lw_trans_" + QByteArray::number(level);
    switch (action) {
    case TransAction::Begin:
        // IMMEDIATE takes the write lock at once, so two processes wait for each other
        // instead of failing when a reader later wants to write.
        Exec(level == 1 ? "BEGIN IMMEDIATE" : ("SAVEPOINT " + name).constData());
        break;
    case TransAction::Commit:
        Exec(level == 1 ? "COMMIT" : ("RELEASE " + name).constData());
        break;
    case TransAction::Rollback:
        if (level == 1) {
            // SQLite can roll back by itself after a serious error. A second ROLLBACK would then
            // fail and hide the first error.
            if (!sqlite3_get_autocommit(FDb))
                Exec("ROLLBACK");
        } else {
            // ROLLBACK TO undoes the writes but leaves the savepoint open; the RELEASE closes it.
            Exec(("ROLLBACK TO " + name + "; RELEASE " + name).constData());
        }
        break;
    }
}

QVector<ErrorInfo> EmbeddedSession::TakeInfoMessages()
{
    QVector<ErrorInfo> infos;
    // The swap empties the list in the same step, so each message is handed out once.
    infos.swap(FInfos);
    return infos;
}

void EmbeddedSession::AddInfo(const QString& message, const QString& source)
{
    FInfos.append(ErrorInfo{0, QStringLiteral("01000"), source, message, 0});
}

int64_t EmbeddedSession::LastInsertId() const
{
    return sqlite3_last_insert_rowid(FDb);
}

int64_t EmbeddedSession::DataVersion()
{
    // This connection's writes move the total, another's commits the data version; each
    // fits in 32 bits for any session's life.
    const int64_t changes = sqlite3_total_changes64(FDb);
    const StatementResult r = RunSql(QStringLiteral("PRAGMA data_version"), {}, false);
    const int64_t version = r.Sets.empty() || r.Sets.front().Rows.isEmpty() ? 0 : r.Sets.front().Rows.first().value(0).ToInt64();
    // The two halves share no bits, so the XOR simply joins them: 3 changes and version 2 give 3 *
    // 4294967296 + 2 = 12884901890. Only equality is meaningful, to see whether anything was
    // written.
    return (changes << 32) ^ (version & 0xffffffff);
}

QStringList EmbeddedSession::CatalogueNames(const char* type)
{
    QStringList names;
    // In LIKE an underscore matches any character, so it is escaped to leave out only SQLite's own
    // names with the prefix "sqlite_".
    const StatementResult r = RunSql(QStringLiteral("SELECT name FROM sqlite_master WHERE type = ?"
                                                    " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"),
                                     {Variant(QString::fromLatin1(type))}, false);
    if (!r.Sets.empty())
        for (const auto& row : r.Sets.front().Rows)
            names << row.value(0).ToString();
    return names;
}

QStringList EmbeddedSession::Tables()
{
    return CatalogueNames("table");
}

QStringList EmbeddedSession::Triggers()
{
    return CatalogueNames("trigger");
}

QVector<std::pair<QString, QString>> EmbeddedSession::Views()
{
    QVector<std::pair<QString, QString>> views;
    const StatementResult r = RunSql(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'view' ORDER BY name"), {}, false);
    if (!r.Sets.empty())
        for (const auto& row : r.Sets.front().Rows)
            views.append({row.value(0).ToString(), row.value(1).ToString()});
    return views;
}

QVector<ColumnInfo> EmbeddedSession::Columns(const QString& table)
{
    QVector<ColumnInfo> columns;
    const StatementResult r = RunSql(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?) ORDER BY cid"), {table}, false);
    if (!r.Sets.empty())
        for (const auto& row : r.Sets.front().Rows)
            columns.append(ColumnInfo{row.value(0).ToString(), row.value(1).ToString(), row.value(2).ToInt()});
    return columns;
}

QVector<ForeignKeyInfo> EmbeddedSession::ForeignKeys(const QString& table)
{
    QVector<ForeignKeyInfo> keys;
    const StatementResult r =
        RunSql(QStringLiteral("SELECT \"from\", \"table\", \"to\" FROM pragma_foreign_key_list(?) ORDER BY id, seq"), {table}, false);
    if (!r.Sets.empty())
        for (const auto& row : r.Sets.front().Rows)
            keys.append(ForeignKeyInfo{row.value(0).ToString(), row.value(1).ToString(),
                                       row.value(2).IsEmptyOrNull() ? QString() : row.value(2).ToString()});
    return keys;
}

// Takes the next key of a table without inserting a row. It works on sqlite_sequence, which SQLite
// creates with the first AUTOINCREMENT table, so a database without one makes this raise.
int64_t EmbeddedSession::ReserveKey(const QString& table)
{
    QString quoted = table;
    // A table name cannot be bound as a parameter in FROM, so it is quoted by hand, with quotes
    // inside it doubled.
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    RunSql(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?, 0 WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ?)"),
           {table, table}, false);
    // Starts from the larger of the counter and the highest row id: a counter of 0 with rows up to
    // 41 gives 42, a counter of 50 gives 51. Keys reserved but not yet used are therefore not
    // handed out again.
    RunSql(QStringLiteral("UPDATE sqlite_sequence SET seq = MAX(seq, (SELECT COALESCE(MAX(ROWID), 0) FROM \"%1\")) + 1 WHERE name = ?").arg(quoted),
           {table}, false);
    const StatementResult r = RunSql(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table}, false);
    return r.Sets.empty() || r.Sets.front().Rows.isEmpty() ? 0 : r.Sets.front().Rows.first().value(0).ToInt64();
}

// Looks for the column in each table in turn, and the first table that has it decides the type.
// Names are compared in lower case. When nothing is found the answer is Unknown and size is left
// untouched.
FieldType EmbeddedSession::ColumnType(const QString& column, const QStringList& tables, int* size)
{
    if (column.isEmpty())
        return FieldType::Unknown;
    const QString key = column.toLower();
    for (const QString& table : tables) {
        const QString tableKey = table.toLower();
        auto it = FTableColumns.find(tableKey);
        if (it == FTableColumns.end()) {
            QHash<QString, QString> columns;
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(FDb, "SELECT name, type FROM pragma_table_info(?)", -1, &s, nullptr) == SQLITE_OK) {
                BindText(s, 1, table);
                while (sqlite3_step(s) == SQLITE_ROW)
                    columns.insert(ColumnText(s, 0).toLower(), ColumnText(s, 1));
            }
            sqlite3_finalize(s);
            // A table without columns, such as an unknown name, is remembered too, so it is not
            // asked for again until the caches are cleared.
            it = FTableColumns.insert(tableKey, columns);
        }
        const auto col = it->constFind(key);
        if (col != it->constEnd()) {
            if (size)
                *size = SizeFromDeclared(*col);
            return FieldTypeFromDeclared(*col);
        }
    }
    return FieldType::Unknown;
}

// Compiles the first statement of the text and works out the types of its parameters and columns.
// What follows that statement comes back through rest, and the caller owns the returned object.
EmbeddedSession::Prepared* EmbeddedSession::Prepare(const QString& key, const QString& sql, const QString& rawText,
                                                    bool cacheIt, QString* rest)
{
    Q_UNUSED(rawText);
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    // SQLite sets this to the first byte after the statement: for "SELECT 1; SELECT 2" it points
    // at " SELECT 2". It points into utf8 and is turned into a string before that buffer ends.
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(FDb, utf8.constData(), int(utf8.size()), cacheIt ? SQLITE_PREPARE_PERSISTENT : 0,
                                      &stmt, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        ThrowSqlite(rc);
    }
    *rest = tail ? QString::fromUtf8(tail, int(utf8.constData() + utf8.size() - tail)) : QString();
    auto p = std::make_unique<Prepared>();
    p->Stmt = stmt;
    if (!stmt)
        return p.release();   // only blanks or a comment
    // SQLite keeps the text of this one statement only, so the analysis does not see the
    // statements after it.
    const QString statementText = QString::fromUtf8(sqlite3_sql(stmt));
    const SqlShape shape = SqlShape::Analyze(statementText);
    const int paramCount = sqlite3_bind_parameter_count(stmt);
    p->ParamTypes.resize(paramCount);
    // The statement's shape tells which column a parameter belongs to, and that column gives the
    // type. A parameter without a match is bound by the type of its value.
    for (int i = 0; i < paramCount; ++i)
        p->ParamTypes[i] = i < shape.ParamColumns.size() ? ColumnType(shape.ParamColumns[i], shape.Tables, nullptr)
                                                         : FieldType::Unknown;
    const int columnCount = sqlite3_column_count(stmt);
    // The items of the select list can be matched to columns by position only if the counts agree;
    // an item such as * may stand for several columns.
    const bool itemsMatch = shape.SelectItems.size() == columnCount;
    for (int c = 0; c < columnCount; ++c) {
        FieldDef f;
        f.Name = QString::fromUtf8(sqlite3_column_name(stmt, c));
        // SQLite knows a declared type only for a plain table column; for an expression this is
        // null and the select list has to help.
        const char* decl = sqlite3_column_decltype(stmt, c);
        if (decl) {
            const QString declared = QString::fromUtf8(decl);
            f.Type = FieldTypeFromDeclared(declared);
            f.Size = SizeFromDeclared(declared);
        } else if (itemsMatch) {
            const SqlShape::Item& item = shape.SelectItems[c];
            if (!item.CastType.isEmpty()) {
                f.Type = FieldTypeFromDeclared(item.CastType);
            } else if (!item.Column.isEmpty()) {
                const FieldType t = ColumnType(item.Column, shape.Tables, &f.Size);
                // For an item marked MoneyOnly the column's type counts only when it is money or
                // decimal, where the stored integer has to be read as ten-thousandths. Otherwise
                // the type is left open for the rows to settle.
                f.Type = (!item.MoneyOnly || t == FieldType::Currency || t == FieldType::Decimal) ? t : FieldType::Unknown;
                if (item.MoneyOnly)
                    f.Size = 0;
            }
        }
        p->Columns.append(f);
    }
    return p.release();
}

// Binds, runs and reads one prepared statement and adds its result to those already there. The
// offset carries the position in the values from statement to statement: if the first has two
// parameters, the second starts at the third value.
void EmbeddedSession::RunPrepared(Prepared& p, const QVector<Variant>& values, int& offset, StatementResult& result,
                                  bool direct)
{
    sqlite3_stmt* s = p.Stmt;
    // A statement must be reset before it can be bound again, and a reset keeps the old bindings,
    // so these are cleared as well.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    for (int i = 0; i < p.ParamTypes.size(); ++i) {
        // Parameters beyond the given values are bound as NULL.
        const Variant v = offset + i < values.size() ? values[offset + i] : Variant::Null();
        const int rc = Bind(s, i + 1, v, p.ParamTypes[i]);
        if (rc != SQLITE_OK)
            ThrowSqlite(rc);
    }
    offset += int(p.ParamTypes.size());

    const int columnCount = int(p.Columns.size());
    ResultTable table;
    QVector<bool> typeOpen(columnCount);
    if (columnCount > 0) {
        table.Fields = p.Columns;
        for (int c = 0; c < columnCount; ++c)
            typeOpen[c] = table.Fields[c].Type == FieldType::Unknown;
    }
    // A direct read keeps the rows in blocks of values, one row buffer reused, or hands
    // them to the sink waiting for it.
    RowSink* sink = nullptr;
    if (direct && columnCount > 0 && FRowSink) {
        // Taking the sink out of the field gives it one result set at most. If it declines in
        // Begin, it is not asked again and the rows are stored here.
        sink = std::exchange(FRowSink, nullptr);
        if (!sink->Begin(p.Columns))
            sink = nullptr;
    }
    RowStore store(direct && !sink ? columnCount : 0);
    std::vector<Variant> buffer(direct ? size_t(columnCount) : 0);
    std::vector<LastText> lastTexts(static_cast<size_t>(columnCount));
    QVector<Variant> row;
    for (;;) {
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW) {
            // The reset ends the statement's hold on the database. It leaves the error on the
            // connection, so ThrowSqlite can still read it.
            sqlite3_reset(s);
            ThrowSqlite(rc);
        }
        if (direct) {
            for (int c = 0; c < columnCount; ++c)
                buffer[size_t(c)] = ReadValue(s, c, p.Columns[c].Type, &lastTexts[size_t(c)]);
        } else {
            row = ResultTable::RowFor(columnCount);
            for (int c = 0; c < columnCount; ++c)
                row.append(ReadValue(s, c, p.Columns[c].Type, &lastTexts[size_t(c)]));
        }
        for (int c = 0; c < columnCount; ++c) {
            if (typeOpen[c]) {
                const int storage = sqlite3_column_type(s, c);
                if (storage != SQLITE_NULL) {
                    table.Fields[c].Type = TypeOfStorage(storage);
                    typeOpen[c] = false;
                }
            }
        }
        if (sink)
            sink->Row(buffer.data());
        else if (direct)
            store.AppendRow(buffer.data());
        else
            table.Rows.append(std::move(row));
    }
    if (direct && columnCount > 0) {
        // The field types are known once every row was seen.
        table.Ready = std::make_shared<RecordSet>(table.Fields);
        // After a sink took the rows, the record set carries the fields only.
        if (!sink)
            table.Ready->AdoptRows(std::move(store));
    }
    // SQLite keeps the count of the last write, so a query must not read it. In a text of several
    // statements the last writing one sets the number.
    if (!sqlite3_stmt_readonly(s))
        result.RowsAffected = sqlite3_changes64(FDb);
    sqlite3_reset(s);
    // A query without rows still adds its empty table, so callers see its fields.
    if (columnCount > 0)
        result.Sets.push_back(std::move(table));
}

// Runs a text of one or more statements, from the cache when it can. With rewrite the text goes
// through the dialect translation first; without it the text must already be SQLite's.
StatementResult EmbeddedSession::RunSql(const QString& text, const QVector<Variant>& values, bool rewrite, bool direct)
{
    StatementResult result;
    // The leading letter keeps a translated and a plain statement with the same text apart, since
    // they may compile to different SQL.
    const QString key = (rewrite ? QLatin1Char('T') : QLatin1Char('P')) + text;
    int offset = 0;
    bool changesSchema = false;
    if (Prepared* cached = FCache.value(key)) {
        RunPrepared(*cached, values, offset, result, direct);
    } else {
        SqlDialect::Record(text);
        SqlTranslation rw;
        if (rewrite)
            rw = FDialect.Translate(text);
        else
            rw.Sql = text;
        changesSchema = rw.ChangesSchema;
        QString rest;
        std::unique_ptr<Prepared> first(Prepare(key, rw.Sql, text, true, &rest));
        // Only a text that is a single statement and leaves the schema alone is cached, because a
        // cache entry holds one statement and no remainder.
        const bool single = IsBlank(rest) && !changesSchema;
        if (first->Stmt)
            RunPrepared(*first, values, offset, result, direct);
        while (!IsBlank(rest)) {
            const QString sql = rest;
            // Each statement is prepared after the one before it has run, so it can use a table
            // that the earlier one created.
            std::unique_ptr<Prepared> next(Prepare(QString(), sql, QString(), false, &rest));
            if (next->Stmt)
                RunPrepared(*next, values, offset, result, direct);
        }
        // The translation marks a text that asks for the last identity; its answer comes from the
        // update hook and is added as a result set of its own, null before any insert.
        if (rw.SelectIdentity) {
            ResultTable identity;
            identity.Fields.append(FieldDef{QStringLiteral("IDENTITY"), FieldType::Integer});
            identity.Rows.append({FIdentity.IsNull() ? FIdentity : ConvertToFieldType(FIdentity, FieldType::Integer)});
            result.Sets.push_back(std::move(identity));
        }
        if (single && first->Stmt) {
            first->SelectIdentity = rw.SelectIdentity;
            if (FCache.size() >= MaxCachedStatements) {
                // Dropping everything is the whole eviction rule. The new statement is not in the
                // cache yet, so it survives.
                qDeleteAll(FCache);
                FCache.clear();
            }
            FCache.insert(key, first.release());
        }
        if (changesSchema)
            ClearCaches();
        return result;
    }
    // The cached path needs the same extra result set as a first run, which has returned by now.
    if (FCache.value(key)->SelectIdentity) {
        ResultTable identity;
        identity.Fields.append(FieldDef{QStringLiteral("IDENTITY"), FieldType::Integer});
        identity.Rows.append({FIdentity.IsNull() ? FIdentity : ConvertToFieldType(FIdentity, FieldType::Integer)});
        result.Sets.push_back(std::move(identity));
    }
    return result;
}

// The caller's command time-out: a deadline for the statements and the wait for a busy database.
void EmbeddedSession::StartOuterCall(int timeoutSeconds)
{
    // Zero or less means no deadline. The steady clock keeps a change of the system time from
    // shortening or stretching it.
    FHasDeadline = timeoutSeconds > 0;
    FTimedOut = false;
    if (FHasDeadline)
        FDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    // In milliseconds: a time-out of 30 seconds waits up to 30000 for a lock, and no time-out
    // waits for as long as SQLite can count.
    const int busy = timeoutSeconds > 0 ? timeoutSeconds * 1000 : INT_MAX;
    if (busy != FBusyTimeout) {
        sqlite3_busy_timeout(FDb, busy);
        FBusyTimeout = busy;
    }
}

StatementResult EmbeddedSession::ExecuteText(const QString& text, const QVector<Variant>& values, int timeoutSeconds)
{
    // Depth 0 marks a call from outside. A text run from within a procedure must not restart the
    // clock of the call that contains it.
    if (FDepth == 0)
        StartOuterCall(timeoutSeconds);
    ++FDepth;
    try {
        StatementResult result = RunSql(text, values, true);
        --FDepth;
        return result;
    } catch (...) {
        // The depth has to drop on failure too, or the next outer call would be taken for a nested
        // one and keep the old deadline.
        --FDepth;
        throw;
    }
}

const ProcDef& EmbeddedSession::FindProc(const QString& name) const
{
    return FindCatalogProc(FCatalog.get(), name, Kind(), ServerSource);
}

QVector<ParamDef> EmbeddedSession::DescribeProc(const QString& name)
{
    return DescribeCatalogProc(FindProc(name));
}

// Runs a catalogue procedure so that its writes stand or fall together, inside the caller's
// transaction if there is one. Arguments are bound before anything is opened, so a bad call leaves
// no transaction behind.
StatementResult EmbeddedSession::ExecuteProc(const QString& name, QVector<Parameter>& params, int timeoutSeconds)
{
    const ProcDef* def = &FindProc(name);

    BoundCall call = BindCall(*def, params, ServerSource);
    QVector<Variant>& args = call.Args;
    const QVector<int>& callerOf = call.CallerOf;

    if (FDepth == 0)
        StartOuterCall(timeoutSeconds);
    // With autocommit off a transaction is already open, and SQLite refuses a BEGIN inside
    // another.
    const bool callerInTransaction = sqlite3_get_autocommit(FDb) == 0;
    if (def->OutsideTransaction) {
        // The depth test also stops a call from a procedure that itself runs without a
        // transaction.
        if (callerInTransaction || FProcDepth > 0)
            throw DatabaseError(QStringLiteral("%1 cannot run inside a transaction.").arg(def->Name),
                                NativeErrors::RaisedByProcedure, QStringLiteral("25000"), def->Name);
        return RunOutsideTransaction(*def, std::move(args), callerOf, params);
    }
    // Each call runs in a savepoint of its own (a transaction of its own outside the caller's):
    // a procedure that raises leaves none of its writes.
    const bool ownTransaction = !callerInTransaction;
    // Named by nesting depth, so a procedure called by another gets lw_proc_2 while the outer
    // level is 1, and each rollback reaches its own savepoint only.
    const QByteArray savepoint = "lw_proc_" + QByteArray::number(FProcDepth + 1);
    // The two counters differ in purpose: FDepth decides who sets the deadline, FProcDepth names
    // the savepoints and shows that a procedure is running.
    ++FDepth;
    ++FProcDepth;
    EmbeddedProcContext context(*this, *def, std::move(args));
    try {
        // A writer takes the write lock at once, while a read-only procedure uses a plain BEGIN
        // and does not hold up writers. A failure here skips the inner handler, as there is
        // nothing to undo yet.
        Exec(ownTransaction ? (def->ReadOnly ? "BEGIN" : "BEGIN IMMEDIATE") : ("SAVEPOINT " + savepoint).constData());
        try {
            def->Run(context);
            // Inside the inner try, so that a failed COMMIT, for example on a busy database, is
            // rolled back as well.
            Exec(ownTransaction ? "COMMIT" : ("RELEASE " + savepoint).constData());
        } catch (...) {
            if (ownTransaction) {
                // These clean-ups ignore their own errors, unlike Exec, so that the procedure's
                // error is the one reported. SQLite may already have ended the transaction, hence
                // the test.
                if (!sqlite3_get_autocommit(FDb))
                    sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
            } else {
                sqlite3_exec(FDb, ("ROLLBACK TO " + savepoint + "; RELEASE " + savepoint).constData(), nullptr, nullptr, nullptr);
            }
            throw;
        }
    } catch (...) {
        --FDepth;
        --FProcDepth;
        RethrowAsProcError(def->Name);
    }
    --FDepth;
    --FProcDepth;
    // Collected only after the commit or release succeeded, so the caller's parameters are not
    // filled from a call that was undone.
    return TakeCallResults(*def, context, callerOf, params);
}

// For work that SQLite refuses inside a transaction, such as VACUUM. Nothing is undone as a whole
// here: what the procedure has committed stays even if it raises later.
StatementResult EmbeddedSession::RunOutsideTransaction(const ProcDef& def, QVector<Variant> args, const QVector<int>& callerOf,
                                                       QVector<Parameter>& params)
{
    ++FDepth;
    ++FProcDepth;
    EmbeddedProcContext context(*this, def, std::move(args));
    try {
        def.Run(context);
    } catch (...) {
        // The counters are restored before the error leaves, as in ExecuteProc, so the session can
        // be used for the next call.
        --FDepth;
        --FProcDepth;
        // What the procedure left open is not the caller's.
        if (!sqlite3_get_autocommit(FDb))
            sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
        RethrowAsProcError(def.Name);
    }
    --FDepth;
    --FProcDepth;
    return TakeCallResults(def, context, callerOf, params);
}

}  // namespace lw::db::embedded
