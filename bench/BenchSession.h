#pragma once

#include "BenchDatabase.h"
#include "engine/operations/AEDataProvider.h"
#include "objmodel/core/EZDataProvider.h"
#include "platform/db/Connection.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "schema/embedded/EmbeddedSchema.h"

#include <QTemporaryDir>
#include <memory>
#include <sqlite3.h>

namespace bench {

// A benchmark's own demo database: its rows written raw in one transaction, then opened as the demo
// login with the engine's gateway and, where the bench needs it, the object model's provider.
struct DemoBench {
    QTemporaryDir Dir;
    QString Folder = Dir.path() + QStringLiteral("/server");
    QString File;
    std::unique_ptr<lw::db::Connection> Conn;
    std::unique_ptr<TAEDataProvider> Gateway;
    std::unique_ptr<TEZDataProvider> Provider;

    // Makes the demo database and answers a raw handle inside an open transaction.
    sqlite3* CreateDemo()
    {
        lw::schema::CreateOptions options;
        options.Demo = true;
        options.AdminPassword = BenchSecret;
        lw::schema::CreateDatabase(Folder, QStringLiteral("Bench"), options);
        File = lw::db::embedded::EmbeddedServer::DatabaseFile(Folder, QStringLiteral("Bench"));
        sqlite3* db = nullptr;
        sqlite3_open(File.toUtf8().constData(), &db);
        Exec(db, "BEGIN");
        return db;
    }

    // Commits and closes the raw handle of CreateDemo, then connects.
    void CommitAndConnect(sqlite3* db, bool withProvider)
    {
        Exec(db, "COMMIT");
        sqlite3_close(db);
        Connect(withProvider);
    }

    // The provider's metadata is read once, here.
    void Connect(bool withProvider)
    {
        Conn = std::make_unique<lw::db::Connection>(lw::schema::MakeDriver());
        Conn->Open(DemoLoginParams(Folder));
        Gateway = std::make_unique<TAEDataProvider>(*Conn);
        if (withProvider) {
            Provider = std::make_unique<TEZDataProvider>(*Conn);
            Provider->LoadMetadata();
        }
    }
};

}  // namespace bench
