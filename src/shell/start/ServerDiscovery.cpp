/*
 * Gathers the servers, instances and databases offered at log-in. Embedded servers are found as
 * folders and shared ones as registry value names; FillServerList groups both by host and
 * instance, and FillServers puts them into a combo box. For a chosen server FillDatabases gets
 * candidate names with the given login, then opens each one and keeps those that pass the product
 * probe. PgAddress::Names tells the two kinds of server apart, and the treatment of case and
 * backslashes depends on it. The source of a shared server's candidates is a replaceable function.
 */
#include "shell/start/ServerDiscovery.h"

#include "shell/manage/Manage.h"

#include "platform/core/Exception.h"
#include "platform/core/ScreenServices.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "platform/db/pg/PgAddress.h"
#include "platform/db/pg/PgServer.h"
#include "platform/registry/Registry.h"
#include "platform/ui/app/MessageBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <optional>
#include <utility>

using lw::db::embedded::EmbeddedServer;
using lw::db::pg::PgAddress;

namespace {

// The server's own list, read on its "postgres" database (every server has one).
QStringList PostgreSqlDatabases(const QString& server, const QString& userName, const QString& password)
{
    const std::optional<PgAddress> address = PgAddress::Parse(server);
    // The caller picks this path by PgAddress::Names, yet the full parse can still fail.
    // FillDatabases catches the exception and shows its warning.
    if (!address)
        throw lw::Exception(QStringLiteral("%1 is not a PostgreSQL server.").arg(server));
    const lw::db::pg::PgConnectionPtr connection = lw::db::pg::Connect(*address, QStringLiteral("postgres"), userName, password);
    // PgServer gets a bare pointer, so the connection is held in a local for the whole query.
    return lw::db::pg::PgServer(connection.get()).Databases();
}

SharedServerDatabases& SharedDatabases()
{
    // Created on first use, so it does not depend on the order in which statics of different files
    // are set up. It is returned by reference so that SetSharedServerDatabases can replace it.
    static SharedServerDatabases databases = PostgreSqlDatabases;
    return databases;
}

// The shared servers registered on this machine, in the key's order.
QStringList RegisteredSharedServers()
{
    lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
    // A key that does not open means no shared servers, not an error.
    if (!machine.OpenKey(lw::db::pg::SharedServersKey, false))
        return {};
    QStringList servers;
    // The address is the name of the registry value; its data is not read. Names that do not parse
    // as addresses are skipped.
    for (const QString& name : machine.GetValueNames())
        if (PgAddress::Parse(name))
            servers << name;
    return servers;
}

// The databases the login may open on the server before the product probe; nothing
// when the server refuses the login.
std::optional<QStringList> CandidateDatabases(const QString& server, const QString& userName, const QString& password)
{
    if (PgAddress::Names(server)) {
        // An empty function installed as the source is treated like a refused login.
        if (!SharedDatabases())
            return std::nullopt;
        return SharedDatabases()(server, userName, password);
    }
    const QString folder = EmbeddedServer::FolderOf(server);
    // The login is checked before any file is listed. No value means refused, while an empty list
    // means accepted but without databases.
    if (!EmbeddedServer::VerifyLogin(folder, userName, password))
        return std::nullopt;
    QStringList names;
    for (const QString& file : QDir(folder).entryList({QStringLiteral("*.lwdb")}, QDir::Files, QDir::Name))
        names << file.chopped(5);
    return names;
}

}  // namespace

int TInstances::FindInstance(const QString& name) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[size_t(i)].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TServer& TServers::AddServer(const QString& hostName)
{
    // Each server is held by pointer, so the returned reference stays valid when the vector grows.
    // Duplicates are not tested here; FillServerList calls FindServer first.
    FItems.push_back(std::make_unique<TServer>());
    FItems.back()->HostName = hostName;
    return *FItems.back();
}

int TServers::FindServer(const QString& name) const
{
    // The name searched for decides: case counts for a shared server and is ignored for the
    // others.
    const Qt::CaseSensitivity sensitivity = PgAddress::Names(name) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int i = 0; i < Count(); ++i)
        if (FItems[size_t(i)]->HostName.compare(name, sensitivity) == 0)
            return i;
    return -1;
}

void EnumerateSqlServers(QStringList& list)
{
    const QDir servers(EmbeddedServer::ConfigFolder() + QStringLiteral("/servers"));
    // Adds to the list without clearing it. Embedded servers come first, and this order carries
    // through to the combo box.
    list += servers.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Shared servers are named on the machine: a broadcast finds nothing on most networks
    // and tells any listener where the server is.
    list += RegisteredSharedServers();
}

