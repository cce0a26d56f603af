#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// One directory entry of an update archive (532 bytes on disk), decoded.
struct TZLBEntry {
    QString FileName;        // Windows-1252 on disk
    QString FilePath;
    int32_t Size = 0;        // uncompressed
    int32_t Offset = 0;      // of the file's data from the start of the archive
    uint32_t CRC = 0;        // CRC-32 of the uncompressed bytes
    bool Raw = false;        // stored as plain bytes, else one zlib stream
    QByteArray Bytes;        // the 532 bytes as stored
};

// Reader of the update archive format: file data, a directory of 532-byte
// entries (raw or one zlib stream) and a 36-byte trailer with the CRC-32 of
// everything before it. Everything taken from the archive is checked: counts,
// offsets and sizes must lie inside it, names must be plain file names, and an
// entry never writes more than its declared size nor outside the target folder.
// Failures raise lw::Exception with the archive's messages.
class TZLBArchive {
public:
    static constexpr int EntrySize = 532;
    static constexpr int TrailerSize = 36;
    // A compressed directory may not inflate beyond this.
    static constexpr qint64 MaxCompressedDirectory = 64 * 1024 * 1024;

    TZLBArchive() = default;
    ~TZLBArchive() { CloseArchive(); }
    TZLBArchive(const TZLBArchive&) = delete;
    TZLBArchive& operator=(const TZLBArchive&) = delete;

    bool ExtractWithPath() const { return FExtractWithPath; }
    void SetExtractWithPath(bool value) { FExtractWithPath = value; }
    bool CheckCRC() const { return FCheckCRC; }
    void SetCheckCRC(bool value) { FCheckCRC = value; }

    // (file name, replace): asked before an existing file is overwritten.
    std::function<void(const QString&, bool&)> OnReplaceFile;
    std::function<void(const QString&)> OnFileExtracted;
    std::function<void()> OnArchiveOpened;
    std::function<void(const QString&, int)> OnProgress;

    // "InstallStream" while an archive opened from a stream is open, else empty.
    const QString& ArchiveName() const { return FArchiveName; }

    bool OpenFromStream(const QByteArray& stream);
    int GetEntryCount() const;
    void GetEntry(int index, TZLBEntry& entry) const;
    void ExtractAll(const QString& directory);
    void CloseArchive();

    // zlib's CRC-32 (reflected 0xEDB88320, initial and final complement).
    static uint32_t Crc32(const char* data, qint64 size, uint32_t crc = 0);

private:
    void ReadDirectory();
    QString TargetDirectory(const QString& directory, const TZLBEntry& entry) const;
    void ExtractEntry(int index, const TZLBEntry& entry, const QString& target);

    QString FArchiveName;
    QByteArray FSource;
    std::vector<TZLBEntry> FEntries;
    int32_t FCount = 0;
    int32_t FDirOffset = 0;
    bool FDirCompressed = false;
    bool FOpen = false;
    bool FExtractWithPath = false;
    bool FCheckCRC = false;
};
