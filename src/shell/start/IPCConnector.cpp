/*
 * Lets running instances pass short texts to each other over local sockets. On the receiving side
 * a connector opens its socket file when it is built, accepted sockets gather bytes until a frame
 * is whole, the handler runs, and a one-byte answer goes back. On the sending side the runtime
 * folder is searched for files of the wanted name, the newest that accepts is connected, and one
 * frame is written and its answer awaited in a nested event loop. The file names are the sole
 * register of peers, so the name built in Listen and the parsing in ParseSocketFile must stay in
 * step.
 */
#include "shell/start/IPCConnector.h"

#include "platform/core/Url.h"
#include "platform/ui/app/Application.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>

Q_LOGGING_CATEGORY(lcConnector, "lw.ipc")

namespace {

// Each connector of the process numbers its socket file.
std::atomic<int> ConnectorCount{0};

// The property under which an accepted socket carries its incomplete bytes between reads, so they
// vanish together with the socket.
const char* const BufferProperty = "lwFrame";

struct SocketFile {
    QString Name;   // the decoded socket name
    qint64 Pid = 0;
    int Number = 0;
};

// "<encoded name>.<pid>.<n>"; false for any other file.
bool ParseSocketFile(const QString& fileName, SocketFile& file)
{
    // Split from the right, so dots inside the name do no harm: "a.b.1200.3" gives the name part
    // "a.b", pid 1200 and number 3.
    const qsizetype second = fileName.lastIndexOf(QLatin1Char('.'));
    if (second <= 0)
        return false;
    const qsizetype first = fileName.lastIndexOf(QLatin1Char('.'), second - 1);
    if (first <= 0)
        return false;
    bool pidOk = false, numberOk = false;
    file.Pid = fileName.mid(first + 1, second - first - 1).toLongLong(&pidOk);
    file.Number = fileName.mid(second + 1).toInt(&numberOk);
    // Pid and Number are already written here, so after a false result the caller must not use the
    // struct.
    if (!pidOk || !numberOk || file.Pid <= 0)
        return false;
    file.Name = UrlDecode(fileName.left(first));
    return true;
}

bool ProcessExists(qint64 pid)
{
    // Signal 0 delivers nothing and just tests the pid. A failure other than ESRCH, such as EPERM
    // for another user's process, still means that the process exists.
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

bool FitsSocketPath(const QString& path)
{
    // Measured in encoded bytes, not characters: 60 characters of two bytes each make 120 and are
    // refused.
    if (QFile::encodeName(path).size() <= TIPCConnector::MaxSocketPath)
        return true;
    qCWarning(lcConnector).noquote() << "The socket path" << path << "is longer than"
                                     << TIPCConnector::MaxSocketPath << "bytes: it cannot be used.";
    return false;
}

}  // namespace

// ---------------------------------------------------------------- the listener

TIPCHandlerWindow::TIPCHandlerWindow(TIPCConnector* connector) : FConnector(connector) {}

TIPCHandlerWindow::~TIPCHandlerWindow()
{
    Close();
}

bool TIPCHandlerWindow::Listen(const QString& path)
{
    // The former listener goes first, so after a failure below there is no server at all rather
    // than the old one.
    Close();
    if (!FitsSocketPath(path))
        return false;
    FServer = std::make_unique<QLocalServer>();
    // Must be set before listen, which applies the access rights when it creates the socket file.
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!FServer->listen(path)) {
        qCWarning(lcConnector).noquote() << "Cannot listen on" << path << ":" << FServer->errorString();
        FServer.reset();
        return false;
    }
    connect(FServer.get(), &QLocalServer::newConnection, this, &TIPCHandlerWindow::Accept);
    return true;
}

void TIPCHandlerWindow::Close()
{
    // Closing removes the socket file; sockets already accepted finish on their own.
    if (FServer)
        FServer->close();
    FServer.reset();
}

