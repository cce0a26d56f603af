#pragma once

#include <QString>
#include <QStringList>

namespace lw::errorreport {

// What a fatal signal left behind: one record file, read at the next start.
struct CrashRecord {
    QString Path;
    int Signal = 0;
    QString SignalName;
    QString Address;
    QString Version;
    QStringList Stack;   // return addresses, innermost first

    QString Message() const;
};

// The folder crash records go to: "crashes" below the configuration folder.
QString CrashFolder();

// From now on a segmentation fault, bus error, floating-point trap, illegal
// instruction or abort writes a record into folder (with async-signal-safe calls
// only) and ends the program as the signal would. Once per process.
void InstallCrashHandler(const QString& folder, const QString& version);

// The records of earlier runs in folder, oldest first; unreadable files are skipped.
QList<CrashRecord> ReadCrashRecords(const QString& folder);

}  // namespace lw::errorreport
