/*
 * Builds archives in memory: the entries' data, then the directory, then a 36-byte trailer. Data
 * and directory grow side by side, so the current length of the data is the next entry's offset.
 * The trailer CRC is computed last, over everything before it.
 */
#include "ArchiveWriter.h"

#include <zlib.h>

namespace {

void PutInt32(QByteArray& out, qsizetype at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = char((value >> (8 * i)) & 0xff);
}

void PutShortString(QByteArray& out, qsizetype at, const QByteArray& text)
{
    // The length takes one byte, so the text may have at most 255.
    out[at] = char(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        out[at + 1 + i] = text[i];
}

}  // namespace

QByteArray ZlibCompress(const QByteArray& data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
              uLong(data.size()), Z_BEST_COMPRESSION);
    // compress2 has replaced the upper bound in size with the real length.
    out.resize(qsizetype(size));
    return out;
}

QByteArray TestArchive::Build() const
{
    QByteArray body;
    QByteArray directory;
    for (const TestEntry& e : Entries) {
        // An override of the bytes wins over both raw and compressed storage; size and CRC still
        // come from Data.
        const QByteArray stored = e.Stored ? *e.Stored : e.Raw ? e.Data : ZlibCompress(e.Data);
        QByteArray entry(532, '\0');
        PutShortString(entry, 0, e.Name);
        PutShortString(entry, 256, e.Path);
        PutInt32(entry, 512, uint32_t(e.Size.value_or(int32_t(e.Data.size()))));
        PutInt32(entry, 520, uint32_t(e.Offset.value_or(int32_t(body.size()))));
        PutInt32(entry, 524, e.Crc.value_or(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(e.Data.constData()), uInt(e.Data.size())))));
        entry[528] = e.Raw ? 1 : 0;
        directory += entry;
        body += stored;
    }
    // Must be read before the directory is appended.
    const int32_t dirOffset = DirOffset.value_or(int32_t(body.size()));
    body += CompressedDirectory ? ZlibCompress(directory) : directory;
    QByteArray trailer(36, '\0');
    PutInt32(trailer, 0, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
    PutInt32(trailer, 4, uint32_t(Count.value_or(int32_t(Entries.size()))));
    PutInt32(trailer, 16, uint32_t(dirOffset));
    trailer[20] = CompressedDirectory ? 1 : 0;
    return body + trailer;
}
