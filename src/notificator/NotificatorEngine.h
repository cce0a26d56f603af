#pragma once

#include "news/NewsKeys.h"
#include "platform/core/DateTime.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace lw::db {
class Connection;
class StoredProc;
}
namespace lw::net {
class RoutingClient;
}
class TBaseNodeClass;
class TWebMessage;

// One check run of the update service: asks the maker's web service for the news
// published since the last run, stores every message in the database, downloads the
// newest announced update package into the updates share and installs it.
//
// A bad message or reply never blocks later runs: each fragment is read on its own
// (a malformed one is skipped and logged), messages are stored before the download
// and the installation, and storing is idempotent. A failed download or installation
// keeps "Last NEWS Message", so the next run asks for the same messages and tries the
// package again. Every failure is logged.
class TNotificatorEngine {
public:
    explicit TNotificatorEngine(lw::db::Connection& connection);
    ~TNotificatorEngine();

    static constexpr const char* ERR_REG_OK = "ERR_REG_OK";
    static constexpr const char* ERR_REG_ERROR = "ERR_REG_ERROR";
    static constexpr const char* ERR_REG_SHARE_NOT_EXISTS = "ERR_REG_SHARE_NOT_EXISTS";
    static constexpr const char* ERR_REG_UPDATE_NOT_EXISTS = "ERR_REG_UPDATE_NOT_EXISTS";
    static constexpr int MaxMessageXml = 2048;

    void RunCheck();
    QString ReadSettings();
    QString SaveCheckState();

    // The parts of a run, in the order RunCheck uses them.
    void FetchMessages();
    void KeepNewestUpdate(TWebMessage& list);
    void FetchUpdate(int id);
    // False (and logged) when the database could not store it; an over-long message is
    // refused and logged (true: retrying would not help).
    bool StoreMessage(const TBaseNodeClass& item, const TWebMessage& list);
    void InstallUpdate();
    static void SaveUpdateFile(const QString& directory, const QString& fileName, const QByteArray& bytes, bool isNull);

    const QString& Messages() const { return FMessages; }
    const QString& UpdatesShare() const { return FUpdatesShare; }
    const QString& UpdateFile() const { return FUpdateFile; }
    lw::TDateTime LastNews() const { return FLastNews; }

private:
    std::unique_ptr<lw::net::RoutingClient> ConnectService();

    lw::db::Connection& FConnection;
    QString FMessages;
    QString FUpdatesShare;
    QString FUpdateFile;
    bool FDownloaded = false;
    bool FSavedThisRun = false;   // a package was written to the share in this run
    bool FAllStored = true;
    bool FRunFailed = false;      // a download or the installation failed
    std::unique_ptr<lw::db::StoredProc> FAddMessage;
    lw::TDateTime FLastNews = 0;
    lw::TDateTime FRequestTime = 0;
    QString FWSDLLocation;
    QString FServiceName;
    QString FPortName;
    QString FWebName;
    QString FWebLogin;
    QString FWebPassword;
};

namespace lw::notificator {
// The registry paths the service shares with Accounting.
inline const char* const MachineKey = "SOFTWARE\\Brindlecote, Inc.\\Ledgerwick";
inline const char* const NotificatorKey = lw::news::NotificatorKey;
inline const char* const UpdatesKey = "SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\Settings\\Updates";
// A protected value ("psw", "Web Password") of the machine registry: the secret
// store's, else a clear-text value in the hive; nullopt when neither exists.
std::optional<QString> ReadProtected(const QString& keyPath, const QString& name);
// https, or http to a loopback address only (tests); anything else is refused.
bool IsAllowedServiceUrl(const QString& url);
}  // namespace lw::notificator
