/*
 * Runs stored procedures through StoredProc on an embedded connection and checks what comes back:
 * parameters, return values, result sets, errors and traced events. The fixture's Proc names a
 * procedure and refreshes it, which makes its parameters available; a test then sets values, calls
 * Open or ExecProc, and reads the outputs from the same object. Other tests look at the
 * surroundings of a call, such as transactions, row sinks, listeners and state kept per
 * connection. The last ones turn to ProcContext, the interface a procedure body works with.
 */
#include "EmbeddedFixture.h"

#include "platform/db/ProcContext.h"

#include <functional>

namespace lw::db::testing {
namespace {

// Adds the table ITEMS, which the tests that write and the catalogue tests work on.
class ProcedureTest : public EmbeddedFixture {
protected:
    void SetUp() override
    {
        // Must come first: the next line already needs the open connection.
        EmbeddedFixture::SetUp();
        lw::test::Exec(*FConnection, QStringLiteral("CREATE TABLE ITEMS (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(40))"));
    }

    // Makes a new StoredProc for each call and destroys the one before, so a reference from an
    // earlier call must not be used again. Tests that need two at once create the other
    // themselves. Refresh comes before the return because callers look up parameters straight
    // away.
    StoredProc& Proc(const QString& name)
    {
        FProc = std::make_unique<StoredProc>(*FConnection);
        FProc->SetProcedureName(name);
        FProc->Refresh();
        return *FProc;
    }

    std::unique_ptr<StoredProc> FProc;
};

TEST_F(ProcedureTest, ReturnValueOutputParameterAndTwoResultSets)
{
    StoredProc& proc = Proc(QStringLiteral("test_full"));
    // The four are @Input, @Label, @Total and the return value, which is listed as a parameter too
    // and stands first.
    ASSERT_EQ(proc.ParamCount(), 4);
    EXPECT_EQ(proc.Params(0).Name, QStringLiteral("@RETURN_VALUE"));
    EXPECT_EQ(proc.Params(0).Direction, ParamDirection::ReturnValue);
    EXPECT_EQ(proc.ParamByName("@Total").Type, FieldType::Currency);
    EXPECT_EQ(proc.ParamByName("@Total").Direction, ParamDirection::InputOutput);

    // The procedure answers from this input: 3 gives a return value of 6, a total of 3.5 and three
    // rows in the second set.
    proc.ParamByName("@Input").Value = 3;
    proc.ParamByName("@Label").Value = "three";
    RecordSetPtr first = proc.Open();
    // The return value and the outputs can be read right after Open, before the second result set
    // has been fetched.
    EXPECT_EQ(proc.ReturnValue().ToInt(), 6);
    EXPECT_EQ(proc.ParamByName("@Total").Value.Type(), VarType::Currency);
    EXPECT_EQ(proc.ParamByName("@Total").Value.ToCurrency(), Currency::FromString("3.5"));
    ASSERT_TRUE(first);
    first->First();
    EXPECT_EQ(first->FieldByName("label").AsString(), QStringLiteral("three"));

    RecordSetPtr second = proc.NextRecordSet();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->RecordCount(), 3);
    second->Last();
    EXPECT_EQ(second->FieldByName("N").AsInteger(), 3);
    // A null pointer marks the end of the result sets.
    EXPECT_FALSE(proc.NextRecordSet());
}

TEST_F(ProcedureTest, RowsReadStraightIntoTheRecordSetAreTheRowsOfAPlainSelect)
{
    for (const int count : {0, 1, 5000}) {   // 5000 rows fill several blocks
        // Index 0 holds the plain read and index 1 the direct one. The next call of Proc destroys
        // the procedure a set came from, so the sets must stay usable without it.
        RecordSetPtr sets[2];
        for (const int direct : {0, 1}) {
            StoredProc& proc = Proc(QStringLiteral("test_rows"));
            proc.ParamByName("@Count").Value = count;
            proc.ParamByName("@Direct").Value = direct;
            sets[direct] = proc.Open();
            ASSERT_TRUE(sets[direct]) << count;
        }
        RecordSet& plain = *sets[0];
        RecordSet& direct = *sets[1];
        ASSERT_EQ(direct.FieldCount(), 3);
        for (int f = 0; f < 3; ++f) {
            // Compared before any row, so an empty result must carry the same columns as a filled
            // one.
            EXPECT_EQ(direct.FieldDefs()[f].Name, plain.FieldDefs()[f].Name);
            EXPECT_EQ(direct.FieldDefs()[f].Type, plain.FieldDefs()[f].Type) << count << " field " << f;
        }
        ASSERT_EQ(direct.RecordCount(), count);
        ASSERT_EQ(plain.RecordCount(), count);
        for (int r = 0; r < count; ++r)
            for (int f = 0; f < 3; ++f)
                ASSERT_TRUE(direct.VisibleValue(r, f).Equals(plain.VisibleValue(r, f))
                            && direct.VisibleValue(r, f).Type() == plain.VisibleValue(r, f).Type())
                    << count << " row " << r << " field " << f;
        // No rows means there is nothing to sort or locate, so the remaining checks are skipped.
        if (count == 0) {
            EXPECT_TRUE(direct.IsEmpty());
            continue;
        }
        // The adopted rows sort, filter and locate as appended ones do.
        direct.SetSort(QStringLiteral("N DESC"));
        direct.First();
        EXPECT_EQ(direct.FieldByName("N").AsInteger(), count);
        // The label "row 2" exists only from two rows on, so with a count of 1 the search must
        // fail.
        EXPECT_TRUE(direct.Locate(QStringLiteral("LABEL"), QStringLiteral("row 2")) == (count >= 2));
        direct.SetFilter(QStringLiteral("N=1"));
        EXPECT_EQ(direct.RecordCount(), 1);
        direct.First();
        // The row with N=1 has a Null label, which must come through the direct read as Null and
        // not as empty text.
        EXPECT_TRUE(direct.FieldByName("LABEL").IsNull());
    }
}

// Keeps what a read hands it, or declines the read.
class CollectingSink : public RowSink {
public:
    // The flag is what Begin will answer: true takes the rows, false declines them.
    explicit CollectingSink(bool takes) : FTakes(takes) {}
    // Called ahead of the rows with their columns. The width is kept here because Row gets only a
    // bare pointer and could not tell where the values end.
    bool Begin(const QVector<FieldDef>& fields) override
    {
        ++Begun;
        Width = fields.size();
        return FTakes;
    }
    // Copies Width values out of the caller's array, so the collected rows do not depend on that
    // array after the call.
    void Row(Variant* values) override { Rows.push_back(std::vector<Variant>(values, values + Width)); }

