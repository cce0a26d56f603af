#pragma once

#include <QHash>
#include <QString>
#include <QVector>
#include <memory>
#include <unordered_map>
#include <utility>

class TEZNamedList;

// Base of fields and links: a name and the list that owns the item.
class TEZNamedListItem {
public:
    TEZNamedListItem() = default;
    virtual ~TEZNamedListItem() = default;
    TEZNamedListItem(const TEZNamedListItem&) = delete;
    TEZNamedListItem& operator=(const TEZNamedListItem&) = delete;

    const QString& Name() const { return FSharedName ? *FSharedName : FName; }
    void SetName(const QString& name)
    {
        FName = name;
        FSharedName = nullptr;
    }
    TEZNamedList* OwnerList() const { return FOwnerList; }
    void SetOwnerList(TEZNamedList* list) { FOwnerList = list; }

    virtual void CopyFrom(const TEZNamedListItem& other)
    {
        FName = other.FName;
        FSharedName = other.FSharedName;
    }

protected:
    // The name as a class definition keeps it (the provider's, not owned).
    void ShareName(const QString* name) { FSharedName = name; }

private:
    const QString* FSharedName = nullptr;
    QString FName;
    TEZNamedList* FOwnerList = nullptr;
};

// A list of named items. Items added with Add belong to the list; items put in
// with Append are shared with the list that owns them and are never freed here.
class TEZNamedList {
public:
    TEZNamedList() = default;
    virtual ~TEZNamedList();
    TEZNamedList(const TEZNamedList&) = delete;
    TEZNamedList& operator=(const TEZNamedList&) = delete;

    TEZNamedListItem* Add(std::unique_ptr<TEZNamedListItem> item);
    void Append(TEZNamedListItem* item);
    // The last item whose name equals the name exactly; nullptr when none.
    TEZNamedListItem* FindByName(const QString& name) const;
    // Hashes a text without the process's random seed: the seeded string hash costs
    // more than the rest of a look-up, and names and keys read from the database
    // need no protection against chosen collisions.
    struct TTextHash {
        size_t operator()(const QString& text) const noexcept { return qHash(QStringView(text), size_t(0)); }
    };
    // The index of each name (the last item of a name) for lists made the same way,
    // kept by the class; not owned. Changing the list drops it.
    using TNameIndex = std::unordered_map<QString, int, TTextHash>;
    void SetNameIndex(const TNameIndex* index) { FNameIndex = index; }
    const TNameIndex* NameIndex() const { return FNameIndex; }
    // A new index of the list's names.
    std::shared_ptr<const TNameIndex> BuildNameIndex() const;
    virtual void Clear();

    int Count() const { return int(FItems.size()); }
    TEZNamedListItem* Item(int index) const { return FItems.at(index); }

protected:
    // Storage for `count` items made in one allocation (a row copies its whole
    // list at once, and one allocation per item dominated reading long lists).
    // The block owns them; they are freed by Clear.
    template <class T>
    T* AllocateBlock(int count)
    {
        if (count == 0)
            return nullptr;
        T* items = new T[size_t(count)];
        FBlock = BlockPtr(items, [](void* p) { delete[] static_cast<T*>(p); });
        return items;
    }

    QVector<TEZNamedListItem*> FItems;
    const TNameIndex* FNameIndex = nullptr;

private:
    using BlockPtr = std::unique_ptr<void, void (*)(void*)>;
    BlockPtr FBlock{nullptr, [](void*) {}};
    int FAddedCount = 0;   // items added with Add since the last Clear
};

// One name found in the lists of many rows of a class: lists sharing a name index hold
// the name at the same place, so it is hashed once per index, not once per row.
class TEZNameFinder {
public:
    explicit TEZNameFinder(QString name) : FName(std::move(name)) {}
    // As list.FindByName(Name()).
    TEZNamedListItem* In(const TEZNamedList& list);
    // Where In found the name through an index (-1: not found there, or found by a scan).
    int Place() const { return FPosition; }

private:
    QString FName;
    const TEZNamedList::TNameIndex* FIndex = nullptr;
    int FPosition = -1;
};
