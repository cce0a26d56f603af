/*
 * Drives procedures registered in the client's catalogue against a PostgreSQL server and checks
 * what they commit, what they answer and how they fail. Prepare registers two procedures that
 * write to ITEMS, and both call FDuringCall halfway, so a test can make another session interfere
 * at that point. Conflicts are then seen in the error returned, in the growth of BusyReruns() and
 * in the rows left. Further tests register procedures of their own for logins, refused calls, bulk
 * reads and catalogue queries. Results are often read through a second session, which sees only
 * what was committed.
 */
#include "PgFixture.h"

#include "platform/db/RowSink.h"
#include "platform/db/pg/PgAddress.h"

#include <QSet>
#include <latch>
#include <thread>

namespace lw::db::pg::testing {
namespace {

// Procedures of the catalogue run in the client, one server transaction per call.
class PgCallTest : public PgFixture {
protected:
    // Both procedures capture this, so they read FDuringCall when they run: a test may set or
    // clear the hook after they were registered.
    void Prepare() override
    {
        Run(QStringLiteral("CREATE TABLE ITEMS (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(40), NUM INT)"));
        // Writes a row; raises after writing when the name says so.
        FCatalog->Register(QStringLiteral("add_item"), {InParam(QStringLiteral("@NAME"), FieldType::String), OutParam(QStringLiteral("@ID"), FieldType::Integer)},
                           [this](ProcContext& ctx) {
                               // InsertId writes the row and answers its new key, so @ID is set
                               // before the hook runs and before the procedure can raise.
                               ctx.SetParam(QStringLiteral("@ID"), Variant(ctx.InsertId(QStringLiteral("INSERT INTO ITEMS (NAME) VALUES (?)"), {ctx.Param(QStringLiteral("@NAME"))})));
                               if (FDuringCall)
                                   FDuringCall();
                               // Raising after the first insert gives the rollback something to
                               // undo. Any other name goes on to a second row, so "a" leaves
                               // "a,a+".
                               if (ctx.Param(QStringLiteral("@NAME")).ToString() == QLatin1String("raise"))
                                   ctx.Raise(QStringLiteral("refused"));
                               ctx.Execute(QStringLiteral("INSERT INTO ITEMS (NAME) VALUES (?)"), {ctx.Param(QStringLiteral("@NAME")).ToString() + QStringLiteral("+")});
                           });
        // Takes the next number and writes it: a read-then-write that relies on the call's transaction.
        FCatalog->Register(QStringLiteral("take_next"), {InParam(QStringLiteral("@NAME"), FieldType::String), OutParam(QStringLiteral("@NUM"), FieldType::Integer)},
                           [this](ProcContext& ctx) {
                               // An empty table has no maximum, so COALESCE makes the first number
                               // 1. Two calls reading the same maximum would arrive at the same
                               // number; only the conflict found by the server keeps them apart.
                               const int next = ctx.Scalar(QStringLiteral("SELECT COALESCE(MAX(NUM), 0) + 1 FROM ITEMS")).ToInt();
                               // The hook must stand between the read and the write: a commit by
                               // another session here makes the number just read out of date.
                               if (FDuringCall)
                                   FDuringCall();
                               ctx.Execute(QStringLiteral("INSERT INTO ITEMS (NAME, NUM) VALUES (?, ?)"), {ctx.Param(QStringLiteral("@NAME")), Variant(next)});
                               ctx.SetParam(QStringLiteral("@NUM"), Variant(next));
                           });
    }

    // Takes the session as a parameter, so a test can look from inside its own transaction or from
    // another connection. Ordering by ID shows the rows in the order they were written.
    QString Names(PgSession& s)
    {
        QStringList names;
        for (const auto& row : Select(s, QStringLiteral("SELECT NAME FROM ITEMS ORDER BY ID")).Rows)
            names << row.value(0).ToString();
        return names.join(QLatin1Char(','));
    }
    QString Names() { return Names(*FSession); }

