/*
 * Reads an archive held in memory: file data, a directory of fixed-size entries and a trailer at
 * the very end. OpenFromStream checks the checksum of what precedes the trailer, takes the
 * directory's place and count from the trailer and lets ReadDirectory fill FEntries. ExtractAll
 * then finds a target for each entry, and ExtractEntry unpacks, checks and writes it. The data
 * stay in FSource until ExtractAll finishes and drops them, so extracting again needs a new
 * OpenFromStream.
 */
#include "notificator/ZLBArchive.h"

#include "notificator/LinkFreeTarget.h"
#include "platform/core/AnsiText.h"
#include "platform/core/Exception.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>
#include <zlib.h>

namespace {

const char* const OpenName = "InstallStream";
constexpr int ExtractBlock = 4096;

[[noreturn]] void Fail(const QString& message)
{
    throw lw::Exception(message);
}

// Puts four bytes together lowest first, whatever the host's byte order or the pointer's
// alignment: the hex bytes 10 27 00 00 give 10000. The cast to uint8_t keeps bytes from 80 hex up
// from being sign-extended.
int32_t ReadInt32(const char* p)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | uint8_t(p[i]);
    return int32_t(v);
}

// A Pascal short string of 256 bytes: a length byte and up to 255 characters.
QString ShortString(const char* field)
{
    // The length byte is read as unsigned, so 200 is not taken for -56; at most 255 characters
    // follow, which stays inside the field.
    return lw::DecodeAnsi(field + 1, uint8_t(field[0]));
}

// A plain file name: not empty, no separator, no drive, no "." or "..", no NUL.
bool IsPlainName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() == 0)
            return false;
    return true;
}

// A relative folder path of plain names ("\" or "/" between them); empty is fine.
bool IsRelativePath(const QString& path, QStringList& parts)
{
    // "a\b" and "a//b" both give the parts a and b, while "\a" is refused. After a false answer,
    // parts may already hold the names before the bad one, so the caller must not use it.
    QString normal = path;
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (normal.startsWith(QLatin1Char('/')))
        return false;
    for (const QString& part : normal.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!IsPlainName(part))
            return false;
        parts.append(part);
    }
    return true;
}

// Inflates one zlib stream from data[0..size) into exactly `expected` bytes, handing
// them out in blocks; false when the stream is damaged or ends early. Never produces
// more than expected.
template <class Sink>
bool InflateExactly(const char* data, qint64 size, qint64 expected, Sink&& sink)
{
    // The zeroed structure has null allocator pointers, which makes zlib use its default ones, and
    // no input yet.
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    bool ok = true;
    qint64 consumed = 0;
    qint64 produced = 0;
    char out[ExtractBlock];
    int rc = Z_OK;
    while (ok && produced < expected) {
        if (zs.avail_in == 0 && consumed < size) {
            // zlib counts input in a uInt while size is 64 bits wide, so the input is fed in
            // pieces of at most 1 MiB.
            const qint64 chunk = std::min<qint64>(size - consumed, 1 << 20);
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data + consumed));
            zs.avail_in = uInt(chunk);
            consumed += chunk;
        }
        // The room offered is never more than what is still missing, which caps the output
        // whatever the stream holds. For 5000 expected bytes it is 4096, then 904.
        const qint64 want = std::min<qint64>(expected - produced, ExtractBlock);
        zs.next_out = reinterpret_cast<Bytef*>(out);
        zs.avail_out = uInt(want);
        rc = inflate(&zs, Z_NO_FLUSH);
        const qint64 got = want - zs.avail_out;
        if (got > 0) {
            produced += got;
            ok = sink(out, got, produced);
        }
        // A stream that ends too early also leaves here; the final comparison of produced with
        // expected catches it.
        if (rc == Z_STREAM_END)
            break;
        // A call that yields nothing when all input has been used means the stream was cut short.
        if (rc != Z_OK || (got == 0 && zs.avail_in == 0 && consumed >= size))
            ok = false;
    }
    inflateEnd(&zs);
    // With nothing expected the loop is not entered and the answer is true without looking at the
    // data, so empty files pass.
    return ok && produced == expected;
}

}  // namespace

uint32_t TZLBArchive::Crc32(const char* data, qint64 size, uint32_t crc)
{
    while (size > 0) {
        // Carrying crc from piece to piece gives the same result as one call over all the data;
        // ExtractEntry relies on that to check a file block by block.
        const uInt chunk = uInt(std::min<qint64>(size, 10240));
        crc = uint32_t(crc32(crc, reinterpret_cast<const Bytef*>(data), chunk));
        data += chunk;
        size -= chunk;
    }
    return crc;
}

