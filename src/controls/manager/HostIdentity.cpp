/*
 * Finds the machine's name and an IPv4 address for it through a pair of replaceable functions.
 * CurrentHostIdentity uses the installed function for each half, or the system's where that one is
 * empty, and keeps no result, so every call looks both up again.
 */
#include "controls/manager/HostIdentity.h"

#include <QSysInfo>
#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <utility>

namespace {

QString SystemHostName()
{
    return QSysInfo::machineHostName();
}

std::optional<std::array<uint8_t, 4>> SystemResolve(const QString& hostName)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(hostName.toLocal8Bit().constData(), nullptr, &hints, &found) != 0 || !found)
        return std::nullopt;
    std::optional<std::array<uint8_t, 4>> result;
    for (const addrinfo* entry = found; entry && !result; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET || !entry->ai_addr)
            continue;
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
        const uint32_t host = ntohl(address->sin_addr.s_addr);
        result = std::array<uint8_t, 4>{uint8_t(host >> 24), uint8_t(host >> 16), uint8_t(host >> 8), uint8_t(host)};
    }
    // The octets were copied into result, so the list can be released here.
    freeaddrinfo(found);
    return result;
}

THostLookup& Lookup()
{
    static THostLookup lookup;
    return lookup;
}

}  // namespace

THostIdentity CurrentHostIdentity()
{
    const THostLookup& lookup = Lookup();
    const QString hostName = lookup.HostName ? lookup.HostName() : SystemHostName();
    const auto address = lookup.Resolve ? lookup.Resolve(hostName) : SystemResolve(hostName);
    THostIdentity identity;
    // Cut only after the look-up, which needs the full name.
    identity.MachineName = hostName.left(15);
    identity.IPAddress = address ? QString::asprintf("%d.%d.%d.%d", (*address)[0], (*address)[1], (*address)[2], (*address)[3])
                                 : QStringLiteral("127.0.0.1");
    return identity;
}

THostLookup SetHostLookup(THostLookup lookup)
{
    return std::exchange(Lookup(), std::move(lookup));
}
