#pragma once

#include "BenchDatabase.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/StoredProc.h"
#include "platform/db/embedded/EmbeddedDriver.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "schema/embedded/EmbeddedSchema.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <initializer_list>
#include <memory>
#include <utility>

namespace bench {

// The schema's tables alone on a trusted embedded connection, for a bench that writes every
// row itself in bulk SQL.
struct TablesBench {
    QTemporaryDir Dir;
    QString Server = Dir.filePath(QStringLiteral("server"));
    std::unique_ptr<lw::db::Connection> Connection;

    // Creates the tables, then the bench's rows, in one transaction.
    template <typename Fill>
    void Create(Fill fill)
    {
        using lw::db::embedded::EmbeddedServer;
        EmbeddedServer::CreateServer(Server);
        EmbeddedServer::CreateDatabase(Server, QStringLiteral("Bench"));
        auto catalog = std::make_shared<lw::db::ProcCatalog>();
        lw::schema::RegisterEmbeddedProcedures(*catalog);
        auto driver = std::make_shared<lw::db::embedded::EmbeddedDriver>(catalog);
        driver->SetTrustedOwner(true);
        Connection = std::make_unique<lw::db::Connection>(driver);
        Connection->Open(DemoLoginParams(Server));
        Connection->BeginTrans();
        lw::schema::CreateTables(*Connection);
        fill();
        Connection->CommitTrans();
    }

    void Run(const QString& sql)
    {
        lw::db::Command command(*Connection);
        command.SetCommandText(sql);
        command.Execute();
    }

    QString File() const { return lw::db::embedded::EmbeddedServer::DatabaseFile(Server, QStringLiteral("Bench")); }

    // Opens a stored procedure with the parameters given, as a report opens its source.
    lw::db::RecordSetPtr OpenProc(const QString& name, std::initializer_list<std::pair<QString, Variant>> params)
    {
        lw::db::StoredProc proc(*Connection);
        proc.SetProcedureName(name);
        proc.Refresh();
        for (const auto& [param, value] : params)
            proc.ParamByName(param).Value = value;
        return proc.Open();
    }
};

// Times `open` once per iteration; skips with `missing` as soon as `complete` refuses what it
// answered. Counts `items` a run.
template <typename Open, typename Complete>
void TimeSource(benchmark::State& state, int64_t items, const char* missing, Open open, Complete complete)
{
    for (auto _ : state) {
        lw::db::RecordSetPtr rows = open();
        if (!complete(*rows)) {
            state.SkipWithError(missing);
            return;
        }
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * items);
}

}  // namespace bench
