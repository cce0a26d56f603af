#include "PgFixture.h"

namespace lw::db::pg::testing {
namespace {

class PgErrorTest : public PgFixture {
protected:
    void Prepare() override
    {
        Run(QStringLiteral("CREATE TABLE ITEMS (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(10), AMOUNT MONEY)"));
        Run(QStringLiteral("INSERT INTO ITEMS (NAME, AMOUNT) VALUES ('one', 9223372036854775000)"));
        // Runs the given text after a write of its own: a failure leaves neither.
        FCatalog->Register(QStringLiteral("write_then"), {InParam(QStringLiteral("@SQL"), FieldType::String)}, [this](ProcContext& ctx) {
            ctx.Execute(QStringLiteral("INSERT INTO ITEMS (NAME) VALUES ('written')"));
            if (FBetween)
                FBetween();
            ctx.Execute(ctx.Param(QStringLiteral("@SQL")).ToString());
        });
    }

    DatabaseError CallWriteThen(const QString& sql, int timeout = 0)
    {
        return ErrorOf([&] {
            Call(*FSession, QStringLiteral("write_then"),
                 {Parameter{QStringLiteral("@SQL"), FieldType::String, ParamDirection::Input, 0, Variant(sql)}}, timeout);
        });
    }

    std::function<void()> FBetween;
};

// The server's faults reach the program as the embedded server reports the same ones, whether
// a text or a procedure's statement fails, and the call writes nothing.
TEST_F(PgErrorTest, FaultsReadAsTheEmbeddedServerReportsThem)
{
    struct Case { QString sql; int timeout; int native; QString state; QString text; };
    const Case cases[] = {
        {QStringLiteral("UPDATE ITEMS SET NAME = 'eleven char' WHERE ID = 1"), 0, NativeErrors::Truncation,
         QStringLiteral("22001"), QStringLiteral("String or binary data would be truncated.")},
        {QStringLiteral("UPDATE ITEMS SET AMOUNT = AMOUNT + 100000 WHERE ID = 1"), 0, 1, QStringLiteral("42000"),
         QStringLiteral("Arithmetic overflow error converting expression to data type money.")},
        {QStringLiteral("SELECT COUNT(*) FROM generate_series(1, 100000000)"), 1, NativeErrors::QueryTimeout,
         QStringLiteral("HYT00"), QStringLiteral("Query timeout expired")},
        {QStringLiteral("INSERT INTO ITEMS (ID, NAME) VALUES (1, 'again')"), 0, 1555, QStringLiteral("23000"),
         QStringLiteral("duplicate key value violates unique constraint \"items_pkey\"")},
    };
    for (const Case& c : cases) {
        DatabaseError e = ErrorOf([&] { FSession->ExecuteText(c.sql, {}, c.timeout); });
        EXPECT_EQ(e.Description(), c.text) << c.sql.toStdString();
        EXPECT_EQ(e.NativeError(), c.native) << c.sql.toStdString();
        EXPECT_EQ(e.SqlState(), c.state) << c.sql.toStdString();
        e = CallWriteThen(c.sql, c.timeout);
        EXPECT_EQ(e.Description(), c.text) << "in a call: " << c.sql.toStdString();
        EXPECT_EQ(e.SqlState(), c.state) << "in a call: " << c.sql.toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ITEMS")).ToInt(), 1) << c.sql.toStdString();
    }
    // A time-out set inside a transaction that was rolled back still holds.
    FSession->Transaction(TransAction::Begin, 1);
    FSession->ExecuteText(QStringLiteral("SELECT 1"), {}, 1);
    FSession->Transaction(TransAction::Rollback, 1);
    EXPECT_EQ(ErrorOf([&] { FSession->ExecuteText(cases[2].sql, {}, 1); }).SqlState(), QStringLiteral("HYT00"));
    // The time-out is the caller's: the next call without one runs to the end.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM generate_series(1, 1000)")).ToInt(), 1000);
}

// The server closing the connection mid-call ends the call with the connection error, and the
// writes made before it are gone.
TEST_F(PgErrorTest, KilledConnectionEndsTheCallWithNothingWritten)
{
    const int pid = FSession->BackendPid();
    FBetween = [&] { FAdmin->RunNative(QStringLiteral("SELECT pg_terminate_backend($1::int)"), {Variant(pid)}); };
    const DatabaseError e = CallWriteThen(QStringLiteral("INSERT INTO ITEMS (NAME) VALUES ('later')"));
    EXPECT_EQ(e.Description(), QStringLiteral("SQL Server does not exist or access denied."));
    EXPECT_EQ(e.SqlState(), QStringLiteral("08001"));
    EXPECT_EQ(Scalar(Other(), QStringLiteral("SELECT COUNT(*) FROM ITEMS")).ToInt(), 1);
}

// The login reaches the server as a role folded to lower case, the password unchanged; the
// server checks it.
TEST_F(PgErrorTest, LoginIsCheckedByTheServer)
{
    const QString password = QStringLiteral("se;cr\"et' x=y");
    const ResultTable made = FAdmin->RunNative(QStringLiteral("SELECT format('CREATE ROLE %I LOGIN PASSWORD %L', $1::text, $2::text)"),
                                               {QStringLiteral("lw_clerk_h1"), password});
    FAdmin->RunNative(made.Rows.first().value(0).ToString());
    struct Case { QString login, password, database; int native; };
    const Case cases[] = {
        {QStringLiteral("LW_Clerk_H1"), password, FDatabase, 0},
        {QStringLiteral("lw_clerk_h1"), password + QLatin1Char(' '), FDatabase, NativeErrors::LoginFailed},
        {QStringLiteral("lw_clerk_h1"), QStringLiteral("se"), FDatabase, NativeErrors::LoginFailed},
        {QStringLiteral("lw_nobody_h1"), password, FDatabase, NativeErrors::LoginFailed},
        {QStringLiteral("lw_clerk_h1"), password, QStringLiteral("lw_no_such_database"), NativeErrors::CannotOpenDatabase},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Session> s;
        const DatabaseError e = ErrorOf([&] { s = FDriver->Connect(Params(c.database, c.login, c.password)); });
        EXPECT_EQ(e.NativeError(), c.native) << c.login.toStdString() << " " << c.password.toStdString();
        if (c.native == NativeErrors::LoginFailed) {
            EXPECT_EQ(e.Description(), QStringLiteral("Login failed for user '%1'.").arg(c.login));
        }
        if (s) {
            const StatementResult r = s->ExecuteText(QStringLiteral("SELECT CURRENT_USER AS WHO"), {}, 0);
            EXPECT_EQ(r.Sets.front().Rows.first().value(0).ToString(), QStringLiteral("lw_clerk_h1"));
        }
    }
    FAdmin->RunNative(QStringLiteral("DROP OWNED BY lw_clerk_h1"));
    FSession.reset();
    FAdmin->RunNative(QStringLiteral("DROP ROLE lw_clerk_h1"));
}

}  // namespace
}  // namespace lw::db::pg::testing
