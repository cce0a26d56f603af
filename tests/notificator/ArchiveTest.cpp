/*
 * Feeds byte arrays to TZLBArchive and compares the opened entries, the extracted files and the
 * exact texts of the errors it raises. One archive is spelled out byte by byte, which pins the
 * format without relying on the writer. The other archives come from TestArchive, whose trailer
 * CRC matches even when a field is wrong, so those cases get past the corruption check and reach
 * the later ones. GoogleTest builds a new fixture for each test, so the extraction folder starts
 * out empty each time.
 */
#include "ArchiveWriter.h"

#include "notificator/ZLBArchive.h"
#include "platform/core/Exception.h"
#include "support/core/Assertions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// A directory entry of the literal fixture: the 256-byte name, the 256-byte empty path,
// then size, 4 unread bytes, offset, CRC and the raw flag with 3 unread bytes.
QByteArray LiteralEntry(const char* name, const char* tail)
{
    QByteArray entry = Hex(name);
    // The name arrives as a length byte followed by its characters: 05 and "a.txt" make 6 bytes,
    // so 250 zeros fill the field. With the empty path and a 20-byte tail the entry comes to 256 +
    // 256 + 20 = 532 bytes.
    entry += QByteArray(256 - entry.size(), '\0');
    entry += QByteArray(256, '\0');
    return entry + Hex(tail);
}

// Two files with a raw directory, every offset and CRC worked out by hand:
//   0..4     "Hello", stored raw                    CRC-32 f7d18982
//   5..21    zlib of "ledger ledger ledger" (20)     CRC-32 8858da11
//   22..1085 the directory, 2 × 532 bytes
//   1086..   trailer: CRC-32 of bytes 0..1085 = 0bb8a0f4, count 2, directory at 22, raw
QByteArray LiteralArchive()
{
    QByteArray bytes = QByteArrayLiteral("Hello");
    bytes += Hex("78dacb494d494f2d52c841a6004fa9079a");
    //                         size      unread    offset    crc       raw
    bytes += LiteralEntry("05612e747874", "05000000" "00000000" "00000000" "8289d1f7" "01000000");
    // Numbers are little-endian: 14000000 is 20, the inflated size rather than the 17 stored
    // bytes, and 11da5888 is CRC 8858da11, taken over the inflated text.
    bytes += LiteralEntry("05622e747874", "14000000" "00000000" "05000000" "11da5888" "00000000");
    // The trailer is 36 bytes: CRC, count, 8 zero bytes, directory offset (16 hex is 22), the
    // compression flag and 15 zero bytes. A change to any byte before it needs a new CRC here.
    bytes += Hex("f4a0b80b" "02000000" "0000000000000000" "16000000" "00" "000000000000000000000000000000");
    return bytes;
}


