#pragma once

#include "ArchiveWriter.h"

#include "news/VersionInfo.h"
#include "notificator/ServiceLog.h"
#include "platform/db/Connection.h"
#include "support/core/Assertions.h"
#include "support/db/TestDatabase.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>

class TEZDataProvider;

// A fresh in-memory accounting database (optionally with the recorded version key),
// a private "LW Directory", a cleaned "Web Notificator" key and the service log
// captured for the test.
class NotificatorTest : public lw::test::DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the database; withVersionKey writes "Settings\Version" as version.
    void OpenDatabase(bool withVersionKey, const TVersionInfo& version = TVersionInfo(1, 0, 0, 0));

    std::optional<TVersionInfo> RecordedVersion();   // nullopt when the key is missing
    // A value of the database-held registry under HKEY_SERVER.
    void WriteServerValue(const QString& key, const QString& name, const Variant& value);
    Variant ReadServerValue(const QString& key, const QString& name);
    bool TableExists(const QString& table);

    QString LWDirectory() const { return FLWDir.path(); }
    QString Scratch() const { return FScratch.path(); }

    // The log lines of a level so far.
    QStringList Logged(lw::notificator::LogLevel level) const;

    // An update package: the manifest "inf.xml" and the named files.
    static QByteArray Package(const QByteArray& manifest, const QList<QPair<QByteArray, QByteArray>>& files);
    QString WritePackage(const QString& path, const QByteArray& bytes) const;

private:
    QTemporaryDir FLWDir;
    QTemporaryDir FScratch;
    QList<QPair<lw::notificator::LogLevel, QString>> FLog;
    lw::notificator::LogSink FPreviousSink;
};

// Clears the machine registry's notificator key and the secrets the service reads.
void ClearServiceRegistry();