    // Counts the calls of Begin, which tells a sink that was never asked from one that was asked
    // and declined.
    int Begun = 0;
    int Width = 0;
    std::vector<std::vector<Variant>> Rows;

private:
    bool FTakes;
};

TEST_F(ProcedureTest, ASinkTakesTheNextBulkReadRowByRowAndOnlyThatOne)
{
    const auto open = [this](int count, int direct) {
        StoredProc& proc = Proc(QStringLiteral("test_rows"));
        proc.ParamByName("@Count").Value = count;
        proc.ParamByName("@Direct").Value = direct;
        return proc.Open();
    };
    // Read before any sink is set, to serve as the reference for the streamed rows.
    const RecordSetPtr plain = open(5000, 0);

    // A plain read leaves the sink waiting; the next bulk read hands it every row.
    CollectingSink sink(true);
    // The connection gets a plain pointer to a local object, so the sink has to live until a bulk
    // read has used it or it is taken back.
    FConnection->SetRowSink(&sink);
    EXPECT_EQ(open(3, 0)->RecordCount(), 3);
    EXPECT_EQ(sink.Begun, 0);
    const RecordSetPtr streamed = open(5000, 1);
    EXPECT_EQ(streamed->FieldCount(), 3);
    // The set still knows its three columns but has no rows, because all 5000 went to the sink.
    EXPECT_EQ(streamed->RecordCount(), 0);
    ASSERT_EQ(sink.Rows.size(), 5000u);
    for (int r = 0; r < 5000; ++r)
        for (int f = 0; f < 3; ++f)
            ASSERT_TRUE(sink.Rows[size_t(r)][size_t(f)].Equals(plain->VisibleValue(r, f))
                        && sink.Rows[size_t(r)][size_t(f)].Type() == plain->VisibleValue(r, f).Type())
                << "row " << r << " field " << f;
    // The read after it answers its rows as usual.
    EXPECT_EQ(open(10, 1)->RecordCount(), 10);
    // Unchanged at 5000: the sink served one bulk read and was let go without being taken back.
    EXPECT_EQ(sink.Rows.size(), 5000u);

    // A sink that declines leaves the rows to the record set.
    CollectingSink declining(false);
    FConnection->SetRowSink(&declining);
    EXPECT_EQ(open(10, 1)->RecordCount(), 10);
    // The sink was asked once and refused, and after that no row reached it.
    EXPECT_EQ(declining.Begun, 1);
    EXPECT_TRUE(declining.Rows.empty());

    // One taken back is never called.
    CollectingSink late(true);
    FConnection->SetRowSink(&late);
    // Setting null withdraws the waiting sink, so the bulk read below fills its record set as
    // usual.
    FConnection->SetRowSink(nullptr);
    EXPECT_EQ(open(10, 1)->RecordCount(), 10);
    EXPECT_EQ(late.Begun, 0);
}

TEST_F(ProcedureTest, InputOutputMadeOutputByTheCallerSendsNoValue)
{
    struct Case { ParamDirection direction; int expected; };
    // Sent as InputOutput, 5 comes back as 50. As Output the assigned 5 must not reach the
    // procedure, which then answers -1.
    const Case cases[] = {{ParamDirection::InputOutput, 50}, {ParamDirection::Output, -1}};
    for (const Case& c : cases) {
        StoredProc& proc = Proc(QStringLiteral("test_inout"));
        proc.ParamByName("@Value").Direction = c.direction;
        proc.ParamByName("@Value").Value = 5;
        proc.ExecProc();
        EXPECT_EQ(proc.ParamByName("@Value").Value.ToInt(), c.expected);
    }
}

TEST_F(ProcedureTest, UnassignedTakesTheDefaultNullIsSent)
{
    // A default-constructed Variant means unassigned and lets the procedure use its own default,
    // while an explicit Null is sent as a value. Null reads as empty text, so the isNull column is
    // needed to tell the two apart.
    struct Case { Variant optional; QString expected; bool isNull; };
    const Case cases[] = {
        {Variant(), QStringLiteral("dflt"), false},
        {Variant::Null(), QString(), true},
        {Variant("given"), QStringLiteral("given"), false},
    };
    for (const Case& c : cases) {
        StoredProc& proc = Proc(QStringLiteral("test_defaults"));
        proc.ParamByName("@Required").Value = 1;
        proc.ParamByName("@Optional").Value = c.optional;
        RecordSetPtr set = proc.Open();
        set->First();
        EXPECT_EQ(set->FieldByName("OPTIONAL").AsString(), c.expected);
        EXPECT_EQ(set->FieldByName("OPTIONAL_IS_NULL").AsBoolean(), c.isNull);
    }
}

TEST_F(ProcedureTest, UnassignedWithoutDefaultFails)
{
    StoredProc& proc = Proc(QStringLiteral("test_defaults"));
    try {
        // Neither parameter is set. @Optional has a default to fall back on, so the error must
        // name @Required.
        proc.Open();
        FAIL() << "the call should fail";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Procedure or function 'test_defaults' expects parameter '@Required', which was not supplied."));
        EXPECT_EQ(e.NativeError(), NativeErrors::ParameterNotSupplied);
        // The error is thrown and also kept in the connection's own list, once.
        EXPECT_EQ(FConnection->Errors().size(), 1);
    }
}

TEST_F(ProcedureTest, NamesMatchWithoutRegardToCase)
{
    StoredProc& proc = Proc(QStringLiteral("TEST_FULL"));
    proc.ParamByName("@INPUT").Value = 2;
    proc.ParamByName("@label").Value = "x";
    proc.ExecProc();
    // The same rule as for an input of 3: 2 gives a return value of 4 and a total of 2.5.
    EXPECT_EQ(proc.ReturnValue().ToInt(), 4);
    EXPECT_EQ(proc.ParamByName("@total").Value.ToCurrency(), Currency::FromString("2.5"));
}

TEST_F(ProcedureTest, UnknownParameterAndProcedureAreErrors)
{
    StoredProc& proc = Proc(QStringLiteral("test_full"));
    try {
        proc.ParamByName("@Nope");
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Parameter '@Nope' not found"));
    }
    // Built by hand because Proc calls Refresh itself, and the error would then be thrown outside
    // the try block. An unknown name is already refused there, before any call is made.
    StoredProc missing(*FConnection);
    missing.SetProcedureName(QStringLiteral("no_such_proc"));
    try {
        missing.Refresh();
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.NativeError(), NativeErrors::ProcedureNotFound);
    }
}