bool TZLBArchive::OpenFromStream(const QByteArray& stream)
{
    CloseArchive();
    FSource = stream;
    FArchiveName = QString::fromLatin1(OpenName);
    const qint64 body = qint64(FSource.size()) - TrailerSize;
    // The size test comes first because it keeps the checksum from being read in front of a buffer
    // shorter than the trailer.
    if (body < 0 || Crc32(FSource.constData(), body) != uint32_t(ReadInt32(FSource.constData() + body))) {
        FSource.clear();
        FArchiveName.clear();
        Fail(QStringLiteral("The archive file appears to be corrupted"));
    }
    const char* trailer = FSource.constData() + body;
    // The checksum covers only what precedes the trailer, so these values are still unchecked
    // here; ReadDirectory tests them against the archive's size.
    FCount = ReadInt32(trailer + 4);
    FDirOffset = ReadInt32(trailer + 16);
    FDirCompressed = trailer[20] != 0;
    // Set before the directory is read, so that an OnArchiveOpened handler can already call
    // GetEntryCount and GetEntry, which refuse a closed archive.
    FOpen = true;
    try {
        ReadDirectory();
        if (OnArchiveOpened)
            OnArchiveOpened();
    } catch (...) {
        // An exception from the OnArchiveOpened handler ends up here as well and closes the
        // archive under the same message.
        CloseArchive();
        Fail(QStringLiteral("Unable to read archive file list"));
    }
    return true;
}

void TZLBArchive::ReadDirectory()
{
    const qint64 body = qint64(FSource.size()) - TrailerSize;
    // Multiplied in 64 bits, as a large FCount would overflow 32.
    const qint64 dirSize = qint64(FCount) * EntrySize;
    // The messages are left empty in this method because OpenFromStream replaces them with its
    // own.
    if (FCount < 0 || FDirOffset < 0 || FDirOffset > body)
        Fail(QString());
    QByteArray directory;
    if (FDirCompressed) {
        // Tested before reserve, so that a wrong count cannot ask for a huge allocation.
        if (dirSize > MaxCompressedDirectory)
            Fail(QString());
        directory.reserve(dirSize);
        // The packed length of the directory is not known here, so everything up to the trailer is
        // offered and inflating stops after dirSize bytes.
        const bool ok = InflateExactly(FSource.constData() + FDirOffset, body - FDirOffset, dirSize,
                                       [&](const char* data, qint64 size, qint64 produced) {
                                           directory.append(data, size);
                                           if (OnProgress)
                                               OnProgress(QStringLiteral("Extracting archive registry"),
                                                          int(produced * 100 / std::max<qint64>(dirSize, 1)));
                                           return true;
                                       });
        if (!ok && dirSize > 0)
            Fail(QString());
    } else {
        // mid() would quietly return less than asked for, and the loop below would then read past
        // the end of directory.
        if (FDirOffset + dirSize > body)
            Fail(QString());
        directory = FSource.mid(FDirOffset, dirSize);
    }
    FEntries.reserve(size_t(FCount));
    for (int i = 0; i < FCount; ++i) {
        const char* p = directory.constData() + qint64(i) * EntrySize;
        TZLBEntry entry;
        entry.Bytes = QByteArray(p, EntrySize);
        entry.FileName = ShortString(p);
        entry.FilePath = ShortString(p + 256);
        entry.Size = ReadInt32(p + 512);
        entry.Offset = ReadInt32(p + 520);
        entry.CRC = uint32_t(ReadInt32(p + 524));
        entry.Raw = p[528] != 0;
        // Size is the unpacked size, so only a raw entry can be measured against the archive:
        // offset 100 and size 50 need a body of at least 150 bytes. For a packed entry just the
        // start is checked here, and inflating finds a stream that is too short.
        const bool inside = entry.Size >= 0 && entry.Offset >= 0 && entry.Offset <= body
                            && (!entry.Raw || qint64(entry.Offset) + entry.Size <= body);
        if (!inside || !IsPlainName(entry.FileName))
            Fail(QString());
        FEntries.push_back(std::move(entry));
    }
}

int TZLBArchive::GetEntryCount() const
{
    if (!FOpen)
        Fail(QStringLiteral("No archive is currently open"));
    return int(FEntries.size());
}

void TZLBArchive::GetEntry(int index, TZLBEntry& entry) const
{
    // GetEntryCount also raises when no archive is open, so that case needs no test of its own.
    if (index < 0 || index >= GetEntryCount())
        Fail(QStringLiteral("Index out of bounds"));
    entry = FEntries[size_t(index)];
}