    // The output parameter is at index 1, where the tests read it after the call. Its name can be
    // changed because add_item answers @ID and take_next answers @NUM.
    static QVector<Parameter> NameParam(const QString& name, const QString& out = QStringLiteral("@ID"))
    {
        return {Parameter{QStringLiteral("@NAME"), FieldType::String, ParamDirection::Input, 0, Variant(name)},
                Parameter{out, FieldType::Integer, ParamDirection::Output, 0, Variant()}};
    }

    // Runs in the thread that makes the call, and again on each rerun. The tests' hooks capture
    // locals by reference, so they set it back to nullptr before those locals go out of scope.
    std::function<void()> FDuringCall;
};

// A call commits its writes or, raising, leaves none; inside the caller's transaction a failing
// call undoes only its own writes and the caller goes on.
TEST_F(PgCallTest, CallWritesAllOrNothingAtEveryLevel)
{
    struct Case { bool inCaller; QString name; bool callerCommits; QString kept; QString error; };
    // In the third case the call writes "raise" and fails; only that row is undone, so "before"
    // and "after" remain. In the last case the call succeeds, but the caller's rollback takes its
    // rows away as well.
    const Case cases[] = {
        {false, QStringLiteral("a"), false, QStringLiteral("a,a+"), QString()},
        {false, QStringLiteral("raise"), false, QString(), QStringLiteral("refused")},
        {true, QStringLiteral("raise"), true, QStringLiteral("before,after"), QStringLiteral("refused")},
        {true, QStringLiteral("b"), true, QStringLiteral("before,b,b+,after"), QString()},
        {true, QStringLiteral("b"), false, QString(), QString()},
    };
    for (const Case& c : cases) {
        Run(QStringLiteral("DELETE FROM ITEMS"));
        if (c.inCaller) {
            // With this transaction open, the call works inside it, and its writes become final
            // only with the caller's commit.
            FSession->Transaction(TransAction::Begin, 1);
            Run(QStringLiteral("INSERT INTO ITEMS (NAME) VALUES ('before')"));
        }
        // ErrorOf hands back the error as a value, and an empty description stands for a call that
        // succeeded, so both outcomes go through the same check.
        const DatabaseError e = ErrorOf([&] { Call(*FSession, QStringLiteral("add_item"), NameParam(c.name)); });
        EXPECT_EQ(e.Description(), c.error) << c.name.toStdString();
        if (!c.error.isEmpty()) {
            EXPECT_EQ(e.NativeError(), NativeErrors::RaisedByProcedure);
            EXPECT_EQ(e.SqlState(), QStringLiteral("42000"));
        }
        if (c.inCaller) {
            // Writing after the failed call shows that the caller's transaction is still usable.
            Run(QStringLiteral("INSERT INTO ITEMS (NAME) VALUES ('after')"));
            FSession->Transaction(c.callerCommits ? TransAction::Commit : TransAction::Rollback, 1);
        }
        // Read through another session, so rows that were written but not committed would not
        // show.
        EXPECT_EQ(Names(Other()), c.kept) << c.name.toStdString() << (c.inCaller ? " in caller" : "");
    }
}

TEST_F(PgCallTest, CallAnswersItsOutputAndKey)
{
    // Kept in a variable, since the call writes its answer back into this list.
    QVector<Parameter> params = NameParam(QStringLiteral("x"));
    Call(*FSession, QStringLiteral("add_item"), params);
    EXPECT_EQ(params[1].Value.ToInt(), Scalar(QStringLiteral("SELECT ID FROM ITEMS WHERE NAME = 'x'")).ToInt());
    EXPECT_GT(params[1].Value.ToInt(), 0);
}

// Another machine's commit between this call's read and its write ends the call with a
// serialization failure: the call runs again from the start, up to five times, then gives up
// with nothing written; inside the caller's transaction the failure goes to the caller.
TEST_F(PgCallTest, ConflictingCallRunsAgainThenGivesUp)
{
    // interfere is the number of runs of the call in which another session commits between the
    // read and the write; reruns is how often the call must then start again.
    struct Case { int interfere; int reruns; QString error; };
    // With 3, runs one to three are disturbed and the fourth commits, leaving three rows of the
    // other session and one of this call. With 6, the first run and all five reruns are disturbed,
    // so the call gives up and only the other session's six rows remain.
    const Case cases[] = {
        {0, 0, QString()},
        {1, 1, QString()},
        {3, 3, QString()},
        {6, 5, QStringLiteral("The database is busy: try again.")},
    };
    PgSession& other = Other();
    for (const Case& c : cases) {
        Run(QStringLiteral("DELETE FROM ITEMS"));
        int runs = 0;
        bool inOther = false;
        FDuringCall = [&] {
            // The other session's call runs the same procedure and so enters this hook too.
            // inOther stops it from calling itself without end, and since it is tested first, runs
            // counts only the runs of the call under test.
            if (inOther || runs++ >= c.interfere)
                return;
            inOther = true;
            // Made outside any transaction, so it has committed by the time it returns and this
            // call's write comes too late.
            Call(other, QStringLiteral("take_next"), NameParam(QStringLiteral("other"), QStringLiteral("@NUM")));
            inOther = false;
        };
        // The counter goes on through all cases, so each case compares the difference.
        const int before = FSession->BusyReruns();
        QVector<Parameter> params = NameParam(QStringLiteral("mine"), QStringLiteral("@NUM"));
        const DatabaseError e = ErrorOf([&] { Call(*FSession, QStringLiteral("take_next"), params); });
        FDuringCall = nullptr;
        EXPECT_EQ(e.Description(), c.error) << c.interfere;
        EXPECT_EQ(FSession->BusyReruns() - before, c.reruns) << c.interfere;
        const ResultTable rows = Select(other, QStringLiteral("SELECT NAME, NUM FROM ITEMS ORDER BY NUM"));
        const int mine = c.error.isEmpty() ? 1 : 0;
        // The other session commits one row in each disturbed run, and there are at most reruns +
        // 1 runs: min(6, 5 + 1) = 6, with none of this call's own.
        ASSERT_EQ(rows.Rows.size(), std::min(c.interfere, c.reruns + 1) + mine) << c.interfere;
        // Ordered by number, the rows must read 1, 2, 3 and so on; a number given twice or left
        // out breaks the sequence.
        for (int i = 0; i < rows.Rows.size(); ++i)
            EXPECT_EQ(rows.Rows[i][1].ToInt(), i + 1) << "numbers taken twice, case " << c.interfere;
        if (mine) {
            // The undisturbed run comes last, so this call holds the highest number, which equals
            // the row count.
            EXPECT_EQ(params[1].Value.ToInt(), rows.Rows.size());
        }
    }
}

// Two desks change one login at once: the server fails the later change with an internal error
// ("tuple concurrently updated") rather than a serialization failure. The call runs again after
// the other's commit, as after one, and its password is the one that holds.
TEST_F(PgCallTest, ALoginChangedByTwoDesksAtOnceTakesTheLaterPasswordAfterARerun)
{
    // Roles belong to the whole server and not to one database, so the process id keeps test runs
    // at the same time from sharing a login.
    const QString login = QStringLiteral("lw_contended_%1").arg(QCoreApplication::applicationPid());
    FCatalog->Register(QStringLiteral("set_login_password"), {InParam(QStringLiteral("@PASSWORD"), FieldType::String)},
                       [&](ProcContext& ctx) { ctx.Logins()->SetPassword(login, ctx.Param(QStringLiteral("@PASSWORD")).ToString()); });
    FAdmin->RunNative(QStringLiteral("DROP ROLE IF EXISTS %1").arg(login));
    FAdmin->RunNative(QStringLiteral("CREATE ROLE %1 LOGIN").arg(login));
    PgSession& other = Other();
    // The change stays uncommitted, so the server makes the call's own change of the same role
    // wait.
    other.Transaction(TransAction::Begin, 1);
    other.RunNative(QStringLiteral("ALTER ROLE %1 PASSWORD 'earlier'").arg(login));
    // The other desk commits once this call waits for its change of the role.
    std::unique_ptr<PgSession> watcher = Connect(QStringLiteral("postgres"));
    // Asked before the call starts, because the session is busy while the call waits.
    const int pid = FSession->BackendPid();
    // Commits only once the server shows the call waiting for a lock; an earlier commit would
    // leave no conflict to test. A third session does the asking, since one is blocked in the call
    // and the other must keep its transaction open.
    std::thread commit([&] {
        const QString waiting = QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = %1 AND wait_event_type = 'Lock'").arg(pid);
        // Gives up after 3000 waits of 10 ms, about 30 seconds, and commits anyway, so the call is
        // not left waiting for the role.
        for (int i = 0; i < 3000 && watcher->RunNative(waiting).Rows.first().value(0).ToInt() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        other.Transaction(TransAction::Commit, 1);
    });
    const int before = FSession->BusyReruns();
    const DatabaseError e = ErrorOf([&] {
        Call(*FSession, QStringLiteral("set_login_password"),
             {Parameter{QStringLiteral("@PASSWORD"), FieldType::String, ParamDirection::Input, 0, Variant(QStringLiteral("later"))}});
    });
    // Joined before the checks, as the thread uses this function's locals and a std::thread
    // destroyed while joinable ends the program.
    commit.join();
    EXPECT_EQ(e.Description(), QString());
    EXPECT_EQ(FSession->BusyReruns() - before, 1);
    EXPECT_NO_THROW(FDriver->Connect(Params(FDatabase, login, QStringLiteral("later"))));
    EXPECT_THROW(FDriver->Connect(Params(FDatabase, login, QStringLiteral("earlier"))), DatabaseError);
    // The server refuses to drop a role that still holds privileges, so those on the database are
    // revoked first.
    FAdmin->RunNative(QStringLiteral("REVOKE ALL ON DATABASE %1 FROM %2").arg(FDatabase, login));
    FAdmin->RunNative(QStringLiteral("DROP ROLE %1").arg(login));
}

// Two machines take a number at once: both read before either writes (a barrier between the read
// and the write of their first run); each gets its own number and the conflict is rerun, not shown.
TEST_F(PgCallTest, TwoMachinesTakingANumberAtOnceGetTwoNumbers)
{
    PgSession& first = Other();
    PgSession& second = Other();
    // Opens when both threads have arrived, which makes sure that both have read the empty table
    // and computed 1.
    std::latch bothRead(2);
    FDuringCall = [&] {
        // Each thread waits only in its first run. A rerun must pass straight through, since the
        // latch has already been counted down to zero and cannot be used again.
        thread_local bool waited = false;
        if (!std::exchange(waited, true))
            bothRead.arrive_and_wait();
    };
    int numbers[2] = {0, 0};
    QString errors[2];
    // Each thread writes only its own index in numbers and errors, and these are read after both
    // joins, so no lock is needed.
    const auto take = [&](PgSession& s, int i) {
        QVector<Parameter> params = NameParam(QStringLiteral("m%1").arg(i), QStringLiteral("@NUM"));
        errors[i] = ErrorOf([&] { Call(s, QStringLiteral("take_next"), params); }).Description();
        numbers[i] = params[1].Value.ToInt();
    };
    // std::thread copies its arguments, so the session is passed through std::ref.
    std::thread a(take, std::ref(first), 0);
    std::thread b(take, std::ref(second), 1);
    a.join();
    b.join();
    FDuringCall = nullptr;
    EXPECT_EQ(errors[0] + errors[1], QString());
    // Compared as a set, because either thread may be the one that commits first.
    EXPECT_EQ(QSet<int>({numbers[0], numbers[1]}), QSet<int>({1, 2}));
    // Both first runs computed 1, so at least one of them had to run again to arrive at 2.
    EXPECT_GE(first.BusyReruns() + second.BusyReruns(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(DISTINCT NUM) FROM ITEMS")).ToInt(), 2);
}

// A rerun needs a fresh view of the data, but here the view belongs to the caller's transaction,
// which holds work the call cannot repeat. The error therefore goes out after the first run.
TEST_F(PgCallTest, ConflictInsideCallersTransactionGoesToTheCaller)
{
    PgSession& other = Other();
    bool interfered = false;
    FDuringCall = [&] {
        // The flag is set before the other session's call, whose own pass through the hook then
        // returns at once.
        if (std::exchange(interfered, true))
            return;
        Call(other, QStringLiteral("take_next"), NameParam(QStringLiteral("other"), QStringLiteral("@NUM")));
    };
    FSession->Transaction(TransAction::Begin, 1);
    // The other session cannot see this uncommitted 100 and takes number 1, while the call in this
    // transaction reads 100 and tries 101.
    Run(QStringLiteral("INSERT INTO ITEMS (NAME, NUM) VALUES ('before', 100)"));
    const int before = FSession->BusyReruns();
    const DatabaseError e = ErrorOf([&] { Call(*FSession, QStringLiteral("take_next"), NameParam(QStringLiteral("mine"), QStringLiteral("@NUM"))); });
    FDuringCall = nullptr;
    EXPECT_EQ(e.SqlState(), QStringLiteral("40001"));
    EXPECT_EQ(e.Description(), QStringLiteral("The database is busy: try again."));
    // No growth shows that the call was not tried again.
    EXPECT_EQ(FSession->BusyReruns(), before);
    // The server dooms the caller's serializable transaction: it can only be rolled back.
    FSession->Transaction(TransAction::Rollback, 1);
    // Only the other session had committed; "before" and the call's own row go with the rollback.
    EXPECT_EQ(Names(), QStringLiteral("other"));
}

// Each refused procedure would leave a row with a name of its own, so the one list of names at the
// end shows which writes got through.
TEST_F(PgCallTest, CallsOutsideTheirServerKindOrTransactionAreRefused)
{
    // Filled in by hand, because this definition also limits the kinds of server the procedure may
    // run on.
    ProcDef embeddedOnly;
    embeddedOnly.Name = QStringLiteral("embedded_only");
    embeddedOnly.Backends = BackendBit(BackendKind::Embedded);
    embeddedOnly.Run = [](ProcContext& ctx) { ctx.Execute(QStringLiteral("INSERT INTO ITEMS (NAME) VALUES ('no')")); };
    FCatalog->Register(embeddedOnly);
    // Outside a transaction each statement stands alone: the write stays although the call fails.
    FCatalog->Register(QStringLiteral("outside"), {}, [](ProcContext& ctx) {
        ctx.Execute(QStringLiteral("INSERT INTO ITEMS (NAME) VALUES ('outside')"));
        ctx.Raise(QStringLiteral("after the write"));
    }, true);
    // A reader may only read: its insert is refused with the state for a read-only transaction.
    FCatalog->RegisterReader(QStringLiteral("reader"), {}, [](ProcContext& ctx) {
        ctx.Execute(QStringLiteral("INSERT INTO ITEMS (NAME) VALUES ('reader')"));
    });

    DatabaseError e = ErrorOf([&] { Call(*FSession, QStringLiteral("embedded_only")); });
    EXPECT_EQ(e.SqlState(), QStringLiteral("0A000"));
    EXPECT_TRUE(e.Description().contains(QStringLiteral("does not run on"))) << e.Description().toStdString();
    e = ErrorOf([&] { Call(*FSession, QStringLiteral("reader")); });
    EXPECT_EQ(e.SqlState(), QStringLiteral("25006")) << e.Description().toStdString();
    e = ErrorOf([&] { Call(*FSession, QStringLiteral("outside")); });
    EXPECT_EQ(e.Description(), QStringLiteral("after the write"));
    EXPECT_EQ(Names(), QStringLiteral("outside"));
    // Inside a caller's transaction the statements of this procedure could not stand alone, so the
    // call is refused.
    FSession->Transaction(TransAction::Begin, 1);
    e = ErrorOf([&] { Call(*FSession, QStringLiteral("outside")); });
    EXPECT_EQ(e.SqlState(), QStringLiteral("25000"));
    FSession->Transaction(TransAction::Rollback, 1);
    EXPECT_EQ(Names(), QStringLiteral("outside"));
}

// A bulk read goes straight into a record set, or row by row to a sink waiting for it; a sink
// that fails ends the call and leaves the connection usable.
TEST_F(PgCallTest, BulkReadFillsARecordSetOrFeedsTheSink)
{
    // Collects the second column of each row and can be told to fail. FailAt is compared with the
    // rows already taken: -1 matches no size, while 1 accepts the first row and throws on the
    // second.
    struct Sink : RowSink {
        QStringList Names;
        QVector<FieldDef> Fields;
        int FailAt = -1;
        bool Begin(const QVector<FieldDef>& fields) override { Fields = fields; return true; }
        void Row(Variant* values) override
        {
            if (Names.size() == FailAt)
                throw DatabaseError(QStringLiteral("sink full"));
            Names << values[1].ToString();
        }
    };
    // The numbers run from 1 to 5 and the procedure asks for those above 1, so n2 to n5 are
    // expected: four rows.
    for (int i = 1; i <= 5; ++i)
        Run(QStringLiteral("INSERT INTO ITEMS (NAME, NUM) VALUES (?, ?)"), {QStringLiteral("n%1").arg(i), Variant(i)});
    FCatalog->RegisterReader(QStringLiteral("all_items"), {}, [](ProcContext& ctx) {
        ctx.SelectRows(QStringLiteral("SELECT ID, NAME FROM ITEMS WHERE NUM > ? ORDER BY NUM"), {Variant(1)});
    });
    StatementResult r = Call(*FSession, QStringLiteral("all_items"));
    ASSERT_EQ(r.Sets.size(), 1u);
    // The rows must be in a finished record set already, not in a list still to be converted.
    ASSERT_TRUE(r.Sets[0].Ready);
    EXPECT_EQ(r.Sets[0].Ready->RecordCount(), 4);

    Sink sink;
    // The session is given the sink's address, so the sink must live until the call has returned.
    FSession->SetRowSink(&sink);
    Call(*FSession, QStringLiteral("all_items"));
    EXPECT_EQ(sink.Names, (QStringList{"n2", "n3", "n4", "n5"}));
    ASSERT_EQ(sink.Fields.size(), 2);
    EXPECT_EQ(sink.Fields[1].Name, QStringLiteral("NAME"));

    Sink failing;
    failing.FailAt = 1;
    FSession->SetRowSink(&failing);
    // The sink's own error must reach the caller with its text unchanged.
    EXPECT_EQ(ErrorOf([&] { Call(*FSession, QStringLiteral("all_items")); }).Description(), QStringLiteral("sink full"));
    // The read was broken off with rows still to come; a new statement on the same session must
    // get its own answer, all five rows.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ITEMS")).ToInt(), 5);
}

// The catalogue a procedure reads, from the server's own.
TEST_F(PgCallTest, ContextAnswersTheCatalogue)
{
    Run(QStringLiteral("CREATE TABLE LINES (LINE_ID INTEGER PRIMARY KEY AUTOINCREMENT, ITEM_ID INT REFERENCES ITEMS (ID), AMOUNT MONEY)"));
    // An explicit key does not by itself move a PostgreSQL sequence on, so this row checks that
    // the next key still comes out above 50.
    Run(QStringLiteral("INSERT INTO LINES (LINE_ID) VALUES (50)"));   // a row written with its own key
    QStringList tables;
    QVector<ColumnInfo> columns;
    QVector<ForeignKeyInfo> keys;
    int64_t reserved = 0, inserted = 0, versionBefore = -1, versionAfter = -1;
    QVector<ConnectionInfo> others;
    bool connected = false;
    // Everything is gathered into locals captured by reference and checked after the call, so a
    // failed check cannot break off the procedure halfway.
    FCatalog->Register(QStringLiteral("catalogue"), {}, [&](ProcContext& ctx) {
        tables = ctx.Tables();
        columns = ctx.Columns(QStringLiteral("LINES"));
        keys = ctx.ForeignKeys(QStringLiteral("LINES"));
        // Reserved before the insert, so the two keys can be compared: the insert must get a
        // higher one.
        reserved = ctx.ReserveKey(QStringLiteral("LINES"));
        inserted = ctx.InsertId(QStringLiteral("INSERT INTO LINES (AMOUNT) VALUES (?)"), {Variant(Currency::FromRaw(10))});
        // Without the version table the answer is 0. After the table is made in this same call the
        // answer is 7, so the second read must see the call's own uncommitted work.
        versionBefore = ctx.DataVersion();
        ctx.Execute(QStringLiteral("CREATE TABLE LW_DATA_VERSION (VERSION INT)"));
        ctx.Execute(QStringLiteral("INSERT INTO LW_DATA_VERSION (VERSION) VALUES (7)"));
        versionAfter = ctx.DataVersion();
        connected = ctx.Connections().IsConnectedDatabase(FDatabase);
        others = ctx.Connections().Others(FDatabase);
        ctx.Info(QStringLiteral("done"));
    });
    // Opens a second session on the same database, to be the one that Others() lists.
    Other();
    Call(*FSession, QStringLiteral("catalogue"));
    // The list was taken before the procedure made LW_DATA_VERSION, so just the two tables appear.
    EXPECT_EQ(tables, (QStringList{QStringLiteral("ITEMS"), QStringLiteral("LINES")}));
    ASSERT_EQ(columns.size(), 3);
    EXPECT_EQ(columns[0].Name, QStringLiteral("LINE_ID"));
    // Positions in the primary key count from 1; 0 marks a column outside it.
    EXPECT_EQ(columns[0].KeyPosition, 1);
    EXPECT_EQ(columns[2].KeyPosition, 0);
    ASSERT_EQ(keys.size(), 1);
    EXPECT_EQ(keys[0].Column, QStringLiteral("ITEM_ID"));
    EXPECT_EQ(keys[0].Table, QStringLiteral("ITEMS"));
    EXPECT_EQ(keys[0].To, QStringLiteral("ID"));
    EXPECT_GT(reserved, 50);
    EXPECT_GT(inserted, reserved);   // a reserved key is never given to a later insert
    EXPECT_EQ(versionBefore, 0);
    EXPECT_EQ(versionAfter, 7);
    EXPECT_TRUE(connected);
    ASSERT_EQ(others.size(), 1);   // the other session, not this one
    // Both sessions are opened by this test program, so they share its process id.
    EXPECT_EQ(others[0].ProcessId, QCoreApplication::applicationPid());
    EXPECT_EQ(others[0].Program, ParseApplicationName(ThisApplicationName()).Program);
    const QVector<ErrorInfo> infos = FSession->TakeInfoMessages();
    ASSERT_FALSE(infos.isEmpty());
    // Looks at the last message only, so notices that came before it do not matter.
    EXPECT_EQ(infos.last().Description, QStringLiteral("done"));
    // The server's notices reach the same list.
    FSession->RunNative(QStringLiteral("DO $$BEGIN RAISE NOTICE 'from the server'; END$$"));
    const QVector<ErrorInfo> notices = FSession->TakeInfoMessages();
    // Exactly one message: taking the list earlier emptied it, so "done" does not appear again.
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].Description, QStringLiteral("from the server"));
}

}  // namespace
}  // namespace lw::db::pg::testing