TEST_F(ProcedureTest, NoReturnValueAnswersZero)
{
    StoredProc& proc = Proc(QStringLiteral("test_nothing"));
    proc.ExecProc();
    // The type is checked too: a procedure that returns nothing answers an integer zero, not a
    // Null or an unassigned value.
    EXPECT_EQ(proc.ReturnValue().Type(), VarType::Int32);
    EXPECT_EQ(proc.ReturnValue().ToInt(), 0);
}

TEST_F(ProcedureTest, RaisingHalfWayLeavesNoneOfItsWrites)
{
    lw::test::Exec(*FConnection, QStringLiteral("INSERT INTO ITEMS (NAME) VALUES ('kept')"));
    // The second round repeats the failure inside a transaction of the caller that already holds a
    // row of its own.
    for (const bool inCallersTransaction : {false, true}) {
        if (inCallersTransaction) {
            FConnection->BeginTrans();
            lw::test::Exec(*FConnection, QStringLiteral("INSERT INTO ITEMS (NAME) VALUES ('callers')"));
        }
        StoredProc& proc = Proc(QStringLiteral("test_write_then_raise"));
        proc.ParamByName("@Name").Value = "lost";
        try {
            proc.ExecProc();
            FAIL();
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Stopped half-way"));
            EXPECT_EQ(e.Source(), QStringLiteral("test_write_then_raise"));
        }
        // The failed call must neither end the caller's transaction nor leave one open that it
        // began itself.
        EXPECT_EQ(FConnection->InTransaction(), inCallersTransaction);
        // Commits after the failure on purpose. The caller's row must survive while the writes of
        // the procedure are gone, so the call has to undo its own part and not the whole
        // transaction.
        if (inCallersTransaction)
            FConnection->CommitTrans();
        // Looks for both kinds of leftover: the inserted name "lost" and existing names that end
        // in "changed".
        EXPECT_EQ(lw::test::Scalar(*FConnection, QStringLiteral("SELECT COUNT(*) FROM ITEMS WHERE NAME LIKE '%changed' OR NAME = 'lost'")).ToInt(), 0);
    }
    EXPECT_EQ(lw::test::Scalar(*FConnection, QStringLiteral("SELECT COUNT(*) FROM ITEMS")).ToInt(), 2);   // 'kept' and the caller's own row
}

