#pragma once

#include "platform/registry/StoredFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <variant>

namespace lw::registry {

enum class Root { LocalMachine, CurrentUser };
inline constexpr Root HKEY_LOCAL_MACHINE = Root::LocalMachine;
inline constexpr Root HKEY_CURRENT_USER = Root::CurrentUser;

QString RootName(Root root);  // "HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER"

// A value: string, 32-bit integer or binary.
using ValueData = std::variant<QString, qint32, QByteArray>;

// One hive: a tree of keys with named values, kept in one JSON file.
// Keys are addressed by their path split into names (SplitKeyPath); key and
// value names match without regard to case and keep the case first written.
// Lists come in case-insensitive name order.
class Hive : public StoredFile {
public:
    explicit Hive(QString path);
    ~Hive() override;

    // The process-wide hive of a root in the configuration folder.
    static std::shared_ptr<Hive> Of(Root root);

    // "\A\B", "A\B" and "A\B\" all name the key A\B.
    static QStringList SplitKeyPath(const QString& path);

    bool KeyExists(const QStringList& key);
    void CreateKey(const QStringList& key);  // with every missing parent
    bool EraseKey(const QStringList& key);   // with everything below; false when missing or the root

    std::optional<ValueData> ReadValue(const QStringList& key, const QString& name);
    bool WriteValue(const QStringList& key, const QString& name, const ValueData& data);  // false when the key is missing
    bool DeleteValue(const QStringList& key, const QString& name);
    QStringList ValueNames(const QStringList& key);
    QStringList KeyNames(const QStringList& key);

protected:
    void Load(const QByteArray& bytes) override;
    QByteArray Save() const override;
    void Clear() override;

private:
    struct Value {
        QString Name;
        ValueData Data;
    };
    struct Node {
        QString Name;
        std::map<QString, Value> Values;                // by folded name
        std::map<QString, std::unique_ptr<Node>> Keys;  // by folded name
    };

    Node* Find(const QStringList& key);

    Node FRoot;
};

}  // namespace lw::registry