QString TZLBArchive::TargetDirectory(const QString& directory, const TZLBEntry& entry) const
{
    QString target = QDir::cleanPath(directory);
    // Without FExtractWithPath all entries go straight into the directory and their paths are not
    // looked at. With it, "sub\x" under /tmp/p gives /tmp/p/sub/x.
    if (FExtractWithPath) {
        QStringList parts;
        if (!IsRelativePath(entry.FilePath, parts))
            Fail(QStringLiteral("Unable to create destination path"));
        for (const QString& part : parts)
            target += QLatin1Char('/') + part;
    }
    return target;
}

void TZLBArchive::ExtractAll(const QString& directory)
{
    if (!FOpen)
        Fail(QStringLiteral("No archive is currently open"));
    for (int i = 0; i < int(FEntries.size()); ++i) {
        const TZLBEntry& entry = FEntries[size_t(i)];
        const QString target = TargetDirectory(directory, entry) + QLatin1Char('/') + entry.FileName;
        // The handler is asked only about a target that exists; without a handler the file is
        // replaced. A refusal leaves the existing file alone and moves on to the next entry.
        if (QFileInfo::exists(target) && OnReplaceFile) {
            bool replace = true;
            OnReplaceFile(target, replace);
            if (!replace)
                continue;
        }
        // Never through a link: a linked folder is refused, a link at the name replaced.
        if (!lw::notificator::PrepareLinkFreeTarget(QDir::cleanPath(directory), target))
            Fail(QStringLiteral("Unable to create destination path"));
        ExtractEntry(i, entry, target);
        if (OnFileExtracted)
            OnFileExtracted(QDir::cleanPath(directory) + QLatin1Char('/') + entry.FileName);
    }
    if (OnProgress)
        OnProgress(FArchiveName, 0);
    // Frees the archive's data; the entries can still be listed until CloseArchive.
    FSource.clear();
}

void TZLBArchive::ExtractEntry(int index, const TZLBEntry& entry, const QString& target)
{
    const QString corrupt = QStringLiteral("File (%1) is corrupt").arg(index);
    const qint64 body = qint64(FSource.size()) - TrailerSize;
    // The file appears only complete and checked: written aside, then renamed over the
    // target (no link stands there: the caller removed it, as QSaveFile would follow one).
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        Fail(corrupt);
    uint32_t crc = 0;
    bool ok = true;
    auto write = [&](const char* data, qint64 size, qint64 done) {
        // The checksum runs over the unpacked bytes, for raw and inflated entries alike.
        crc = Crc32(data, size, crc);
        if (file.write(data, size) != size)
            return false;
        if (OnProgress)
            OnProgress(QStringLiteral("Extracting %1").arg(entry.FileName), int(done * 100 / std::max<qint64>(entry.Size, 1)));
        return true;
    };
    // body is negative once ExtractAll has dropped the data, so an attempt to extract again is
    // reported as a corrupt file instead of reading an empty buffer.
    if (body < 0 || entry.Offset > body) {
        ok = false;
    } else if (entry.Raw) {
        if (qint64(entry.Offset) + entry.Size > body)
            ok = false;
        for (qint64 done = 0; ok && done < entry.Size;) {
            const qint64 chunk = std::min<qint64>(entry.Size - done, ExtractBlock);
            // done is raised first so that the progress includes this block, and the source
            // position takes the chunk off again. For 5000 bytes the blocks start at 0 and 4096,
            // with done at 4096 and 5000.
            done += chunk;
            ok = write(FSource.constData() + entry.Offset + done - chunk, chunk, done);
        }
    } else {
        ok = InflateExactly(FSource.constData() + entry.Offset, body - entry.Offset, entry.Size, write);
    }
    // With FCheckCRC off, an entry only has to yield its full size. On failure the partly written
    // file is discarded and an earlier target keeps its contents.
    if (!ok || (FCheckCRC && crc != entry.CRC)) {
        file.cancelWriting();
        Fail(corrupt);
    }
    if (!file.commit())
        Fail(corrupt);
}

void TZLBArchive::CloseArchive()
{
    // Works on a closed archive too, which OpenFromStream relies on when it starts. The extraction
    // settings and the handlers are left as they are.
    FEntries.clear();
    FSource.clear();
    FArchiveName.clear();
    FCount = 0;
    FDirOffset = 0;
    FDirCompressed = false;
    FOpen = false;
}