TEST_F(ProcedureTest, ContextKnowsTheLoginAndKeepsStatePerConnection)
{
    RecordSetPtr set = Proc(QStringLiteral("test_login")).Open();
    set->First();
    EXPECT_EQ(set->FieldByName("LOGIN_NAME").AsString(), QString::fromLatin1(Login));

    auto other = OpenConnection();
    // Made directly on the second connection, since Proc works only on the fixture's own.
    StoredProc onOther(*other);
    onOther.SetProcedureName(QStringLiteral("test_counter"));
    onOther.Refresh();
    StoredProc& here = Proc(QStringLiteral("test_counter"));
    here.ExecProc();
    here.ExecProc();
    onOther.ExecProc();
    // Two calls here and one on the other connection give 2 and 1; a counter shared between them
    // would have reached 3.
    EXPECT_EQ(here.ReturnValue().ToInt(), 2);
    EXPECT_EQ(onOther.ReturnValue().ToInt(), 1);
}

// Turns each notification into a short text, so that one list comparison checks both what was
// reported and in which order.
struct RecordingListener : ConnectionListener {
    QStringList Events;
    void ExecuteComplete(const TraceEntry& entry, const DatabaseError* error) override
    {
        // An empty procedure name means plain SQL, written as "text". The error pointer is null
        // when the execution succeeded.
        Events << QStringLiteral("exec %1%2").arg(entry.ProcName.isEmpty() ? QStringLiteral("text") : entry.ProcName,
                                                  error ? QStringLiteral(" failed") : QString());
    }
    void InfoMessage(const ErrorInfo& info) override { Events << QStringLiteral("info ") + info.Description; }
    void BeginTransComplete(int level) override { Events << QStringLiteral("begin %1").arg(level); }
    void CommitTransComplete(int level) override { Events << QStringLiteral("commit %1").arg(level); }
    void RollbackTransComplete(int level) override { Events << QStringLiteral("rollback %1").arg(level); }
};

