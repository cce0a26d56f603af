/*
 * Applies the entries of an update package in manifest order and records in the server registry
 * which version the database has reached. ApplyUpdate decides by version and type whether an entry
 * runs, then either copies a file below the program folder or runs a SQL script. A script runs
 * batch by batch inside one transaction, which also takes in the version write. The first failure
 * is logged and ends the installation, while entries finished before it stay installed.
 */
#include "notificator/Installer.h"

#include "notificator/File.h"
#include "notificator/LinkFreeTarget.h"
#include "notificator/ServiceLog.h"
#include "notificator/SqlBatches.h"
#include "notificator/Update.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/settings/EzRegistry.h"
#include "platform/core/Exception.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "platform/registry/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using lw::notificator::Log;
using lw::notificator::LogLevel;

namespace {

const char* const VersionKey = "SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\Settings\\Version";
const char* const Placeholder = "{$lwinstalldir}";
// SQLite's extended result code for a primary key conflict; its message has none of the wordings
// IsTolerated looks for, so the code is compared instead.
constexpr int SqliteConstraintPrimaryKey = 1555;

void WriteVersion(TEzRegistry& registry, const TVersionInfo& version)
{
    registry.WriteValue(QStringLiteral("Major"), version.Major);
    registry.WriteValue(QStringLiteral("Minor"), version.Minor);
    registry.WriteValue(QStringLiteral("Release"), version.Release);
    registry.WriteValue(QStringLiteral("Build"), version.Build);
}

int ReadInt(TEzRegistry& registry, const QString& name)
{
    Variant value = Variant::Null();
    registry.ReadValue(name, value);
    // An empty or Null value counts as 0, so a partly filled key still gives a version.
    return value.IsEmptyOrNull() ? 0 : value.ToInt();
}

QString FileNamePart(const QString& path)
{
    QString normal = path;
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Without a separator lastIndexOf gives -1 and the whole text is the name; "bin\app.dll" gives
    // "app.dll".
    return normal.mid(normal.lastIndexOf(QLatin1Char('/')) + 1);
}

}  // namespace

void TInstaller::ApplyUpdate(TUpdate& update, const QString& typeFilter)
{
    if (!FConnection)
        throw lw::Exception(QStringLiteral("The installer has no connection"));
    TEZDataProvider provider(*FConnection);
    TEzRegistry registry(&provider);
    registry.SetRootKey(QStringLiteral("HKEY_SERVER"));
    const QString versionKey = QString::fromLatin1(VersionKey);
    if (!registry.KeyExists(versionKey)) {
        registry.OpenKey(versionKey, true);
        WriteVersion(registry, TVersionInfo());
    }
    if (!registry.OpenKey(versionKey, false))
        throw lw::Exception(QStringLiteral("Cannot open the database version key"));
    const TVersionInfo reference(ReadInt(registry, QStringLiteral("Major")), ReadInt(registry, QStringLiteral("Minor")),
                                 ReadInt(registry, QStringLiteral("Release")), ReadInt(registry, QStringLiteral("Build")));
    TVersionInfo recorded = reference;
    for (int i = 0; i < update.GetCount(); ++i) {
        const TFile& file = update.GetFile(i);
        // Called before the version tests, so the listener also hears of entries that are then
        // skipped.
        if (OnFile)
            OnFile(*this, file);
        if (TVersionInfo::IsLess(file.Version, reference))
            continue;
        if (file.Version.IsEqual(reference) && file.Type != typeFilter && typeFilter != QLatin1String("any"))
            continue;
        // The version is written only when it rises, so a later entry with a lower number cannot
        // set it back.
        const bool raises = TVersionInfo::IsLess(recorded, file.Version);
        auto record = [&] {
            if (raises)
                WriteVersion(registry, file.Version);
        };
        try {
            // A script's version is written in its own transaction: a crash between the two
            // can neither lose the version nor run the script twice.
            if (file.Type == QLatin1String("SQL")) {
                RunSqlScript(update.SourcePath(i), record);
            } else {
                InstallFile(file, update.SourcePath(i));
                // For a copied file the version follows the copy, so a failed copy does not raise
                // it.
                record();
            }
        } catch (const lw::Exception& e) {
            Log(LogLevel::Error, QStringLiteral("Update entry \"%1\" (%2) failed; installation stopped: %3")
                                     .arg(file.Path, file.Version.Text(), e.Message()));
            throw;
        }
        if (raises)
            recorded = file.Version;
        Log(LogLevel::Info, QStringLiteral("Installed update entry \"%1\" (%2)").arg(file.Path, file.Version.Text()));
    }
}

