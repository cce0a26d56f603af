#pragma once

#include "platform/core/Variant.h"
#include "platform/db/ConnectionListener.h"

#include <QString>
#include <functional>
#include <memory>

class QFile;
class TAEDataProvider;

// Listens to the connection's errors for the gateway and empties the connection's
// error list after every gateway call. Its reactions (a callback, a box, a log file,
// a rollback, a silent abort) all start off.
class TAEDPErrorControl : public lw::db::ConnectionListener {
public:
    using TErrorEvent = std::function<void(TAEDPErrorControl* sender, int nativeError, const QString& sqlState,
                                           const QString& source, const QString& description)>;

    explicit TAEDPErrorControl(TAEDataProvider* provider);
    ~TAEDPErrorControl() override;
    TAEDPErrorControl(const TAEDPErrorControl&) = delete;
    TAEDPErrorControl& operator=(const TAEDPErrorControl&) = delete;

    bool ShowMessages() const { return FShowMessages; }
    void SetShowMessages(bool on) { FShowMessages = on; }
    bool AbortOnError() const { return FAbortOnError; }
    void SetAbortOnError(bool on) { FAbortOnError = on; }
    bool RollbackOnError() const { return FRollbackOnError; }
    void SetRollbackOnError(bool on) { FRollbackOnError = on; }
    const TErrorEvent& OnError() const { return FOnError; }
    void SetOnError(TErrorEvent handler) { FOnError = std::move(handler); }

    const QString& LogFile() const { return FLogFileName; }
    bool LogOpen() const { return FLogOpen; }
    // A different name stops the open log (with a closing line) and, when not blank,
    // opens the new one for appending (with a starting line).
    void SetLogFile(const QString& name);

    // Hands every error of the connection's list to HandleError, then empties the list.
    void CheckErrors();
    // Applies the reactions that are on to one error; nothing without one.
    void HandleError(const lw::db::ErrorInfo* error);

    // The connection's events.
    void ExecuteComplete(const lw::db::TraceEntry& entry, const lw::db::DatabaseError* error) override;
    void InfoMessage(const lw::db::ErrorInfo& info) override;
    void BeginTransComplete(int level) override;

private:
    void WriteLine(const QString& text);

    TAEDataProvider* FProvider;
    QString FLogFileName;
    std::unique_ptr<QFile> FLogFile;
    bool FLogOpen = false;
    bool FShowMessages = false;
    bool FAbortOnError = false;
    bool FRollbackOnError = false;
    TErrorEvent FOnError;
};
