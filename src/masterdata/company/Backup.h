#pragma once

#include <QString>

class QWidget;
class TAEDataProvider;
namespace lw::db {
class Connection;
}

// Whether the connection's server is the embedded one (a folder on this machine): it
// offers "bk_restore" and restores at once; a database server restores through its agent.
bool IsEmbeddedServer(lw::db::Connection& connection);
// A PostgreSQL database is backed up and restored with the server's own tools: says so
// and answers true on such a connection, answers false on any other.
bool TellServerToolsBackUp(lw::db::Connection& connection, QWidget* owner);

// Runs a backup now and restores the database from a backup file. On the embedded
// server the restore runs at once ("bk_restore"); on a database server it is
// scheduled as the server agent's three jobs; on PostgreSQL neither is done (see
// TellServerToolsBackUp). The owner window owns the boxes.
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
    bool RunEmbeddedRestore(const QStringList& connections);
    bool ScheduleServerRestore(const QStringList& hosts);
    TAEDataProvider& Gateway() const;
    QString DatabaseName() const;

    QWidget* FOwner;
    QString FFileName;
};
