/*
 * Checks the gateway between the business code and the stored procedures: how it binds names to
 * values, which parameters it fills itself, and how result sets, output parameters, errors and
 * transactions come back. Most tests call an echo procedure that reports what it received, once
 * through an output parameter for ExecProc and once as a row for OpenProc. Comparing the two
 * reports shows where the two kinds of call differ. Others use small procedures that fail, answer
 * twice or return money.
 */
#include "EngineFixture.h"

#include "engine/operations/AEDPErrorControl.h"
#include "engine/operations/AEDataProvider.h"
#include "platform/core/Exception.h"
#include "platform/db/Connection.h"
#include "platform/db/ProcCatalog.h"
#include "platform/db/ProcContext.h"
#include "support/core/TestScreenServices.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using lw::db::FieldType;
using lw::db::ResultTable;
using lw::db::InOutParam;
using lw::db::InParam;
using lw::db::OutParam;
using lw::db::ProcContext;

// A missing value reads "null", so the reports can tell it from an empty text.
QString Shown(const Variant& v)
{
    return v.IsEmptyOrNull() ? QStringLiteral("null") : v.ToString();
}

// Procedures made only for these tests.
void RegisterTestProcedures(lw::db::ProcCatalog& catalog)
{
    // Tells in @received (and in its one row) what it was sent; @note comes back changed; answers 7.
    catalog.Register(QStringLiteral("test_gw_echo"),
                     {InParam("@ID", FieldType::String, Variant::Null()), InParam("@CHECK_ID", FieldType::Integer, Variant::Null()),
                      InParam("@DEPOSITED_DATE", FieldType::DateTime, Variant::Null()),
                      InParam("@BRANCH_ID", FieldType::String, Variant::Null()),
                      InParam("@show_group", FieldType::Integer, Variant::Null()),
                      InOutParam("@note", FieldType::String, Variant::Null()), OutParam("@received", FieldType::String)},
                     [](ProcContext& ctx) {
                         const char* const names[] = {"ID", "CHECK_ID", "DEPOSITED_DATE", "BRANCH_ID", "show_group", "note"};
                         QStringList parts;
                         ResultTable row;
                         QVector<Variant> values;
                         for (const char* name : names) {
                             parts.append(QLatin1String(name) + QLatin1Char('=') + Shown(ctx.Param(QLatin1String(name))));
                             // The row's field names are upper case while the text in @received
                             // keeps the names as listed. That is why the tests look for
                             // "show_group=" after ExecProc but "SHOW_GROUP=" after OpenProc.
                             row.Fields.append({QString::fromLatin1(name).toUpper(), FieldType::Unknown});
                             values.append(ctx.Param(QLatin1String(name)));
                         }
                         row.Rows.append(values);
                         ctx.AddResultSet(std::move(row));
                         // Joined from the values read on entry, before @note is overwritten, so
                         // the report shows what was sent and not "changed".
                         ctx.SetParam("received", parts.join(QLatin1Char(';')));
                         ctx.SetParam("note", "changed");
                         // A value unlikely to come about by itself, so the helpers can tell that
                         // the return value really reached the caller.
                         ctx.SetReturnValue(7);
                     });
    // Two result sets.
    catalog.Register(QStringLiteral("test_gw_two_sets"), {}, [](ProcContext& ctx) {
        ctx.Select(QStringLiteral("SELECT 1 AS A"));
        ctx.Select(QStringLiteral("SELECT 'two' AS B"));
    });
    catalog.Register(QStringLiteral("test_gw_money"), {}, [](ProcContext& ctx) {
        ctx.Select(QStringLiteral("SELECT NAME, CREDIT_LIMIT FROM CUSTOMER WHERE ACCOUNT = 'C-ALDER'"));
    });
    catalog.Register(QStringLiteral("test_gw_fail"), {}, [](ProcContext& ctx) { ctx.Raise(QStringLiteral("boom")); });
}

// The demo database with the tests' procedures, connected as its admin, and a gateway on it.
class AEDataProviderTest : public EngineTest {
protected:
    void SetUp() override
    {
        // Both settings are input to the base class's set-up, so they are assigned before it runs.
        FKeepDemoJournal = true;
        FExtraProcedures = RegisterTestProcedures;
        EngineTest::SetUp();
    }

    // What test_gw_echo received through ExecProc.
    QString Echo(const QString& names, const QVector<Variant>& values)
    {
        // Each call also checks the return value, so a test that only looks at the parameters
        // still covers it.
        Variant result;
        FGateway->ExecProc(QStringLiteral("test_gw_echo"), names, values, result);
        EXPECT_EQ(result.ToInt(), 7);
        return FGateway->GetOutputParam(QStringLiteral("received")).ToString();
    }