QByteArray ReadAll(const QString& path)
{
    // The marker text keeps a file that was never written apart from an empty one, which the round
    // trip of "empty" depends on.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

class ArchiveTest : public ::testing::Test {
protected:
    QString Dir() const { return FDir.path(); }
    QTemporaryDir FDir;
};

TEST_F(ArchiveTest, LiteralArchiveOpensAndExtractsBothEntries)
{
    const QByteArray bytes = LiteralArchive();
    // 5 + 17 + 2 × 532 + 36 = 1122. A slip in the literal stops the test here instead of showing
    // up as a puzzling parse error.
    ASSERT_EQ(bytes.size(), 1122);
    TZLBArchive archive;
    archive.SetCheckCRC(true);
    QStringList extracted;
    archive.OnFileExtracted = [&](const QString& name) { extracted << name; };
    ASSERT_TRUE(archive.OpenFromStream(bytes));
    EXPECT_EQ(archive.ArchiveName(), QStringLiteral("InstallStream"));
    ASSERT_EQ(archive.GetEntryCount(), 2);
    TZLBEntry entry;
    // The second entry is the telling one: its offset is not zero and it is compressed, so swapped
    // or skipped fields would show.
    archive.GetEntry(1, entry);
    EXPECT_EQ(entry.FileName, QStringLiteral("b.txt"));
    EXPECT_EQ(entry.Size, 20);
    EXPECT_EQ(entry.Offset, 5);
    EXPECT_EQ(entry.CRC, 0x8858da11u);
    EXPECT_FALSE(entry.Raw);

    archive.ExtractAll(Dir());
    EXPECT_EQ(ReadAll(Dir() + QStringLiteral("/a.txt")), QByteArray("Hello"));
    EXPECT_EQ(ReadAll(Dir() + QStringLiteral("/b.txt")), QByteArray("ledger ledger ledger"));
    // The callback receives the full destination path, once per file and in directory order.
    EXPECT_EQ(extracted, (QStringList{Dir() + QStringLiteral("/a.txt"), Dir() + QStringLiteral("/b.txt")}));
}

TEST_F(ArchiveTest, AnyChangedByteBeforeTheTrailerIsCorruption)
{
    const QByteArray good = LiteralArchive();
    // The positions fall in the raw data, in the zlib data, on the first directory byte, in the
    // zero padding of the second entry's name (600 - 554 = 46) and on the last, unread directory
    // byte. Even bytes that no field uses are therefore covered by the CRC.
    for (const int at : {0, 7, 22, 600, 1085}) {
        QByteArray bad = good;
        // Flipping one bit always changes the byte, and CRC-32 detects every single-bit change.
        bad[at] = char(bad[at] ^ 0x20);
        TZLBArchive archive;
        EXPECT_EQ(lw::test::RaisedText([&] { archive.OpenFromStream(bad); }), QStringLiteral("The archive file appears to be corrupted"))
            << at;
        EXPECT_TRUE(archive.ArchiveName().isEmpty());
    }
    TZLBArchive archive;
    // Twenty bytes cannot hold the 36-byte trailer, and the error is the same as for a wrong CRC.
    EXPECT_EQ(lw::test::RaisedText([&] { archive.OpenFromStream(QByteArray(20, '\0')); }),
              QStringLiteral("The archive file appears to be corrupted"));
}

TEST_F(ArchiveTest, WriterCombinationsRoundTrip)
{
    const QByteArray big = QByteArray("0123456789abcdef").repeated(1000);  // several blocks
    for (const bool compressedDirectory : {false, true}) {
        for (const bool raw : {false, true}) {
            // The second entry takes the opposite of raw, so each archive mixes both kinds of
            // storage. Its length of 3 is passed explicitly because the data starts with a zero
            // byte, which would otherwise end the string at once.
            TestArchive spec{{{"one.sql", big, raw}, {"two.bin", QByteArray("\x00\x01\x02", 3), !raw}, {"empty", QByteArray(), raw}},
                             compressedDirectory};
            TZLBArchive archive;
            archive.SetCheckCRC(true);
            archive.OpenFromStream(spec.Build());
            // Each combination gets its own folder, "00" to "11", so no run can pass on files left
            // by an earlier one. The folder does not exist yet, and ExtractAll has to create it.
            const QString dir = Dir() + QStringLiteral("/%1%2").arg(compressedDirectory).arg(raw);
            archive.ExtractAll(dir);
            EXPECT_EQ(ReadAll(dir + QStringLiteral("/one.sql")), big);
            EXPECT_EQ(ReadAll(dir + QStringLiteral("/two.bin")), QByteArray("\x00\x01\x02", 3));
            EXPECT_EQ(ReadAll(dir + QStringLiteral("/empty")), QByteArray());
        }
    }
}

TEST_F(ArchiveTest, ZeroEntriesOpenAndExtractNothing)
{
    for (const bool compressed : {false, true}) {
        TZLBArchive archive;
        // Without compression the whole archive is just the trailer, with the directory at offset
        // 0. With compression a short zlib stream that inflates to nothing comes before it.
        archive.OpenFromStream(TestArchive{{}, compressed}.Build());
        EXPECT_EQ(archive.GetEntryCount(), 0);
        archive.ExtractAll(Dir());
        EXPECT_TRUE(QDir(Dir()).isEmpty());
    }
}

TEST_F(ArchiveTest, WrongFileCrcIsCaughtOnlyWithCheckCRC)
{
    // Only the CRC of the entry is wrong. The trailer CRC is computed over the directory that
    // holds it, so opening succeeds and the mismatch can only appear during extraction.
    const QByteArray bytes = TestArchive{{{"f.txt", "payload", false, {}, {}, {}, 0x12345678u}}}.Build();
    TZLBArchive lenient;
    lenient.OpenFromStream(bytes);
    lenient.ExtractAll(Dir());
    EXPECT_EQ(ReadAll(Dir() + QStringLiteral("/f.txt")), QByteArray("payload"));

    // A second folder is needed because the lenient run has already left an f.txt in the first,
    // which would defeat the check that no file exists.
    QTemporaryDir other;
    TZLBArchive strict;
    strict.SetCheckCRC(true);
    strict.OpenFromStream(bytes);
    EXPECT_EQ(lw::test::RaisedText([&] { strict.ExtractAll(other.path()); }), QStringLiteral("File (0) is corrupt"));
    EXPECT_FALSE(QFile::exists(other.path() + QStringLiteral("/f.txt")));   // nothing half-checked is left
}

TEST_F(ArchiveTest, ShortEntriesAreCorruptAndLongOnesAreCutAtTheirSize)
{
    TZLBArchive archive;
    // Declares 50 bytes but inflates to 20.
    archive.OpenFromStream(TestArchive{{{"ok", "fine", true}, {"short", "ledger ledger ledger", false, {}, 50}}}.Build());
    // The number in the message is the zero-based index, so the intact entry in front makes this
    // one 1.
    EXPECT_EQ(lw::test::RaisedText([&] { archive.ExtractAll(Dir()); }), QStringLiteral("File (1) is corrupt"));
    EXPECT_FALSE(QFile::exists(Dir() + QStringLiteral("/short")));

    // Declares 6 bytes of a stream that inflates to 20: never more than declared is written.
    TZLBArchive bomb;
    // The recorded CRC still covers all 20 bytes of the data while 6 are written; CRC checking is
    // not switched on for this archive.
    bomb.OpenFromStream(TestArchive{{{"cut", "ledger ledger ledger", false, {}, 6}}}.Build());
    bomb.ExtractAll(Dir());
    EXPECT_EQ(ReadAll(Dir() + QStringLiteral("/cut")), QByteArray("ledger"));

    TZLBArchive garbage;
    // The last initializer replaces the stored bytes, while size and CRC still describe "abc". The
    // failure therefore comes from inflating and not from a wrong size field.
    garbage.OpenFromStream(TestArchive{{{"junk", "abc", false, {}, {}, {}, {}, QByteArray("not zlib")}}}.Build());
    EXPECT_EQ(lw::test::RaisedText([&] { garbage.ExtractAll(Dir()); }), QStringLiteral("File (0) is corrupt"));
}

TEST_F(ArchiveTest, UnsafeNamesAndOutOfRangeFieldsAreRefused)
{
    struct Case {
        const char* what;
        TestArchive archive;
    };
    // The initializers are positional: after the entries come the compression flag, count and
    // directory offset, and inside an entry path, size and offset follow the raw flag. Count 3
    // needs 1596 bytes of directory from an archive of 569. 64 MiB / 532 is 126144, so one more
    // entry exceeds the limit, and a compressed count of 2 needs 1064 bytes where the stream
    // inflates to 532.
    const Case cases[] = {
        {"parent name", {{{"..", "x", true}}}},
        {"traversal", {{{"../evil", "x", true}}}},
        {"slash", {{{"dir/evil", "x", true}}}},
        {"backslash", {{{"..\\evil", "x", true}}}},
        {"absolute", {{{"/etc/evil", "x", true}}}},
        {"drive", {{{"C:evil", "x", true}}}},
        {"empty name", {{{"", "x", true}}}},
        {"negative count", {{{"a", "x", true}}, false, -1}},
        {"count beyond the archive", {{{"a", "x", true}}, false, 3}},
        {"compressed count beyond 64 MiB", {{{"a", "x", true}}, true, 64 * 1024 * 1024 / 532 + 1}},
        {"compressed count beyond the stream", {{{"a", "x", true}}, true, 2}},
        {"directory beyond the archive", {{{"a", "x", true}}, false, {}, 100000}},
        {"negative directory offset", {{{"a", "x", true}}, false, {}, -5}},
        {"negative size", {{{"a", "x", true, {}, -1}}}},
        {"raw data beyond the archive", {{{"a", "x", true, {}, 5000}}}},
        {"data offset beyond the archive", {{{"a", "x", false, {}, {}, 90000}}}},
        {"negative data offset", {{{"a", "x", true, {}, {}, -1}}}},
    };
    for (const Case& c : cases) {
        TZLBArchive archive;
        // These are refused while opening, before any extraction is asked for, and with a
        // different text from that of a CRC mismatch.
        EXPECT_EQ(lw::test::RaisedText([&] { archive.OpenFromStream(c.archive.Build()); }),
                  QStringLiteral("Unable to read archive file list"))
            << c.what;
        // A failed open must leave the object closed, not holding a half-read list.
        EXPECT_EQ(lw::test::RaisedText([&] { archive.GetEntryCount(); }), QStringLiteral("No archive is currently open")) << c.what;
    }
    EXPECT_TRUE(QDir(Dir()).isEmpty());
}

TEST_F(ArchiveTest, PathsAreConfinedWhenExtractingWithThem)
{
    TZLBArchive archive;
    archive.SetExtractWithPath(true);
    // Backslashes in the stored path separate folders, and the missing ones are created below the
    // destination.
    archive.OpenFromStream(TestArchive{{{"a.rpt", "A", true, "Reports\\Sales"}}}.Build());
    archive.ExtractAll(Dir());
    EXPECT_EQ(ReadAll(Dir() + QStringLiteral("/Reports/Sales/a.rpt")), QByteArray("A"));

    // The paths climb out at once, start at a root, climb out after entering a folder, and name a
    // drive. The third shows that looking at the first part alone is not enough.
    for (const char* path : {"..\\outside", "\\abs", "x\\..\\..\\y", "C:\\x"}) {
        TZLBArchive bad;
        bad.SetExtractWithPath(true);
        // Opening accepts such a path, unlike a bad name; it is refused only when extraction uses
        // it.
        bad.OpenFromStream(TestArchive{{{"b.rpt", "B", true, path}}}.Build());
        EXPECT_EQ(lw::test::RaisedText([&] { bad.ExtractAll(Dir()); }), QStringLiteral("Unable to create destination path")) << path;
    }
}

// A link planted in the extraction folder is never written through: one at an entry's
// name is replaced by the file, a linked folder on an entry's path is refused.
TEST_F(ArchiveTest, LinksInTheFolderAreNeverFollowed)
{
    QTemporaryDir outside;
    const QString victim = outside.path() + QStringLiteral("/victim");
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("precious");
    file.close();
    // QFile::link takes the existing target first and the name of the new link second.
    ASSERT_TRUE(QFile::link(victim, Dir() + QStringLiteral("/a.rpt")));
    ASSERT_TRUE(QFile::link(outside.path(), Dir() + QStringLiteral("/Reports")));

    TZLBArchive archive;
    archive.OpenFromStream(TestArchive{{{"a.rpt", "A", true}}}.Build());
    archive.ExtractAll(Dir());
    EXPECT_FALSE(QFileInfo(Dir() + QStringLiteral("/a.rpt")).isSymLink());
    EXPECT_EQ(ReadAll(Dir() + QStringLiteral("/a.rpt")), QByteArray("A"));
    EXPECT_EQ(ReadAll(victim), QByteArray("precious"));

    TZLBArchive withPath;
    withPath.SetExtractWithPath(true);
    // Followed through the linked folder, the first entry would overwrite the victim file and the
    // second would create a Sales folder beside it. The listing at the end rules out both.
    withPath.OpenFromStream(TestArchive{{{"victim", "B", true, "Reports"}, {"b.rpt", "B", true, "Reports\\Sales"}}}.Build());
    EXPECT_EQ(lw::test::RaisedText([&] { withPath.ExtractAll(Dir()); }), QStringLiteral("Unable to create destination path"));
    EXPECT_EQ(ReadAll(victim), QByteArray("precious"));
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"victim"});
}

