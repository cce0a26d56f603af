#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;

// The servers and instances the log-in dialog offers.
struct TInstance {
    QString Name;
};

class TInstances {
public:
    void AddInstance(const QString& name) { FItems.push_back(TInstance{name}); }
    const TInstance& GetInstance(int index) const { return FItems.at(size_t(index)); }
    int Count() const { return int(FItems.size()); }
    int FindInstance(const QString& name) const;

private:
    std::vector<TInstance> FItems;
};

struct TServer {
    QString HostName;
    TInstances Instances;
};

class TServers {
public:
    TServer& AddServer(const QString& hostName);
    TServer& GetServer(int index) { return *FItems.at(size_t(index)); }
    int Count() const { return int(FItems.size()); }
    int FindServer(const QString& name) const;
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TServer>> FItems;
};

// The names of the embedded servers of this machine (the folders below the
// configuration's "servers"), then the shared servers registered on it ("pg:…").
void EnumerateSqlServers(QStringList& list);
// 0 done, 3 no collection, 4 the enumeration failed. A "pg:…" name stays whole and
// keeps its case (a socket folder is case-sensitive).
int FillServerList(TServers* servers);
// Replaces the items by the servers found: the host alone for the default instance,
// else host "\" instance.
void FillServers(QComboBox& combo);
// The databases a login may open on a shared server ("pg:…"), asked on its "postgres"
// database with that login; raises when the server refuses it or cannot be reached.
using SharedServerDatabases = std::function<QStringList(const QString& server, const QString& userName, const QString& password)>;
// Installs what FillDatabases asks for a shared server's databases; answers the one replaced.
SharedServerDatabases SetSharedServerDatabases(SharedServerDatabases databases);
// Replaces the items by the server's databases of this product, or warns.
void FillDatabases(const QString& server, const QString& userName, const QString& password, QComboBox& combo);