    // What test_gw_echo received through OpenProc, read from its row.
    QString OpenEcho(const QString& names, const QVector<Variant>& values)
    {
        // Builds the same "NAME=value" list as Echo, but from the fields of the row, so that the
        // same checks work for both kinds of call.
        lw::db::RecordSetPtr set;
        Variant result;
        FGateway->OpenProc(set, QStringLiteral("test_gw_echo"), names, values, result);
        EXPECT_EQ(result.ToInt(), 7);
        QStringList parts;
        for (int i = 0; i < set->FieldCount(); ++i)
            parts.append(set->Fields(i).Name() + QLatin1Char('=') + Shown(set->Fields(i).Value()));
        return parts.join(QLatin1Char(';'));
    }

    // The directory and the log written into it are removed when the fixture is destroyed.
    QTemporaryDir FDir;
};

TEST_F(AEDataProviderTest, StartsOnCompanyOneWithEveryReactionOff)
{
    EXPECT_EQ(FGateway->BranchID(), QStringLiteral("1"));
    EXPECT_FALSE(FGateway->ShowGroup());
    EXPECT_EQ(FGateway->LoginID(), QStringLiteral("1"));
    const TAEDPErrorControl* control = FGateway->ErrorControl();
    EXPECT_FALSE(control->ShowMessages() || control->AbortOnError() || control->RollbackOnError() || control->LogOpen());
    EXPECT_FALSE(bool(control->OnError()));
}

