/*
 * Runs a TCP server on the loopback address with one background thread, which accepts a client,
 * hands it to Serve and closes it before taking the next. Connections read through a buffer that
 * keeps surplus bytes for the next read. Stop wakes the thread through a pipe that is polled both
 * while accepting and while waiting for data.
 */
#include "support/net/LoopbackServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace lw::test {

namespace {

// Limits each wait for data, not a whole read: every chunk that arrives starts a new 10 seconds.
constexpr int ReadWaitMs = 10000;

// Waits until fd is readable; false on time-out or when the server stops.
bool WaitReadable(int fd, int wakeFd, int timeoutMs)
{
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    const int n = ::poll(fds, 2, timeoutMs);
    // A stop wins even when data is waiting too. POLLHUP counts as readable so that recv gets to
    // report the closed peer.
    return n > 0 && !(fds[1].revents & POLLIN) && (fds[0].revents & (POLLIN | POLLHUP));
}

}  // namespace

bool LoopbackConnection::Fill()
{
    if (!WaitReadable(FFd, FWakeFd, ReadWaitMs))
        return false;
    char chunk[8192];
    const ssize_t n = ::recv(FFd, chunk, sizeof chunk, 0);
    if (n <= 0)
        return false;
    FBuffer.append(chunk, n);
    return true;
}

bool LoopbackConnection::ReadLine(QByteArray& line)
{
    if (!ReadUntil("\r\n", line))
        return false;
    return true;
}

bool LoopbackConnection::ReadUntil(const QByteArray& marker, QByteArray& data)
{
    qsizetype at;
    // The whole buffer is searched after each chunk, so a marker split between two chunks is still
    // found.
    while ((at = FBuffer.indexOf(marker)) < 0)
        if (!Fill())
            return false;
    data = FBuffer.left(at);
    // Bytes after the marker stay buffered; after a request's head they are the start of its body.
    FBuffer.remove(0, at + marker.size());
    return true;
}

bool LoopbackConnection::ReadExactly(qsizetype count, QByteArray& data)
{
    while (FBuffer.size() < count)
        if (!Fill())
            return false;
    data = FBuffer.left(count);
    FBuffer.remove(0, count);
    return true;
}

void LoopbackConnection::Write(const QByteArray& data)
{
    qsizetype sent = 0;
    while (sent < data.size()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(FFd, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += n;
    }
}

LoopbackServer::LoopbackServer()
{
    FListenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (FListenFd < 0 || ::bind(FListenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(FListenFd, 8) != 0 ||
        ::getsockname(FListenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe2(FWake, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot open a loopback server socket");
    FPort = ntohs(address.sin_port);
}

LoopbackServer::~LoopbackServer()
{
    Stop();
    for (int fd : {FListenFd, FWake[0], FWake[1]})
        if (fd >= 0)
            ::close(fd);
}

void LoopbackServer::Start()
{
    // Kept out of the constructor because Run calls the virtual Serve, which needs the derived
    // object to be fully built.
    FThread = std::thread([this] { Run(); });
}

void LoopbackServer::Stop()
{
    // Makes a second call harmless: a derived destructor may stop the server before the base
    // destructor does.
    if (!FThread.joinable())
        return;
    FStopping = true;
    // The byte is not read back, so the pipe stays readable and ends whichever wait comes next, in
    // Serve or in Run.
    const char wake = 1;
    (void)!::write(FWake[1], &wake, 1);
    FThread.join();
}

void LoopbackServer::Run()
{
    while (!FStopping) {
        pollfd fds[2] = {{FListenFd, POLLIN, 0}, {FWake[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) <= 0 || (fds[1].revents & POLLIN))
            return;
        const int client = ::accept4(FListenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        LoopbackConnection connection(client, FWake[0]);
        Serve(connection);
        ::shutdown(client, SHUT_RDWR);
        ::close(client);
    }
}

}  // namespace lw::test
