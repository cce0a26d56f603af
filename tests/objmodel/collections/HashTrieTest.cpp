/*
 * Tests a map from strings to pointers that places a key by the bytes of its hash. A node has 256
 * slots; a slot starts with a chain of items, and a chain that would grow past eight becomes a
 * node one level deeper, which goes by further hash bits. Counted stands in as the value: its
 * destructor raises an outside counter, which shows whether the trie freed what it holds.
 */
#include "objmodel/collections/StringHashTrie.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

// The counter is borrowed and must outlive the object, so the tests declare it ahead of the trie
// and the values.
struct Counted {
    explicit Counted(int* freed) : Freed(freed) {}
    ~Counted() { ++*Freed; }
    int* Freed;
};

using Trie = TStringHashTrie<Counted>;

// Longest chain anywhere below the node.
int LongestChain(const Trie::TTreeItem* node)
{
    int longest = 0;
    for (int slot = 0; slot < 256; ++slot) {
        if (const auto* child = node->Child(slot))
            longest = std::max(longest, LongestChain(child));
        int n = 0;
        for (const auto* item = node->Chain(slot); item; item = item->Next.get())
            ++n;
        longest = std::max(longest, n);
    }
    return longest;
}

}  // namespace

TEST(HashTrie, HashIsCrc32WithoutTheFinalInversion)
{
    // CRC-32 of "123456789" is 0xCBF43926; without the final inversion 0x340BC6D9.
    EXPECT_EQ(StringTrieHash(QStringLiteral("123456789"), true), 0x340BC6D9u);
    // Without case sensitivity the key is hashed in its upper-case form, so the hash of "abc" is
    // exactly that of "ABC" taken as written.
    EXPECT_EQ(StringTrieHash(QStringLiteral("abc"), false), StringTrieHash(QStringLiteral("ABC"), true));
    EXPECT_NE(StringTrieHash(QStringLiteral("abc"), true), StringTrieHash(QStringLiteral("ABC"), true));
}

TEST(HashTrie, AddingAKeyAgainReplacesItsValue)
{
    int freed = 0;
    {
        Trie trie;
        Counted a(&freed), b(&freed);
        trie.Add(QStringLiteral("abc"), &a);
        trie.Add(QStringLiteral("abc"), &b);
        Counted* found = nullptr;
        ASSERT_TRUE(trie.Find(QStringLiteral("abc"), found));
        EXPECT_EQ(found, &b);
        // Starts out non-null to show that a failed Find leaves the caller's pointer as it was.
        Counted* untouched = &a;
        EXPECT_FALSE(trie.Find(QStringLiteral("abd"), untouched));
        EXPECT_EQ(untouched, &a);
    }
    EXPECT_EQ(freed, 2);   // a trie that does not own its values frees none (only the locals went)

    freed = 0;
    {
        Trie owning;
        owning.SetAutoFreeObjects(true);
        Counted* first = new Counted(&freed);
        owning.Add(QStringLiteral("k"), first);
        owning.Add(QStringLiteral("k"), first);   // the same value again is kept
        EXPECT_EQ(freed, 0);
        // "K" is the same key as "k" here, so this replaces the value and adds no second entry.
        owning.Add(QStringLiteral("K"), new Counted(&freed));
        EXPECT_EQ(freed, 1);   // the replaced value is freed at once
        owning.Add(QStringLiteral("other"), new Counted(&freed));
    }
    // One value was freed when it was replaced; the other two went with the trie at the end of the
    // block.
    EXPECT_EQ(freed, 3);
}

TEST(HashTrie, KeysCompareWithoutRegardToCaseUnlessAsked)
{
    int freed = 0;
    Counted v(&freed);
    Trie trie;
    EXPECT_FALSE(trie.CaseSensitive());
    trie.Add(QStringLiteral("abc"), &v);
    Counted* found = nullptr;
    EXPECT_TRUE(trie.Find(QStringLiteral("ABC"), found));
    EXPECT_TRUE(trie.Find(QStringLiteral("aBc"), found));
    // The upper case of "ß" is "SS", so the two spellings differ in length. Comparing character by
    // character would miss this match.
    trie.Add(QStringLiteral("straße"), &v);
    EXPECT_TRUE(trie.Find(QStringLiteral("STRASSE"), found));

    Trie exact;
    // Set before the first key goes in, because the hash that places a key depends on it.
    exact.SetCaseSensitive(true);
    exact.Add(QStringLiteral("abc"), &v);
    EXPECT_TRUE(exact.Find(QStringLiteral("abc"), found));
    EXPECT_FALSE(exact.Find(QStringLiteral("ABC"), found));
}

TEST(HashTrie, NinthKeyOnOneSlotTurnsTheChainIntoANode)
{
    // Nine keys whose hashes share the lowest byte.
    QHash<uint8_t, QStringList> byLowByte;
    QStringList keys;
    // Ends after 2049 keys at the latest: 256 low bytes with eight keys apiece make 2048, so the
    // next one must be a ninth somewhere.
    for (int i = 0; keys.isEmpty(); ++i) {
        const QString key = QStringLiteral("KEY%1").arg(i);
        QStringList& same = byLowByte[uint8_t(StringTrieHash(key, false) & 0xFF)];
        same << key;
        if (same.size() == 9)
            keys = same;
    }
    const int slot = int(StringTrieHash(keys[0], false) & 0xFF);

    int freed = 0;
    std::vector<std::unique_ptr<Counted>> values;
    Trie trie;
    for (int i = 0; i < 9; ++i) {
        values.push_back(std::make_unique<Counted>(&freed));
        trie.Add(keys[i], values.back().get());
        // With i at 7 the eighth key has just gone in, and the chain is at its full length but
        // still a chain.
        if (i == 7) {
            ASSERT_TRUE(trie.Root()->Chain(slot));
            EXPECT_EQ(LongestChain(trie.Root()), 8);
        }
    }
    ASSERT_TRUE(trie.Root()->Child(slot));
    EXPECT_EQ(trie.Root()->Child(slot)->Level, 1);
    // The new node took over the slot of the chain, so the root still has one slot in use.
    EXPECT_EQ(trie.Root()->Filled, 1);
    EXPECT_LE(LongestChain(trie.Root()), 8);
    for (int i = 0; i < 9; ++i) {
        Counted* found = nullptr;
        ASSERT_TRUE(trie.Find(keys[i].toLower(), found)) << keys[i].toStdString();
        EXPECT_EQ(found, values[size_t(i)].get());
    }
}

TEST(HashTrie, ManyKeysStayFindableWithShortChains)
{
    int freed = 0;
    {
        Trie trie;
        trie.SetAutoFreeObjects(true);
        QHash<QString, Counted*> expected;
        for (int i = 0; i < 20000; ++i) {
            auto* value = new Counted(&freed);
            trie.Add(QString::number(i * 7919), value);
            expected.insert(QString::number(i * 7919), value);
        }
        EXPECT_LE(LongestChain(trie.Root()), 8);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            Counted* found = nullptr;
            ASSERT_TRUE(trie.Find(it.key(), found));
            ASSERT_EQ(found, it.value());
        }
        Counted* found = nullptr;
        // The keys are multiples of 7919, so "1" was not added and must not be found among them.
        EXPECT_FALSE(trie.Find(QStringLiteral("1"), found));
    }
    EXPECT_EQ(freed, 20000);
}
