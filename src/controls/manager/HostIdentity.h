#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// Where an edit was made from: the machine's name and its network address, as
// the edit history records them.
struct THostIdentity {
    QString MachineName;   // at most 15 characters
    QString IPAddress;     // dotted decimal; "127.0.0.1" when the name cannot be looked up
};

// The host's name and the first IPv4 address of a name. Tests replace it, so
// nothing depends on the host's resolver.
struct THostLookup {
    std::function<QString()> HostName;
    std::function<std::optional<std::array<uint8_t, 4>>(const QString& hostName)> Resolve;
};

THostIdentity CurrentHostIdentity();
// Installs a lookup (empty functions: the system's); answers the previous one.
THostLookup SetHostLookup(THostLookup lookup);