void TIPCHandlerWindow::Accept()
{
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        // Accepted sockets outlive the server, which a handler may move to another name.
        socket->setParent(this);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        // Bytes that came before readyRead was connected may raise no further signal, so they are
        // read here.
        if (socket->bytesAvailable() > 0)
            Read(socket);
    }
}

void TIPCHandlerWindow::Read(QLocalSocket* socket)
{
    // A frame may arrive in pieces, so each read joins the kept bytes with the new ones. Below
    // four bytes the count itself is not yet complete.
    QByteArray buffer = socket->property(BufferProperty).toByteArray() + socket->readAll();
    if (buffer.size() < 4) {
        socket->setProperty(BufferProperty, buffer);
        return;
    }
    const quint32 count = qFromBigEndian<quint32>(buffer.constData());
    // Tested before the body is awaited, so a large count is not buffered: 65536 passes, 65537 is
    // refused. The abort sends no answer, and the sender's wait ends with the disconnection.
    if (count > MaxFrameBytes) {
        qCWarning(lcConnector) << "A message of" << count << "bytes was refused.";
        socket->setProperty(BufferProperty, QByteArray());
        socket->abort();
        return;
    }
    // For a count of 6 the whole frame takes 10 bytes; with 9 in hand the read stops here and the
    // next one goes on.
    if (buffer.size() - 4 < qsizetype(count)) {
        socket->setProperty(BufferProperty, buffer);
        return;
    }
    // Emptied before the handler runs, because a nested event loop there can bring Read back for
    // this socket and the old frame would be joined again.
    socket->setProperty(BufferProperty, QByteArray());
    QByteArray bytes = buffer.mid(4, count);
    // The counted bytes include the closing zero, which is cut here; a text without one is taken
    // whole.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    Answer(socket, bytes);
}

void TIPCHandlerWindow::Answer(QLocalSocket* socket, const QByteArray& text)
{
    // The handler may run a modal loop in which the sender goes away.
    const QPointer<QLocalSocket> guard(socket);
    // "0" stands until the handler has returned normally. With no handler set, the answer is "1"
    // as well.
    QByteArray answer("0");
    try {
        if (FConnector && FConnector->OnMessageReceipt())
            FConnector->OnMessageReceipt()(QString::fromUtf8(text));
        answer = "1";
    } catch (const std::exception& e) {
        lw::ui::Application::HandleException(e);
    }
    if (!guard || guard->state() != QLocalSocket::ConnectedState)
        return;
    guard->write(answer);
    // Pushed out now, since the handler may have asked the event loop to end, as the "close"
    // command does.
    guard->flush();
}

// ---------------------------------------------------------------- the connector

TIPCConnector::TIPCConnector(QObject* owner)
    : QObject(owner), FSocketName(DefaultSocketName), FNumber(++ConnectorCount),
      FWindow(std::make_unique<TIPCHandlerWindow>(this))
{
    Listen();
}

// FWindow is the last member declared and so the first destroyed: the listener closes while the
// other members still exist.
TIPCConnector::~TIPCConnector() = default;

QString TIPCConnector::RuntimeFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

void TIPCConnector::SetSocketName(const QString& name)
{
    FSocketName = name;
    Listen();
}

void TIPCConnector::Listen()
{
    // Closed and cleared before anything can fail, so a path in FSocketPath means that the
    // listener is up.
    FWindow->Close();
    FSocketPath.clear();
    const QString dir = RuntimeFolder();
    if (dir.isEmpty()) {
        qCWarning(lcConnector) << "There is no private runtime folder: instance messages are off.";
        return;
    }
    const QString path = dir + QLatin1Char('/') + UrlEncode(FSocketName) + QLatin1Char('.')
                         + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('.') + QString::number(FNumber);
    // A file of this path can only be left by an ended process that had this pid.
    QLocalServer::removeServer(path);
    if (FWindow->Listen(path))
        FSocketPath = path;
}

