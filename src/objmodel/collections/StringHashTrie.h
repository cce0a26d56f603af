#pragma once

#include "objmodel/collections/HashTrie.h"

#include <QString>

// The hash of trie keys: CRC-32 (IEEE 802.3, reflected) over the key's UTF-8
// bytes, register preset to all ones, without the final inversion; the key is
// upper-cased first (locale-aware) unless case matters.
uint32_t StringTrieHash(const QString& key, bool caseSensitive);
bool StringTrieKeysEqual(const QString& a, const QString& b, bool caseSensitive);

// A string-keyed hash trie of object pointers. Keys compare without regard to
// case unless CaseSensitive; with AutoFreeObjects the trie owns its values,
// frees them with the trie and frees a value that an equal key replaces.
template <class T>
class TStringHashTrie : public THashTrie<QString, T*> {
public:
    using Base = THashTrie<QString, T*>;

    TStringHashTrie() = default;
    ~TStringHashTrie() override { Base::Clear(); }

    bool CaseSensitive() const { return FCaseSensitive; }
    // Set before the first Add: the keys already in place were hashed the other way.
    void SetCaseSensitive(bool value) { FCaseSensitive = value; }
    bool AutoFreeObjects() const { return FAutoFreeObjects; }
    void SetAutoFreeObjects(bool value) { FAutoFreeObjects = value; }

    uint32_t HashKey(const QString& key) const override { return StringTrieHash(key, FCaseSensitive); }
    bool CompareKeys(const QString& a, const QString& b) const override
    {
        return StringTrieKeysEqual(a, b, FCaseSensitive);
    }
    void FreeKey(QString& key, T*& value) override
    {
        key.clear();
        if (FAutoFreeObjects)
            delete value;
        value = nullptr;
    }

    // True and the value when the key is present; value untouched otherwise.
    bool Find(const QString& key, T*& value) const
    {
        if (auto* item = Base::FindItem(key)) {
            value = item->Value;
            return true;
        }
        return false;
    }

protected:
    void ReplaceValue(T*& oldValue, T* newValue) override
    {
        if (FAutoFreeObjects && oldValue != newValue)
            delete oldValue;
        oldValue = newValue;
    }

private:
    bool FCaseSensitive = false;
    bool FAutoFreeObjects = false;
};
