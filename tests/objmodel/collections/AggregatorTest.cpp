/*
 * Checks how TEzObjectAggregator reads linked classes in bulk and hands the rows to the objects of
 * a collection. A typical test loads the collection first, starts the trace, aggregates a link
 * path and then walks the links, comparing the number of traced calls before and after. Starting
 * the trace after the load keeps the load itself out of the counts. The expected lists rely on the
 * items coming in key order, so item 0 is A or G1. Other tests change rows between the steps to
 * separate what was read early from what is read on demand.
 */
#include "ServicesFixture.h"

#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/collections/EzObjectAggregator.h"

using Aggregator = ServicesTest;

namespace {

// Takes a pointer because GetAsCollection returns one, and walks the items by index, which makes
// any object that is still waiting as a record.
QStringList Names(TEzAggregableObjectCollection* collection)
{
    QStringList names;
    for (int i = 0; i < collection->GetCount(); ++i)
        names << collection->GetItem(i)->GetPropertyByName(QStringLiteral("Name"))->GetAsString();
    return names;
}

}  // namespace

TEST_F(Aggregator, MasterStepReadsTheLinkedClassOnceAndAttachesByKey)
{
    auto nodes = LoadAll(QStringLiteral("CTestNode"));
    StartTrace();
    TEzObjectAggregator aggregator(nodes.get(), Provider());
    // The path has two steps, so two class reads are expected: the groups for all nodes, then the
    // kinds for all those groups.
    aggregator.Aggregate(QStringLiteral("Group.Kind"), false);
    EXPECT_EQ(ClassReads(QStringLiteral("CTestGroup")), 1);
    EXPECT_EQ(ClassReads(QStringLiteral("CTestKind")), 1);
    const int calls = TracedProcs().size();

    // Every node's group and the group's kind are there without further reads.
    QStringList seen;
    // An empty link still answers with an object whose name is empty, so the chain needs no null
    // check. A2 therefore gives "/" and B1, whose group has no kind, gives "G3/".
    for (int i = 0; i < nodes->GetCount(); ++i) {
        TEzAggregableObject* node = nodes->GetItem(i);
        TEzAggregableObject* group = node->GetPropertyByName(QStringLiteral("Group"))->GetAsObject();
        seen << group->GetPropertyByName(QStringLiteral("Name"))->GetAsString() + QLatin1Char('/')
                    + group->GetPropertyByName(QStringLiteral("Kind"))->GetAsObject()->GetPropertyByName(QStringLiteral("Name"))->GetAsString();
    }
    // A2 has no group; G3 has no kind: nothing attached, the links stay empty.
    EXPECT_EQ(seen, QStringList({"G1/K1", "G1/K1", "G2/K2", "/", "G2/K2", "G3/"}));
    // The walk above added no procedure call, so every group and kind came from the two reads.
    EXPECT_EQ(TracedProcs().size(), calls);
    const auto& root = *aggregator.Root();
    EXPECT_EQ(root.LinkName(), QStringLiteral("$none"));
    EXPECT_EQ(root.Objects().size(), 6u);
    ASSERT_EQ(root.ChildCount(), 1);
    // Objects are counted per node and not per distinct group: A and A1 get G1, A11 and B get G2,
    // and B1 gets G3, which makes five.
    EXPECT_EQ(root.Child(0)->Objects().size(), 5u);
    EXPECT_EQ(root.Child(0)->Kind(), TEzObjectAggregationInfo::KindMaster);
}