int FillServerList(TServers* servers)
{
    if (!servers)
        return 3;
    QStringList names;
    try {
        // The names are collected before the collection is touched, so result 4 leaves it as it
        // was.
        EnumerateSqlServers(names);
    } catch (const std::exception&) {
        return 4;
    }
    for (QString name : names) {
        name = name.trimmed();
        const bool shared = PgAddress::Names(name);
        // Embedded names are compared and shown in upper case: "office\books" becomes host
        // "OFFICE" with instance "BOOKS", and plain "office" gets the default instance.
        if (!shared)
            name = name.toUpper();
        if (name.isEmpty())
            continue;
        // A shared name is not split, so a backslash in it stays part of the host.
        const qsizetype slash = shared ? -1 : name.indexOf(QLatin1Char('\\'));
        const QString host = slash < 0 ? name : name.left(slash);
        const QString instance = slash < 0 ? QStringLiteral("MSSQLSERVER") : name.mid(slash + 1);
        int index = servers->FindServer(host);
        TServer& server = index < 0 ? servers->AddServer(host) : servers->GetServer(index);
        // A name found twice adds neither a second host nor a second instance.
        if (server.Instances.FindInstance(instance) < 0)
            server.Instances.AddInstance(instance);
    }
    return 0;
}

void FillServers(QComboBox& combo)
{
    lw::Screen().SetCursor(-11);
    combo.clear();
    TServers servers;
    FillServerList(&servers);
    for (int i = 0; i < servers.Count(); ++i) {
        TServer& server = servers.GetServer(i);
        for (int k = 0; k < server.Instances.Count(); ++k) {
            const QString instance = server.Instances.GetInstance(k).Name;
            // Puts back together what FillServerList split: "OFFICE" for the default instance,
            // "OFFICE\BOOKS" for another.
            combo.addItem(instance.toUpper() == QLatin1String("MSSQLSERVER") ? server.HostName
                                                                               : server.HostName + QLatin1Char('\\') + instance);
        }
    }
    // A shared server's name is longer than the box: the list shows it whole.
    combo.view()->setMinimumWidth(combo.view()->sizeHintForColumn(0) + 2 * combo.view()->frameWidth());
    lw::Screen().SetCursor(lw::ScreenServices::crDefault);
}

SharedServerDatabases SetSharedServerDatabases(SharedServerDatabases databases)
{
    // Handing back the former function lets a caller restore it later.
    return std::exchange(SharedDatabases(), std::move(databases));
}

void FillDatabases(const QString& typedServer, const QString& userName, const QString& password, QComboBox& combo)
{
    // A shared server's name is read as typed, but for the blanks around it.
    const QString server = PgAddress::Names(typedServer.trimmed()) ? typedServer.trimmed() : typedServer;
    const QString warning = QStringLiteral(
        "Cannot retrieve database list. You should enter correct User Name and Password for selected SQL Server.");
    auto warn = [&] { lw::ui::MessageBox::Show(QStringLiteral("Ledgerwick Login"), warning, mtWarning, mbOK); };
    // Stays without a value when the call below raises, so an unreachable server and a refused
    // login end in the same warning.
    std::optional<QStringList> candidates;
    try {
        candidates = CandidateDatabases(server, userName, password);
    } catch (const std::exception&) {
    }
    if (!candidates) {
        warn();
        return;
    }
    // Cleared only once the candidates are known; after a refused login the box keeps its former
    // items.
    combo.clear();
    TManage* manage = TManage::Instance();
    for (const QString& name : *candidates) {
        // The try stands inside the loop so that a database that cannot be opened, or lacks the
        // table, is passed over and the rest are still probed.
        try {
            lw::db::Connection connection(manage->MakeDriver());
            lw::db::ConnectionParams params;
            params.Server = server;
            params.Database = name;
            params.UserName = userName;
            params.Password = password;
            connection.Open(params);
            lw::db::Command command(connection);
            command.SetCommandText(QStringLiteral("SELECT COUNT(*) AS N FROM SYS_APPLICATION_INFO"
                                                  " WHERE TAG_NAME = 'PRODUCT_NAME' AND TAG_VALUE = 'Ledgerwick'"));
            lw::db::RecordSetPtr set = command.Open();
            // COUNT(*) yields a row even when nothing matches, so the number itself must be
            // tested.
            if (set && !set->IsEmpty() && set->Fields(0).Value().ToInt() > 0)
                combo.addItem(name);
        } catch (const std::exception&) {
            // not a database of this product
        }
    }
    // Reached after an accepted login too: the same warning appears when no candidate passed the
    // probe, and the box is then empty.
    if (combo.count() == 0)
        warn();
}
