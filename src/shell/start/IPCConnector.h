#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

// One end of the instance IPC: a local socket in the user's private runtime folder,
// named after SocketName. A message is one text ended by a zero byte; the receiver
// hands it to OnMessageReceipt and answers "1". Sending waits for that answer.
class TIPCConnector : public QObject {
    Q_OBJECT
public:
    static inline const QString DefaultSocketName = QStringLiteral("Ostrel\\Socket");
    using TOnConnectorReceiptMessage = std::function<void(const QString& strMessage)>;

    explicit TIPCConnector(QObject* owner = nullptr);
    ~TIPCConnector() override;

    const QString& SocketName() const { return FSocketName; }
    // Listens under the new name (a name another live connector holds is taken over).
    void SetSocketName(const QString& name);
    void SetOnMessageReceipt(TOnConnectorReceiptMessage handler) { FOnMessageReceipt = std::move(handler); }

    // True only when a connector of that name took the message and answered 1.
    bool SendXMLMessage(const QString& socketName, const QString& text, int timeoutMs = 5000);
    // The socket file of a name.
    static QString SocketPath(const QString& socketName);

private:
    void Listen();
    void ReadMessage(class QLocalSocket* socket);

    QString FSocketName;
    TOnConnectorReceiptMessage FOnMessageReceipt;
    std::unique_ptr<QLocalServer> FServer;
};