QString TInstaller::CopyTarget(const QString& installPath, const QString& lwDirectory)
{
    QString target = installPath;
    // The placeholder counts only at the start of the path and in upper or lower case: with the
    // folder "C:/LW", "{$LWInstallDir}\Reports" becomes "C:/LW/Reports".
    if (installPath.left(int(strlen(Placeholder))).toLower() == QLatin1String(Placeholder))
        target = lwDirectory + installPath.mid(int(strlen(Placeholder)));
    target.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString base = QDir::cleanPath(lwDirectory);
    // Without an absolute base folder the comparison below would have nothing firm to measure the
    // target against.
    if (lwDirectory.isEmpty() || !QDir::isAbsolutePath(base))
        throw lw::Exception(QStringLiteral("\"LW Directory\" is not set to an absolute folder; \"%1\" is not copied").arg(installPath));
    const QString cleaned = QDir::cleanPath(target);
    // The closing slash keeps "C:/LW2" from passing as a folder inside "C:/LW"; a root such as
    // "C:/" already has it.
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    // The parts are tested before cleaning, because cleanPath resolves "..". So "C:/LW/a/../b" is
    // refused although it ends up inside; the base folder itself is allowed.
    if (target.split(QLatin1Char('/')).contains(QLatin1String("..")) || (cleaned != base && !cleaned.startsWith(prefix)))
        throw lw::Exception(QStringLiteral("Install path \"%1\" lies outside \"LW Directory\"").arg(installPath));
    return cleaned;
}

void TInstaller::InstallFile(const TFile& file, const QString& source)
{
    if (file.Type == QLatin1String("copy")) {
        const QString lwDirectory = lw::registry::ProgramDirFromRegistry();
        const QString directory = CopyTarget(file.InstallPath, lwDirectory);
        // Only the file name is taken from the package path; the folder comes from the install
        // path alone.
        const QString target = directory + QLatin1Char('/') + FileNamePart(file.Path);
        // Never through a link: the package's bytes would land wherever it points.
        if (!lw::notificator::PrepareLinkFreeTarget(QDir::cleanPath(lwDirectory), target))
            throw lw::Exception(QStringLiteral("Cannot copy \"%1\" to \"%2\": a symbolic link or another file stands in the way")
                                    .arg(file.Path, target));
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            throw lw::Exception(QStringLiteral("Cannot copy \"%1\": %2").arg(file.Path, in.errorString()));
        // Written aside and renamed, so a failed copy leaves the target as it was.
        QSaveFile out(target);
        // The target is replaced only by commit, which is reached only when opening and writing
        // have succeeded.
        if (!out.open(QIODevice::WriteOnly) || out.write(in.readAll()) < 0 || !out.commit())
            throw lw::Exception(QStringLiteral("Cannot copy \"%1\" to \"%2\": %3").arg(file.Path, target, out.errorString()));
    } else if (file.Type == QLatin1String("SQL")) {
        RunSqlScript(source);
    }
}

bool TInstaller::IsTolerated(const lw::db::DatabaseError& error)
{
    // These errors say that the object or row is already there, as when a script meets a database
    // that has part of its changes.
    const QString message = error.Message();
    return message.contains(QLatin1String("There is already an")) || message.contains(QLatin1String("already exists"))
           || message.contains(QLatin1String("Violation of PRIMARY KEY constraint"))
           || error.NativeError() == SqliteConstraintPrimaryKey;
}

