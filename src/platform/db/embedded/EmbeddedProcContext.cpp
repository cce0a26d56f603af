/*
 * Gives a running procedure its access to the session. SQL goes to the session's RunSql with
 * rewriting off, so procedures must write SQLite's own dialect; the handle, messages and state
 * slots are passed straight through. Two adapters, built on first request, answer for logins and
 * for other connections out of the server folder, which an in-memory session does not have. The
 * context and its connection adapter hold references to the session and must not outlive it.
 */
#include "platform/db/embedded/EmbeddedProcContext.h"

#include "platform/db/embedded/ConnectionRegistry.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "platform/db/embedded/EmbeddedSession.h"

#include <QFileInfo>

namespace lw::db::embedded {

namespace {

// The login store of a server folder.
class FolderLogins final : public LoginStore {
public:
    explicit FolderLogins(QString folder) : FFolder(std::move(folder)) {}
    State StateOf(const QString& login) override
    {
        switch (EmbeddedServer::LoginState(FFolder, login)) {
        case EmbeddedServer::TLoginState::Missing: return State::Missing;
        case EmbeddedServer::TLoginState::NoPassword: return State::NoPassword;
        // Leaves the switch for the return below it, so every path of the function returns a
        // value.
        case EmbeddedServer::TLoginState::WithPassword: break;
        }
        return State::WithPassword;
    }
    void Add(const QString& login) override { EmbeddedServer::AddLogin(FFolder, login); }
    bool Verify(const QString& login, const QString& password) override { return EmbeddedServer::VerifyLogin(FFolder, login, password); }
    void SetPassword(const QString& login, const QString& password) override { EmbeddedServer::SetLogin(FFolder, login, password); }
    void Drop(const QString& login) override { EmbeddedServer::DropLogin(FFolder, login); }

private:
    QString FFolder;
};

// The connections of the session's server folder, from its list of connections.
class FolderConnections final : public ServerConnections {
public:
    explicit FolderConnections(const EmbeddedSession& session) : FSession(session) {}

    // Compares resolved paths, so a folder reached through a symbolic link still counts as the
    // same database. A name that cannot be a database file answers false.
    bool IsConnectedDatabase(const QString& database) override
    {
        const QString file = FileOf(database);
        return !file.isEmpty() && QFileInfo(file).canonicalFilePath() == QFileInfo(FSession.DatabaseFile()).canonicalFilePath();
    }

    QVector<ConnectionInfo> Others(const QString& database) override
    {
        QVector<ConnectionInfo> others;
        const QString file = FileOf(database);
        // The session's own entry is passed along to be left out of the answer. For an unusable
        // name the list stays empty instead of raising.
        if (!file.isEmpty())
            for (const auto& e : ConnectionRegistry::Others(FSession.ServerFolder(), file, FSession.ConnectionId()))
                others.append(ConnectionInfo{e.Host, e.Program, e.ProcessId});
        return others;
    }

private:
    QString FileOf(const QString& database) const
    {
        // DatabaseFile raises for a name outside its pattern. Here that only means "no such
        // database", so the error becomes an empty path that both callers test for.
        try {
            return EmbeddedServer::DatabaseFile(FSession.ServerFolder(), database.trimmed());
        } catch (const DatabaseError&) {
            return QString();
        }
    }

    const EmbeddedSession& FSession;
};

}  // namespace

EmbeddedProcContext::EmbeddedProcContext(EmbeddedSession& session, const ProcDef& def, QVector<Variant> args)
    : SessionProcContext(session, def, std::move(args)), FSession(session)
{
}

EmbeddedProcContext::~EmbeddedProcContext() = default;

EmbeddedProcContext& EmbeddedProcContext::Of(ProcContext& ctx)
{
    // The pointer form of the cast gives null for a foreign context, which allows a readable error
    // naming the procedure instead of std::bad_cast.
    auto* own = dynamic_cast<EmbeddedProcContext*>(&ctx);
    if (!own)
        throw DatabaseError(QStringLiteral("Procedure %1 runs only on the embedded server.").arg(ctx.ProcName()),
                            NativeErrors::RaisedByProcedure, QStringLiteral("0A000"), ctx.ProcName());
    return *own;
}

ResultTable EmbeddedProcContext::Query(const QString& sql, const QVector<Variant>& values)
{
    // Only the first result set is handed back; a statement that yields none gives an empty table.
    StatementResult result = FSession.RunSql(sql, values, false);
    if (result.Sets.empty())
        return ResultTable();
    return std::move(result.Sets.front());
}

void EmbeddedProcContext::SelectRows(const QString& sql, const QVector<Variant>& values)
{
    // The last argument asks for a direct read, which keeps the rows in blocks or feeds a waiting
    // sink. A result set is added even when the statement gave none.
    StatementResult result = FSession.RunSql(sql, values, false, true);
    AddResultSet(result.Sets.empty() ? ResultTable() : std::move(result.Sets.front()));
}

int64_t EmbeddedProcContext::Execute(const QString& sql, const QVector<Variant>& values)
{
    return FSession.RunSql(sql, values, false).RowsAffected;
}

int64_t EmbeddedProcContext::InsertId(const QString& sql, const QVector<Variant>& values)
{
    // The statement must really insert a row: otherwise the id read next is that of an earlier
    // insert on this connection.
    FSession.RunSql(sql, values, false);
    return FSession.LastInsertId();
}

const QString& EmbeddedProcContext::LoginName() const
{
    return FSession.LoginName();
}

void EmbeddedProcContext::Info(const QString& message)
{
    FSession.AddInfo(message, ProcName());
}

int64_t EmbeddedProcContext::DataVersion()
{
    return FSession.DataVersion();
}

LoginStore* EmbeddedProcContext::Logins()
{
    // Null tells the caller that this session has no login store, as with an in-memory database.
    if (FSession.ServerFolder().isEmpty())
        return nullptr;
    // Built once and kept, so the pointer handed out stays valid as long as the context.
    if (!FLogins)
        FLogins = std::make_unique<FolderLogins>(FSession.ServerFolder());
    return FLogins.get();
}

ServerConnections& EmbeddedProcContext::Connections()
{
    if (FSession.ServerFolder().isEmpty())
        Lacks(QStringLiteral("the server's connections (a private database has none)"));
    if (!FConnections)
        FConnections = std::make_unique<FolderConnections>(FSession);
    return *FConnections;
}

sqlite3* EmbeddedProcContext::Handle() const
{
    return FSession.Handle();
}

QString EmbeddedProcContext::DatabaseFile() const
{
    return FSession.DatabaseFile();
}

const QString& EmbeddedProcContext::ServerFolder() const
{
    return FSession.ServerFolder();
}

qint64 EmbeddedProcContext::ConnectionId() const
{
    return FSession.ConnectionId();
}

void EmbeddedProcContext::ForgetStatements()
{
    FSession.ForgetStatements();
}

std::shared_ptr<void>& EmbeddedProcContext::StateSlot(const QString& key)
{
    return FSession.StateSlot(key);
}

}  // namespace lw::db::embedded
