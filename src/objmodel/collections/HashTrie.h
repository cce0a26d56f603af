#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <variant>

// A hash trie: the hash is walked one byte per level through 256-way nodes;
// a slot holds a short chain of entries that turns into a deeper node when a
// ninth entry arrives. Keys and values are released through FreeKey, which a
// subclass defines; so a subclass destructor calls Clear() itself (the base
// destructor can no longer reach the subclass's FreeKey).
template <class TKey, class TValue>
class THashTrie {
public:
    static constexpr int MaxChain = 8;
    // A node at this level has used every byte of the hash: its chains only grow
    // (keys that hash alike in all 32 bits could otherwise split without end).
    static constexpr int LastLevel = 3;

    struct TLinkedItem {
        TKey Key;
        TValue Value;
        std::unique_ptr<TLinkedItem> Next;
    };
    struct TTreeItem;
    using TSlot = std::variant<std::monostate, std::unique_ptr<TLinkedItem>, std::unique_ptr<TTreeItem>>;
    struct TTreeItem {
        THashTrie* Owner = nullptr;
        int Level = 0;
        int Filled = 0;   // slots that received a chain
        std::array<TSlot, 256> Items;

        const TTreeItem* Child(int slot) const
        {
            const auto* node = std::get_if<std::unique_ptr<TTreeItem>>(&Items[size_t(slot)]);
            return node ? node->get() : nullptr;
        }
        const TLinkedItem* Chain(int slot) const
        {
            const auto* chain = std::get_if<std::unique_ptr<TLinkedItem>>(&Items[size_t(slot)]);
            return chain ? chain->get() : nullptr;
        }
    };

    THashTrie() = default;
    THashTrie(const THashTrie&) = delete;
    THashTrie& operator=(const THashTrie&) = delete;
    virtual ~THashTrie() = default;

    virtual uint32_t HashKey(const TKey& key) const = 0;
    virtual void FreeKey(TKey& key, TValue& value) = 0;
    virtual bool CompareKeys(const TKey& a, const TKey& b) const = 0;

    // Inserts, or gives an existing equal key the new value (the old value goes
    // through ReplaceValue).
    void Add(const TKey& key, TValue value)
    {
        const uint32_t hash = HashKey(key);
        if (!FRoot) {
            FRoot = std::make_unique<TTreeItem>();
            FRoot->Owner = this;
        }
        Insert(*FRoot, std::make_unique<TLinkedItem>(TLinkedItem{key, std::move(value), nullptr}), hash);
    }

    // The entry of an equal key, or none.
    TLinkedItem* FindItem(const TKey& key) const
    {
        if (!FRoot)
            return nullptr;
        uint32_t hash = HashKey(key);
        const TTreeItem* node = FRoot.get();
        for (;;) {
            const TSlot& slot = node->Items[hash & 0xFF];
            if (const auto* child = std::get_if<std::unique_ptr<TTreeItem>>(&slot)) {
                node = child->get();
                hash = RotateRight8(hash);
                continue;
            }
            if (const auto* chain = std::get_if<std::unique_ptr<TLinkedItem>>(&slot))
                for (TLinkedItem* item = chain->get(); item; item = item->Next.get())
                    if (CompareKeys(item->Key, key))
                        return item;
            return nullptr;
        }
    }

    const TTreeItem* Root() const { return FRoot.get(); }

    // Releases every entry through FreeKey and drops all nodes.
    void Clear()
    {
        if (FRoot)
            FreeNode(*FRoot);
        FRoot.reset();
    }

protected:
    // An equal key got a new value; the subclass decides what becomes of the old one.
    virtual void ReplaceValue(TValue& oldValue, TValue newValue) { oldValue = std::move(newValue); }

private:
    static uint32_t RotateRight8(uint32_t h) { return (h >> 8) | (h << 24); }

    static int ChainLength(const TLinkedItem* item)
    {
        int n = 0;
        for (; item; item = item->Next.get())
            ++n;
        return n;
    }

    void Insert(TTreeItem& node, std::unique_ptr<TLinkedItem> entry, uint32_t hash)
    {
        TSlot& slot = node.Items[hash & 0xFF];
        if (std::holds_alternative<std::monostate>(slot)) {
            slot = std::move(entry);
            ++node.Filled;
            return;
        }
        if (auto* child = std::get_if<std::unique_ptr<TTreeItem>>(&slot)) {
            Insert(**child, std::move(entry), RotateRight8(hash));
            return;
        }
        auto& chain = std::get<std::unique_ptr<TLinkedItem>>(slot);
        for (TLinkedItem* item = chain.get(); item; item = item->Next.get())
            if (CompareKeys(item->Key, entry->Key)) {
                ReplaceValue(item->Value, std::move(entry->Value));
                return;
            }
        if (ChainLength(chain.get()) < MaxChain || node.Level >= LastLevel) {
            entry->Next = std::move(chain);
            chain = std::move(entry);
            return;
        }
        auto deeper = std::make_unique<TTreeItem>();
        deeper->Owner = this;
        deeper->Level = node.Level + 1;
        std::unique_ptr<TLinkedItem> old = std::move(chain);
        while (old) {
            std::unique_ptr<TLinkedItem> next = std::move(old->Next);
            uint32_t h = HashKey(old->Key);
            for (int i = 0; i <= node.Level; ++i)
                h = RotateRight8(h);
            Insert(*deeper, std::move(old), h);
            old = std::move(next);
        }
        Insert(*deeper, std::move(entry), RotateRight8(hash));
        slot = std::move(deeper);
    }

    void FreeNode(TTreeItem& node)
    {
        for (TSlot& slot : node.Items) {
            if (auto* child = std::get_if<std::unique_ptr<TTreeItem>>(&slot)) {
                FreeNode(**child);
            } else if (auto* chain = std::get_if<std::unique_ptr<TLinkedItem>>(&slot)) {
                for (TLinkedItem* item = chain->get(); item; item = item->Next.get())
                    FreeKey(item->Key, item->Value);
                // Unlink iteratively: a long chain at the last level must not recurse deeply.
                std::unique_ptr<TLinkedItem> item = std::move(*chain);
                while (item)
                    item = std::move(item->Next);
            }
            slot = std::monostate();
        }
    }

    std::unique_ptr<TTreeItem> FRoot;
};