TEST_F(ArchiveTest, EntryIndexAndOpenStateAreChecked)
{
    TZLBArchive archive;
    EXPECT_EQ(lw::test::RaisedText([&] { archive.GetEntryCount(); }), QStringLiteral("No archive is currently open"));
    EXPECT_EQ(lw::test::RaisedText([&] { archive.ExtractAll(Dir()); }), QStringLiteral("No archive is currently open"));
    archive.OpenFromStream(LiteralArchive());
    TZLBEntry entry;
    // With two entries the valid indexes are 0 and 1, so -1 and 2 test just outside each end.
    EXPECT_EQ(lw::test::RaisedText([&] { archive.GetEntry(-1, entry); }), QStringLiteral("Index out of bounds"));
    EXPECT_EQ(lw::test::RaisedText([&] { archive.GetEntry(2, entry); }), QStringLiteral("Index out of bounds"));
    archive.CloseArchive();
    EXPECT_TRUE(archive.ArchiveName().isEmpty());
    EXPECT_EQ(lw::test::RaisedText([&] { archive.GetEntryCount(); }), QStringLiteral("No archive is currently open"));
}

TEST_F(ArchiveTest, NamesAreReadAsWindows1252AndReplaceIsAsked)
{
    TZLBArchive archive;
    // Byte 80 decides the matter: it is the euro sign in Windows-1252 but a control character in
    // Latin-1. Byte e9 is é in both and would not tell them apart.
    archive.OpenFromStream(TestArchive{{{"caf\xe9 \x80.txt", "x", true}}}.Build());
    TZLBEntry entry;
    archive.GetEntry(0, entry);
    EXPECT_EQ(entry.FileName, QString::fromUtf8("café €.txt"));

    QFile existing(Dir() + QStringLiteral("/keep.txt"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();
    TZLBArchive keep;
    QStringList asked;
    // The handler gets the full path and answers through the reference. Setting it to false keeps
    // the old file, and extraction goes on without an error.
    keep.OnReplaceFile = [&](const QString& name, bool& replace) {
        asked << name;
        replace = false;
    };
    keep.OpenFromStream(TestArchive{{{"keep.txt", "new", true}}}.Build());
    keep.ExtractAll(Dir());
    EXPECT_EQ(asked, QStringList{Dir() + QStringLiteral("/keep.txt")});
    EXPECT_EQ(ReadAll(Dir() + QStringLiteral("/keep.txt")), QByteArray("old"));
}

}  // namespace
