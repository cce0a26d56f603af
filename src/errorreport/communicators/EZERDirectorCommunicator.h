#pragma once

#include "errorreport/communicators/EZERCommunicator.h"
#include "platform/net/RoutingClient.h"

// Sends the report package to the message-routing server's method
// "fillDatabase". Its location, service, port, login and password come from
// HKEY_LOCAL_MACHINE "SOFTWARE\Brindlecote, Inc.\Ostrel Tolvane\Vorlan" (the
// password from the secret store); nothing is built in.
class TEZERDirectorCommunicator : public TEZERCommunicator {
public:
    static inline const QString VorlanKey = QStringLiteral("\\SOFTWARE\\Brindlecote, Inc.\\Ostrel Tolvane\\Vorlan");

    // Raises when the client cannot be set up (no valid location).
    explicit TEZERDirectorCommunicator(const TEZERSettingsStorage& storage);

    int Send(const QString& text) override;
    // Raises when the server cannot be asked or answers with an error.
    int SendStream(const QByteArray& stream) override;

private:
    lw::net::RoutingClient FClient;
};
