/*
 * Checks how the tree iterator turns a filtered collection and a property path into a flat list of
 * visible rows. The tests load the nodes, choose the top ones with a filter, pass the collection
 * and the path to the iterator, call Build, and compare name and level of each row. The first test
 * also collapses nodes, each time calling UpdateVisible before it reads the rows again.
 */
#include "ServicesFixture.h"

#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/collections/EzTreeIterator.h"

using TreeIterator = ServicesTest;

namespace {

// "name:level" of every visible row.
QStringList Rows(const TEzTreeIterator& tree)
{
    QStringList rows;
    for (int i = 0; i < tree.GetCount(); ++i)
        rows << QStringLiteral("%1:%2")
                    .arg(tree.GetItem(i)->Object()->GetPropertyByName(QStringLiteral("Name"))->GetAsString())
                    .arg(tree.GetItem(i)->Level());
    return rows;
}

}  // namespace

TEST_F(TreeIterator, RootsWithTheirChildrenInPreOrder)
{
    auto nodes = LoadAll(QStringLiteral("CTestNode"));
    nodes->SetFilter(QStringLiteral("Parent IS Nothing"));
    TEzTreeIterator tree(nodes.get(), QStringLiteral("Children"));
    EXPECT_EQ(tree.GetCount(), 0);
    tree.Build();
    EXPECT_EQ(Rows(tree), QStringList({"A:1", "A1:2", "A11:3", "A2:2", "B:1", "B1:2"}));
    // The root is no row itself: it stands at level 0 above A and B, so visible levels start at 1.
    EXPECT_EQ(tree.Root()->Level(), 0);
    EXPECT_EQ(tree.Root()->Children().size(), 2u);
    EXPECT_EQ(tree.GetItem(1)->Parent(), tree.GetItem(0));
    EXPECT_EQ(tree.GetItem(0)->Children().size(), 2u);
    EXPECT_EQ(tree.ContainerCount(), 6);

    // Collapsing hides the descendants; building again opens everything.
    tree.GetItem(1)->SetCollapsed(true);   // A1
    tree.UpdateVisible();
    EXPECT_EQ(Rows(tree), QStringList({"A:1", "A1:2", "A2:2", "B:1", "B1:2"}));
    // A1 and A2 leave with their parent: five rows less two make three.
    tree.GetItem(0)->SetCollapsed(true);   // A
    tree.UpdateVisible();
    EXPECT_EQ(Rows(tree), QStringList({"A:1", "B:1", "B1:2"}));
    tree.Build();
    EXPECT_EQ(tree.GetCount(), 6);
}

TEST_F(TreeIterator, ACycleInTheDataEndsTheBranch)
{
    // A11 becomes A's parent: A -> A1 -> A11 -> A -> ...
    Exec(QStringLiteral("UPDATE TEST_NODES SET PARENT_ID = 3 WHERE NAME = 'A'"));
    auto nodes = LoadAll(QStringLiteral("CTestNode"));
    // A now has a parent, so "Parent IS Nothing" would miss it and the top node is picked by name.
    nodes->SetFilter(QStringLiteral("Name = 'A'"));
    TEzTreeIterator tree(nodes.get(), QStringLiteral("Children"));
    tree.Build();
    // A is already on the branch above A11 and gets no second row. Only that branch ends; A2 still
    // follows.
    EXPECT_EQ(Rows(tree), QStringList({"A:1", "A1:2", "A11:3", "A2:2"}));
}

TEST_F(TreeIterator, APathThatIsNoCollectionGivesNoChildren)
{
    auto nodes = LoadAll(QStringLiteral("CTestNode"));
    nodes->SetFilter(QStringLiteral("Parent IS Nothing"));
    // Name is a plain field: the top nodes still become rows, and no error is raised.
    TEzTreeIterator tree(nodes.get(), QStringLiteral("Name"));
    tree.Build();
    EXPECT_EQ(Rows(tree), QStringList({"A:1", "B:1"}));
}
