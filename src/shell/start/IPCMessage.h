#pragma once

#include <QList>
#include <QPair>
#include <QString>

class TIPCConnector;
class TManage;

// The instance messages: <OstrelMessage sender="S"><command name="N" instance="I">
// <param name="P" value="V"/></command></OstrelMessage>.
struct TIPCMessage {
    QString Sender;
    QString Name;
    QString Instance;
    QList<QPair<QString, QString>> Params;

    QString ToXml() const;
    // False for a text that is not such a message (no root or no command).
    static bool Parse(const QString& text, TIPCMessage& message);
    // The value of the last param of that name (exact); empty when none. A param
    // without a name matches no name.
    QString Param(const QString& name) const;
};

// Runs a received message: "close" and "activate" (exact), "show" (any case) with the
// instance "Page", "CheckRegister", "MasterTransactionLedger" or "ARAgingSummary"
// (exact). Anything else, or a text that is not such a message, is ignored. Raises what
// a command's window raises.
void ProcessIPCMessage(TIPCConnector* connector, const QString& text, TManage* manage);
