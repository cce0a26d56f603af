/*
 * Hashes and compares trie keys. Both functions fold case through the same Upper, so keys that
 * compare equal also hash alike, which the trie needs to find them.
 */
#include "objmodel/collections/StringHashTrie.h"

#include <QLocale>
#include <array>

namespace {

// zlib's reflected table for the IEEE 802.3 polynomial, built once at start.
const std::array<uint32_t, 256> CrcTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

QString Upper(const QString& key)
{
    return QLocale().toUpper(key);
}

}  // namespace

uint32_t StringTrieHash(const QString& key, bool caseSensitive)
{
    const QByteArray bytes = (caseSensitive ? key : Upper(key)).toUtf8();
    uint32_t reg = 0xFFFFFFFFu;
    for (const char ch : bytes)
        reg = CrcTable[(reg ^ uint8_t(ch)) & 0xFF] ^ (reg >> 8);
    return reg;
}

bool StringTrieKeysEqual(const QString& a, const QString& b, bool caseSensitive)
{
    // Identical strings stay identical after upper-casing, so this answers without converting
    // either key.
    if (caseSensitive || a == b)
        return a == b;
    return Upper(a) == Upper(b);
}