TEST_F(ProcedureTest, ListenersAndTraceSeeEveryExecution)
{
    RecordingListener listener;
    FConnection->AddListener(&listener);
    FConnection->SetTraceEnabled(true);
    FConnection->BeginTrans();
    lw::test::Exec(*FConnection, QStringLiteral("INSERT INTO ITEMS (NAME) VALUES (:Name)"), {"a"});
    StoredProc& proc = Proc(QStringLiteral("test_info"));
    proc.ExecProc();
    EXPECT_EQ(proc.ParamByName("@Done").Value.ToString(), QStringLiteral("True"));
    // Fails on purpose: a failed execution must reach the listener and the trace like any other.
    EXPECT_THROW(lw::test::Exec(*FConnection, QStringLiteral("INSERT INTO NO_TABLE VALUES (1)")), DatabaseError);
    FConnection->RollbackTrans();
    // The listener is a local object and the connection belongs to the fixture, so it is taken off
    // before it goes out of scope.
    FConnection->RemoveListener(&listener);

    // The message appears before "exec test_info" because it is sent while the procedure runs, and
    // completion is reported only afterwards.
    EXPECT_EQ(listener.Events, QStringList({"begin 1", "exec text", "info Half done", "exec test_info", "exec text failed",
                                            "rollback 1"}));
    // The trace holds the three executions, the failed one included; transaction steps and
    // messages are not entries in it.
    ASSERT_EQ(FConnection->Trace().size(), 3);
    EXPECT_EQ(FConnection->Trace()[0].Text, QStringLiteral("INSERT INTO ITEMS (NAME) VALUES (:Name)"));
    // The statement keeps its placeholder in the trace, with the parameter names and values listed
    // beside it.
    EXPECT_EQ(FConnection->Trace()[0].Names, QStringList({"Name"}));
    EXPECT_EQ(FConnection->Trace()[0].Values[0].ToString(), QStringLiteral("a"));
    EXPECT_EQ(FConnection->Trace()[1].ProcName, QStringLiteral("test_info"));
}

// A context of a back end that offers nothing beyond SQL, counting its writes.
class BareContext final : public ProcContext {
public:
    explicit BareContext(const ProcDef& def) : ProcContext(def, {}) {}
    ResultTable Query(const QString&, const QVector<Variant>&) override { return {}; }
    // Both kinds of write raise the same counter, so a test can see that a refused request wrote
    // nothing.
    int64_t Execute(const QString&, const QVector<Variant>&) override { return ++Writes; }
    int64_t InsertId(const QString&, const QVector<Variant>&) override { return ++Writes; }
    void SelectRows(const QString&, const QVector<Variant>&) override {}
    const QString& LoginName() const override { return FLogin; }
    void Info(const QString&) override {}
    int Writes = 0;

private:
    // Ignores its argument and hands out the same slot for every request.
    std::shared_ptr<void>& StateSlot(const QString&) override { return FSlot; }
    QString FLogin;
    std::shared_ptr<void> FSlot;
};

