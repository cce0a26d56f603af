/*
 * Reads, writes and erases secrets in one JSON file, secrets.json in the configuration folder.
 * Each public call turns root, key path and name into a case-folded id with MakeEntry and EntryId,
 * then goes to File, which keeps the entries in a map and leaves locking, re-reading and replacing
 * to StoredFile. Stores built for the same path share one File, and so one mutex and one cached
 * copy.
 */
#include "platform/registry/SecretStore.h"

#include "platform/registry/ConfigDir.h"
#include "platform/registry/ERegistryException.h"
#include "platform/registry/StoredFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <mutex>

namespace lw::registry {

namespace {

struct Entry {
    QString Root;
    QString Key;
    QString Name;
    QString Secret;
};

// The line feed keeps the parts apart: key "ab" with name "c" and key "a" with name "bc" get
// different ids.
QString EntryId(const QString& root, const QString& key, const QString& name)
{
    return (root + QLatin1Char('\n') + key + QLatin1Char('\n') + name).toCaseFolded();
}

}  // namespace

// File format: {"format": 1, "secrets": [{"root": …, "key": …, "name": …, "secret": …}]}
class SecretStore::File : public StoredFile {
public:
    using StoredFile::StoredFile;

    std::optional<QString> Read(const QString& id)
    {
        return Reading([&]() -> std::optional<QString> {
            const auto it = FEntries.find(id);
            if (it == FEntries.end())
                return std::nullopt;
            return it->second.Secret;
        });
    }

    void Write(const QString& id, const Entry& entry)
    {
        Changing([&] {
            // try_emplace leaves an existing entry alone, so a later write in another case
            // replaces the secret but keeps the first spelling of root, key and name.
            auto [it, inserted] = FEntries.try_emplace(id, entry);
            if (inserted)
                return true;
            // An equal secret answers false, which spares the file a rewrite.
            if (it->second.Secret == entry.Secret)
                return false;
            it->second.Secret = entry.Secret;
            return true;
        });
    }

    bool Erase(const QString& id)
    {
        // The count doubles as the answer whether anything changed, so erasing an absent id does
        // not replace the file.
        return Changing([&] { return FEntries.erase(id) > 0; });
    }

protected:
    void Load(const QByteArray& bytes) override
    {
        if (bytes.trimmed().isEmpty())
            return;
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            throw ERegistryException(QStringLiteral("The secret store '%1' is damaged").arg(Path()));
        for (const QJsonValue& value : document.object().value(QStringLiteral("secrets")).toArray()) {
            const QJsonObject item = value.toObject();
            Entry entry{item.value(QStringLiteral("root")).toString(), item.value(QStringLiteral("key")).toString(),
                        item.value(QStringLiteral("name")).toString(), item.value(QStringLiteral("secret")).toString()};
            // When two items fold to the same id, the first one in the file stays. Missing fields
            // read as empty strings.
            FEntries.try_emplace(EntryId(entry.Root, entry.Key, entry.Name), entry);
        }
    }

    QByteArray Save() const override
    {
        QJsonArray secrets;
        // The map runs in id order, so the order in the file does not depend on the order of the
        // writes.
        for (const auto& [id, entry] : FEntries)
            secrets.append(QJsonObject{{QStringLiteral("root"), entry.Root},
                                       {QStringLiteral("key"), entry.Key},
                                       {QStringLiteral("name"), entry.Name},
                                       {QStringLiteral("secret"), entry.Secret}});
        return QJsonDocument(QJsonObject{{QStringLiteral("format"), 1}, {QStringLiteral("secrets"), secrets}})
            .toJson(QJsonDocument::Indented);
    }

    void Clear() override { FEntries.clear(); }

private:
    std::map<QString, Entry> FEntries;
};

namespace {

Entry MakeEntry(Root root, const QString& keyPath, const QString& name, const QString& secret = {})
{
    // The path is split and joined again so that it enters the id in the form SplitKeyPath gives.
    return Entry{RootName(root), Hive::SplitKeyPath(keyPath).join(QLatin1Char('\\')), name, secret};
}

}  // namespace

SecretStore::SecretStore()
{
    const QString path = ConfigDir() + QStringLiteral("/secrets.json");
    static std::mutex mutex;
    static std::map<QString, std::shared_ptr<File>> files;
    std::lock_guard guard(mutex);
    // The map holds its own reference, so a File and its cache outlive the stores that use it.
    auto& file = files[path];
    if (!file)
        file = std::make_shared<File>(path);
    FFile = file;
}

SecretStore::~SecretStore() = default;

std::optional<QString> SecretStore::Read(Root root, const QString& keyPath, const QString& name) const
{
    const Entry entry = MakeEntry(root, keyPath, name);
    return FFile->Read(EntryId(entry.Root, entry.Key, entry.Name));
}

void SecretStore::Write(Root root, const QString& keyPath, const QString& name, const QString& secret)
{
    const Entry entry = MakeEntry(root, keyPath, name, secret);
    FFile->Write(EntryId(entry.Root, entry.Key, entry.Name), entry);
}

bool SecretStore::Erase(Root root, const QString& keyPath, const QString& name)
{
    const Entry entry = MakeEntry(root, keyPath, name);
    return FFile->Erase(EntryId(entry.Root, entry.Key, entry.Name));
}

}  // namespace lw::registry
