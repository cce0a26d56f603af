/*
 * Declares the mail sender, which copies its settings into fields on construction, so later
 * changes to the storage do not reach an existing object.
 */
#pragma once

#include "errorreport/communicators/EZERCommunicator.h"

#include <QStringList>

// Mails the report package as the attachment "ErrorReport.file".
class TEZERMailCommunicator : public TEZERCommunicator {
public:
    explicit TEZERMailCommunicator(const TEZERSettingsStorage& storage);

    int Send(const QString& text) override;
    int SendStream(const QByteArray& stream) override;

private:
    QStringList FTo;
    QString FFrom;
    QString FHost;
    // Kept as text; SendStream converts it at each send.
    QString FPort;
    QString FUserName;
    QString FPassword;
    bool FAuthentication;
};