TEST_F(ProcedureTest, CapabilityTheBackEndLacksNamesTheProcedureAndWhatItAskedFor)
{
    ProcDef def;
    def.Name = QStringLiteral("needs_more");
    // Pairs the words expected in the error message with a call that needs the capability.
    // BareContext overrides none of these functions, so each call must end in the error of the
    // base class.
    const std::vector<std::pair<const char*, std::function<void(ProcContext&)>>> asks = {
        {"data version", [](ProcContext& c) { c.DataVersion(); }},
        {"list of tables", [](ProcContext& c) { c.Tables(); }},
        {"columns", [](ProcContext& c) { c.Columns(QStringLiteral("ITEMS")); }},
        {"references", [](ProcContext& c) { c.ForeignKeys(QStringLiteral("ITEMS")); }},
        {"reserved key", [](ProcContext& c) { c.ReserveKey(QStringLiteral("ITEMS")); }},
        {"logins", [](ProcContext& c) { c.Logins(); }},
        {"connections", [](ProcContext& c) { c.Connections(); }},
    };
    for (const auto& [capability, ask] : asks) {
        // Adds the capability to every failure message from this round; without it the rounds
        // could not be told apart.
        SCOPED_TRACE(capability);
        BareContext ctx(def);
        try {
            ask(ctx);
            // Records the failure without leaving the test, so the remaining capabilities are
            // still checked.
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("needs_more"))) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QLatin1String(capability))) << e.Message().toStdString();
            EXPECT_EQ(e.Source(), QStringLiteral("needs_more"));
        }
        EXPECT_EQ(ctx.Writes, 0);
    }

    // Through the server: a procedure of another back end is refused before it runs, and
    // a private database has no server connections; neither leaves a row.
    const auto refused = [&](const QString& name, Connection& connection, const char* why) {
        StoredProc proc(connection);
        proc.SetProcedureName(name);
        try {
            // All three steps stand inside the try block, so the refusal may come from the lookup,
            // the parameter or the call. In each case the message must name the procedure and the
            // reason.
            proc.Refresh();
            proc.ParamByName("@Name").Value = "lost";
            proc.ExecProc();
            ADD_FAILURE() << name.toStdString() << " ran";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.Message().contains(name)) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QLatin1String(why))) << e.Message().toStdString();
        }
        // Counts on the connection that was passed in, whose ITEMS is empty beforehand; a single
        // row would mean that the refused call left something behind.
        EXPECT_EQ(lw::test::Scalar(connection, QStringLiteral("SELECT COUNT(*) FROM ITEMS")).ToInt(), 0);
    };
    refused(QStringLiteral("test_other_backend_write"), *FConnection, "embedded server");

    ProcCatalog catalog;
    catalog.Register(QStringLiteral("test_connections"), {InParam("@Name", FieldType::String)}, [](ProcContext& ctx) {
        // Writes before it asks for the connections, so the count of zero afterwards shows that
        // the insert was undone when the request failed.
        ctx.Execute(QStringLiteral("INSERT INTO ITEMS (NAME) VALUES (?)"), {ctx.Param("Name")});
        ctx.Connections();
    });
    // The driver gets a copy of the catalogue made at this point, so a procedure registered in the
    // local one later would not be found here.
    Connection memory(std::make_shared<embedded::EmbeddedDriver>(std::make_shared<ProcCatalog>(catalog)));
    ConnectionParams params;
    params.Database = QStringLiteral(":memory:");
    memory.Open(params);
    // The private database does not share the fixture's tables and needs an ITEMS of its own.
    lw::test::Exec(memory, QStringLiteral("CREATE TABLE ITEMS (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(40))"));
    refused(QStringLiteral("test_connections"), memory, "connections");
}

TEST_F(ProcedureTest, ContextAnswersTheCatalogueOfTheDatabase)
{
    // Fixes the starting key at 7. The call below then writes "eight" as 8 and reserves 9, which
    // is the last of the expected answers.
    lw::test::Exec(*FConnection, QStringLiteral("INSERT INTO ITEMS (ID, NAME) VALUES (7, 'seven')"));
    StoredProc& proc = Proc(QStringLiteral("test_catalogue"));
    proc.ParamByName("@Name").Value = "eight";
    RecordSetPtr set = proc.Open();
    QStringList answers;
    for (; !set->Eof(); set->Next())
        answers << set->Fields(0).Value().ToString();
    // The reserved key is past the row the call wrote and is never given to a later insert.
    EXPECT_EQ(answers, (QStringList{QStringLiteral("ID INTEGER 1"), QStringLiteral("NAME VARCHAR(40) 0"), QStringLiteral("ITEMS"),
                                    QStringLiteral("9")}));
    EXPECT_EQ(FConnection->Tables(), QStringList{QStringLiteral("ITEMS")});
    lw::test::Exec(*FConnection, QStringLiteral("INSERT INTO ITEMS (NAME) VALUES ('ten')"));
    // The next insert gets 10 and not 9, because a reserved key counts as used even though no row
    // carries it.
    EXPECT_EQ(lw::test::Scalar(*FConnection, QStringLiteral("SELECT ID FROM ITEMS WHERE NAME = 'ten'")).ToInt(), 10);
}

}  // namespace
}  // namespace lw::db::testing
