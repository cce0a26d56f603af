#pragma once

// The demo database on the PostgreSQL test cluster (tests/support/db/PgTestServer.h), made
// once per run and dropped at its end; without a cluster the PostgreSQL benches skip quietly.
#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/pg/PgServer.h"
#include "schema/backends/Backends.h"
#include "schema/pg/PgServerAdmin.h"
#include "schema/tables/Schema.h"
#include "support/db/PgTestServer.h"

#include <QCoreApplication>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace bench {

class PgDemo {
public:
    // The run's demo database; nullptr without a cluster.
    static PgDemo* Get()
    {
        static std::unique_ptr<PgDemo> demo = [] {
            std::optional<lw::test::PgTestServer> cluster = lw::test::PgTestServer::FromEnvironment();
            return cluster ? std::make_unique<PgDemo>(*cluster) : nullptr;
        }();
        return demo.get();
    }

    // Without a cluster: runs the bench's loop empty, labelled so, and answers nullptr. A skip
    // with an error would fail the smoke run of every benchmark.
    static PgDemo* GetOrSkip(benchmark::State& state)
    {
        PgDemo* demo = Get();
        if (!demo) {
            state.SetLabel("skipped: no PostgreSQL test cluster");
            for (auto _ : state) {
            }
        }
        return demo;
    }

    explicit PgDemo(lw::test::PgTestServer cluster)
        : FCluster(std::move(cluster)),
          FAddress(*lw::db::pg::PgAddress::Parse(FCluster.ServerName())),
          FDatabase(QStringLiteral("lw_bench_%1").arg(QCoreApplication::applicationPid()))
    {
        // The demo's logins are roles of the whole cluster, which the tests running beside this
        // log in with: they are changed under the tests' roles lock (PgRolesLock), to the tests'
        // one password for them.
        lw::db::pg::PgConnectionPtr roles =
            lw::db::pg::Connect(FAddress, QStringLiteral("postgres"), FCluster.User, FCluster.Password);
        lw::db::pg::Run(roles.get(), QStringLiteral("SELECT pg_advisory_lock(7244178302)"));
        lw::schema::PgServerAdmin admin(FAddress, FCluster.User, FCluster.Password);
        lw::schema::CreateDatabase(admin, FDatabase, {true, Password(), {}});
    }

    ~PgDemo()
    {
        lw::db::pg::PgConnectionPtr super =
            lw::db::pg::Connect(FAddress, QStringLiteral("postgres"), FCluster.User, FCluster.Password);
        lw::db::pg::PgServer(super.get()).Drop(FDatabase);
    }

    PgDemo(const PgDemo&) = delete;
    PgDemo& operator=(const PgDemo&) = delete;

    // The demo login's connection through the program's driver.
    std::unique_ptr<lw::db::Connection> Open() const
    {
        auto connection = std::make_unique<lw::db::Connection>(lw::schema::MakeRoutingDriver());
        lw::db::ConnectionParams params;
        params.Server = FCluster.ServerName();
        params.Database = FDatabase;
        params.UserName = QString::fromLatin1(lw::schema::DemoLogin);
        params.Password = Password();
        connection->Open(params);
        return connection;
    }

    // The texts `call` has a fresh connection send, translated as the server receives them, in
    // order: what the raw side of a comparison must send.
    template <typename Call>
    QStringList SentTexts(Call call) const
    {
        std::unique_ptr<lw::db::Connection> connection = Open();
        static QStringList recorded;
        recorded.clear();
        lw::db::SqlDialect::SetRecorder([](const QString& text) { recorded << text; });
        call(*connection);
        lw::db::SqlDialect::SetRecorder(nullptr);
        QStringList sent;
        lw::db::SqlDialect dialect(lw::db::SqlTarget::PostgreSql);
        for (const QString& text : std::as_const(recorded))
            sent << dialect.Translate(text).Sql;
        return sent;
    }

    // Whether the raw side sends what the program does; skips the bench with the program's texts when not.
    template <typename Texts, typename Call>
    bool SendsAsProgram(benchmark::State& state, const Texts& raw, Call call) const
    {
        QStringList expected;
        for (const char* text : raw)
            expected << QString::fromLatin1(text);
        const QStringList sent = SentTexts(call);
        if (sent == expected)
            return true;
        state.SkipWithError(("the procedure sends other statements now: " + sent.join(QStringLiteral(" | ")).toStdString()).c_str());
        return false;
    }

    // The demo login's bare libpq connection.
    lw::db::pg::PgConnectionPtr Raw() const
    {
        return lw::db::pg::Connect(FAddress, FDatabase, QString::fromLatin1(lw::schema::DemoLogin), Password());
    }

private:
    static QString Password() { return QStringLiteral("test-database-secret"); }   // the tests' TestPassword

    lw::test::PgTestServer FCluster;
    lw::db::pg::PgAddress FAddress;
    QString FDatabase;
};

// Statements prepared on a bare connection, run with text values as the program sends them.
class RawStatements {
public:
    explicit RawStatements(pg_conn* connection) : FConn(connection) {}

    // Prepares `sql` with the value types given (0: the server infers); answers its number.
    int Prepare(const char* sql, std::vector<Oid> types)
    {
        const std::string name = "raw_" + std::to_string(FCount);
        PGresult* r = PQprepare(FConn, name.c_str(), sql, int(types.size()), types.data());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!ok)
            throw std::runtime_error(PQerrorMessage(FConn));
        return FCount++;
    }

    // Runs statement `n` and answers its result (the caller clears it).
    PGresult* Run(int n, const std::vector<const char*>& values)
    {
        const std::string name = "raw_" + std::to_string(n);
        return PQexecPrepared(FConn, name.c_str(), int(values.size()), values.data(), nullptr, nullptr, 0);
    }

    void Exec(const char* sql) { PQclear(PQexec(FConn, sql)); }

private:
    pg_conn* FConn;
    int FCount = 0;
};

}  // namespace bench
