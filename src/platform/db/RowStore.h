#pragma once

#include "platform/core/Variant.h"

#include <QVector>
#include <cstddef>
#include <vector>

namespace lw::db {

// The values of a record set, row after row, in fixed-size blocks.
// Blocks come from a bounded process-wide pool and go back to it, so reading
// result after result reuses memory that is already mapped instead of asking
// the allocator (and the kernel) for fresh pages every time.
class RowStore {
public:
    RowStore() : RowStore(0) {}
    explicit RowStore(int stride);
    ~RowStore();
    RowStore(RowStore&& other) noexcept;
    RowStore& operator=(RowStore&& other) noexcept;
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    int Stride() const { return FStride; }
    size_t Rows() const { return FRows; }

    const Variant* Row(size_t row) const { return FBlocks[row / FRowsPerBlock] + (row % FRowsPerBlock) * size_t(FStride); }
    Variant* Row(size_t row) { return FBlocks[row / FRowsPerBlock] + (row % FRowsPerBlock) * size_t(FStride); }

    void AppendRow(Variant* values);               // Stride() values, moved from
    void InsertRow(size_t row, Variant* values);   // shifts the following rows
    void RemoveRow(size_t row);
    void Clear();

private:
    void Grow();

    std::vector<Variant*> FBlocks;
    int FStride = 0;
    size_t FRows = 0;
    size_t FRowsPerBlock = 1;
    size_t FBlockValues = 0;   // values one block holds
};

}  // namespace lw::db