TEST_F(Aggregator, DetailStepReadsOnceAndFillsEveryCollection)
{
    // The groups are loaded before the rows below are added, so the loops run over G1 to G3.
    auto groups = LoadAll(QStringLiteral("CTestGroup"));
    Exec(QStringLiteral("INSERT INTO TEST_GROUPS (ID, NAME) VALUES (4, 'G4')"));   // no members
    Exec(QStringLiteral("INSERT INTO TEST_NODES (ID, CODE, NAME, GROUP_ID) VALUES (7, '9', 'Stray', NULL)"));   // past the fixture's keys
    StartTrace();
    TEzObjectAggregator aggregator(groups.get(), Provider());
    aggregator.Aggregate(QStringLiteral("Members"), false);
    EXPECT_EQ(ClassReads(QStringLiteral("CTestNode")), 1);
    const int calls = TracedProcs().size();

    // The members wait as records until something asks for them, then each is made once.
    const auto membersOf = [&](int i) {
        return groups->GetItem(i)->GetPropertyByName(QStringLiteral("Members"))->GetAsCollection();
    };
    // Count includes members that are still records, while MadeCount counts only those turned into
    // objects. That is how five and zero can both hold here.
    EXPECT_EQ(aggregator.Root()->FindChild(QStringLiteral("Members"))->Count(), 5u);
    for (int i = 0; i < groups->GetCount(); ++i)
        EXPECT_EQ(membersOf(i)->MadeCount(), 0);
    // The first access makes the object and the second must return the same pointer. Two objects
    // for one row would let their changes drift apart.
    TEzAggregableObject* first = membersOf(0)->GetItem(0);
    EXPECT_EQ(membersOf(0)->GetItem(0), first);
    EXPECT_EQ(membersOf(0)->MadeCount(), 1);

    QStringList members;
    // Reading the names makes the remaining members, yet the call count stays the same because
    // their rows are already in memory.
    for (int i = 0; i < groups->GetCount(); ++i)
        members << Names(groups->GetItem(i)->GetPropertyByName(QStringLiteral("Members"))->GetAsCollection()).join(QLatin1Char(','));
    EXPECT_EQ(members, QStringList({"A,A1", "A11,B", "B1"}));
    EXPECT_EQ(TracedProcs().size(), calls);

    // Rows with an empty key wait apart and go to nobody.
    TEzObjectAggregationInfo* child = aggregator.Root()->FindChild(QStringLiteral("Members"));
    ASSERT_TRUE(child);
    EXPECT_EQ(child->Kind(), TEzObjectAggregationInfo::KindDetail);
    EXPECT_EQ(child->Unkeyed().Rows.size(), 2u);   // A2 and Stray
    // Now that every member has been asked for, all five exist as objects. The one made first, A,
    // is also the first in the list.
    EXPECT_EQ(child->Objects().size(), 5u);
    EXPECT_EQ(child->Objects().front(), first);

    // The items point back at their group.
    TEzAggregableObject* a = groups->GetItem(0)->GetPropertyByName(QStringLiteral("Members"))->GetAsCollection()->GetItem(0);
    // The back link must be the very group in the collection, not a second object with the same
    // key.
    EXPECT_EQ(a->GetPropertyByName(QStringLiteral("Group"))->GetAsObject(), groups->GetItem(0));
}

TEST_F(Aggregator, PathsSharingTheirFirstLinkReadItOnce)
{
    auto nodes = LoadAll(QStringLiteral("CTestNode"));
    StartTrace();
    TEzObjectAggregator aggregator(nodes.get(), Provider());
    // The first path reads groups and kinds. The second reuses the group step and adds one read of
    // the nodes as members, and the third finds its only step already done.
    aggregator.Aggregate(QStringLiteral("Group.Kind"), false);
    aggregator.Aggregate(QStringLiteral("Group.Members"), false);
    aggregator.Aggregate(QStringLiteral("Group"), false);
    EXPECT_EQ(ClassReads(QStringLiteral("CTestGroup")), 1);
    EXPECT_EQ(ClassReads(QStringLiteral("CTestKind")), 1);
    EXPECT_EQ(ClassReads(QStringLiteral("CTestNode")), 1);
    TEzAggregableObject* group = nodes->GetItem(0)->GetPropertyByName(QStringLiteral("Group"))->GetAsObject();
    EXPECT_EQ(Names(group->GetPropertyByName(QStringLiteral("Members"))->GetAsCollection()), QStringList({"A", "A1"}));
}

