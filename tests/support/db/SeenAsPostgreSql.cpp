/*
 * Wraps a driver so that its sessions report PostgreSQL as their back end while the inner driver
 * does the work. SeenAsPostgreSql builds the driver wrapper, whose Connect may swap the server
 * name, opens the inner session and puts it in a session wrapper. SQL and procedures still run on
 * the inner server, so a text that only PostgreSQL understands fails there.
 */
#include "support/db/SeenAsPostgreSql.h"

namespace lw::test {

namespace {

// Owns the inner session and passes calls on unchanged, apart from Kind. A method added to
// db::Session with a default body would need a line here too, or the wrapper would answer with the
// default.
class SessionSeenAsPostgreSql : public db::Session {
public:
    explicit SessionSeenAsPostgreSql(std::unique_ptr<db::Session> inner) : FInner(std::move(inner)) {}

    void Transaction(db::TransAction action, int level) override { FInner->Transaction(action, level); }
    db::StatementResult ExecuteText(const QString& text, const QVector<Variant>& values, int timeoutSeconds) override
    {
        return FInner->ExecuteText(text, values, timeoutSeconds);
    }
    QVector<db::ParamDef> DescribeProc(const QString& name) override { return FInner->DescribeProc(name); }
    db::StatementResult ExecuteProc(const QString& name, QVector<db::Parameter>& params, int timeoutSeconds) override
    {
        return FInner->ExecuteProc(name, params, timeoutSeconds);
    }
    QVector<db::ErrorInfo> TakeInfoMessages() override { return FInner->TakeInfoMessages(); }
    void SetRowSink(db::RowSink* sink) override { FInner->SetRowSink(sink); }
    db::BackendKind Kind() const override { return db::BackendKind::PostgreSql; }
    QStringList Tables() override { return FInner->Tables(); }
    QVector<std::pair<QString, QString>> Views() override { return FInner->Views(); }
    QStringList Triggers() override { return FInner->Triggers(); }
    QVector<db::ColumnInfo> Columns(const QString& table) override { return FInner->Columns(table); }
    QVector<db::ForeignKeyInfo> ForeignKeys(const QString& table) override { return FInner->ForeignKeys(table); }
    int64_t ReserveKey(const QString& table) override { return FInner->ReserveKey(table); }

private:
    std::unique_ptr<db::Session> FInner;
};

class DriverSeenAsPostgreSql : public db::Driver {
public:
    DriverSeenAsPostgreSql(std::shared_ptr<db::Driver> inner, QString server) : FInner(std::move(inner)), FServer(std::move(server)) {}

    std::unique_ptr<db::Session> Connect(const db::ConnectionParams& params) override
    {
        db::ConnectionParams served = params;
        // With FServer "/tmp/s", the server "PG:/x" is opened as "/tmp/s" and a name without the
        // prefix as given; an empty FServer leaves both alone.
        if (!FServer.isEmpty() && params.Server.startsWith(QLatin1String("pg:"), Qt::CaseInsensitive))
            served.Server = FServer;
        return std::make_unique<SessionSeenAsPostgreSql>(FInner->Connect(served));
    }

private:
    std::shared_ptr<db::Driver> FInner;
    QString FServer;
};

}  // namespace

std::shared_ptr<db::Driver> SeenAsPostgreSql(std::shared_ptr<db::Driver> inner, const QString& server)
{
    return std::make_shared<DriverSeenAsPostgreSql>(std::move(inner), server);
}

}  // namespace lw::test
