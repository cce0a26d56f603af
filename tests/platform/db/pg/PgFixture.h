/*
 * Gives each test its own PostgreSQL database with an open session, and skips the test where the
 * environment names no cluster. SetUp creates the database through an administrative session on
 * "postgres", opens the test's session and calls Prepare last; TearDown closes the sessions on the
 * database before it drops it. Run, Select and Scalar work on the test's session unless they are
 * handed another, such as one from Other. Every session is connected by a driver built on the one
 * shared FCatalog.
 */
#pragma once

#include "platform/db/ProcCatalog.h"
#include "platform/db/ProcContext.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/pg/PgDriver.h"
#include "platform/db/pg/PgSession.h"
#include "support/db/PgTestServer.h"
#include "support/core/Assertions.h"

#include <QCoreApplication>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>

namespace lw::db::pg::testing {

// A scratch database of the test cluster per test, dropped after it; the test's session is a
// superuser's (the cluster's own), its procedures those the test registers before Open().
class PgFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        FServer = lw::test::PgTestServer::FromEnvironment();
        if (!FServer)
            GTEST_SKIP() << "no PostgreSQL test cluster";
        // Process id and counter together keep names apart when several test programs share a
        // cluster: the third database made by process 812 is lw_pgtest_812_3.
        static std::atomic<int> counter{0};
        FDatabase = QStringLiteral("lw_pgtest_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
        FAdmin = Connect(QStringLiteral("postgres"));
        FAdmin->RunNative(QStringLiteral("CREATE DATABASE %1").arg(FDatabase));
        FDriver = std::make_unique<PgDriver>(FCatalog);
        FSession = Connect(FDatabase);
        FSession->RunNative(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
        // DO runs the text as an unnamed PL/pgSQL block, so PgTypeDomains() has to return
        // statements that may stand between BEGIN and END.
        FSession->RunNative(QStringLiteral("DO $$BEGIN %1 END$$").arg(PgTypeDomains()));
        Prepare();
    }

    // The test's tables and procedures, once its database is open.
    virtual void Prepare() {}

    void TearDown() override
    {
        // GoogleTest calls TearDown after a skipped SetUp too; without a server nothing was
        // created.
        if (!FServer)
            return;
        FSession.reset();
        FOthers.clear();
        // FAdmin is null if its connection failed in SetUp. It is connected to "postgres" because
        // a session cannot drop the database it is in.
        if (FAdmin)
            FAdmin->RunNative(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(FDatabase));
    }

    ConnectionParams Params(const QString& database, const QString& login = {}, const QString& password = {}) const
    {
        ConnectionParams p;
        p.Server = FServer->ServerName();
        p.Database = database;
        // An empty login takes the cluster's user and password as a pair; a password passed
        // without a login is ignored.
        p.UserName = login.isEmpty() ? FServer->User : login;
        p.Password = login.isEmpty() ? FServer->Password : password;
        return p;
    }

    std::unique_ptr<PgSession> Connect(const QString& database)
    {
        PgDriver driver(FCatalog);
        std::unique_ptr<Session> s = driver.Connect(Params(database));
        // The cast is unchecked and relies on PgDriver making PgSession objects; release() hands
        // the ownership over.
        return std::unique_ptr<PgSession>(static_cast<PgSession*>(s.release()));
    }

    // Another session on the test's database (another machine's).
    PgSession& Other()
    {
        FOthers.push_back(Connect(FDatabase));
        // The reference outlives later calls: a growing vector moves the pointers, not the
        // sessions.
        return *FOthers.back();
    }

    StatementResult Run(const QString& text, const QVector<Variant>& values = {}) { return FSession->ExecuteText(text, values, 0); }
    ResultTable Select(PgSession& s, const QString& text, const QVector<Variant>& values = {})
    {
        StatementResult r = s.ExecuteText(text, values, 0);
        // Only the first result set is kept. A statement without one gives an empty table, which
        // Scalar turns into Null.
        return r.Sets.empty() ? ResultTable() : std::move(r.Sets.front());
    }
    ResultTable Select(const QString& text, const QVector<Variant>& values = {}) { return Select(*FSession, text, values); }
    Variant Scalar(PgSession& s, const QString& text)
    {
        const ResultTable t = Select(s, text);
        return t.Rows.isEmpty() ? Variant::Null() : t.Rows.first().value(0);
    }
    Variant Scalar(const QString& text) { return Scalar(*FSession, text); }

    StatementResult Call(PgSession& s, const QString& name, QVector<Parameter>& params, int timeout = 0)
    {
        return s.ExecuteProc(name, params, timeout);
    }
    // For parameters given in place: whatever ExecuteProc writes into them is gone after the call,
    // so use the overload above to read them back.
    StatementResult Call(PgSession& s, const QString& name, QVector<Parameter>&& params = {}, int timeout = 0)
    {
        return s.ExecuteProc(name, params, timeout);
    }

    // The error an action raises; an empty one when it raises none.
    static DatabaseError ErrorOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const DatabaseError& e) {
            // Only a DatabaseError is caught; an exception of another type passes through to the
            // test.
            return e;
        }
        return DatabaseError(QString(), 0, QString());
    }

    std::optional<lw::test::PgTestServer> FServer;
    std::shared_ptr<ProcCatalog> FCatalog = std::make_shared<ProcCatalog>();
    QString FDatabase;
    std::unique_ptr<PgSession> FAdmin;
    std::unique_ptr<PgDriver> FDriver;
    std::unique_ptr<PgSession> FSession;
    std::vector<std::unique_ptr<PgSession>> FOthers;
};

}  // namespace lw::db::pg::testing
