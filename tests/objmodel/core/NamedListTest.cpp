// A name found once for the rows of a class answers as a look-up in each row would,
// whichever list comes next: one sharing the index, one of another layout, one with none.
#include "objmodel/core/EZNamedList.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace {

std::unique_ptr<TEZNamedList> ListOf(std::initializer_list<const char*> names)
{
    auto list = std::make_unique<TEZNamedList>();
    for (const char* name : names) {
        auto item = std::make_unique<TEZNamedListItem>();
        item->SetName(QString::fromLatin1(name));
        list->Add(std::move(item));
    }
    return list;
}

TEST(NameFinder, FindsWhatEachListsLookUpFinds)
{
    const auto first = ListOf({"ObjectID", "Name", "PersonID"});
    const auto second = ListOf({"ObjectID", "Name", "PersonID"});
    const auto other = ListOf({"PersonID", "Code", "ObjectID", "Name"});
    const auto unindexed = ListOf({"Name", "PersonID"});
    const auto shared = first->BuildNameIndex();
    first->SetNameIndex(shared.get());
    second->SetNameIndex(shared.get());
    const auto own = other->BuildNameIndex();
    other->SetNameIndex(own.get());

    for (const char* name : {"PersonID", "Name", "Code", "Missing"}) {
        TEZNameFinder finder{QString::fromLatin1(name)};
        for (const TEZNamedList* list : {first.get(), second.get(), other.get(), unindexed.get(), first.get(), other.get()})
            EXPECT_EQ(finder.In(*list), list->FindByName(QString::fromLatin1(name))) << name;
    }
}

}  // namespace
