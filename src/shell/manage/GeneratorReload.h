#pragma once

#include "shell/manage/Manage.h"

#include "platform/db/Connection.h"
#include "platform/db/ConnectionListener.h"

#include <QStringList>
#include <utility>

// The generator keys advanced inside a transaction, read again into the settings
// tree when the outermost level commits or rolls back.
class TManage::TGeneratorReload : public lw::db::ConnectionListener {
public:
    TGeneratorReload(TManage& manage, lw::db::Connection& connection) : FManage(manage), FConnection(connection)
    {
        connection.AddListener(this);
    }

    lw::db::Connection& Connection() const { return FConnection; }
    void Add(const QString& path)
    {
        if (!FPaths.contains(path))
            FPaths << path;
    }
    void CommitTransComplete(int) override { Flush(); }
    void RollbackTransComplete(int) override { Flush(); }

private:
    void Flush()
    {
        if (FConnection.InTransaction())
            return;
        for (const QString& path : std::exchange(FPaths, {}))
            FManage.ReloadSharedKey(path);
    }

    TManage& FManage;
    lw::db::Connection& FConnection;
    QStringList FPaths;
};
