/*
 * Runs the program's SQL and procedures on one PostgreSQL connection. PlanOf translates a text,
 * splits it into statements and caches the plan; RunSql converts the values, prepares each
 * statement per set of parameter types and reads the rows back by the columns' declared types.
 * CallProc puts a procedure into a transaction or savepoint and reruns an outermost call after a
 * conflict. RunNative skips the translation and serves the catalogue queries on which the type
 * lookups rest. Plans, table types and prepared names all describe one state of the schema, so
 * they are cleared together when a text changes it.
 */
#include "platform/db/pg/PgSession.h"

#include "platform/db/ColumnTypes.h"
#include "platform/db/ProcCall.h"
#include "platform/db/RowStore.h"
#include "platform/db/SqlRewriter.h"
#include "platform/db/SqlShape.h"
#include "platform/db/SqlTokenizer.h"
#include "platform/db/pg/PgErrors.h"
#include "platform/db/pg/PgProcContext.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <climits>
#include <exception>
#include <libpq-fe.h>
#include <utility>

namespace lw::db::pg {

namespace {

// Bounds the cached texts and, separately, the prepared statements. Reaching it empties all caches
// at once instead of dropping the oldest entry.
constexpr int MaxCachedStatements = 256;

// Type OIDs of the server's built-in types (pg_type.h).
constexpr Oid BoolOid = 16, ByteaOid = 17, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, TextOid = 25, Float4Oid = 700,
              Float8Oid = 701, NumericOid = 1700;

using ResultPtr = std::unique_ptr<PGresult, decltype(&PQclear)>;
ResultPtr Owned(PGresult* r) { return ResultPtr(r, &PQclear); }

// PGRES_SINGLE_TUPLE is not among the good states, so StreamRows has to test for it itself. A null
// result reads as a fatal error in libpq and so fails here too.
bool Succeeded(const PGresult* r)
{
    const ExecStatusType status = PQresultStatus(r);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY;
}

bool FitsInt32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// Takes the smaller integer kind that holds the value: 2147483647 becomes a 32-bit variant,
// 2147483648 a 64-bit one.
Variant IntVariant(int64_t v) { return FitsInt32(v) ? Variant(int(v)) : Variant(v); }

bool IsIntegerOid(Oid oid) { return oid == Int2Oid || oid == Int4Oid || oid == Int8Oid; }

// What a value of a type of the server reads as when no declaration says more (the embedded
// server types such a column by its stored values: integers, floats and texts).
FieldType TypeOfOid(Oid oid)
{
    switch (oid) {
    case BoolOid:
    case Int2Oid:
    case Int4Oid:
    case Int8Oid: return FieldType::Integer;
    case Float4Oid:
    case Float8Oid: return FieldType::Double;
    case NumericOid: return FieldType::Unknown;   // a sum of integers is one: its values tell
    case ByteaOid: return FieldType::Binary;
    default: return FieldType::String;
    }
}

// A column's declaration: the dialect gives the declared types that share a base type a domain
// each (money and BIGINT are both bigint), so each reads back as on the embedded server.
FieldType TypeOfDeclared(const QString& pgType, int textLength)
{
    static const QHash<QString, FieldType> exact = {
        {QStringLiteral("lw_money"), FieldType::Currency},     {QStringLiteral("lw_decimal"), FieldType::Decimal},
        {QStringLiteral("lw_datetime"), FieldType::DateTime},  {QStringLiteral("lw_bit"), FieldType::Boolean},
        {QStringLiteral("lw_tinyint"), FieldType::Byte},       {QStringLiteral("boolean"), FieldType::Boolean},
        {QStringLiteral("smallint"), FieldType::SmallInt},     {QStringLiteral("integer"), FieldType::Integer},
        {QStringLiteral("bigint"), FieldType::BigInt},         {QStringLiteral("real"), FieldType::Double},
        {QStringLiteral("double precision"), FieldType::Double}};
    // Names that carry a precision or length, such as numeric(18,4), miss the exact table and go
    // on to the prefix tests. The test for scale 0 has to come before the general numeric one, or
    // numeric(38,0) would read as Decimal.
    const auto found = exact.constFind(pgType);
    if (found != exact.constEnd())
        return *found;
    // Whole numbers wider than bigint (a sum kept on its way back into the bigint range).
    if (pgType.startsWith(QLatin1String("numeric(")) && pgType.endsWith(QLatin1String(",0)")))
        return FieldType::BigInt;
    if (pgType.startsWith(QLatin1String("numeric")))
        return FieldType::Decimal;
    // The length decides between the two text kinds: a citext column with length 40 is a String,
    // one without a known length a Memo.
    if (pgType == QLatin1String("citext") || pgType == QLatin1String("text"))
        return textLength > 0 ? FieldType::String : FieldType::Memo;
    if (pgType.startsWith(QLatin1String("character")))
        return FieldType::String;
    if (pgType == QLatin1String("bytea"))
        return FieldType::Binary;
    if (pgType == QLatin1String("uuid"))
        return FieldType::Guid;
    // Names not listed end here, lw_untyped among them; TypesOf marks that one apart, so that each
    // of its values decides for itself.
    return FieldType::Unknown;
}

QString Text(const PGresult* r, int row, int c)
{
    return QString::fromUtf8(PQgetvalue(r, row, c), PQgetlength(r, row, c));
}

// Integers hold the amount in ten-thousandths, so a bigint 125000 is 12.5. A numeric without a
// point is taken as a sum of such integers and read raw as well, while one with a point, such as
// 12.5000, is the amount itself.
Currency FixedPoint(const QString& text, Oid oid)
{
    if (IsIntegerOid(oid))
        return Currency::FromRaw(text.toLongLong());
    if (oid == NumericOid && !text.contains(QLatin1Char('.')))
        return Currency::FromRaw(text.toLongLong());
    if (oid == Float4Oid || oid == Float8Oid)
        return Currency::FromDouble(text.toDouble());
    return Currency::FromString(text);
}

Variant ReadByOid(const QString& text, Oid oid)
{
    switch (oid) {
    case BoolOid: return Variant(text == QLatin1String("t") ? 1 : 0);
    case Int2Oid:
    case Int4Oid:
    case Int8Oid: return IntVariant(text.toLongLong());
    // A numeric may hold a whole number or a fraction, and its text tells which: 7 becomes an
    // integer, 7.5 a double. A whole number past 64 bits fails the integer parse and becomes a
    // double too.
    case NumericOid: {
        bool whole = false;
        const qlonglong v = text.toLongLong(&whole);
        return whole ? IntVariant(v) : Variant(text.toDouble());
    }
    case Float4Oid:
    case Float8Oid: return Variant(text.toDouble());
    // The server writes bytes as \x and hex digits. mid(2) skips the prefix, and each byte becomes
    // one Latin-1 character: \x4142 reads as AB.
    case ByteaOid: return Variant(QString::fromLatin1(QByteArray::fromHex(text.mid(2).toLatin1())));
    default: return Variant(text);
    }
}

double NumberOf(const QString& text, Oid oid)
{
    return oid == BoolOid ? (text == QLatin1String("t") ? 1.0 : 0.0) : text.toDouble();
}

// A whole number as the server wrote it, exact past a double's 53 bits (money sums near
// the range are such numbers); a fraction is cut off.
int64_t WholeOf(const QString& text, Oid oid)
{
    // The integer parse comes first because a double skips whole numbers beyond 2 to the power of
    // 53: 9007199254740993 would come back as 9007199254740992. Only what fails it, such as 7.9,
    // goes through a double and ends as 7.
    bool whole = false;
    const qlonglong v = oid == BoolOid ? 0 : text.toLongLong(&whole);
    return whole ? v : int64_t(NumberOf(text, oid));
}

// Reads one cell by the column's declared type, with the wire type telling how its text is meant:
// a bigint 125000 is 12.5 in a Currency column and 125000 in an Integer one. Each break leads to
// ReadByOid at the end, which goes by the wire type alone.
Variant ReadValue(const PGresult* r, int row, int c, FieldType type, Oid oid)
{
    // Must come before any conversion: libpq gives an empty text for a null, which could not be
    // told from an empty string afterwards.
    if (PQgetisnull(r, row, c))
        return Variant::Null();
    const QString text = Text(r, row, c);
    const bool numeric = IsIntegerOid(oid) || oid == Float4Oid || oid == Float8Oid || oid == NumericOid || oid == BoolOid;
    try {
        switch (type) {
        case FieldType::Boolean: return numeric ? Variant(NumberOf(text, oid) != 0) : Variant(Variant(text).ToBool());
        case FieldType::Byte: return Variant::FromByte(uint8_t(text.toInt()));
        case FieldType::SmallInt:
        case FieldType::Integer:
            if (numeric)
                return IntVariant(WholeOf(text, oid));
            break;
        case FieldType::BigInt:
            if (oid == NumericOid) {
                // Past the bigint range it reads as a double, as the embedded server keeps it.
                bool whole = false;
                const qlonglong v = text.toLongLong(&whole);
                return whole ? Variant(int64_t(v)) : Variant(text.toDouble());
            }
            if (numeric)
                return Variant(WholeOf(text, oid));
            break;
        case FieldType::Double: return Variant(NumberOf(text, oid));
        case FieldType::Currency: return Variant(FixedPoint(text, oid));
        // Decimals share the scale of money in the database but reach the program as doubles.
        case FieldType::Decimal: return Variant(FixedPoint(text, oid).ToDouble());
        case FieldType::DateTime:
            if (numeric)
                return Variant::FromDate(NumberOf(text, oid));
            break;
        case FieldType::String:
        case FieldType::Memo:
        case FieldType::Guid: return Variant(text);
        case FieldType::Binary:
        case FieldType::Unknown: break;
        }
    } catch (const Exception&) {
        // A value of another kind than the column declares reads as the server sent it.
    }
    return ReadByOid(text, oid);
}

// A value as sent: its type and its text form. Texts go untyped so that the server takes the
// type of what they are compared with (a citext column compares without case).
struct SentValue {
    Oid Type = 0;
    QByteArray Text;
    bool IsNull = true;
};

SentValue Send(const Variant& v)
{
    SentValue s;
    // A null leaves with type 0 and IsNull set, so the server infers the parameter's type from the
    // place where it stands.
    if (v.IsEmptyOrNull())
        return s;
    s.IsNull = false;
    switch (v.Type()) {
    case VarType::Boolean: s.Type = Int2Oid; s.Text = v.ToBool() ? "1" : "0"; break;
    case VarType::Byte: s.Type = Int2Oid; s.Text = QByteArray::number(qlonglong(v.ToInt64())); break;
    case VarType::Int32: s.Type = Int4Oid; s.Text = QByteArray::number(qlonglong(v.ToInt64())); break;
    case VarType::Int64: s.Type = Int8Oid; s.Text = QByteArray::number(qlonglong(v.ToInt64())); break;
    // Money goes as its raw integer: 12.5 is sent as 125000 with type int8, the form in which
    // FixedPoint reads it back.
    case VarType::Currency: s.Type = Int8Oid; s.Text = QByteArray::number(qlonglong(v.ToCurrency().Raw())); break;
    // Seventeen significant digits carry any double through text and back unchanged; fewer could
    // alter the last bits. The same holds for the day serial of a date below.
    case VarType::Double: s.Type = Float8Oid; s.Text = QByteArray::number(v.ToDouble(), 'g', 17); break;
    case VarType::Date: s.Type = Float8Oid; s.Text = QByteArray::number(v.ToDate(), 'g', 17); break;
    case VarType::String: s.Text = v.ToString().toUtf8(); break;
    case VarType::Unassigned:
    case VarType::Null:
    case VarType::Array:
    case VarType::Object:
        throw DatabaseError(QStringLiteral("An array or object cannot be sent as a parameter value."));
    }
    return s;
}

// A value as the column it is written to or compared with stores it (money in ten-thousandths,
// dates as day serials), as the embedded server binds it; a value that does not convert goes as it is.
Variant AsColumnStores(const Variant& v, FieldType column)
{
    if (v.IsEmptyOrNull())
        return v;
    try {
        switch (column) {
        case FieldType::Currency:
        // Both kinds are made Currency, so that Send writes ten-thousandths: 2.5 meeting a Decimal
        // column goes as 25000. Sent as a double it would be compared with the stored 25000 as
        // 2.5.
        case FieldType::Decimal: return Variant(v.ToCurrency());
        case FieldType::Boolean: return Variant(v.ToBool());
        case FieldType::Byte:
        case FieldType::SmallInt:
        case FieldType::Integer:
        // Widened to 64 bits whatever the column's width, so one statement is not prepared again
        // merely because a value came as another integer kind.
        case FieldType::BigInt: return Variant(int64_t(v.ToInt64()));
        case FieldType::Double: return Variant(v.ToDouble());
        case FieldType::DateTime: return Variant::FromDate(v.ToDate());
        case FieldType::String:
        case FieldType::Memo:
        case FieldType::Guid: return Variant(v.ToString());
        case FieldType::Binary:
        case FieldType::Unknown: break;
        }
    } catch (const Exception&) {
        // The column was guessed from the text; the statement decides.
    }
    return v;
}

// The statements of a translated text, split at the semicolons between them.
QStringList SplitStatements(const QString& sql)
{
    // Works on tokens, so a semicolon inside a quoted text does not split, and one inside
    // parentheses is passed over by the depth count. begun turns true at the first token of a
    // statement, which keeps ;; from giving an empty one.
    QStringList parts;
    int start = 0;
    int depth = 0;
    bool begun = false;
    const QVector<SqlToken> tokens = TokenizeSql(sql);
    for (const SqlToken& t : tokens) {
        if (t.IsPunct("("))
            ++depth;
        else if (t.IsPunct(")"))
            --depth;
        if (t.IsPunct(";") && depth == 0) {
            if (begun)
                parts << sql.mid(start, t.Start - start);
            start = t.End();
            begun = false;
        } else {
            begun = true;
        }
    }
    // The last statement needs no closing semicolon.
    if (begun)
        parts << sql.mid(start);
    return parts;
}

// The numbers of the $n values a statement uses.
QVector<int> UsedParams(const QString& sql)
{
    QVector<int> used;
    const QVector<SqlToken> tokens = TokenizeSql(sql);
    for (int k = 0; k < tokens.size(); ++k) {
        const SqlToken& t = tokens[k];
        // A $1 inside quotes is part of a text or a name, not a parameter.
        if (t.Type == SqlToken::String || t.Type == SqlToken::QuotedName)
            continue;
        // Reads the parameter whether it comes as one token, $12, or as a lone $ with the number
        // directly behind it. A number used twice is listed twice, which does no harm to the
        // callers: they take the largest or set the same entry again.
        if (t.Text.startsWith(QLatin1Char('$'))) {
            bool ok = false;
            const int n = t.Text.mid(1).toInt(&ok);
            if (ok)
                used << n;
            else if (t.Text.size() == 1 && k + 1 < tokens.size() && tokens[k + 1].Type == SqlToken::Number
                     && tokens[k + 1].Start == t.End())
                used << tokens[k + 1].Text.toInt();
        }
    }
    return used;
}

// The spelling of each name in a text, by its lower-case form: PostgreSQL answers the select
// list's names folded, the program reads them as written.
QHash<QString, QString> Spellings(const QString& text)
{
    // Aliases go in first, then all words, and the first spelling entered stays. In SELECT total
    // AS Total the column therefore reads back as Total, although the text spells it total
    // earlier.
    QHash<QString, QString> names;
    const QVector<SqlToken> tokens = TokenizeSql(text);
    // An alias names its column as written, whatever the text spells the same name elsewhere.
    for (int k = 1; k < tokens.size(); ++k)
        if (tokens[k].Type == SqlToken::Word && tokens[k - 1].IsWord("AS") && !names.contains(tokens[k].Text.toLower()))
            names.insert(tokens[k].Text.toLower(), tokens[k].Text);
    for (const SqlToken& t : tokens)
        if (t.Type == SqlToken::Word && !names.contains(t.Text.toLower()))
            names.insert(t.Text.toLower(), t.Text);
    return names;
}

// The names in spellings are keyed in lower case, as the server folds them. For SELECT * the text
// does not hold the column names, so order_id becomes ORDER_ID; a name with capitals or blanks
// that is not found was quoted and stays as it is.
QString ResultName(const QString& pgName, const QHash<QString, QString>& spellings)
{
    static const QRegularExpression folded(QStringLiteral("^[a-z_][a-z0-9_]*$"));
    const auto it = spellings.constFind(pgName);
    if (it != spellings.constEnd())
        return *it;
    // A name from a table (SELECT *): the schema writes its names in upper case.
    return folded.match(pgName).hasMatch() ? pgName.toUpper() : pgName;
}

}  // namespace

// The table an INSERT writes to.
QString InsertTable(const QString& sql)
{
    // The first INSERT INTO followed by a name is taken wherever it stands, so an insert behind a
    // WITH clause is found as well. Without one the answer is empty, which callers use as the sign
    // for no table.
    const QVector<SqlToken> tokens = TokenizeSql(sql);
    for (int k = 0; k + 2 < tokens.size(); ++k)
        if (tokens[k].IsWord("INSERT") && tokens[k + 1].IsWord("INTO") && tokens[k + 2].IsName())
            return tokens[k + 2].Text;
    return QString();
}

// Counts a nesting level for as long as it lives.
struct PgSession::Nesting {
    int& Level;
    explicit Nesting(int& level) : Level(level) { ++Level; }
    ~Nesting() { --Level; }
    // A copy would lower the level a second time when it is destroyed.
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
};

struct PgSession::Prepared {
    QByteArray Name;
    int ParamCount = 0;
    // Runs in step with ColumnTypes: entry c holds the name and type the program sees,
    // ColumnTypes[c] the type in which the server sends the value.
    QVector<FieldDef> Columns;
    QVector<Oid> ColumnTypes;
};

// A text as this session runs it: its statements, each prepared once per set of value types.
struct PgSession::TextPlan {
    struct Statement {
        QString Sql;
        QVector<int> Used;   // the $n it uses
        int Count = 0;       // the largest of them
        // The key is the list of parameter types, because the server fixes them when it prepares:
        // the same text with an int4 and with an int8 value is two prepared statements.
        QHash<QByteArray, std::shared_ptr<Prepared>> ByTypes;
    };
    QVector<Statement> Statements;
    QVector<int> Params;   // SqlTranslation::Params
    int SourceCount = 0;
    // A plan with this set is not cached, and running it clears all caches.
    bool ChangesSchema = false;
    QVector<FieldType> Columns;   // per source value: the type of the column it meets
};

struct PgSession::TableTypes {
    struct Column {
        FieldType Type = FieldType::Unknown;
        int Size = 0;
        bool Untyped = false;   // declared without a type: read as each value is stored
    };
    // The number serves result columns that the server itself traces to a table, the name serves
    // columns known only from the text.
    QHash<int, Column> ByNumber;
    QHash<QString, Column> ByName;   // lower case
};

PgSession::PgSession(PGconn* conn, std::shared_ptr<const ProcCatalog> catalog, QString loginName)
    : FConn(conn), FCatalog(std::move(catalog)), FLoginName(std::move(loginName))
{
    // The receiver keeps a bare pointer to this object, so the session must not move while the
    // connection is open. The destructor closes that connection: the session owns it.
    PQsetNoticeReceiver(FConn, &PgSession::OnNotice, this);
}

PgSession::~PgSession()
{
    PQfinish(FConn);
}

void PgSession::OnNotice(void* self, const PGresult* result)
{
    const char* message = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    static_cast<PgSession*>(self)->AddInfo(QString::fromUtf8(message ? message : ""), PgServerSource());
}

void PgSession::AddInfo(const QString& message, const QString& source)
{
    FInfos.append(ErrorInfo{0, QStringLiteral("01000"), source, message, 0});
}

QVector<ErrorInfo> PgSession::TakeInfoMessages()
{
    // Swapping empties the list, so a message is handed out once.
    QVector<ErrorInfo> infos;
    infos.swap(FInfos);
    return infos;
}

int PgSession::BackendPid() const
{
    return PQbackendPID(FConn);
}

bool PgSession::InTransaction() const
{
    // A transaction that a failed statement has spoilt (INERROR) counts as open, since it still
    // needs its ROLLBACK before the connection can be used again.
    const PGTransactionStatusType status = PQtransactionStatus(FConn);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

void PgSession::Throw(const PGresult* result)
{
    throw PgError(FConn, result);
}

void PgSession::Exec(const QByteArray& sql)
{
    // Done before the command is sent, so the time-out is forgotten even when the rollback fails.
    ForgetUndoneSettings(sql);
    ResultPtr r = Owned(PQexec(FConn, sql.constData()));
    if (!r || !Succeeded(r.get()))
        Throw(r.get());
    // COMMIT of a transaction a failed statement ended answers ROLLBACK: that is no success.
    if (sql == "COMMIT" && qstrcmp(PQcmdStatus(r.get()), "ROLLBACK") == 0)
        throw DatabaseError(QStringLiteral("The transaction was rolled back: a statement in it failed."), 0,
                            QStringLiteral("25P02"), PgServerSource());
}

// Drops any error of the command. The callers use it while another error is on its way, which a
// second one would hide, or for clearing up where failure changes nothing for them. A broken
// connection is not tried at all.
void PgSession::ExecQuiet(const QByteArray& sql)
{
    ForgetUndoneSettings(sql);
    if (PQstatus(FConn) == CONNECTION_OK)
        PQclear(PQexec(FConn, sql.constData()));
}

// A rollback also undoes a SET made inside what it rolls back: the time-out is set again.
void PgSession::ForgetUndoneSettings(const QByteArray& sql)
{
    // Matches ROLLBACK TO a savepoint as well. The next SetTimeout then sends its value even if it
    // equals the last one.
    if (sql.startsWith("ROLLBACK"))
        FTimeoutSet = false;
}

void PgSession::SetTimeout(int timeoutSeconds)
{
    // A negative time-out becomes 0, which switches the server's limit off. The server counts in
    // milliseconds, so 30 seconds go as 30000; the product is made in 64 bits because a large int
    // would overflow.
    const int seconds = std::max(0, timeoutSeconds);
    if (FTimeoutSet && seconds == FTimeout)
        return;
    Exec("SET statement_timeout = " + QByteArray::number(qlonglong(seconds) * 1000));
    // Noted only after the SET went through; after a failed one the next call tries again.
    FTimeout = seconds;
    FTimeoutSet = true;
}

// Plans and server statements have to go together: a plan kept past DEALLOCATE ALL would name
// statements that no longer exist. FNextStatement is not set back, so new names do not clash with
// old ones even if the quiet DEALLOCATE fails, as it does in a spoilt transaction.
void PgSession::ClearCaches()
{
    FTexts.clear();
    FPreparedCount = 0;
    FTableTypes.clear();
    FTableOids.clear();
    ExecQuiet("DEALLOCATE ALL");
}

void PgSession::Transaction(TransAction action, int level)
{
    // Level 1 is the real transaction and deeper levels are savepoints inside it: level 2 begins
    // with SAVEPOINT lw_trans_2 and commits with RELEASE lw_trans_2.
    const QByteArray name = "lw_trans_" + QByteArray::number(level);
    switch (action) {
    case TransAction::Begin:
        // Serializable as a call's own transaction: the procedures' read-then-write checks rely on it.
        Exec(level == 1 ? "BEGIN ISOLATION LEVEL SERIALIZABLE" : "SAVEPOINT " + name);
        break;
    case TransAction::Commit: Exec(level == 1 ? "COMMIT" : "RELEASE " + name); break;
    case TransAction::Rollback:
        if (level == 1) {
            // If the transaction has already ended, there is nothing left to roll back.
            if (InTransaction())
                Exec("ROLLBACK");
        } else {
            // ROLLBACK TO undoes the work but keeps the savepoint itself, so it is released as
            // well.
            Exec("ROLLBACK TO " + name + "; RELEASE " + name);
        }
        break;
    }
}

unsigned PgSession::TableOid(const QString& name)
{
    // Folded to lower case, as the server stores unquoted names; ORDERS and Orders share one cache
    // entry.
    const QString key = name.toLower();
    const auto it = FTableOids.constFind(key);
    if (it != FTableOids.constEnd())
        return *it;
    // Only schemas on the search path are looked in, with the system ones left out. The cast to
    // int8 lets RunNative read the oid as a number.
    const ResultTable r = RunNative(QStringLiteral("SELECT c.oid::int8 FROM pg_class c WHERE c.relname = $1"
                                                   " AND c.relnamespace = ANY (current_schemas(false)::regnamespace[])"),
                                    {key});
    const unsigned oid = r.Rows.isEmpty() ? 0 : unsigned(r.Rows.first().value(0).ToInt64());
    // A table that is not there is remembered as 0, which spares asking again for each statement.
    // ClearCaches, run after a schema change, lets a new table be found.
    FTableOids.insert(key, oid);
    return oid;
}

// The reference points into the cached entry and is good only until the next ClearCaches.
const PgSession::TableTypes& PgSession::TypesOf(unsigned tableOid)
{
    auto it = FTableTypes.constFind(tableOid);
    if (it != FTableTypes.constEnd())
        return **it;
    // UNION in the query below drops pairs already seen, so a table reached through two views
    // counts once. If several tables below a view carry a check for the same column name, the
    // largest length is taken.
    auto types = std::make_shared<TableTypes>();
    // The length check the dialect gives a limited text column carries its length; a view's
    // column has the check of the table column of its name the view reads (views over views
    // are followed down to the tables).
    const ResultTable r = RunNative(
        QStringLiteral("WITH RECURSIVE used (rel, col) AS ("
                       "   SELECT a.attrelid, a.attname FROM pg_attribute a WHERE a.attrelid = $1::int8::oid"
                       " UNION SELECT d.refobjid, s.attname FROM used u JOIN pg_rewrite w ON w.ev_class = u.rel"
                       "   JOIN pg_depend d ON d.classid = 'pg_rewrite'::regclass AND d.objid = w.oid"
                       "     AND d.refclassid = 'pg_class'::regclass AND d.refobjid <> w.ev_class"
                       "   JOIN pg_attribute s ON s.attrelid = d.refobjid AND s.attnum = d.refobjsubid AND s.attname = u.col)"
                       " SELECT a.attnum, a.attname::text, format_type(a.atttypid, a.atttypmod),"
                       " (SELECT max(substring(pg_get_constraintdef(k.oid) from '<= *([0-9]+)')::int) FROM used u"
                       "   JOIN pg_constraint k ON k.conrelid = u.rel AND k.conname = '%1_' || u.col WHERE u.col = a.attname)"
                       " FROM pg_attribute a WHERE a.attrelid = $1::int8::oid AND a.attnum > 0 AND NOT a.attisdropped")
            .arg(QLatin1String(LengthCheckName)),
        {Variant(int64_t(tableOid))});
    for (const auto& row : r.Rows) {
        TableTypes::Column c;
        const QString declared = row.value(2).ToString();
        // The length in the check comes first: a check ending in <= 40 gives 40. Only without a
        // check is the declaration asked.
        c.Size = row.value(3).IsEmptyOrNull() ? SizeFromDeclared(declared) : row.value(3).ToString().toInt();
        c.Type = TypeOfDeclared(declared, c.Size);
        c.Untyped = declared == QLatin1String("lw_untyped");
        types->ByNumber.insert(row.value(0).ToInt(), c);
        types->ByName.insert(row.value(1).ToString().toLower(), c);
    }
    return **FTableTypes.insert(tableOid, types);
}

QVector<FieldType> PgSession::ParamColumnTypes(const QString& text)
{
    const SqlShape shape = SqlShape::Analyze(text);
    QVector<FieldType> types;
    // One type is added per value, Unknown where no column was found, so that the list stays in
    // step with the value numbers. The first table of the text that has a column of that name
    // decides.
    for (const QString& column : shape.ParamColumns) {
        FieldType type = FieldType::Unknown;
        for (const QString& table : shape.Tables) {
            const unsigned oid = column.isEmpty() ? 0 : TableOid(table);
            if (!oid)
                continue;
            const TableTypes& columns = TypesOf(oid);
            const auto found = columns.ByName.constFind(column.toLower());
            if (found != columns.ByName.constEnd()) {
                type = found->Type;
                break;
            }
        }
        types.append(type);
    }
    return types;
}

// Reads names and types from text, but sends sql to the server. types holds one OID for each $n up
// to the largest, with 0 for those the server is to infer.
std::shared_ptr<PgSession::Prepared> PgSession::Prepare(const QString& text, const QString& sql, const QVector<unsigned>& types)
{
    // Comes before the count is raised, since ClearCaches sets it to 0 and this statement must be
    // counted after that.
    if (FPreparedCount >= MaxCachedStatements)
        ClearCaches();
    ++FPreparedCount;
    auto p = std::make_shared<Prepared>();
    p->Name = "lw_" + QByteArray::number(++FNextStatement);
    p->ParamCount = int(types.size());
    const QByteArray utf8 = sql.toUtf8();
    ResultPtr r = Owned(PQprepare(FConn, p->Name.constData(), utf8.constData(), int(types.size()),
                                  reinterpret_cast<const Oid*>(types.constData())));
    if (!r || !Succeeded(r.get()))
        Throw(r.get());
    // The description gives the result's columns without running the statement. Names and types
    // are so worked out once per prepared statement, and a sink can be told the columns before the
    // first row.
    ResultPtr d = Owned(PQdescribePrepared(FConn, p->Name.constData()));
    if (!d || !Succeeded(d.get()))
        Throw(d.get());
    const int columnCount = PQnfields(d.get());
    if (columnCount > 0) {
        const SqlShape shape = SqlShape::Analyze(text);
        // Items and columns are matched by position, so the select list is of use only when both
        // counts agree. A * that opens into five columns is one item and leaves them apart.
        const bool itemsMatch = shape.SelectItems.size() == columnCount;
        const QHash<QString, QString> spellings = Spellings(text);
        for (int c = 0; c < columnCount; ++c) {
            FieldDef f;
            bool untyped = false;
            f.Name = ResultName(QString::fromUtf8(PQfname(d.get(), c)), spellings);
            const Oid table = PQftable(d.get(), c);
            const int column = PQftablecol(d.get(), c);
            // The server names table and column number for a plain column. An expression has
            // neither, and its type is looked for in the text's select list instead.
            if (table != InvalidOid && column > 0) {
                const TableTypes::Column declared = TypesOf(table).ByNumber.value(column);
                f.Type = declared.Type;
                f.Size = declared.Type == FieldType::String ? declared.Size : 0;
                untyped = declared.Untyped;
            } else if (itemsMatch) {
                const SqlShape::Item& item = shape.SelectItems[c];
                // A cast written in the text decides the type, whatever column stands inside it.
                if (!item.CastType.isEmpty()) {
                    f.Type = FieldTypeFromDeclared(item.CastType);
                } else if (!item.Column.isEmpty()) {
                    for (const QString& name : shape.Tables) {
                        const unsigned oid = TableOid(name);
                        if (!oid)
                            continue;
                        const TableTypes& types = TypesOf(oid);
                        const auto found = types.ByName.constFind(item.Column.toLower());
                        if (found == types.ByName.constEnd())
                            continue;
                        const FieldType t = found->Type;
                        // For an item marked MoneyOnly the column's type counts only if it is
                        // Currency or Decimal. With an Integer column the type stays Unknown here
                        // and is taken from the wire type below.
                        f.Type = (!item.MoneyOnly || t == FieldType::Currency || t == FieldType::Decimal) ? t : FieldType::Unknown;
                        f.Size = item.MoneyOnly || t != FieldType::String ? 0 : found->Size;
                        untyped = found->Untyped && !item.MoneyOnly;
                        break;
                    }
                }
            }
            // The wire type is the last resort. An untyped column is left Unknown on purpose:
            // ReadValue then takes each value by itself, and ReadRows names the field's type from
            // the first one that is not null.
            if (f.Type == FieldType::Unknown && !untyped)
                f.Type = TypeOfOid(PQftype(d.get(), c));
            p->Columns.append(f);
            p->ColumnTypes.append(PQftype(d.get(), c));
        }
    }
    return p;
}

std::shared_ptr<PgSession::TextPlan> PgSession::PlanOf(const QString& text)
{
    // The exact text is the key: another blank or letter case makes another plan.
    if (std::shared_ptr<TextPlan> plan = FTexts.value(text))
        return plan;
    SqlDialect::Record(text);
    const SqlTranslation& translation = FDialect.Translate(text);
    auto plan = std::make_shared<TextPlan>();
    plan->Params = translation.Params;
    for (int source : translation.Params)
        plan->SourceCount = std::max(plan->SourceCount, source);
    plan->ChangesSchema = translation.ChangesSchema;
    for (const QString& sql : SplitStatements(translation.Sql)) {
        TextPlan::Statement statement;
        statement.Sql = sql;
        statement.Used = UsedParams(sql);
        // The largest number, not how many there are: a statement that uses only $3 still has to
        // be prepared with three parameters.
        for (int n : statement.Used)
            statement.Count = std::max(statement.Count, n);
        plan->Statements.append(statement);
    }
    // A table keyed on another column than ID (CHART_OF_ACCOUNTS) answers that key.
    const QString identity = PgIdentityReturning(QStringLiteral("ID"));
    // Looks for the RETURNING of ID at the end of the last statement and, if the table's key is
    // another column, puts that one in its place. KeyColumn is empty for a table with no key or
    // with several key columns, and then the ending stays.
    if (!plan->Statements.isEmpty() && plan->Statements.last().Sql.endsWith(identity)) {
        QString& sql = plan->Statements.last().Sql;
        const QString key = KeyColumn(InsertTable(sql));
        if (!key.isEmpty() && key.compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0) {
            sql.chop(identity.size());
            sql += PgIdentityReturning(key);
        }
    }
    // The column types are found from the whole source text, so they are looked for only when it
    // holds one statement. With several, the values go by their own types.
    if (plan->Statements.size() == 1)
        plan->Columns = ParamColumnTypes(text);
    // A text that changes the schema clears the caches after its run anyway, so storing its plan
    // would gain nothing.
    if (!plan->ChangesSchema) {
        if (FTexts.size() >= MaxCachedStatements)
            ClearCaches();
        FTexts.insert(text, plan);
    }
    return plan;
}

StatementResult PgSession::RunSql(const QString& text, const QVector<Variant>& values, bool direct)
{
    // The shared pointer keeps the plan alive while its statements run, since ClearCaches may take
    // it out of FTexts in the meantime.
    const std::shared_ptr<TextPlan> plan = PlanOf(text);
    // Target value i + 1 takes source value Params[i]; those past the source's own numbers
    // stand in a "? IS NULL" test, where a Null must be a typed one: they go as text.
    const int targetCount = plan->Params.isEmpty() ? int(values.size()) : int(plan->Params.size());
    std::vector<SentValue> sent(static_cast<size_t>(targetCount));
    for (int t = 0; t < targetCount; ++t) {
        const int source = plan->Params.isEmpty() ? t + 1 : plan->Params[t];
        // A number for which the caller gave no value counts as Null.
        Variant v = source - 1 < values.size() ? values[source - 1] : Variant::Null();
        const FieldType column = source - 1 < plan->Columns.size() ? plan->Columns[source - 1] : FieldType::Unknown;
        v = AsColumnStores(v, column);
        sent[size_t(t)] = Send(v);
        // Bytes are held as a text of one character per byte (as they read back): sent as
        // the server's hex form, since a text value goes as UTF-8 and ends at a zero byte.
        if (column == FieldType::Binary && v.Type() == VarType::String) {
            sent[size_t(t)].Type = ByteaOid;
            sent[size_t(t)].Text = "\\x" + v.ToString().toLatin1().toHex();
        }
        // With Params 1, 2, 1 SourceCount is 2, so the third target (t = 2) is such a test value.
        // It goes as text, while the first target keeps the type of the same source value.
        if (!plan->Params.isEmpty() && t >= plan->SourceCount) {
            sent[size_t(t)].Type = TextOid;
            if (!sent[size_t(t)].IsNull)
                sent[size_t(t)].Text = v.ToString().toUtf8();
        }
    }
    StatementResult result;
    for (TextPlan::Statement& statement : plan->Statements) {
        const int count = statement.Count;
        // A value the statement leaves out would have no type the server can find: text.
        QVector<unsigned> types(count, TextOid);
        // For a statement that uses only $3 the list becomes text, text and the type of the third
        // value.
        for (int n : statement.Used)
            if (n - 1 < targetCount)
                types[n - 1] = sent[size_t(n - 1)].Type;
        // The key is the raw bytes of the OIDs. The same types find the same prepared statement,
        // while a value that turns to null brings type 0 in its place and may cause another one to
        // be prepared.
        const QByteArray key(reinterpret_cast<const char*>(types.constData()), int(types.size() * sizeof(unsigned)));
        std::shared_ptr<Prepared> p = statement.ByTypes.value(key);
        if (!p) {
            // A single statement takes its names from the source text, spelled as the program
            // wrote it. Out of several, each has only its own translated text to be matched with.
            p = Prepare(plan->Statements.size() == 1 ? text : statement.Sql, statement.Sql, types);
            statement.ByTypes.insert(key, p);
        }
        // A pointer left null is an SQL NULL. The others point into sent, which therefore must
        // stay unchanged until the statement has run.
        std::vector<const char*> pointers(size_t(count), nullptr);
        for (int i = 0; i < count && i < targetCount; ++i)
            if (!sent[size_t(i)].IsNull)
                pointers[size_t(i)] = sent[size_t(i)].Text.constData();
        if (direct && FRowSink && !p->Columns.isEmpty()) {
            // Taken out of the session before use, so the sink serves one result at most. If Begin
            // declines, the rows are read in the usual way below.
            RowSink* sink = std::exchange(FRowSink, nullptr);
            if (sink->Begin(p->Columns)) {
                StreamRows(*p, pointers, *sink);
                // The rows are already with the sink. This empty table with its fields keeps the
                // result's place among the sets.
                ResultTable table;
                table.Fields = p->Columns;
                table.Ready = std::make_shared<RecordSet>(p->Columns);
                result.Sets.push_back(std::move(table));
                continue;
            }
        }
        ResultPtr r = Owned(PQexecPrepared(FConn, p->Name.constData(), count, pointers.data(), nullptr, nullptr, 0));
        if (!r || !Succeeded(r.get()))
            Throw(r.get());
        if (PQresultStatus(r.get()) == PGRES_TUPLES_OK && !p->Columns.isEmpty())
            result.Sets.push_back(ReadRows(*p, r.get(), direct));
        const char* affected = PQcmdTuples(r.get());
        // Commands without a count, such as CREATE TABLE, give an empty text and leave the number
        // alone. Of several statements with a count the last one stands.
        if (affected && *affected)
            result.RowsAffected = QByteArray(affected).toLongLong();
    }
    if (plan->ChangesSchema)
        ClearCaches();
    return result;
}

ResultTable PgSession::ReadRows(const Prepared& p, const PGresult* r, bool direct)
{
    ResultTable table;
    table.Fields = p.Columns;
    const int rows = PQntuples(r);
    const int columns = int(p.Columns.size());
    // A column nothing declares takes the type of its first value, as on the embedded server.
    for (int c = 0; c < columns; ++c) {
        // The search ends at the first value that is not null; a column of nulls stays Unknown.
        // Only this table's field is named, not the prepared statement's, so the next run decides
        // afresh. The values are still read one by one: after a 7 that makes the field Integer, a
        // 7.5 stays a double.
        for (int row = 0; row < rows && table.Fields[c].Type == FieldType::Unknown; ++row) {
            if (PQgetisnull(r, row, c))
                continue;
            const VarType type = ReadByOid(Text(r, row, c), p.ColumnTypes[c]).Type();
            table.Fields[c].Type = type == VarType::Double ? FieldType::Double : FieldType::Integer;
        }
    }
    if (direct) {
        // Straight into a record set's blocks of values, one row buffer reused.
        RowStore store(columns);
        std::vector<Variant> buffer(static_cast<size_t>(columns));
        for (int row = 0; row < rows; ++row) {
            for (int c = 0; c < columns; ++c)
                buffer[size_t(c)] = ReadValue(r, row, c, p.Columns[c].Type, p.ColumnTypes[c]);
            // The buffer is filled again for the next row, so the store has to take the values
            // over here.
            store.AppendRow(buffer.data());
        }
        table.Ready = std::make_shared<RecordSet>(table.Fields);
        table.Ready->AdoptRows(std::move(store));
        return table;
    }
    table.Rows.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        QVector<Variant> values = ResultTable::RowFor(columns);
        for (int c = 0; c < columns; ++c)
            values.append(ReadValue(r, row, c, p.Columns[c].Type, p.ColumnTypes[c]));
        table.Rows.append(std::move(values));
    }
    return table;
}

// The server's rows one at a time (single-row mode), each handed to the sink as it comes.
void PgSession::StreamRows(const Prepared& p, const std::vector<const char*>& values, RowSink& sink)
{
    // If sending fails there is no result to take the error from, only the connection's own
    // message.
    if (!PQsendQueryPrepared(FConn, p.Name.constData(), int(values.size()), values.data(), nullptr, nullptr, 0))
        Throw(nullptr);
    // Has to follow the send directly, before the first PQgetResult; later the mode can no longer
    // be chosen and libpq would gather the whole result in memory.
    PQsetSingleRowMode(FConn);
    const int columns = int(p.Columns.size());
    std::vector<Variant> buffer(static_cast<size_t>(columns));
    ResultPtr failed = Owned(nullptr);
    bool sinkFailed = false;
    std::exception_ptr sinkError;
    // Runs until PQgetResult gives null, as libpq demands before the next command. Each row comes
    // as a result of its own, and one without rows closes the set. An error may still arrive after
    // rows have gone to the sink, so a sink can have seen part of a result that fails.
    while (PGresult* next = PQgetResult(FConn)) {
        ResultPtr r = Owned(next);
        if (PQresultStatus(next) == PGRES_SINGLE_TUPLE && !sinkFailed) {
            try {
                for (int c = 0; c < columns; ++c)
                    buffer[size_t(c)] = ReadValue(next, 0, c, p.Columns[c].Type, p.ColumnTypes[c]);
                sink.Row(buffer.data());
            } catch (...) {
                // The rest of the rows must still be read before the connection takes another command.
                sinkFailed = true;
                sinkError = std::current_exception();
            }
        } else if (!Succeeded(next) && PQresultStatus(next) != PGRES_SINGLE_TUPLE && !failed) {
            // The first failure is kept, and r gives up its ownership so that the result outlives
            // this round.
            failed = std::move(r);
        }
    }
    // A server error goes before one of the sink if both happened.
    if (failed)
        Throw(failed.get());
    if (sinkError)
        std::rethrow_exception(sinkError);
}

// Sends the text as it is, neither translated nor prepared, and the values as untyped texts, which
// is why the queries here write casts such as $1::int8. Results are read by their wire type alone.
// As it looks up no tables, TableOid and TypesOf can use it without calling themselves again.
ResultTable PgSession::RunNative(const QString& sql, const QVector<Variant>& values)
{
    std::vector<QByteArray> texts;
    std::vector<const char*> pointers;
    texts.reserve(size_t(values.size()));
    for (const Variant& v : values) {
        texts.push_back(v.IsEmptyOrNull() ? QByteArray() : v.ToString().toUtf8());
        pointers.push_back(v.IsEmptyOrNull() ? nullptr : texts.back().constData());
    }
    const QByteArray utf8 = sql.toUtf8();
    ResultPtr r = Owned(PQexecParams(FConn, utf8.constData(), int(values.size()), nullptr, pointers.data(), nullptr, nullptr, 0));
    if (!r || !Succeeded(r.get()))
        Throw(r.get());
    ResultTable table;
    const int columns = PQnfields(r.get());
    for (int c = 0; c < columns; ++c)
        table.Fields.append(FieldDef{QString::fromUtf8(PQfname(r.get(), c)), TypeOfOid(PQftype(r.get(), c))});
    for (int row = 0; row < PQntuples(r.get()); ++row) {
        QVector<Variant> rowValues;
        for (int c = 0; c < columns; ++c)
            rowValues.append(PQgetisnull(r.get(), row, c) ? Variant::Null() : ReadByOid(Text(r.get(), row, c), PQftype(r.get(), c)));
        table.Rows.append(std::move(rowValues));
    }
    return table;
}

StatementResult PgSession::ExecuteText(const QString& text, const QVector<Variant>& values, int timeoutSeconds)
{
    // Only the outermost call sets the time-out. Whatever a procedure runs through here stays
    // under the one its caller was given.
    if (FDepth == 0)
        SetTimeout(timeoutSeconds);
    const Nesting nesting(FDepth);
    return RunSql(text, values);
}

const ProcDef& PgSession::FindProc(const QString& name) const
{
    return FindCatalogProc(FCatalog.get(), name, Kind(), PgServerSource());
}

QVector<ParamDef> PgSession::DescribeProc(const QString& name)
{
    return DescribeCatalogProc(FindProc(name));
}

StatementResult PgSession::ExecuteProc(const QString& name, QVector<Parameter>& params, int timeoutSeconds)
{
    // The name and the parameters are settled before the time-out is sent, so a call that does not
    // fit its definition fails without changing the session's settings.
    const ProcDef& def = FindProc(name);
    BoundCall call = BindCall(def, params, PgServerSource());
    if (FDepth == 0)
        SetTimeout(timeoutSeconds);
    return CallProc(def, std::move(call.Args), call.CallerOf, params);
}

// Runs a procedure in one of three ways: with no transaction for those that demand it, under a
// savepoint when one is already open, and otherwise in a transaction of its own that may be run
// again. The state is read before this call begins anything, so a procedure called by another one
// finds the transaction open and takes the savepoint. Results are taken only after the body and
// its release or commit have succeeded.
StatementResult PgSession::CallProc(const ProcDef& def, QVector<Variant> args, const QVector<int>& callerOf,
                                    QVector<Parameter>& params)
{
    const bool callerInTransaction = InTransaction();
    if (def.OutsideTransaction) {
        // The depth is tested as well, because a procedure that itself runs outside a transaction
        // leaves none open for InTransaction to see. Calling another such procedure from it is
        // refused too.
        if (callerInTransaction || FProcDepth > 0)
            throw DatabaseError(QStringLiteral("%1 cannot run inside a transaction.").arg(def.Name),
                                NativeErrors::RaisedByProcedure, QStringLiteral("25000"), def.Name);
        const Nesting depth(FDepth), procDepth(FProcDepth);
        PgProcContext context(*this, def, std::move(args));
        try {
            def.Run(context);
        } catch (...) {
            // What the procedure left open is not the caller's.
            if (InTransaction())
                ExecQuiet("ROLLBACK");
            RethrowAsProcError(def.Name);
        }
        return TakeCallResults(def, context, callerOf, params);
    }
    if (callerInTransaction) {
        // Inside the caller's transaction a savepoint of its own: a failing call leaves none
        // of its writes and the caller's transaction usable.
        const QByteArray savepoint = "lw_proc_" + QByteArray::number(FProcDepth + 1);
        const Nesting depth(FDepth), procDepth(FProcDepth);
        PgProcContext context(*this, def, std::move(args));
        try {
            // The name follows the depth: the first call in the caller's transaction uses
            // lw_proc_1, a procedure called by it lw_proc_2, so an inner rollback does not touch
            // the outer savepoint.
            Exec("SAVEPOINT " + savepoint);
            def.Run(context);
            Exec("RELEASE " + savepoint);
        } catch (...) {
            // There is no rerun here, even for a conflict: the snapshot belongs to the whole
            // transaction, and only whoever began that can start it again. ExecQuiet keeps a
            // failure of this clean-up from replacing the error being handled.
            ExecQuiet("ROLLBACK TO " + savepoint + "; RELEASE " + savepoint);
            RethrowAsProcError(def.Name);
        }
        return TakeCallResults(def, context, callerOf, params);
    }
    // An outermost call: one serializable transaction, run again from the start when the
    // server ends it for a conflict with another's.
    const qsizetype infoCount = FInfos.size();
    // The limit counts the reruns, so the body runs at most MaxBusyReruns + 1 times. It must
    // therefore have no lasting effect outside the database before the commit, or a rerun would
    // repeat it.
    for (int attempt = 0;; ++attempt) {
        const Nesting depth(FDepth), procDepth(FProcDepth);
        // The arguments are copied, not moved, since a rerun needs them again. A new context for
        // each attempt drops the result sets of the failed one.
        PgProcContext context(*this, def, args);
        try {
            // A read-only procedure needs one steady snapshot but no check against other writers,
            // and the server refuses writes from it.
            Exec(def.ReadOnly ? "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY" : "BEGIN ISOLATION LEVEL SERIALIZABLE");
            def.Run(context);
            // Stands inside the try because a serializable transaction may learn of its conflict
            // only at the commit.
            Exec("COMMIT");
            return TakeCallResults(def, context, callerOf, params);
        } catch (const DatabaseError& e) {
            if (InTransaction())
                ExecQuiet("ROLLBACK");
            // Errors other than a conflict go on unchanged: the same call would meet them again.
            if (!IsBusyConflict(e))
                throw;
            if (attempt >= MaxBusyReruns)
                throw DatabaseError(QStringLiteral("The database is busy: try again."), 0, e.SqlState(), PgServerSource());
            ++FBusyReruns;
            // Cuts off the messages of the failed attempt, which the rerun would bring a second
            // time, and keeps those from before the call.
            FInfos.resize(infoCount);
            PauseBeforeRerun(attempt);
        } catch (...) {
            if (InTransaction())
                ExecQuiet("ROLLBACK");
            RethrowAsProcError(def.Name);
        }
    }
}

// A rerun at once meets the same conflict while the other transaction is still open; a
// growing pause with a random part lets it end and keeps two desks from meeting in step.
void PgSession::PauseBeforeRerun(int attempt)
{
    // The base doubles with each attempt and the random part adds less than one base: 4 to 7 ms
    // before the first rerun, 32 to 63 ms at attempt 3.
    const int base = 4 << attempt;
    QThread::msleep(static_cast<unsigned long>(base + QRandomGenerator::global()->bounded(base)));
}

int64_t PgSession::DataVersion()
{
    // Asked first because a query on a missing table would fail and spoil an open transaction. The
    // answer 0 stands for no table as well as for an empty one.
    if (TableOid(QStringLiteral("LW_DATA_VERSION")) == 0)
        return 0;
    const ResultTable r = RunNative(QStringLiteral("SELECT version FROM lw_data_version"));
    return r.Rows.isEmpty() ? 0 : r.Rows.first().value(0).ToInt64();
}

QStringList PgSession::NameList(const QString& sql)
{
    QStringList names;
    for (const auto& row : RunNative(sql).Rows)
        names << row.value(0).ToString();
    return names;
}

QStringList PgSession::Tables()
{
    // Kinds r and p are ordinary and partitioned tables. The names are turned to upper case, as
    // the program's schema writes them.
    return NameList(QStringLiteral("SELECT upper(c.relname) FROM pg_class c WHERE c.relkind IN ('r', 'p')"
                                   " AND c.relnamespace = ANY (current_schemas(false)::regnamespace[]) ORDER BY 1"));
}

QVector<std::pair<QString, QString>> PgSession::Views()
{
    QVector<std::pair<QString, QString>> views;
    const ResultTable r = RunNative(QStringLiteral(
        "SELECT upper(c.relname), pg_get_viewdef(c.oid) FROM pg_class c WHERE c.relkind = 'v'"
        " AND c.relnamespace = ANY (current_schemas(false)::regnamespace[]) ORDER BY 1"));
    for (const auto& row : r.Rows)
        views.append({row.value(0).ToString(), row.value(1).ToString()});
    return views;
}

QStringList PgSession::Triggers()
{
    // Internal triggers are those the server makes itself, for instance to enforce foreign keys.
    return NameList(QStringLiteral("SELECT upper(t.tgname) FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid WHERE NOT t.tgisinternal"
                                   " AND c.relnamespace = ANY (current_schemas(false)::regnamespace[]) ORDER BY 1"));
}

ResultTable PgSession::CatalogueOf(const QString& table, const QString& sql)
{
    // An unknown table gives an empty result, not an error. Columns and ForeignKeys then answer
    // empty lists and KeyColumn an empty text.
    const unsigned oid = TableOid(table);
    return oid ? RunNative(sql, {Variant(int64_t(oid))}) : ResultTable();
}

QVector<ColumnInfo> PgSession::Columns(const QString& table)
{
    QVector<ColumnInfo> columns;
    // The third value is the column's place in the primary key, counted from 1, and 0 for a column
    // outside it: a key on A and B gives A 1 and B 2.
    const ResultTable r = CatalogueOf(
        table, QStringLiteral("SELECT upper(a.attname), format_type(a.atttypid, a.atttypmod),"
                       " coalesce(array_position(k.conkey, a.attnum), 0)"
                       " FROM pg_attribute a LEFT JOIN pg_constraint k ON k.conrelid = a.attrelid AND k.contype = 'p'"
                       " WHERE a.attrelid = $1::int8::oid AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"));
    for (const auto& row : r.Rows)
        columns.append(ColumnInfo{row.value(0).ToString(), row.value(1).ToString(), row.value(2).ToInt()});
    return columns;
}

QVector<ForeignKeyInfo> PgSession::ForeignKeys(const QString& table)
{
    QVector<ForeignKeyInfo> keys;
    // Unnesting both column lists together pairs each column with the one it refers to. A foreign
    // key over two columns gives two rows, kept next to each other and in key order by the
    // sorting.
    const ResultTable r = CatalogueOf(
        table, QStringLiteral("SELECT upper(a.attname), upper(t.relname), upper(b.attname)"
                       " FROM pg_constraint k CROSS JOIN LATERAL unnest(k.conkey, k.confkey) WITH ORDINALITY AS u(col, ref, n)"
                       " JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = u.col"
                       " JOIN pg_attribute b ON b.attrelid = k.confrelid AND b.attnum = u.ref"
                       " JOIN pg_class t ON t.oid = k.confrelid"
                       " WHERE k.conrelid = $1::int8::oid AND k.contype = 'f' ORDER BY k.conname, u.n"));
    for (const auto& row : r.Rows)
        keys.append(ForeignKeyInfo{row.value(0).ToString(), row.value(1).ToString(), row.value(2).ToString()});
    return keys;
}

QString PgSession::KeyColumn(const QString& table)
{
    QString key;
    // A second key column ends the search with an empty answer, even if the first was already
    // found, as neither alone names a row.
    for (const ColumnInfo& c : Columns(table)) {
        if (c.KeyPosition == 1)
            key = c.Name;
        else if (c.KeyPosition > 1)
            return QString();
    }
    return key;
}

// Takes the next key without writing a row. With the generator at 5 and a largest key of 9,
// nextval gives 6 and the maximum plus one 10, so 10 is stored and returned, and the next key
// drawn is 11. Moves of a sequence are not undone by a rollback, so a reserved key that goes
// unused leaves a gap.
int64_t PgSession::ReserveKey(const QString& table)
{
    const QString key = KeyColumn(table);
    // pg_get_serial_sequence reads its first argument as an SQL identifier, hence quote_ident, and
    // its second as the plain column name. It answers null for a column without a sequence, which
    // the next test turns into an error.
    const ResultTable sequence = key.isEmpty() ? ResultTable()
                                               : RunNative(QStringLiteral("SELECT pg_get_serial_sequence(quote_ident($1), $2)"),
                                                           {table.toLower(), key.toLower()});
    if (sequence.Rows.isEmpty() || sequence.Rows.first().value(0).IsEmptyOrNull())
        throw DatabaseError(QStringLiteral("Table %1 has no key generator to reserve a key of.").arg(table), 0,
                            QStringLiteral("42P01"), PgServerSource());
    // Names cannot be parameters, so they are quoted into the text, with a quote inside doubled.
    // Lower case matches the stored names, which quoting would otherwise no longer fold.
    const auto quoted = [](const QString& name) {
        return QLatin1Char('"') + name.toLower().replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    };
    // Moved past the keys the table holds, as rows written with their own keys leave the generator behind.
    const ResultTable r = RunNative(
        QStringLiteral("SELECT setval($1::regclass, GREATEST(nextval($1::regclass), (SELECT COALESCE(MAX(%1), 0) + 1 FROM %2)))")
            .arg(quoted(key), quoted(table)),
        {sequence.Rows.first().value(0)});
    return r.Rows.isEmpty() ? 0 : r.Rows.first().value(0).ToInt64();
}

}  // namespace lw::db::pg
