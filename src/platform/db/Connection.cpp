/*
 * Runs statements, procedure calls and transactions on the session that the driver creates in
 * Open, and tells the listeners how they went. ExecuteText and ExecuteProc share Run, which clears
 * the old errors, records the trace entry and notifies after success or failure. FTransLevel
 * counts the open transaction levels; BeginTrans, CommitTrans, RollbackTrans and Close keep it in
 * step with the session.
 */
#include "platform/db/Connection.h"

namespace lw::db {

Connection::Connection(std::shared_ptr<Driver> driver) : FDriver(std::move(driver)) {}

Connection::~Connection()
{
    try {
        Close();
    } catch (...) {
        // A failing rollback while closing leaves nothing to report to.
    }
}

void Connection::Open(const QString& connectionString)
{
    Open(ConnectionParams::Parse(connectionString));
}

void Connection::Open(ConnectionParams params)
{
    // The old session goes first, so a failed log-in leaves the connection closed. FParams is
    // replaced only once the log-in has succeeded.
    Close();
    FErrors.clear();
    try {
        FSession = FDriver->Connect(params);
    } catch (const DatabaseError& e) {
        FErrors = e.Errors();
        throw;
    }
    params.Password.clear();
    FParams = std::move(params);
}

void Connection::Close()
{
    if (!FSession)
        return;
    // Taking the session out of the member first means the connection counts as closed even if the
    // rollback throws; the local pointer then destroys the session on every way out.
    std::unique_ptr<Session> session = std::move(FSession);
    const int level = FTransLevel;
    FTransLevel = 0;
    if (level > 0) {
        // Rolling back level 1 also undoes the savepoints inside it, so three open levels need one
        // call, and listeners hear of one rollback.
        session->Transaction(TransAction::Rollback, 1);
        TransNotify(TransAction::Rollback, 1);
    }
}

Session& Connection::RequireSession()
{
    if (!FSession)
        throw DatabaseError(QStringLiteral("Operation is not allowed when the object is closed."));
    return *FSession;
}

BackendKind Connection::Backend()
{
    return RequireSession().Kind();
}

int Connection::BeginTrans()
{
    Session& session = RequireSession();
    FErrors.clear();
    const int level = FTransLevel + 1;
    try {
        session.Transaction(TransAction::Begin, level);
    } catch (const DatabaseError& e) {
        FErrors = e.Errors();
        throw;
    }
    // Raised only after the session has agreed: if a savepoint at level 2 fails, the level stays
    // 1.
    FTransLevel = level;
    TransNotify(TransAction::Begin, level);
    return level;
}

void Connection::CommitTrans()
{
    Session& session = RequireSession();
    if (FTransLevel == 0)
        throw DatabaseError(QStringLiteral("No transaction is active."));
    FErrors.clear();
    const int level = FTransLevel;
    try {
        session.Transaction(TransAction::Commit, level);
    } catch (const DatabaseError& e) {
        FErrors = e.Errors();
        throw;
    }
    // A failed commit never gets here, so its level stays open and can still be rolled back.
    FTransLevel = level - 1;
    TransNotify(TransAction::Commit, level);
}

void Connection::RollbackTrans()
{
    Session& session = RequireSession();
    if (FTransLevel == 0)
        throw DatabaseError(QStringLiteral("No transaction is active."));
    FErrors.clear();
    const int level = FTransLevel;
    // The level ends even when the server failed to undo it: it cannot be used again.
    FTransLevel = level - 1;
    try {
        session.Transaction(TransAction::Rollback, level);
    } catch (const DatabaseError& e) {
        FErrors = e.Errors();
        throw;
    }
    // Listeners hear only of a rollback that succeeded, although the level has ended in either
    // case.
    TransNotify(TransAction::Rollback, level);
}

void Connection::SetRowSink(RowSink* sink)
{
    // Ignored while closed. The sink is handed to the session and not kept here, so it has to be
    // set again after a new Open.
    if (FSession)
        FSession->SetRowSink(sink);
}

void Connection::AddListener(ConnectionListener* listener)
{
    // Null and repeated listeners are ignored, so one RemoveListener undoes any number of adds.
    if (listener && !FListeners.contains(listener))
        FListeners.append(listener);
}

void Connection::RemoveListener(ConnectionListener* listener)
{
    FListeners.removeAll(listener);
}

void Connection::TransNotify(TransAction action, int level)
{
    // Looping over a copy lets a listener add or remove listeners while it is being called; the
    // change counts from the next event.
    const auto listeners = FListeners;
    for (ConnectionListener* l : listeners) {
        switch (action) {
        case TransAction::Begin: l->BeginTransComplete(level); break;
        case TransAction::Commit: l->CommitTransComplete(level); break;
        case TransAction::Rollback: l->RollbackTransComplete(level); break;
        }
    }
}

void Connection::Notify(const TraceEntry& entry, const DatabaseError* error)
{
    if (FSession) {
        // Server messages are delivered before ExecuteComplete, so a listener has them when it
        // learns the outcome.
        const QVector<ErrorInfo> infos = FSession->TakeInfoMessages();
        for (const ErrorInfo& info : infos)
            for (ConnectionListener* l : QVector<ConnectionListener*>(FListeners))
                l->InfoMessage(info);
    }
    for (ConnectionListener* l : QVector<ConnectionListener*>(FListeners))
        l->ExecuteComplete(entry, error);
}

template <class F>
auto Connection::Run(const TraceEntry& entry, F&& action) -> decltype(action())
{
    // On a closed connection this throws before the trace and the listeners are touched, and lets
    // the actions use FSession directly.
    RequireSession();
    FErrors.clear();
    if (FTraceEnabled)
        FTrace.append(entry);
    try {
        auto result = action();
        Notify(entry, nullptr);
        return result;
    } catch (const DatabaseError& e) {
        FErrors = e.Errors();
        Notify(entry, &e);
        throw;
    } catch (const Exception& e) {
        // Wrapped so that Errors() and the listeners get the same form for other exceptions too;
        // the caller still receives the original one. The DatabaseError handler must stay first,
        // since that class derives from Exception.
        const DatabaseError wrapped(e.Message());
        FErrors = wrapped.Errors();
        Notify(entry, &wrapped);
        throw;
    }
}

StatementResult Connection::ExecuteText(const TraceEntry& entry, const QString& backendText, int timeoutSeconds)
{
    return Run(entry, [&] { return FSession->ExecuteText(backendText, entry.Values, timeoutSeconds); });
}

QVector<ParamDef> Connection::DescribeProc(const QString& name)
{
    // Does not go through Run, so looking up parameters is neither traced nor announced.
    Session& session = RequireSession();
    try {
        return session.DescribeProc(name);
    } catch (const DatabaseError& e) {
        FErrors = e.Errors();
        throw;
    }
}

StatementResult Connection::ExecuteProc(const QString& name, QVector<Parameter>& params, int timeoutSeconds)
{
    TraceEntry entry;
    entry.ProcName = name;
    for (const Parameter& p : params) {
        // Only the trace entry leaves these parameters out. The session gets the whole list by
        // reference and can write results into it.
        if (p.Direction == ParamDirection::ReturnValue || p.Direction == ParamDirection::Output)
            continue;
        if (p.Value.IsUnassigned())
            continue;
        entry.Names.append(p.Name);
        entry.Values.append(p.Value);
    }
    return Run(entry, [&] { return FSession->ExecuteProc(name, params, timeoutSeconds); });
}

}  // namespace lw::db
