/*
 * Keeps a tree of keys and typed values in memory and converts it to and from JSON. Each public
 * operation on the tree runs as a lambda inside Reading or Changing, inherited from StoredFile,
 * and a Changing lambda answers whether it altered the tree. Paths are walked from FRoot, with an
 * empty path meaning the root itself. Both maps are indexed by the folded name while each entry
 * carries the name as written, so lookup ignores case and listing does not lose it. Save and Load
 * are the two directions of the file format and must be changed together.
 */
#include "platform/registry/Hive.h"

#include "platform/registry/ConfigDir.h"
#include "platform/registry/ERegistryException.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>
#include <mutex>

namespace lw::registry {

namespace {

// Every lookup, insert and erase in the maps has to go through this; an entry stored under an
// unfolded name would not be found again. "Software" and "SOFTWARE" both give "software".
QString Fold(const QString& name)
{
    return name.toCaseFolded();
}

const QString kString = QStringLiteral("string");
const QString kInteger = QStringLiteral("integer");
const QString kBinary = QStringLiteral("binary");

}  // namespace

QString RootName(Root root)
{
    return root == Root::LocalMachine ? QStringLiteral("HKEY_LOCAL_MACHINE") : QStringLiteral("HKEY_CURRENT_USER");
}

Hive::Hive(QString path) : StoredFile(std::move(path)) {}

Hive::~Hive() = default;

std::shared_ptr<Hive> Hive::Of(Root root)
{
    // The path is worked out on each call, so a changed configuration folder leads to a different
    // hive instead of the one cached for the old folder.
    const QString path = ConfigDir() + QLatin1Char('/') + RootName(root) + QStringLiteral(".json");
    static std::mutex mutex;
    static std::map<QString, std::shared_ptr<Hive>> hives;
    // Held over both lookup and creation, so two threads asking for the same file get the same
    // object. The map keeps a reference, so a hive stays alive after its last user lets go.
    std::lock_guard guard(mutex);
    auto& hive = hives[path];
    if (!hive)
        hive = std::make_shared<Hive>(path);
    return hive;
}

QStringList Hive::SplitKeyPath(const QString& path)
{
    // Skipping empty parts makes "" and "\" an empty list, which is the root.
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// Creates nothing on the way and answers nullptr at the first missing name. The pointer belongs to
// the tree and may dangle after an erase, so callers use it only inside their Reading or Changing
// lambda.
Hive::Node* Hive::Find(const QStringList& key)
{
    Node* node = &FRoot;
    for (const QString& name : key) {
        const auto it = node->Keys.find(Fold(name));
        if (it == node->Keys.end())
            return nullptr;
        node = it->second.get();
    }
    return node;
}

bool Hive::KeyExists(const QStringList& key)
{
    return Reading([&] { return Find(key) != nullptr; });
}

void Hive::CreateKey(const QStringList& key)
{
    Changing([&] {
        bool created = false;
        Node* node = &FRoot;
        for (const QString& name : key) {
            // operator[] adds an empty pointer for a missing name, which is filled at once. With A
            // present, creating A\B\C adds B and C; creating "a" afterwards changes nothing and
            // the key stays "A".
            auto& child = node->Keys[Fold(name)];
            if (!child) {
                child = std::make_unique<Node>();
                child->Name = name;
                created = true;
            }
            node = child.get();
        }
        return created;
    });
}

bool Hive::EraseKey(const QStringList& key)
{
    // The root has no parent to be erased from, and last() must not be called on an empty list.
    if (key.isEmpty())
        return false;
    return Changing([&] {
        // For A\B\C this finds A\B and erases "c" there; for a single name the parent path is
        // empty and gives the root. Erasing the node frees its whole subtree.
        Node* parent = Find(key.mid(0, key.size() - 1));
        return parent && parent->Keys.erase(Fold(key.last())) > 0;
    });
}

std::optional<ValueData> Hive::ReadValue(const QStringList& key, const QString& name)
{
    // A missing key and a missing value look the same to the caller. The data is returned as a
    // copy, so it stays valid after the tree changes.
    return Reading([&]() -> std::optional<ValueData> {
        const Node* node = Find(key);
        if (!node)
            return std::nullopt;
        const auto it = node->Values.find(Fold(name));
        if (it == node->Values.end())
            return std::nullopt;
        return it->second.Data;
    });
}

bool Hive::WriteValue(const QStringList& key, const QString& name, const ValueData& data)
{
    // Kept apart from the lambda's answer, which says whether the tree changed. Writing 5 over 5
    // changes nothing, yet the method still answers true because the key exists.
    bool found = false;
    Changing([&] {
        Node* node = Find(key);
        if (!node)
            return false;
        found = true;
        auto [it, inserted] = node->Values.try_emplace(Fold(name), Value{name, data});
        if (inserted)
            return true;
        // The comparison includes the type, so the text "1" replaces the integer 1.
        if (it->second.Data == data)
            return false;
        it->second.Data = data;  // the name keeps the case first written
        return true;
    });
    return found;
}

bool Hive::DeleteValue(const QStringList& key, const QString& name)
{
    return Changing([&] {
        Node* node = Find(key);
        return node && node->Values.erase(Fold(name)) > 0;
    });
}

QStringList Hive::ValueNames(const QStringList& key)
{
    // A missing key gives an empty list, just like a key without values.
    return Reading([&] {
        QStringList names;
        if (const Node* node = Find(key))
            for (const auto& [folded, value] : node->Values)
                names << value.Name;
        return names;
    });
}

QStringList Hive::KeyNames(const QStringList& key)
{
    return Reading([&] {
        QStringList names;
        if (const Node* node = Find(key))
            for (const auto& [folded, child] : node->Keys)
                names << child->Name;
        return names;
    });
}

void Hive::Clear()
{
    FRoot.Values.clear();
    FRoot.Keys.clear();
}

// File format:
// {"format": 1, "root": {"values": [{"name": …, "type": "string"|"integer"|"binary",
//   "data": text | number | base64}], "keys": [{"name": …, "values": […], "keys": […]}]}}
namespace {

// Takes the node as auto because Hive::Node is private and cannot be named in a free function. The
// node's own name is added by the caller, as the root has none.
QJsonObject SaveNode(const auto& node)
{
    QJsonArray values;
    for (const auto& [folded, value] : node.Values) {
        QJsonObject item{{QStringLiteral("name"), value.Name}};
        if (const auto* text = std::get_if<QString>(&value.Data)) {
            item.insert(QStringLiteral("type"), kString);
            item.insert(QStringLiteral("data"), *text);
        } else if (const auto* number = std::get_if<qint32>(&value.Data)) {
            item.insert(QStringLiteral("type"), kInteger);
            item.insert(QStringLiteral("data"), *number);
        } else {
            item.insert(QStringLiteral("type"), kBinary);
            item.insert(QStringLiteral("data"), QString::fromLatin1(std::get<QByteArray>(value.Data).toBase64()));
        }
        values.append(item);
    }
    QJsonArray keys;
    for (const auto& [folded, child] : node.Keys) {
        QJsonObject item = SaveNode(*child);
        item.insert(QStringLiteral("name"), child->Name);
        keys.append(item);
    }
    return QJsonObject{{QStringLiteral("values"), values}, {QStringLiteral("keys"), keys}};
}

}  // namespace

QByteArray Hive::Save() const
{
    const QJsonObject top{{QStringLiteral("format"), 1}, {QStringLiteral("root"), SaveNode(FRoot)}};
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

void Hive::Load(const QByteArray& bytes)
{
    // A blank file counts as an empty hive, not as a damaged one.
    if (bytes.trimmed().isEmpty())
        return;
    const auto damaged = [this] {
        return ERegistryException(QStringLiteral("The registry file '%1' is damaged").arg(Path()));
    };
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()
        || !document.object().value(QStringLiteral("root")).isObject())
        throw damaged();

    // Depth-first over the JSON tree; the first of two names differing only in case wins.
    const auto loadNode = [&](auto&& self, const QJsonObject& object, Node& node) -> void {
        for (const QJsonValue& entry : object.value(QStringLiteral("values")).toArray()) {
            const QJsonObject item = entry.toObject();
            const QJsonValue nameValue = item.value(QStringLiteral("name"));
            if (!nameValue.isString())
                throw damaged();
            const QString name = nameValue.toString();
            const QString type = item.value(QStringLiteral("type")).toString();
            const QJsonValue data = item.value(QStringLiteral("data"));
            ValueData value;
            if (type == kString && data.isString()) {
                value = data.toString();
            } else if (type == kInteger && data.isDouble()) {
                const double number = data.toDouble();
                // JSON numbers arrive as doubles. 3.5 and 2147483648 are both refused here, before
                // the cast, which would be undefined for a number out of range.
                if (number != std::floor(number) || number < std::numeric_limits<qint32>::min()
                    || number > std::numeric_limits<qint32>::max())
                    throw damaged();
                value = static_cast<qint32>(number);
            } else if (type == kBinary && data.isString()) {
                // Without the abort option, invalid characters would be skipped and altered bytes
                // accepted.
                const auto decoded = QByteArray::fromBase64Encoding(data.toString().toLatin1(),
                                                                    QByteArray::AbortOnBase64DecodingErrors);
                if (!decoded)
                    throw damaged();
                value = *decoded;
            } else {
                throw damaged();
            }
            node.Values.try_emplace(Fold(name), Value{name, std::move(value)});
        }
        for (const QJsonValue& entry : object.value(QStringLiteral("keys")).toArray()) {
            const QJsonObject item = entry.toObject();
            const QString name = item.value(QStringLiteral("name")).toString();
            // Such a name could not be reached through SplitKeyPath. Value names are never split,
            // so they may be empty or contain a backslash.
            if (name.isEmpty() || name.contains(QLatin1Char('\\')))
                throw damaged();
            // Two keys "App" and "APP" merge into one node named "App" that holds the contents of
            // both; where their values clash, the first stays.
            auto& child = node.Keys[Fold(name)];
            if (!child) {
                child = std::make_unique<Node>();
                child->Name = name;
            }
            self(self, item, *child);
        }
    };
    loadNode(loadNode, document.object().value(QStringLiteral("root")).toObject(), FRoot);
}

}  // namespace lw::registry