TEST_F(Aggregator, RecursiveModeBuildsTheWholeTreeOneReadPerLevel)
{
    auto nodes = LoadAll(QStringLiteral("CTestNode"));
    // Leaves only A and B as starting objects; their descendants have to come from the aggregator.
    nodes->SetFilter(QStringLiteral("Parent IS Nothing"));
    StartTrace();
    TEzObjectAggregator aggregator(nodes.get(), Provider());
    aggregator.Aggregate(QStringLiteral("Children"), true);
    // The first read finds A1, A2 and B1, the second finds A11 below them, and the third finds
    // nothing below A11, which ends the recursion.
    EXPECT_EQ(ClassReads(QStringLiteral("CTestNode")), 3);
    const int calls = TracedProcs().size();

    TEzAggregableObject* a = nodes->GetItem(0);
    auto* level2 = a->GetPropertyByName(QStringLiteral("Children"))->GetAsCollection();
    EXPECT_EQ(Names(level2), QStringList({"A1", "A2"}));
    auto* level3 = level2->GetItem(0)->GetPropertyByName(QStringLiteral("Children"))->GetAsCollection();
    EXPECT_EQ(Names(level3), QStringList({"A11"}));
    // Leaves have their empty collections already.
    EXPECT_EQ(level3->GetItem(0)->GetPropertyByName(QStringLiteral("Children"))->GetAsCollection()->GetCount(), 0);
    EXPECT_EQ(level2->GetItem(1)->GetPropertyByName(QStringLiteral("Children"))->GetAsCollection()->GetCount(), 0);
    // With the filter on, item 1 is B and not A1.
    EXPECT_EQ(Names(nodes->GetItem(1)->GetPropertyByName(QStringLiteral("Children"))->GetAsCollection()),
              QStringList({"B1"}));
    EXPECT_EQ(TracedProcs().size(), calls);
}

TEST_F(Aggregator, RecursiveModeEndsAtACycleInTheData)
{
    // A has key 1 and A11 has key 3, so A becomes a child of its own grandchild. Without a stop,
    // the recursion would never run out of children.
    Exec(QStringLiteral("UPDATE TEST_NODES SET PARENT_ID = 3 WHERE NAME = 'A'"));   // A -> A1 -> A11 -> A
    auto nodes = LoadAll(QStringLiteral("CTestNode"));
    // Picks A by name, because after the update it has a parent and a filter on empty parents
    // would drop it.
    nodes->SetFilter(QStringLiteral("Name = 'A'"));
    TEzObjectAggregator aggregator(nodes.get(), Provider());
    aggregator.Aggregate(QStringLiteral("Children"), true);
    auto* level2 = nodes->GetItem(0)->GetPropertyByName(QStringLiteral("Children"))->GetAsCollection();
    EXPECT_EQ(Names(level2), QStringList({"A1", "A2"}));
    auto* level3 = level2->GetItem(0)->GetPropertyByName(QStringLiteral("Children"))->GetAsCollection();
    EXPECT_EQ(Names(level3), QStringList({"A11"}));
    // A again below A11 would start the round once more.
    EXPECT_EQ(level3->GetItem(0)->GetPropertyByName(QStringLiteral("Children"))->GetAsCollection()->GetCount(), 0);
}