void TInstaller::RunSqlScript(const QString& fileName, const std::function<void()>& beforeCommit)
{
    if (!FConnection)
        throw lw::Exception(QStringLiteral("The installer has no connection"));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw lw::Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    // Every line ends with CR LF, so a "go" on the last line still counts.
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // Text ending in a line feed splits into one empty piece too many: "go\n" gives "go" and "",
    // and the latter would add a blank line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QString text;
    for (QString& line : lines) {
        // Files with CR LF and with bare LF line ends thus give the same script text.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        text += line + QLatin1String("\r\n");
    }
    const QString name = QFileInfo(fileName).fileName();
    const lw::notificator::SqlBatches batches = lw::notificator::SplitSqlBatches(text);
    // The script runs inside our transaction; one that ends or opens its own would
    // commit or undo it half-way.
    for (const QString& batch : batches.Batches) {
        // All batches are examined before the first one runs, so a refused script has changed
        // nothing in the database.
        const QString control = lw::notificator::TransactionStatement(batch);
        if (!control.isEmpty()) {
            LogBatchError(QStringLiteral("EInstallError"),
                          QStringLiteral("%1 holds \"%2\", which cannot run inside the update's transaction").arg(name, control));
            throw lw::Exception(QStringLiteral("%1 manages its own transaction (\"%2\") and is not run").arg(name, control));
        }
    }

    FConnection->BeginTrans();
    try {
        for (qsizetype i = 0; i < batches.Batches.size(); ++i)
            RunBatch(batches.Batches[i], name, int(i) + 1);
        // The callback works while the transaction is still open, so what it writes over this
        // connection is committed or undone together with the batches. An exception from it undoes
        // the whole script.
        if (beforeCommit)
            beforeCommit();
        FConnection->CommitTrans();
    } catch (...) {
        RollbackQuietly();
        throw;
    }
    // This is only a warning: the batches before that text are already committed and the script
    // counts as run.
    if (!batches.Rest.trimmed().isEmpty())
        Log(LogLevel::Warning, QStringLiteral("%1: the text after the last \"go\" is not executed").arg(name));
}

void TInstaller::RunBatch(const QString& batch, const QString& scriptName, int number)
{
    // Its own savepoint, so a tolerated error undoes this batch and nothing before it.
    FConnection->BeginTrans();
    try {
        lw::db::TraceEntry entry;
        entry.Text = batch;
        FConnection->ExecuteText(entry, batch, FConnection->CommandTimeout());
        FConnection->CommitTrans();
        return;
    } catch (const lw::db::DatabaseError& e) {
        RollbackQuietly();
        // A tolerated error is not logged, and the caller goes on with the next batch as if this
        // one had succeeded.
        if (IsTolerated(e))
            return;
        LogBatchError(QStringLiteral("OleException"), e.Message());
        // The new exception adds the batch number, counted from 1, and the script's name; it makes
        // RunSqlScript undo the batches before this one as well.
        throw lw::Exception(QStringLiteral("Batch %1 of %2 failed: %3").arg(number).arg(scriptName, e.Message()));
    } catch (const lw::Exception& e) {
        RollbackQuietly();
        LogBatchError(e.ClassName(), e.Message());
        throw;
    }
}

void TInstaller::RollbackQuietly()
{
    try {
        // This runs inside catch blocks, so a failing rollback is only logged; the error that led
        // here stays the one reported.
        FConnection->RollbackTrans();
    } catch (const lw::Exception& e) {
        Log(LogLevel::Error, QStringLiteral("Rolling back the update failed: %1").arg(e.Message()));
    }
}

void TInstaller::LogBatchError(const QString& className, const QString& message)
{
    Log(LogLevel::Error, QStringLiteral("SQL batch failed: %1: %2").arg(className, message));
    // The service log gets each error, the separate file only when a name is set; there an empty
    // line closes each entry.
    if (!FLogFileName.isEmpty()) {
        AppendLogLine(FLogFileName, className);
        AppendLogLine(FLogFileName, message);
        AppendLogLine(FLogFileName, QString());
    }
}

void AppendLogLine(const QString& fileName, const QString& line)
{
    QFile file(fileName);
    // Append mode creates a missing file. If it cannot be opened the line is dropped without an
    // error, so a logging problem does not replace the failure being reported.
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write((line + QLatin1Char('\n')).toUtf8());
}