void TIPCConnector::RefreshPeers()
{
    FPeers.clear();
    const QString dir = RuntimeFolder();
    if (dir.isEmpty())
        return;
    const QString own = QFileInfo(FSocketPath).fileName();
    // QDir::System is needed because Qt counts sockets as system files on Unix. Processes are not
    // tested here, so names of ended ones may appear, and a name shared by several connectors
    // appears repeatedly.
    for (const QFileInfo& info : QDir(dir).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        SocketFile file;
        if (info.fileName() != own && ParseSocketFile(info.fileName(), file))
            FPeers.append(file.Name);
    }
}

std::unique_ptr<QLocalSocket> TIPCConnector::ConnectToPeer(const QString& socketName)
{
    const QString dir = RuntimeFolder();
    if (dir.isEmpty())
        return nullptr;
    RefreshPeers();
    struct Candidate {
        QString Path;
        SocketFile File;
        QDateTime Made;
    };
    std::vector<Candidate> candidates;
    // Without a listener this is empty and excludes no file.
    const QString own = QFileInfo(FSocketPath).fileName();
    for (const QFileInfo& info : QDir(dir).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        SocketFile file;
        if (info.fileName() == own || !ParseSocketFile(info.fileName(), file) || file.Name != socketName)
            continue;
        // A pid that has been reused counts as existing; such a file stays and merely fails to
        // connect below.
        if (!ProcessExists(file.Pid)) {
            QFile::remove(info.absoluteFilePath());
            continue;
        }
        candidates.push_back({info.absoluteFilePath(), file, info.lastModified()});
    }
    // The newest first: of one process the higher number, else the later file.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.File.Pid == b.File.Pid)
            return a.File.Number > b.File.Number;
        return a.Made > b.Made;
    });
    for (const Candidate& candidate : candidates) {
        if (!FitsSocketPath(candidate.Path))
            continue;
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(candidate.Path);
        // Waits up to one second per candidate, then tries the next. The system completes a local
        // connection before the listener accepts it, so a connector in this same thread can be
        // reached too.
        if (socket->waitForConnected(1000))
            return socket;
    }
    return nullptr;
}

QString TIPCConnector::FindPeer(const QString& socketName)
{
    // The search opens a real connection, which is dropped on return without a byte sent.
    const auto socket = ConnectToPeer(socketName);
    return socket ? socket->fullServerName() : QString();
}

QByteArray TIPCConnector::Frame(const QString& text)
{
    // The count covers the zero byte: "close" has 5 bytes, so the count is 6 and the frame 10
    // bytes long. The receiver's limit applies to this count.
    QByteArray bytes = text.toUtf8();
    bytes.append('\0');
    QByteArray frame(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(bytes.size()), frame.data());
    return frame + bytes;
}

bool TIPCConnector::SendXMLMessage(const QString& socketName, const QString& text)
{
    const auto socket = ConnectToPeer(socketName);
    if (!socket)
        return false;
    socket->write(Frame(text));
    socket->flush();
    QEventLoop loop;
    QByteArray answer;
    // The loop is the context object of these connections. It is destroyed before the socket, so
    // no late signal can reach the locals captured here.
    connect(socket.get(), &QLocalSocket::readyRead, &loop, [&] {
        answer = socket->readAll();
        loop.quit();
    });
    connect(socket.get(), &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    connect(socket.get(), &QLocalSocket::errorOccurred, &loop, &QEventLoop::quit);
    // The answer or the disconnection may already have come, and its signal would not be repeated.
    // The loop is therefore entered only while something can still end it.
    if (socket->bytesAvailable() > 0)
        answer = socket->readAll();
    else if (socket->state() == QLocalSocket::ConnectedState)
        loop.exec();
    socket->disconnectFromServer();
    // A connection lost before the answer leaves it empty, which counts as failure just like "0".
    return answer == "1";
}
