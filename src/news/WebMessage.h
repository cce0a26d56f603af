#pragma once

#include "news/BaseNodeClass.h"

#include <memory>
#include <vector>

// A list of news messages: the root element of a fetched list carries the
// list's "date" ("MM/DD/YYYY hh:mm:ss"), its child elements are the messages.
class TWebMessage : public TBaseNodeClass {
public:
    int GetCount() const { return int(FItems.size()); }
    TBaseNodeClass* GetItem(int index) const { return FItems.at(size_t(index)).get(); }
    lw::TDateTime ListDate() const { return FListDate; }

    // AddDatedItem with date 0.
    TBaseNodeClass* AddItem(const QString& xml);
    // A new TText, TUpdateMessage or TCommand by the element's name, read from the
    // text and appended; nullptr (and nothing added) for any other element.
    TBaseNodeClass* AddDatedItem(const QString& xml, lw::TDateTime receivedDate);
    // Frees the item at the index and removes it from the list.
    void Delete(int index);

    // "MM/DD/YYYY hh:mm:ss" with a 24-hour clock, whatever the locale.
    static QString FormatListDate(lw::TDateTime date);
    // Raises EConvertError for any other form.
    static lw::TDateTime ParseListDate(const QString& text);

protected:
    void LoadFromNode(const pugi::xml_node& node) override;

private:
    std::vector<std::unique_ptr<TBaseNodeClass>> FItems;
    lw::TDateTime FListDate = 0;
};
