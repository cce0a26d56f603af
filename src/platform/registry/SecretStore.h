#pragma once

#include "platform/registry/Hive.h"

#include <QString>

#include <memory>
#include <optional>

namespace lw::registry {

// Values the programs keep protected (passwords such as "psw" and "MailPass"):
// one owner-only file (0600) in the configuration folder, apart from the
// hives, keyed by root, key path and value name (matched like the registry:
// without regard to case, a leading "\" optional). The file mode is the
// protection. Secrets never go into messages or logs.
class SecretStore {
public:
    SecretStore();
    ~SecretStore();

    std::optional<QString> Read(Root root, const QString& keyPath, const QString& name) const;
    void Write(Root root, const QString& keyPath, const QString& name, const QString& secret);
    bool Erase(Root root, const QString& keyPath, const QString& name);

private:
    class File;
    std::shared_ptr<File> FFile;
};

}  // namespace lw::registry
