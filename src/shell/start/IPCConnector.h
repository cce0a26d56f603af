#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class TIPCConnector;

// The listening end of a connector: owns the local server on the connector's socket file
// and answers each framed message. Not a window; the name is kept from the desktop
// channel it stands in for.
class TIPCHandlerWindow : public QObject {
    Q_OBJECT
public:
    // Frames declaring more are refused: real commands are a few hundred bytes.
    static constexpr quint32 MaxFrameBytes = 64 * 1024;

    explicit TIPCHandlerWindow(TIPCConnector* connector);
    ~TIPCHandlerWindow() override;

    // Listens on the path; false (logged) when it cannot.
    bool Listen(const QString& path);
    void Close();
    TIPCConnector* Connector() const { return FConnector; }

private:
    void Accept();
    void Read(QLocalSocket* socket);
    void Answer(QLocalSocket* socket, const QByteArray& text);

    QPointer<TIPCConnector> FConnector;
    std::unique_ptr<QLocalServer> FServer;
};

// One end of the instance IPC. Every connector listens from its creation on a socket
// file of its own in the user's private runtime folder, "<UrlEncode(SocketName)>.<pid>.<n>";
// other connectors find it by its name. A message is a frame: a 32-bit byte count in
// network order, then the UTF-8 text ended by a zero byte; the receiver hands the text to
// OnMessageReceipt and answers "1" ("0" when the handler raised).
class TIPCConnector : public QObject {
    Q_OBJECT
public:
    static inline const QString DefaultSocketName = QStringLiteral("Ostrel\\Socket");
    using TOnConnectorReceiptMessage = std::function<void(const QString& strMessage)>;

    explicit TIPCConnector(QObject* owner = nullptr);
    ~TIPCConnector() override;

    const QString& SocketName() const { return FSocketName; }
    // Moves the listener to a socket file of the new name.
    void SetSocketName(const QString& name);
    const TOnConnectorReceiptMessage& OnMessageReceipt() const { return FOnMessageReceipt; }
    void SetOnMessageReceipt(TOnConnectorReceiptMessage handler) { FOnMessageReceipt = std::move(handler); }

    // The socket names of the other connectors' files in the runtime folder.
    void RefreshPeers();
    const QStringList& Peers() const { return FPeers; }
    // The socket file of the newest connector of that name that accepts a connection;
    // empty when none. Files of ended processes are removed on the way.
    QString FindPeer(const QString& socketName);

    // True only when a connector of that name took the message and answered "1". Waits
    // for the answer in a local event loop, without a time-out: a receiver in this
    // process, or one showing a modal window, is answered in its time.
    bool SendXMLMessage(const QString& socketName, const QString& text);

    // The user's private runtime folder (owned by the user, mode 0700); empty when there is none.
    static QString RuntimeFolder();
    // The socket file this connector listens on; empty when it does not listen.
    const QString& SocketPath() const { return FSocketPath; }
    // The frame of a text: count, UTF-8 bytes, a zero byte.
    static QByteArray Frame(const QString& text);
    // The longest path a local socket takes.
    static constexpr int MaxSocketPath = 107;

private:
    void Listen();
    std::unique_ptr<QLocalSocket> ConnectToPeer(const QString& socketName);

    QString FSocketName;
    QString FSocketPath;
    int FNumber;
    QStringList FPeers;
    TOnConnectorReceiptMessage FOnMessageReceipt;
    std::unique_ptr<TIPCHandlerWindow> FWindow;
};
