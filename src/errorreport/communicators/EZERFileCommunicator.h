#pragma once

#include "errorreport/communicators/EZERCommunicator.h"

#include <QDateTime>

// Saves the report XML (not the package) as a file in "BugDir", named after
// the current date and time; a second report in the same second gets " (2)".
class TEZERFileCommunicator : public TEZERCommunicator {
public:
    explicit TEZERFileCommunicator(const TEZERSettingsStorage& storage);

    int Send(const QString& text) override;
    int SendStream(const QByteArray& stream) override;

    // "<program folder>/Error"
    static QString DefaultDirectory();
    // The file name for a report made at that time, without the directory.
    static QString FileName(const QDateTime& time, int copy = 1);

private:
    QString FDirectory;
};
