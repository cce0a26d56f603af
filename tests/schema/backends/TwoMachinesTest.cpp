// Two program processes, each with its own connection to one database of a PostgreSQL server,
// released together, write checks on the same bank account and post them: every check a
// process reports written is in the register with its entry posted and balanced, none is lost,
// the bank's balance moves by exactly those checks, and the books agree. Conflicts between the
// two are rerun by the session, counted, and reach no one as errors.
#include "schema/backends/Backends.h"
#include "schema/pg/PgServerAdmin.h"

#include "platform/db/StoredProc.h"
#include "platform/db/pg/PgSession.h"
#include "schema/tables/Schema.h"
#include "support/db/PgTestDatabases.h"
#include "support/db/PgTestServer.h"
#include "support/db/TestDatabase.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <string>

namespace lw::schema {
namespace {

// One test starts this same executable twice, filtered to the writer test, and an environment
// variable tells each copy which database to open and where its check numbers begin. The parent
// creates the database, waits for a "ready" line from both copies, then answers each with a line
// on its input. Their "written", "error" and "reruns" lines are the only result they hand back,
// and the parent holds them against the register and the journal through a connection of its own.
// Without the variable the writer test skips itself, so an ordinary run of the suite does the
// writing in the children only.
constexpr int ChecksPerProcess = 40;
// The demo's logins are roles of the whole test cluster: every test gives them this one password.
constexpr const char* Password = test::TestPassword;
// In whole currency units: two processes with 40 checks each move the bank account by 2 * 40 * 25
// = 2000.
constexpr int CheckAmount = 25;
// Set for a writer process: "<database>;<first check number>".
constexpr const char* WriterVariable = "LW_TWO_MACHINES_WRITER";

// The program's driver, keeping the PostgreSQL session it made for its busy reruns.
class WatchedDriver final : public db::Driver {
public:
    // The connection takes ownership of the session, so only a plain pointer is kept here. The
    // cast gives null when the routing driver picked a session of another kind, and a second
    // Connect replaces the pointer.
    std::unique_ptr<db::Session> Connect(const db::ConnectionParams& params) override
    {
        std::unique_ptr<db::Session> session = FInner->Connect(params);
        Session = dynamic_cast<db::pg::PgSession*>(session.get());
        return session;
    }
    // Borrowed: it may be used only while the connection that was opened through this driver still
    // holds the session.
    db::pg::PgSession* Session = nullptr;

private:
    std::shared_ptr<db::Driver> FInner = MakeRoutingDriver();
};

// The password must be the one CreateDatabase was given for the demo logins, or neither the
// writers nor the parent can open the database.
db::ConnectionParams Login(const test::PgTestServer& cluster, const QString& database)
{
    db::ConnectionParams params;
    params.Server = cluster.ServerName();
    params.Database = database;
    params.UserName = QString::fromLatin1(DemoLogin);
    params.Password = QString::fromLatin1(Password);
    return params;
}

Variant Account(db::Connection& connection, const char* number)
{
    return test::Scalar(connection, QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = :A"), {QString::fromLatin1(number)});
}

// One writer: ready, released by a line on its input, then its checks written and posted one
// call each, a line per check written and its count of busy reruns at the end.
TEST(TwoMachinesTest, Writer)
{
    // An unset variable reads as an empty string, which splits into one part and skips the test.
    // "lw_two_machines_4242;7000" splits into the database and the first number.
    const QStringList role = qEnvironmentVariable(WriterVariable).split(QLatin1Char(';'));
    if (role.size() != 2)
        GTEST_SKIP() << "a writer process of TwoMachinesTest.ChecksOfBothAreWrittenAndPostedOnce";
    const std::optional<test::PgTestServer> cluster = test::PgTestServer::FromEnvironment();
    ASSERT_TRUE(cluster);
    auto driver = std::make_shared<WatchedDriver>();
    db::Connection connection(driver);
    connection.Open(Login(*cluster, role[0]));
    // The rerun count at the end is read through this pointer, so a connection that is not a
    // PostgreSQL session has to stop the test here.
    ASSERT_NE(driver->Session, nullptr);
    // Looked up before "ready", so that after the release nothing but the checks themselves is
    // left to do.
    const Variant bank = Account(connection, "1010");
    const Variant payable = Account(connection, "2100");
    const Variant vendor = test::Scalar(connection, QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = 'V-LANDLD'"));
    const int first = role[1].toInt();
    // The flush of std::endl matters: the parent sends its line only after reading this one, so a
    // "ready" left in the buffer would keep both sides waiting until the parent's timeout.
    std::cout << "ready" << std::endl;
    std::string go;
    std::getline(std::cin, go);
    for (int k = 0; k < ChecksPerProcess; ++k) {
        const QString number = QString::number(first + k);
        // A failure is caught per check, so the remaining numbers are still tried and the parent
        // sees each failed one by its number.
        try {
            db::StoredProc write(connection);
            write.SetProcedureName(QStringLiteral("ae_br_write_check"));
            write.Refresh();
            const std::map<QString, Variant> args{
                {QStringLiteral("@branch_id"), 1}, {QStringLiteral("@login_id"), 1}, {QStringLiteral("@type"), QStringLiteral("V")},
                {QStringLiteral("@bank_account_id"), bank}, {QStringLiteral("@account_id"), payable},
                {QStringLiteral("@pay_to_the_order_id"), vendor}, {QStringLiteral("@check_number"), number},
                {QStringLiteral("@entry_date"), Variant::FromDate(46000)},
                {QStringLiteral("@amount"), Currency::FromInt(CheckAmount)},
                {QStringLiteral("@memo"), QStringLiteral("Two machines")}};
            for (const auto& [name, value] : args)
                write.ParamByName(name).Value = value;
            write.ExecProc();
            // An output of the procedure, so it has a value only after ExecProc. The register row
            // it names leads to the journal entry that has to be posted.
            const Variant check = write.ParamByName(QStringLiteral("@check_register_id")).Value;
            const Variant entry = test::Scalar(connection, QStringLiteral("SELECT OPERATION_ID FROM AE_CHECK_REGISTER WHERE ID = :ID"), {check});
            test::CallProc(connection, QStringLiteral("ae_br_post_entries"),
                           {{"branch_id", 1}, {"login_id", 1}, {"type", 0}, {"operation_id", entry}});
            // Printed only once the posting has returned, which is what lets the parent demand a
            // posted entry for every number it reads. If the posting throws, the check is reported
            // as an error instead.
            std::cout << "written " << number.toStdString() << std::endl;
        } catch (const Exception& e) {
            std::cout << "error " << number.toStdString() << ": " << e.Message().toStdString() << std::endl;
        }
    }
    std::cout << "reruns " << driver->Session->BusyReruns() << std::endl;
}

TEST(TwoMachinesTest, ChecksOfBothAreWrittenAndPostedOnce)
{
    const std::optional<test::PgTestServer> cluster = test::PgTestServer::FromEnvironment();
    if (!cluster)
        GTEST_SKIP() << "no PostgreSQL test cluster";
    // The process id keeps simultaneous runs on one cluster from using the same database name.
    const QString database = QStringLiteral("lw_two_machines_%1").arg(QCoreApplication::applicationPid());
    const db::pg::PgAddress address = *db::pg::PgAddress::Parse(cluster->ServerName());
    PgServerAdmin admin(address, cluster->User, cluster->Password);
    {
        const test::PgRolesLock roles(*cluster);   // the creation sets the demo logins' passwords
        CreateDatabase(admin, database, {true, QString::fromLatin1(Password), {}});
    }
    // Declared before the connection and the writers, so it is destroyed after them, also when an
    // ASSERT leaves the test early. It holds its own copies of what it needs.
    struct Dropper {
        db::pg::PgAddress Address;
        test::PgTestServer Cluster;
        QString Database;
        ~Dropper()
        {
            // PostgreSQL does not drop the database a session is connected to, so the drop goes
            // through "postgres".
            db::pg::PgConnectionPtr super = db::pg::Connect(Address, QStringLiteral("postgres"), Cluster.User, Cluster.Password);
            db::pg::PgServer(super.get()).Drop(Database);
        }
    } dropper{address, *cluster, database};

    db::Connection connection(MakeRoutingDriver());
    connection.Open(Login(*cluster, database));
    const Variant bank = Account(connection, "1010");
    // Credits minus debits over posted entries, so a check paid from the account raises the
    // figure. The outer COALESCE gives 0 when the account has no posted lines.
    const QString balance = QStringLiteral("SELECT CAST(COALESCE(SUM(COALESCE(l.CREDIT, 0) - COALESCE(l.DEBIT, 0)), 0) AS MONEY) FROM AE_GJ_LINES l"
                                           " JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID WHERE h.STATUS = 1 AND l.ACCOUNT_ID = :A");
    const Currency paidBefore = test::Scalar(connection, balance, {bank}).ToCurrency();

    QProcess writers[2];
    for (int w = 0; w < 2; ++w) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The writers get 7000 to 7039 and 8000 to 8039, so the ranges never overlap and a number
        // found twice in the register is a real duplicate.
        env.insert(QString::fromLatin1(WriterVariable), QStringLiteral("%1;%2").arg(database).arg(7000 + 1000 * w));
        writers[w].setProcessEnvironment(env);
        writers[w].start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=TwoMachinesTest.Writer")});
        ASSERT_TRUE(writers[w].waitForStarted());
    }
    // The barrier: both connected and waiting before either is released.
    for (QProcess& writer : writers) {
        // Lines the test framework prints before "ready" are read and dropped. What is already
        // buffered is used up first, because waitForReadyRead waits for new data only.
        bool ready = false;
        while (!ready) {
            while (!ready && writer.canReadLine())
                ready = writer.readLine().startsWith("ready");
            if (!ready) {
                ASSERT_TRUE(writer.waitForReadyRead(60000)) << writer.readAllStandardError().toStdString();
            }
        }
    }
    for (QProcess& writer : writers)
        writer.write("go\n");
    QStringList written;
    int reruns = 0;
    for (QProcess& writer : writers) {
        ASSERT_TRUE(writer.waitForFinished(120000));
        // What is left of the output after "ready": "written 7003" gives "7003", "reruns 2" adds 2
        // to the sum, and the framework's own lines match no prefix and pass by.
        for (const QString& line : QString::fromUtf8(writer.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("written ")))
                written << line.mid(8);
            else if (line.startsWith(QLatin1String("reruns ")))
                reruns += line.mid(7).toInt();
            else
                EXPECT_FALSE(line.startsWith(QLatin1String("error "))) << line.toStdString();
        }
    }
    std::cout << "busy reruns: " << reruns << std::endl;
    // Recorded but not asserted, since how often the two collide depends on timing.
    RecordProperty("busy_reruns", reruns);
    EXPECT_EQ(written.size(), 2 * ChecksPerProcess);

    for (const QString& number : std::as_const(written)) {
        SCOPED_TRACE(number.toStdString());
        // The count is 0 when the check is missing, not posted or out of balance, and 2 or more
        // when the number was written again on this account.
        EXPECT_EQ(test::Scalar(connection,
                         QStringLiteral("SELECT COUNT(*) FROM AE_CHECK_REGISTER c JOIN AE_GJ_HEADERS h ON h.ID = c.OPERATION_ID"
                                        " WHERE c.CHECK_NUMBER = :N AND c.BANK_ACCOUNT = :B AND h.STATUS = 1"
                                        " AND (SELECT SUM(COALESCE(DEBIT, 0) - COALESCE(CREDIT, 0)) FROM AE_GJ_LINES"
                                        "      WHERE OPERATION_ID = h.ID) = 0"),
                         {number, bank})
                      .ToInt(),
                  1);
    }
    const Currency paid = test::Scalar(connection, balance, {bank}).ToCurrency() - paidBefore;
    // Measured against the checks reported rather than the full 80, so after a failed check this
    // still tells whether the money matches what the writers claimed.
    EXPECT_EQ(paid.Raw(), Currency::FromInt(CheckAmount * int(written.size())).Raw());
    EXPECT_TRUE(test::BooksAgree(connection));
}

}  // namespace
}  // namespace lw::schema