TEST_F(AEDataProviderTest, NameListsAreTrimmedAndEmptyPiecesDropped)
{
    const Variant date = Variant::FromDate(46005);
    struct Case {
        const char* names;
        QVector<Variant> values;
    };
    // Empty pieces are dropped before names and values are paired. In " CHECK_ID ;  ;
    // DEPOSITED_DATE" the date therefore goes to the second real name, not to the blank between
    // them. The last case also shows that case doesn't matter and that a surplus value is ignored.
    const Case cases[] = {
        {"CHECK_ID; DEPOSITED_DATE;", {5, date}},
        {" CHECK_ID ;  ; DEPOSITED_DATE", {5, date}},
        {";check_id;;deposited_date;;", {5, date, Variant("ignored")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Echo(QString::fromLatin1(c.names), c.values),
                  QStringLiteral("ID=null;CHECK_ID=5;DEPOSITED_DATE=%1;BRANCH_ID=1;show_group=null;note=null").arg(date.ToString()))
            << c.names;

    Variant result;
    // Two names remain after the blank is dropped but there is one value, so the second lookup
    // runs past the end. Too few values raise, whereas too many don't.
    EXPECT_THROW(FGateway->ExecProc(QStringLiteral("test_gw_echo"), QStringLiteral("CHECK_ID; ;DEPOSITED_DATE"), {5}, result),
                 lw::EVariantArrayIndexError);
    lw::db::RecordSetPtr set;
    EXPECT_THROW(FGateway->OpenProc(set, QStringLiteral("test_gw_echo"), QStringLiteral("CHECK_ID;DEPOSITED_DATE"), {5}, result),
                 lw::EVariantArrayIndexError);
    EXPECT_EQ(set, nullptr);
    try {
        FGateway->ExecProc(QStringLiteral("test_gw_echo"), QStringLiteral("NOPE"), {1}, result);
        ADD_FAILURE() << "an unknown name was bound";
    } catch (const lw::db::DatabaseError& e) {
        // The message shows that the gateway puts the "@" in front of the name itself.
        EXPECT_EQ(e.Message(), QStringLiteral("Parameter '@NOPE' not found"));
    }
}

TEST_F(AEDataProviderTest, BranchIsAlwaysTheGatewaysAndShowGroupIsSetForResultSetsOnly)
{
    FGateway->SetBranchID(QStringLiteral("3"));
    // The caller's 9 loses to the gateway's 3, however the name is spelt.
    EXPECT_TRUE(Echo(QStringLiteral("BRANCH_ID"), {Variant("9")}).contains(QLatin1String("BRANCH_ID=3;")));
    EXPECT_TRUE(Echo(QStringLiteral("branch_id"), {Variant("9")}).contains(QLatin1String("BRANCH_ID=3;")));
    EXPECT_TRUE(OpenEcho(QStringLiteral("Branch_Id"), {Variant("9")}).contains(QLatin1String("BRANCH_ID=3;")));

    struct Case {
        bool showGroup;
        const char* names;
        QVector<Variant> values;
        const char* execGets;
        const char* openGets;
    };
    // ExecProc passes on what the caller gave, or null; OpenProc overrides it with the gateway's
    // setting. In the second case the caller's 0 arrives as 0 through ExecProc but as 1 through
    // OpenProc.
    const Case cases[] = {
        {true, "", {}, "show_group=null", "SHOW_GROUP=1"},
        {true, "show_group", {0}, "show_group=0", "SHOW_GROUP=1"},
        {false, "SHOW_GROUP", {5}, "show_group=5", "SHOW_GROUP=0"},
        {false, "", {}, "show_group=null", "SHOW_GROUP=0"},
    };
    for (const Case& c : cases) {
        FGateway->SetShowGroup(c.showGroup);
        EXPECT_TRUE(Echo(QString::fromLatin1(c.names), c.values).contains(QLatin1String(c.execGets))) << c.names;
        EXPECT_TRUE(OpenEcho(QString::fromLatin1(c.names), c.values).contains(QLatin1String(c.openGets))) << c.names;
    }
}

TEST_F(AEDataProviderTest, InputOutputParametersAreReadBackAfterExecProc)
{
    // The placeholder is not sent: the parameter is output only.
    EXPECT_TRUE(Echo(QStringLiteral("note"), {Variant("placeholder")}).endsWith(QLatin1String("note=null")));
    // Output parameters are found without regard to case, and a name the procedure doesn't have
    // raises instead of yielding null.
    EXPECT_EQ(FGateway->GetOutputParam(QStringLiteral("NOTE")).ToString(), QStringLiteral("changed"));
    EXPECT_THROW(FGateway->GetOutputParam(QStringLiteral("missing")), lw::db::DatabaseError);
}

TEST_F(AEDataProviderTest, OpenByIdSendsTheIdAsText)
{
    lw::db::RecordSetPtr set = FGateway->OpenById(QStringLiteral("42"), QStringLiteral("test_gw_echo"));
    // The type is checked as well as the text, since a number 42 would read the same through
    // AsString.
    EXPECT_EQ(set->FieldByName(QStringLiteral("ID")).Value().Type(), VarType::String);
    EXPECT_EQ(set->FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("42"));
}

TEST_F(AEDataProviderTest, NextRecordsetHandsOverTheFollowingResultSets)
{
    lw::db::RecordSetPtr first;
    Variant result;
    FGateway->OpenProc(first, QStringLiteral("test_gw_two_sets"), QString(), {}, result);
    EXPECT_EQ(first->FieldByName(QStringLiteral("A")).AsInteger(), 1);

    lw::db::RecordSetPtr second = std::make_shared<lw::db::RecordSet>();   // replaced
    // The gateway recognizes the set by its address, so it has to be one that the gateway itself
    // handed out.
    FGateway->NextRecordset(first.get(), second);
    ASSERT_NE(second, nullptr);
    first.reset();   // the caller may free the first set before reading the second
    EXPECT_EQ(second->FieldByName(QStringLiteral("B")).AsString(), QStringLiteral("two"));

    lw::db::RecordSetPtr third;
    FGateway->NextRecordset(second.get(), third);
    ASSERT_NE(third, nullptr);
    // The end is told by a set without fields, not by a null pointer, so a caller tests
    // FieldCount().
    EXPECT_EQ(third->FieldCount(), 0);   // none left

    // A set the gateway did not hand over leaves the target alone.
    lw::db::RecordSet foreign;
    lw::db::RecordSetPtr untouched = second;
    // Neither raises nor clears: the target still points to the set it held before.
    FGateway->NextRecordset(&foreign, untouched);
    EXPECT_EQ(untouched, second);
}

TEST_F(AEDataProviderTest, MoneyColumnsComeAsCurrency)
{
    lw::db::RecordSetPtr set;
    Variant result;
    FGateway->OpenProc(set, QStringLiteral("test_gw_money"), QString(), {}, result);
    const lw::db::Field& limit = set->FieldByName(QStringLiteral("CREDIT_LIMIT"));
    // The column's type and the value's type are checked separately, because code may rely on
    // either one.
    EXPECT_EQ(limit.Type(), FieldType::Currency);
    EXPECT_EQ(limit.Value().Type(), VarType::Currency);
    EXPECT_EQ(limit.AsCurrency(), lw::Currency::FromInt(5000));
}

TEST_F(AEDataProviderTest, TheHourGlassIsRemovedAlsoWhenACallFails)
{
    Variant result = Variant("kept");
    lw::db::RecordSetPtr set;
    EXPECT_THROW(FGateway->OpenProc(set, QStringLiteral("test_gw_fail"), QString(), {}, result), lw::db::DatabaseError);
    EXPECT_EQ(set, nullptr);
    EXPECT_THROW(FGateway->ExecProc(QStringLiteral("no_such_procedure"), QString(), {}, result), lw::db::DatabaseError);
    FGateway->ExecProc(QStringLiteral("test_gw_echo"), QString(), {}, result);
    const std::vector<int> busy = {lw::ScreenServices::crAppStart, lw::ScreenServices::crDefault};
    std::vector<int> expected;
    // Three calls are made but two pairs of cursor changes are expected: one for the failing
    // OpenProc and one for the echo. The failing call's pair is complete, so the default cursor
    // came back despite the exception.
    for (int call = 0; call < 2; ++call)   // the missing procedure fails before the call starts
        expected.insert(expected.end(), busy.begin(), busy.end());
    EXPECT_EQ(FScreen.Cursors(), expected);
}

TEST_F(AEDataProviderTest, ErrorControlLogsErrorsAndEmptiesTheErrorList)
{
    const QString logName = FDir.path() + QStringLiteral("/errors.log");
    TAEDPErrorControl* control = FGateway->ErrorControl();
    std::vector<int> reported;
    control->SetOnError([&](TAEDPErrorControl* sender, int native, const QString&, const QString&, const QString&) {
        EXPECT_EQ(sender, control);
        reported.push_back(native);
    });
    control->SetLogFile(logName);
    Variant result;
    // The error is reported once while the call fails and stays in the connection's list.
    // CheckErrors then reports it again and empties the list, which is why two reports and two log
    // lines are expected below.
    EXPECT_THROW(FGateway->ExecProc(QStringLiteral("test_gw_fail"), QString(), {}, result), lw::db::DatabaseError);
    EXPECT_FALSE(Connection().Errors().isEmpty());
    control->CheckErrors();
    EXPECT_TRUE(Connection().Errors().isEmpty());
    // An empty name closes the log, which writes the "stopped" line; the file is read only after
    // that.
    control->SetLogFile(QString());
    EXPECT_FALSE(control->LogOpen());
    EXPECT_EQ(reported, (std::vector<int>{lw::db::NativeErrors::RaisedByProcedure, lw::db::NativeErrors::RaisedByProcedure}));
    // Message boxes are off by default, so logging and the callback work without showing one.
    EXPECT_TRUE(FBoxes.Shown().empty());

    QFile log(logName);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The time part is optional, so a stamp with the date alone matches too.
    const QString stamp = QStringLiteral(R"(^\[\d\d/\d\d/\d{4}( \d\d:\d\d:\d\d)?\] )");
    const QString error = QStringLiteral("Error number : \\[50000\\] SQL state : \\[42000\\] Error source : \\[test_gw_fail\\]"
                                         " Error description : \\[boom\\]$");
    const QStringList expected = {stamp + QStringLiteral("Error logging started\\.$"), stamp + error, stamp + error,
                                  stamp + QStringLiteral("Error logging stopped\\.$")};
    // The loop below indexes both lists by the number of lines, so unequal lengths have to end the
    // test here.
    ASSERT_EQ(lines.size(), expected.size()) << lines.join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(QRegularExpression(expected[i]).match(lines[i]).hasMatch()) << lines[i].toStdString();
}

TEST_F(AEDataProviderTest, LooksUpTheLoggedInEmployeeAndTheCurrentCompany)
{
    QString name = QStringLiteral("stale");
    FGateway->GetEmployeeName(name);
    EXPECT_EQ(name, QStringLiteral("Dana Whitfield"));

    FGateway->SetBranchID(Scalar(QStringLiteral("SELECT ID FROM COMPANY WHERE NAME = 'Harbor Lane Consulting'")).ToString());
    FGateway->GetCompanyName(name);
    EXPECT_EQ(name, QStringLiteral("Harbor Lane Consulting"));
    FGateway->SetBranchID(QStringLiteral("999"));
    // For a company that doesn't exist the name is emptied; the one found before must not linger.
    FGateway->GetCompanyName(name);
    EXPECT_EQ(name, QString());
}

TEST_F(AEDataProviderTest, TransactionsAreTheConnections)
{
    // With CanCreate 1 the procedure makes the key and answers its ID; with -1 it only looks and
    // answers -1 when there is none.
    auto openKey = [&](int canCreate) {
        Variant id;
        FGateway->ExecProc(QStringLiteral("ae_rg_RegOpenKey"), QStringLiteral("strRootKey;strKey;CanCreate"),
                           {Variant("HKEY_SERVER"), Variant("Tx\\Key"), Variant(canCreate)}, id);
        return id.ToInt();
    };
    FGateway->BeginTrans();
    EXPECT_TRUE(FGateway->InTransaction());
    // The gateway keeps no transaction of its own: what it begins shows on the connection as well.
    EXPECT_TRUE(Connection().InTransaction());
    EXPECT_GT(openKey(1), 0);
    FGateway->RollbackTrans();
    EXPECT_FALSE(FGateway->InTransaction());
    EXPECT_EQ(openKey(-1), -1);   // the call was part of the rolled-back transaction
}

}  // namespace
