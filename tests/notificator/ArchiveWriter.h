#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

// Writes update archives for the tests (the system itself only reads them). The
// optional fields replace what the writer would compute, to make damaged archives
// whose trailer CRC is still right.
struct TestEntry {
    QByteArray Name{};
    QByteArray Data{};
    bool Raw = false;
    QByteArray Path{};
    std::optional<int32_t> Size{};
    std::optional<int32_t> Offset{};
    std::optional<uint32_t> Crc{};
    std::optional<QByteArray> Stored{}; // the bytes stored instead of Data (compressed or not)
};

struct TestArchive {
    std::vector<TestEntry> Entries{};
    bool CompressedDirectory = false;
    std::optional<int32_t> Count{};
    std::optional<int32_t> DirOffset{};

    QByteArray Build() const;
};

QByteArray ZlibCompress(const QByteArray& data);
