#pragma once

#include <QString>

class QWidget;
class TAEDataProvider;
namespace lw::db {
class Connection;
}

// Whether the connection's server restores at once through "bk_restore": the embedded
// one (a folder on this machine) and PostgreSQL (pg_dump and pg_restore run on this
// machine); a database server with an agent restores through its jobs.
bool RestoresAtOnce(lw::db::Connection& connection);
// Whether a backup folder named for the server is a folder of this machine: the embedded
// server's always; a PostgreSQL server's when it is reached through a socket folder or
// by this machine's name.
// Whether the connection's server is a shared PostgreSQL server.
bool IsSharedServer(lw::db::Connection& connection);
bool ServerIsThisMachine(lw::db::Connection& connection, const QString& serverName);

// Runs a backup now and restores the database from a backup file. On the embedded
// server and PostgreSQL the restore runs at once ("bk_restore"); on a database server
// with an agent it is scheduled as the agent's three jobs. The owner window owns the boxes.
class TBackup {
public:
    explicit TBackup(QWidget* owner);

    // Chooses the file, asks, and backs the database up into it.
    void DoBackup();
    // Chooses the file, asks, and restores or schedules the restore; true when it was
    // done or scheduled and the program must close.
    bool DoRestore();

    const QString& FileName() const { return FFileName; }

private:
    bool ChooseFile(bool forBackup);
    bool ServerIsLocal() const;
    bool RestoreNow(const QStringList& connections);
    bool ScheduleServerRestore(const QStringList& hosts);
    TAEDataProvider& Gateway() const;
    QString DatabaseName() const;

    QWidget* FOwner;
    QString FFileName;
};