TEST_F(Aggregator, AttachedItemsAreLoadedObjectsThatASaveDoesNotWrite)
{
    auto groups = LoadAll(QStringLiteral("CTestGroup"));
    TEzObjectAggregator aggregator(groups.get(), Provider());
    aggregator.Aggregate(QStringLiteral("Members"), false);
    TEzAggregableObject* g1 = groups->GetItem(0);
    auto* members = g1->GetPropertyByName(QStringLiteral("Members"))->GetAsCollection();
    // An object made from aggregated rows is in the created state, not the modified one, and so a
    // save has nothing to write for it.
    EXPECT_EQ(members->GetItem(0)->State(), TEzAggregableObject::StateCreated);
    StartTrace();
    g1->Save(0);
    EXPECT_EQ(CountTexts(QStringLiteral("UPDATE")), 0) << TracedTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(CountTexts(QStringLiteral("INSERT")), 0);

    // In another group, only the member changed after aggregation is written.
    TEzAggregableObject* g2 = groups->GetItem(1);
    auto* others = g2->GetPropertyByName(QStringLiteral("Members"))->GetAsCollection();
    // G2 holds A11 and B in that order, so item 1 is B.
    others->GetItem(1)->GetPropertyByName(QStringLiteral("Memo"))->SetValue(Variant(QStringLiteral("changed")));
    g2->Save(0);
    // The trace has been running since before G1 was saved, so this single UPDATE is the total for
    // both saves.
    EXPECT_EQ(CountTexts(QStringLiteral("UPDATE")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MEMO FROM TEST_NODES WHERE NAME = 'B'")).ToString(), QStringLiteral("changed"));
}

TEST_F(Aggregator, AnObjectWhoseKeyFindsNoRowLoadsItsLinkLater)
{
    // No group 99 exists while the aggregator reads, so B is left without a match. The group is
    // inserted only afterwards, and finding it proves a later read.
    Exec(QStringLiteral("UPDATE TEST_NODES SET GROUP_ID = 99 WHERE NAME = 'B'"));
    auto nodes = LoadAll(QStringLiteral("CTestNode"));
    TEzObjectAggregator aggregator(nodes.get(), Provider());
    aggregator.Aggregate(QStringLiteral("Group"), false);
    Exec(QStringLiteral("INSERT INTO TEST_GROUPS (ID, NAME) VALUES (99, 'Late')"));

    // A found group is made from what the aggregator read when the link is first used, once.
    TEzAggregableObject* a = nodes->GetItem(0);
    // A negative index means that the property has not been made yet: aggregation alone does not
    // create it.
    EXPECT_LT(a->IndexOfProperty(QStringLiteral("Group")), 0);
    StartTrace();
    TEzAggregableObject* group = a->GetPropertyByName(QStringLiteral("Group"))->GetAsObject();
    EXPECT_EQ(group->GetPropertyByName(QStringLiteral("Name"))->GetAsString(), QStringLiteral("G1"));
    EXPECT_EQ(a->GetPropertyByName(QStringLiteral("Group"))->GetAsObject(), group);
    EXPECT_TRUE(TracedProcs().isEmpty());

    // A node whose key changed before its link was used gets the group the key names now.
    TEzAggregableObject* a1 = nodes->GetItem(1);
    // A1 was matched with G1 during aggregation. Its key now says 2, and the link must follow the
    // key and not the earlier match.
    a1->GetPropertyByName(QStringLiteral("GroupID"))->SetValue(Variant(2));
    EXPECT_EQ(a1->GetPropertyByName(QStringLiteral("Group"))->GetAsObject()->GetPropertyByName(QStringLiteral("Name"))->GetAsString(),
              QStringLiteral("G2"));

    TEzAggregableObject* b = nodes->GetItem(4);
    EXPECT_EQ(b->GetPropertyByName(QStringLiteral("Group"))->GetAsObject()->GetPropertyByName(QStringLiteral("Name"))->GetAsString(),
              QStringLiteral("Late"));
}

TEST_F(Aggregator, MasterKeysMatchAsTheirTexts)
{
    // Tags name their group by a text: "2" finds group 2, "02" and "2 " find none.
    Exec(QStringLiteral("CREATE TABLE TEST_TAGS (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(20), GROUP_CODE VARCHAR(10))"));
    lw::schema::InsertClasses(Connection(), {{"CTestTag", "TEST_TAGS", "Tag", "B", "",
                                              {{"ObjectID", "ID", "", true}, {"Name", "NAME", "", false},
                                               {"GroupCode", "GROUP_CODE", "", false}},
                                              {{"Group", "CTestGroup", "GroupCode", "ObjectID", "", "R", ""}},
                                              {}}});
    Exec(QStringLiteral("INSERT INTO TEST_TAGS (NAME, GROUP_CODE) VALUES ('T1', '1'), ('T2', '02'), ('T3', '2 '), "
                        "('T4', '2'), ('T5', NULL), ('T6', '')"));
    // The tag class was stored after SetUp had loaded the metadata, so a new provider is needed to
    // see it.
    FProvider = std::make_unique<TEZDataProvider>(Connection());
    FProvider->LoadMetadata();

    auto tags = LoadAll(QStringLiteral("CTestTag"));
    TEzObjectAggregator aggregator(tags.get(), Provider());
    aggregator.Aggregate(QStringLiteral("Group"), false);
    ASSERT_EQ(aggregator.Root()->ChildCount(), 1);
    QStringList attached;
    for (TEzAggregableObject* group : aggregator.Root()->Child(0)->Objects())
        attached << group->GetPropertyByName(QStringLiteral("Name"))->GetAsString();
    // Only T1 and T4 match. "02" and "2 " would equal 2 as numbers but differ from "2" as texts,
    // and the null and empty codes of T5 and T6 name no group.
    EXPECT_EQ(attached, QStringList({"G1", "G2"}));
}
