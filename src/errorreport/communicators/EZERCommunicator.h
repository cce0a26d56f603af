#pragma once

#include <QByteArray>
#include <QString>

class TEZERSettingsStorage;

// A sender of error reports. Results: 0 sent, 1 failed, 2 the receiver says the
// bug is fixed in a later version.
class TEZERCommunicator {
public:
    enum Result { Sent = 0, Failed = 1, AlreadyFixed = 2 };

    explicit TEZERCommunicator(const TEZERSettingsStorage& storage) : FStorage(storage) {}
    virtual ~TEZERCommunicator() = default;

    // Sends the report text (packing it first where the sender sends packages).
    virtual int Send(const QString& text) = 0;
    virtual int SendStream(const QByteArray& stream) = 0;

    // True when sending must not go on: the user's "work offline" setting is on
    // and, asked, the user chose to stay offline.
    static bool IsOffline();

protected:
    // The report package for the text, with window pictures when "SendScreenShots" is on.
    QByteArray Package(const QString& text) const;

    const TEZERSettingsStorage& FStorage;
};
