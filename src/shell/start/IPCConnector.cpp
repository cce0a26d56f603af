#include "shell/start/IPCConnector.h"

#include "platform/ui/Application.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

TIPCConnector::TIPCConnector(QObject* owner) : QObject(owner), FSocketName(DefaultSocketName) {}

TIPCConnector::~TIPCConnector() = default;

QString TIPCConnector::SocketPath(const QString& socketName)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    // A name is one file name: separators would leave the folder.
    QString file = socketName;
    file.replace(QLatin1Char('/'), QLatin1Char('_'));
    return dir + QLatin1Char('/') + file + QStringLiteral(".ipc");
}

void TIPCConnector::SetSocketName(const QString& name)
{
    FSocketName = name;
    Listen();
}

void TIPCConnector::Listen()
{
    FServer = std::make_unique<QLocalServer>();
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = SocketPath(FSocketName);
    if (!FServer->listen(path)) {
        // A socket file left by an ended process, or a live connector of the same name:
        // the last one made wins.
        QLocalServer::removeServer(path);
        FServer->listen(path);
    }
    connect(FServer.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = FServer->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadMessage(socket); });
            if (socket->bytesAvailable() > 0)
                ReadMessage(socket);
        }
    });
}

void TIPCConnector::ReadMessage(QLocalSocket* socket)
{
    QByteArray buffer = socket->property("lwBuffer").toByteArray() + socket->readAll();
    const qsizetype end = buffer.indexOf('\0');
    if (end < 0) {
        socket->setProperty("lwBuffer", buffer);
        return;
    }
    socket->setProperty("lwBuffer", QByteArray());
    const QString text = QString::fromUtf8(buffer.left(end));
    QByteArray answer("0");
    // A message may show a modal box; the sender may give up and its socket go meanwhile.
    const QPointer<QLocalSocket> guarded(socket);
    try {
        if (FOnMessageReceipt)
            FOnMessageReceipt(text);
        answer = "1";
    } catch (const std::exception& e) {
        lw::ui::Application::HandleException(e);
    }
    if (!guarded)
        return;
    socket->write(answer);
    socket->flush();
}

bool TIPCConnector::SendXMLMessage(const QString& socketName, const QString& text, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(SocketPath(socketName));
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray bytes = text.toUtf8();
    bytes.append('\0');
    socket.write(bytes);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    if (!socket.waitForReadyRead(timeoutMs))
        return false;
    const QByteArray answer = socket.readAll();
    socket.disconnectFromServer();
    return answer == "1";
}
