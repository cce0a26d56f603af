#pragma once

#include <QString>
#include <QVector>

namespace lw::db::embedded {

// The open connections of a server's databases, kept in "connections.lwsys" beside
// them (never part of a database, so a restore leaves it alone): each connection
// enters itself when it opens and leaves when it closes; entries of processes of
// this machine that have ended are dropped when the list is read. A restore holds its
// database: while it does, no other connection enters (opens) it.
class ConnectionRegistry {
public:
    struct Entry {
        qint64 Id = 0;
        QString Host;
        QString Program;
        qint64 ProcessId = 0;
        QString Login;
    };

    // The refusal of a connection to a held database.
    static constexpr const char* HeldText = "The database is being restored. Try again when the restore has finished.";

    // Answers the new entry's id; raises DatabaseError when the list cannot be written
    // or another connection holds the database (HeldText).
    static qint64 Enter(const QString& folder, const QString& databaseFile, const QString& login);
    static void Leave(const QString& folder, qint64 id);   // never raises
    // The connections to the database file other than `self`.
    static QVector<Entry> Others(const QString& folder, const QString& databaseFile, qint64 self);
    // Holds the database for `self` when no other connection has it open, in one step
    // with that check; answers the others (nothing held) when there are some.
    static QVector<Entry> Hold(const QString& folder, const QString& databaseFile, qint64 self);
    static void Release(const QString& folder, const QString& databaseFile);   // never raises
};

}  // namespace lw::db::embedded
