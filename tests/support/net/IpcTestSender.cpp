/*
 * Sends length-prefixed frames over a local socket and collects what comes back. Connecting blocks
 * the thread, but waiting for an answer or a close runs a nested event loop.
 */
#include "support/net/IpcTestSender.h"

#include <QEventLoop>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>

namespace lw::test {

IpcTestSender::IpcTestSender(const QString& socketPath) : FSocket(std::make_unique<QLocalSocket>())
{
    FSocket->connectToServer(socketPath);
    FSocket->waitForConnected(2000);
}

// Defined here because unique_ptr needs the complete QLocalSocket to delete it, and the header
// only declares that class.
IpcTestSender::~IpcTestSender() = default;

bool IpcTestSender::Connected() const
{
    return FSocket->state() == QLocalSocket::ConnectedState;
}

void IpcTestSender::Write(const QByteArray& bytes)
{
    FSocket->write(bytes);
    FSocket->flush();
}

std::optional<QByteArray> IpcTestSender::Answer(int timeoutMs)
{
    // Waits only when nothing is buffered and the socket is still open: a signal emitted before
    // the loop starts would not end it, and the wait would last the whole time-out.
    if (FSocket->bytesAvailable() == 0 && Connected()) {
        QEventLoop loop;
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        QObject::connect(FSocket.get(), &QLocalSocket::readyRead, &loop, &QEventLoop::quit);
        QObject::connect(FSocket.get(), &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Decided by the bytes, not by which signal ended the loop, so an answer followed at once by a
    // close is still returned.
    if (FSocket->bytesAvailable() == 0)
        return std::nullopt;
    return FSocket->readAll();
}

bool IpcTestSender::Closed(int timeoutMs)
{
    if (Connected()) {
        QEventLoop loop;
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        QObject::connect(FSocket.get(), &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return !Connected();
}

std::optional<QByteArray> IpcTestSender::Send(const QString& socketPath, const QString& text)
{
    IpcTestSender sender(socketPath);
    if (!sender.Connected())
        return std::nullopt;
    QByteArray payload = text.toUtf8();
    // The closing zero byte counts as payload: "abc" is sent with the count 4, as 00 00 00 04 61
    // 62 63 00.
    payload.append('\0');
    sender.Write(Frame(quint32(payload.size()), payload));
    return sender.Answer();
}

QByteArray IpcTestSender::Frame(quint32 count, const QByteArray& payload)
{
    QByteArray frame(4, Qt::Uninitialized);
    qToBigEndian<quint32>(count, frame.data());
    return frame + payload;
}

}  // namespace lw::test
