/*
 * Keeps the values of a record set in blocks of raw memory, in which the Variants are constructed
 * and destroyed by hand. Appending a row takes a new block when the last one is full; removing and
 * clearing destroy the values first and then release the blocks. Blocks of the usual size go
 * through a process-wide pool, wider ones straight to the allocator, and FBlockValues tells the
 * two apart. With a stride of 0 there are no blocks and only the row count changes.
 */
#include "platform/db/RowStore.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <utility>

namespace lw::db {

namespace {

constexpr size_t BlockBytes = 64 * 1024;
constexpr size_t PooledValues = BlockBytes / sizeof(Variant);
constexpr size_t MaxPooledBlocks = 512;   // 32 MB kept for the next result at most

class BlockPool {
public:
    Variant* Take()
    {
        {
            std::lock_guard<std::mutex> lock(FMutex);
            if (!FFree.empty()) {
                void* block = FFree.back();
                FFree.pop_back();
                return static_cast<Variant*>(block);
            }
        }
        // Allocated after the lock is released, so that other threads need not wait for it.
        return static_cast<Variant*>(::operator new(BlockBytes));
    }

    void Give(Variant* block)
    {
        {
            std::lock_guard<std::mutex> lock(FMutex);
            if (FFree.size() < MaxPooledBlocks) {
                FFree.push_back(block);
                return;
            }
        }
        ::operator delete(block);
    }

private:
    std::mutex FMutex;
    std::vector<void*> FFree;
};

BlockPool& Pool()
{
    static BlockPool* pool = new BlockPool;   // never destroyed: record sets may outlive static destruction
    return *pool;
}

}  // namespace

RowStore::RowStore(int stride) : FStride(stride)
{
    // A row wider than a pooled block gets blocks of its own size.
    FBlockValues = std::max(PooledValues, size_t(std::max(stride, 1)));
    // A row never straddles two blocks: with 4096 values and a stride of 10 a block takes 409 rows
    // and leaves 6 places unused.
    FRowsPerBlock = stride > 0 ? FBlockValues / size_t(stride) : FBlockValues;
}

RowStore::~RowStore()
{
    Clear();
}

RowStore::RowStore(RowStore&& other) noexcept
    : FBlocks(std::move(other.FBlocks)), FStride(other.FStride), FRows(other.FRows),
      FRowsPerBlock(other.FRowsPerBlock), FBlockValues(other.FBlockValues)
{
    // The source ends empty but keeps its stride, so it releases nothing later and can be filled
    // again.
    other.FBlocks.clear();
    other.FRows = 0;
}

RowStore& RowStore::operator=(RowStore&& other) noexcept
{
    if (this != &other) {
        // Must come first, while FStride and FBlockValues still describe the blocks being
        // released.
        Clear();
        FBlocks = std::move(other.FBlocks);
        FStride = other.FStride;
        FRows = other.FRows;
        FRowsPerBlock = other.FRowsPerBlock;
        FBlockValues = other.FBlockValues;
        other.FBlocks.clear();
        other.FRows = 0;
    }
    return *this;
}

void RowStore::Grow()
{
    if (FBlockValues == PooledValues)
        FBlocks.push_back(Pool().Take());
    else
        FBlocks.push_back(static_cast<Variant*>(::operator new(FBlockValues * sizeof(Variant))));
}

void RowStore::AppendRow(Variant* values)
{
    // With 409 rows per block, row 409 gives 409 / 409 = 1, so a second block is needed.
    if (FStride > 0 && FRows / FRowsPerBlock >= FBlocks.size())
        Grow();
    if (FStride > 0) {
        Variant* row = Row(FRows);
        for (int i = 0; i < FStride; ++i)
            new (row + i) Variant(std::move(values[i]));
    }
    ++FRows;
}

void RowStore::InsertRow(size_t row, Variant* values)
{
    // Append, then walk the new row down to its place.
    AppendRow(values);
    // Inserting at 1 into three rows swaps 3 with 2, then 2 with 1.
    for (size_t r = FRows - 1; r > row; --r) {
        Variant* to = Row(r);
        Variant* from = Row(r - 1);
        for (int i = 0; i < FStride; ++i)
            std::swap(to[i], from[i]);
    }
}

void RowStore::RemoveRow(size_t row)
{
    for (size_t r = row; r + 1 < FRows; ++r) {
        Variant* to = Row(r);
        Variant* from = Row(r + 1);
        for (int i = 0; i < FStride; ++i)
            to[i] = std::move(from[i]);
    }
    --FRows;
    if (FStride > 0) {
        Variant* last = Row(FRows);
        for (int i = 0; i < FStride; ++i)
            last[i].~Variant();
        // The last block has just become empty: with 409 rows per block, going from 410 rows to
        // 409 releases the second one.
        if (FRows % FRowsPerBlock == 0) {
            Variant* block = FBlocks.back();
            FBlocks.pop_back();
            if (FBlockValues == PooledValues)
                Pool().Give(block);
            else
                ::operator delete(block);
        }
    }
}

void RowStore::Clear()
{
    if (FStride > 0) {
        for (size_t r = 0; r < FRows; ++r) {
            Variant* values = Row(r);
            for (int i = 0; i < FStride; ++i)
                values[i].~Variant();
        }
    }
    for (Variant* block : FBlocks) {
        if (FBlockValues == PooledValues)
            Pool().Give(block);
        else
            ::operator delete(block);
    }
    FBlocks.clear();
    FRows = 0;
}

}  // namespace lw::db
