#pragma once

#include <memory>
#include <vector>

class TLVEditingHelper;
class TLVEditor;

// The column editors of an editable list, editor i for column i.
class TLVEditors {
public:
    explicit TLVEditors(TLVEditingHelper* helper);
    ~TLVEditors();
    TLVEditors(const TLVEditors&) = delete;
    TLVEditors& operator=(const TLVEditors&) = delete;

    TLVEditingHelper* Helper() const { return FHelper; }
    int Count() const { return int(FItems.size()); }
    TLVEditor* GetEditor(int column) const;
    int IndexOf(const TLVEditor* editor) const;
    // Removes editors from the end or appends new ones until there are count.
    void Resize(int count);
    void Clear();

private:
    TLVEditingHelper* FHelper;
    std::vector<std::unique_ptr<TLVEditor>> FItems;
};
