/*
 * Writes each report as plain XML into a folder, under a name built from the local date and time.
 * SendStream settles the folder, then tries numbered names until one is free, so an earlier report
 * is not overwritten. Unlike the senders that use the network, it does not ask about the offline
 * setting.
 */
#include "errorreport/communicators/EZERFileCommunicator.h"

#include "errorreport/settings/EZERSettingsStorage.h"
#include "platform/core/ProgramInfo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

namespace {

// Separators, and anything a file name cannot hold, become "_".
QString Parts(const QString& text)
{
    // A whole run of unsuitable characters becomes a single "_": "12:30:05" turns into "12_30_05".
    // Without the Unicode option \w covers ASCII only, so accented letters are replaced too.
    static const QRegularExpression unsafe(QStringLiteral("[^\\w ]+"));
    return QString(text).replace(unsafe, QStringLiteral("_")).trimmed();
}

}  // namespace

TEZERFileCommunicator::TEZERFileCommunicator(const TEZERSettingsStorage& storage)
    : TEZERCommunicator(storage), FDirectory(storage.Read("BugDir"))
{
}

QString TEZERFileCommunicator::DefaultDirectory()
{
    return lw::ProgramDir() + "/Error";
}

QString TEZERFileCommunicator::FileName(const QDateTime& time, int copy)
{
    const QLocale locale;
    // The long time format without its time-zone part.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // Takes the blanks around the zone away with it: "h:mm:ss AP t" becomes "h:mm:ss AP".
    timeFormat.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
    const QString name = Parts(locale.toString(time.date(), QLocale::ShortFormat)) + " " +
                         Parts(locale.toString(time.time(), timeFormat.trimmed()));
    return copy > 1 ? QStringLiteral("%1 (%2).xml").arg(name).arg(copy) : name + ".xml";
}

int TEZERFileCommunicator::Send(const QString& text)
{
    return SendStream(text.toUtf8());
}

int TEZERFileCommunicator::SendStream(const QByteArray& stream)
{
    const QString directory = FDirectory.isEmpty() ? DefaultDirectory() : FDirectory;
    QDir dir(directory);
    // mkdir creates only the last folder of the path, so a missing parent ends in Failed.
    if (!dir.exists() && !QDir().mkdir(directory))
        return Failed;
    // Taken once before the loop, so that the tries differ only in their copy number.
    const QDateTime now = QDateTime::currentDateTime();
    for (int copy = 1; copy < 1000; ++copy) {
        QFile file(dir.filePath(FileName(now, copy)));
        // NewOnly makes the open fail when the file exists; check and creation are one step, so
        // two programs cannot both take the same name.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            const bool written = file.write(stream) == stream.size() && file.flush();
            file.close();
            if (!written) {
                // A partly written report, for instance on a full disk, is removed rather than
                // left looking complete.
                file.remove();
                return Failed;
            }
            return Sent;
        }
        if (!file.exists())
            return Failed;  // not a clash: the folder refuses the file
    }
    return Failed;
}
