/*
 * Unpacks an update package into a private temporary folder and builds the list of files its
 * manifest names. The constructor makes the folder; LoadPackage extracts the archive into it,
 * reads inf.xml and hands each entry to AddFile, which checks it and works out where its unpacked
 * file lies. The destructor removes the folder again, so the source paths hold only as long as the
 * TUpdate lives.
 */
#include "notificator/Update.h"

#include "platform/core/AnsiText.h"
#include "notificator/IncorrectFile.h"
#include "notificator/ZLBArchive.h"
#include "platform/core/Exception.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <pugixml.hpp>
#include <unistd.h>

namespace lw::notificator {

namespace {

int RemoveEntry(const char* path, const struct stat*, int flag, struct FTW*)
{
    // FTW_PHYS: links are removed themselves, never followed.
    if (flag == FTW_DP || flag == FTW_D)
        ::rmdir(path);
    else
        ::unlink(path);
    return 0;  // keep going; the caller checks what stayed
}

}  // namespace

bool RemoveTree(const QString& path)
{
    if (path.isEmpty())
        return true;
    // FTW_DEPTH below visits a folder's contents before the folder itself, which is needed because
    // rmdir removes only empty folders. The 16 limits how many directories nftw keeps open at
    // once.
    const QByteArray native = QFile::encodeName(path);
    ::nftw(native.constData(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    struct stat st;
    // Success is judged by what is left, so a path that never existed answers true. lstat also
    // sees a dangling link that stayed, where stat would report nothing.
    return ::lstat(native.constData(), &st) != 0;
}

}  // namespace lw::notificator

TUpdate::TUpdate()
{
    // A private folder of our own (0700, unpredictable name), not a guessable name in /tmp.
    QByteArray pattern = QFile::encodeName(QDir::tempPath() + QStringLiteral("/LWInstallTempXXXXXX"));
    // mkdtemp replaces the X characters in the buffer itself, so pattern holds the real folder
    // name afterwards.
    if (!::mkdtemp(pattern.data()))
        throw lw::Exception(QStringLiteral("Cannot create the temporary install folder: %1")
                                .arg(QString::fromLocal8Bit(std::strerror(errno))));
    FTempDir = QFile::decodeName(pattern);
}

TUpdate::~TUpdate()
{
    lw::notificator::RemoveTree(FTempDir);
}

void TUpdate::RemoveFile(int index)
{
    // Here only for its range check: at() throws for a bad index, a negative one included, while
    // erase would not notice.
    FFiles.at(size_t(index));
    FFiles.erase(FFiles.begin() + index);
}

void TUpdate::AddFile(std::unique_ptr<TFile> file)
{
    if (file->Type.isEmpty())
        throw EIncorrectFile(QStringLiteral("Type is not defined"));
    if (file->Path.isEmpty())
        throw EIncorrectFile(QStringLiteral("Update path is not defined"));
    // The unpacked file, confined to the package's folder.
    QString relative = file->Path;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Leading and doubled separators vanish here, so "\bin\app.exe" becomes bin/app.exe below the
    // package's folder instead of an absolute path.
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts)
        if (part == QLatin1String("..") || part.contains(QLatin1Char(':')))
            throw EIncorrectFile(QStringLiteral("Update path is not valid: %1").arg(file->Path));
    // Reached by a Path made of separators only, such as "/", which is not empty but names no
    // file.
    if (parts.isEmpty())
        throw EIncorrectFile(QStringLiteral("Update path is not valid: %1").arg(file->Path));
    file->SourcePath = FTempDir + QLatin1Char('/') + parts.join(QLatin1Char('/'));
    const QString path = file->Path;
    // All checks come before this point, so a refused entry leaves the list as it was.
    std::erase_if(FFiles, [&](const std::unique_ptr<TFile>& f) { return f->Path == path; });
    FFiles.push_back(std::move(file));
}

void TUpdate::LoadPackage(const QString& fileName)
{
    QFile package(fileName);
    if (!package.open(QIODevice::ReadOnly))
        throw lw::Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, package.errorString()));
    const QByteArray bytes = package.readAll();
    package.close();
    {
        // A damaged archive raises here, before a manifest is looked for.
        TZLBArchive archive;
        archive.OpenFromStream(bytes);
        archive.ExtractAll(FTempDir);
        archive.CloseArchive();
    }

    QFile manifestFile(FTempDir + QStringLiteral("/inf.xml"));
    if (!manifestFile.open(QIODevice::ReadOnly))
        throw lw::Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(manifestFile.fileName(), manifestFile.errorString()));
    // The manifest is decoded as ANSI text and handed on as UTF-8. The parser is told so
    // explicitly, so an encoding named in the XML declaration has no effect.
    const QByteArray text = lw::DecodeAnsi(manifestFile.readAll()).toUtf8();
    pugi::xml_document manifest;
    const pugi::xml_parse_result parsed = manifest.load_buffer(text.constData(), size_t(text.size()),
                                                                pugi::parse_default, pugi::encoding_utf8);
    const pugi::xml_node root = manifest.document_element();
    if (!parsed || !root)
        throw lw::Exception(QStringLiteral("The update manifest is not valid XML: %1").arg(QString::fromUtf8(parsed.description())));
    FVersion.Parse(QString::fromUtf8(root.attribute("version").value()));
    for (const pugi::xml_node entry : root.children("file")) {
        auto file = std::make_unique<TFile>();
        // An entry without this attribute keeps the version a new TFile starts with.
        if (const pugi::xml_attribute version = entry.attribute("version"))
            file->Version.Parse(QString::fromUtf8(version.value()));
        // A missing attribute reads as an empty string. AddFile refuses that for the type and the
        // path, but an empty installpath passes.
        file->Type = QString::fromUtf8(entry.attribute("type").value());
        file->InstallPath = QString::fromUtf8(entry.attribute("installpath").value());
        file->Path = QString::fromUtf8(entry.attribute("path").value());
        AddFile(std::move(file));
    }
}
