#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QLocalSocket;

namespace lw::test {

// An outside program talking to a connector's socket file with raw bytes. It waits in an
// event loop, so a receiver in the same process is served meanwhile.
class IpcTestSender {
public:
    explicit IpcTestSender(const QString& socketPath);
    ~IpcTestSender();

    bool Connected() const;
    void Write(const QByteArray& bytes);
    // The receiver's answer; none when it closed the connection or nothing came in time.
    std::optional<QByteArray> Answer(int timeoutMs = 5000);
    // Whether the receiver has closed the connection (waits up to the time).
    bool Closed(int timeoutMs = 5000);

    // One message: the frame of the text, then its answer.
    static std::optional<QByteArray> Send(const QString& socketPath, const QString& text);
    // A frame with a stated count and raw payload.
    static QByteArray Frame(quint32 count, const QByteArray& payload);

private:
    std::unique_ptr<QLocalSocket> FSocket;
};

}  // namespace lw::test
