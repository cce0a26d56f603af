#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <thread>

namespace lw::test {

// One accepted client of a LoopbackServer. Reads wait at most a few seconds and
// give up when the server stops, so a broken client never hangs a test.
class LoopbackConnection {
public:
    LoopbackConnection(int fd, int wakeFd) : FFd(fd), FWakeFd(wakeFd) {}
    bool ReadLine(QByteArray& line);            // without the CR LF
    bool ReadExactly(qsizetype count, QByteArray& data);
    bool ReadUntil(const QByteArray& marker, QByteArray& data);  // data excludes the marker
    void Write(const QByteArray& data);

private:
    bool Fill();

    int FFd;
    int FWakeFd;
    QByteArray FBuffer;
};

// A TCP server on 127.0.0.1 with a port the system chooses. It serves one
// client at a time on its own thread, so the code under test can make
// synchronous requests to it from the test's thread.
class LoopbackServer {
public:
    LoopbackServer();
    virtual ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return FPort; }

protected:
    // Derived classes call Start at the end of their constructor and Stop at
    // the start of their destructor.
    void Start();
    void Stop();
    virtual void Serve(LoopbackConnection& connection) = 0;

private:
    void Run();

    int FListenFd = -1;
    int FWake[2] = {-1, -1};
    int FPort = 0;
    std::atomic<bool> FStopping{false};
    std::thread FThread;
};

}  // namespace lw::test
