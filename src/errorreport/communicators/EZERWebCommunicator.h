#pragma once

#include "errorreport/communicators/EZERCommunicator.h"

// POSTs the report package to "WebHost"; the reply "0" is sent, "1" already fixed.
class TEZERWebCommunicator : public TEZERCommunicator {
public:
    explicit TEZERWebCommunicator(const TEZERSettingsStorage& storage);

    int Send(const QString& text) override;
    int SendStream(const QByteArray& stream) override;

private:
    QString FWebHost;
};
