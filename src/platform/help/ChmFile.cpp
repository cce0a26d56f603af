/*
 * Reads streams out of a compiled help file through chmlib and takes "mk:" addresses apart. The
 * constructor either ends with an open handle or throws, so the other methods use FHandle without
 * testing it, and the destructor closes it. Contains and Read pass the caller's spelling through
 * StreamPath before chmlib looks it up. ChmAddress::Parse does a similar clean-up on text alone
 * and opens nothing.
 */
#include "platform/help/ChmFile.h"

#include "platform/core/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chm_lib.h>

namespace lw::help {

namespace {

// Brings a stream name to the absolute form chmlib looks up: "company\a.html" becomes
// "/company/a.html", and an empty name becomes "/".
QByteArray StreamPath(const QString& stream)
{
    QString path = stream;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // One replace pass can leave a pair behind ("///" turns into "//"), so it repeats until none
    // is left.
    while (path.contains(QLatin1String("//")))
        path.replace(QLatin1String("//"), QLatin1String("/"));
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    return path.toUtf8();
}

// The search for a second slash starts at index 1: "/toc.hhc" has none and is kept, "/images/" is
// dropped. The size test comes first so that path[1] exists when it is read.
int CollectTopLevel(chmFile*, chmUnitInfo* ui, void* context)
{
    const QString path = QString::fromUtf8(ui->path);
    // "/name" only: no folder, no "::"-system or "#"/"$" internal stream.
    if (path.size() > 1 && path.indexOf(QLatin1Char('/'), 1) < 0 && path[1] != QLatin1Char('#') &&
        path[1] != QLatin1Char('$'))
        static_cast<QStringList*>(context)->append(path);
    return CHM_ENUMERATOR_CONTINUE;
}

}  // namespace

ChmFile::ChmFile(const QString& path) : FPath(path)
{
    if (!QFileInfo(path).isFile())
        Fail(QStringLiteral("the file does not exist"));
    FHandle = chm_open(QFile::encodeName(path).constData());
    // Throwing here skips the destructor, which is harmless because there is no handle to close
    // yet.
    if (!FHandle)
        Fail(QStringLiteral("it is not a readable compiled help file"));
}

ChmFile::~ChmFile()
{
    if (FHandle)
        chm_close(FHandle);
}

void ChmFile::Fail(const QString& what) const
{
    throw Exception(QStringLiteral("Cannot read the help file \"%1\": %2").arg(FPath, what));
}

QStringList ChmFile::TopLevelEntries() const
{
    QStringList names;
    if (!chm_enumerate(FHandle, CHM_ENUMERATE_ALL, CollectTopLevel, &names))
        Fail(QStringLiteral("its directory cannot be read"));
    return names;
}

bool ChmFile::Contains(const QString& stream) const
{
    chmUnitInfo ui{};
    return chm_resolve_object(FHandle, StreamPath(stream).constData(), &ui) == CHM_RESOLVE_SUCCESS;
}

QByteArray ChmFile::Read(const QString& stream) const
{
    chmUnitInfo ui{};
    if (chm_resolve_object(FHandle, StreamPath(stream).constData(), &ui) != CHM_RESOLVE_SUCCESS)
        Fail(QStringLiteral("it holds no \"%1\"").arg(stream));
    QByteArray data;
    // A damaged directory may claim any length: read in blocks and stop where chmlib does.
    constexpr LONGUINT64 Block = 64 * 1024;
    QByteArray block(int(Block), Qt::Uninitialized);
    // A stream of 150000 bytes is read as 65536, 65536 and 18928. An empty stream skips the loop
    // and gives an empty array.
    for (LONGUINT64 offset = 0; offset < ui.length;) {
        const LONGUINT64 want = std::min(Block, ui.length - offset);
        const LONGINT64 got =
            chm_retrieve_object(FHandle, &ui, reinterpret_cast<unsigned char*>(block.data()), offset, LONGINT64(want));
        // The loop runs only while bytes are still owed, so zero counts as damage too; accepting
        // it would loop forever.
        if (got <= 0)
            Fail(QStringLiteral("\"%1\" is damaged").arg(stream));
        data.append(block.constData(), qsizetype(got));
        // Advances by what was delivered, not by what was asked for, so a short read continues at
        // the right place.
        offset += LONGUINT64(got);
    }
    return data;
}

ChmAddress ChmAddress::Parse(const QString& address)
{
    static const QString Prefix = QStringLiteral("mk:@MSITStore:");
    ChmAddress result;
    if (!address.startsWith(Prefix, Qt::CaseInsensitive))
        return result;
    QString rest = address.mid(Prefix.size());
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The first "::" splits the address: "mk:@MSITStore:C:\a.chm::/x.html#top" gives File
    // "C:/a.chm", Stream "/x.html" and Anchor "top". Without a "::" everything is the file and the
    // stream becomes "/".
    const qsizetype separator = rest.indexOf(QLatin1String("::"));
    QString file = separator < 0 ? rest : rest.left(separator);
    QString stream = separator < 0 ? QString() : rest.mid(separator + 2);
    // The anchor is looked for after the split, so a "#" in the file's own path stays part of
    // File.
    const qsizetype hash = stream.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        result.Anchor = stream.mid(hash + 1);
        stream.truncate(hash);
    }
    while (file.contains(QLatin1String("//")))
        file.replace(QLatin1String("//"), QLatin1String("/"));
    while (stream.contains(QLatin1String("//")))
        stream.replace(QLatin1String("//"), QLatin1String("/"));
    if (!stream.startsWith(QLatin1Char('/')))
        stream.prepend(QLatin1Char('/'));
    result.File = file;
    result.Stream = stream;
    return result;
}

}  // namespace lw::help
