/*
 * Tests how an object is turned into display text from definitions that give each class a format
 * string and a list of property paths. Definitions builds them as XML, which a representator or
 * the provider then loads. The paths fill the placeholders in order, and a path that ends in a
 * linked object is shown by the definition of that object's class, so one text can nest several
 * others. The expected texts rest on the fixture's stored nodes, groups and kinds.
 */
#include "ServicesFixture.h"

#include "objmodel/dom/DOMEntitySet.h"
#include "objmodel/dom/DOMObject.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/core/EzPropertyPath.h"
#include "objmodel/core/ObjectRepresentator.h"

using RepresentObjects = ServicesTest;

namespace {

// Definitions written the way the list definitions hold them: class, format, paths.
QString Definitions(const QVector<std::tuple<QString, QString, QStringList>>& entries)
{
    TDOMObject doc;
    auto set = doc.Root()->GetObjectSet(QStringLiteral("ObjectRepresentation"), QStringLiteral("CObjectRepresentation"), true);
    for (const auto& [className, format, paths] : entries) {
        auto entry = set->Add();
        entry->SetValue(QStringLiteral("ClassName"), Variant(className));
        entry->SetValue(QStringLiteral("FmtStr"), Variant(format));
        // Each entry carries its own nested set with one item per path. The order must be kept,
        // because the first path fills the first placeholder and so on.
        auto info = entry->GetObjectSet(QStringLiteral("PropertiesInfo"), QStringLiteral("CPropertiesInfo"), true);
        for (const QString& path : paths)
            info->Add()->SetValue(QStringLiteral("PrmStr"), Variant(path));
    }
    return doc.XML();
}

}  // namespace

TEST_F(RepresentObjects, FormatsWithLinkedObjectsShownByTheirOwnText)
{
    TObjectRepresentator representator;
    // For node A the code gives 12; its group is formatted by the CTestGroup entry, which in turn
    // shows its kind by the CTestKind entry, giving "Group G1 (K1)"; the memo fills the brackets.
    representator.Load(Definitions({
        {"CTestNode", "%s: %s [%s]", {"Code", "Group", "Memo"}},
        {"CTestGroup", "Group %s (%s)", {"Name", "Kind"}},
        {"CTestKind", "%s", {"Name"}},
    }));
    const struct {
        const char* Name;
        const char* Text;
    } cases[] = {
        {"A", "12: Group G1 (K1) [first]"},
        {"A11", "211: Group G2 (K2) []"},   // %s over a Null field
        {"B1", "31: Group G3 () []"},       // a link without an object shows empty
        {"A2", "22:  []"},
    };
    for (const auto& c : cases) {
        auto node = TEzAggregableObject::Create(Provider(), QStringLiteral("CTestNode"));
        // Setting the identifier ties the new object to a stored row, whose fields then supply the
        // text.
        node->SetObjectID(Variant(NodeId(QString::fromUtf8(c.Name))));
        EXPECT_EQ(representator.Representation(node.get()), QString::fromUtf8(c.Text)) << c.Name;
    }

    // A new object is empty text however filled; a class without an entry names its class.
    auto fresh = TEzAggregableObject::Create(Provider(), QStringLiteral("CTestNode"));
    // The object has a code but no identifier, and that alone decides: the text stays empty
    // although the class has an entry.
    fresh->GetPropertyByName(QStringLiteral("Code"))->SetValue(Variant(QStringLiteral("99")));
    EXPECT_EQ(representator.Representation(fresh.get()), QString());
    auto kind = TEzAggregableObject::Create(Provider(), QStringLiteral("CTestKind"));
    kind->SetObjectID(Variant(1));
    TObjectRepresentator nodesOnly;
    // Only the node class has an entry, while the path leads across the group to a CTestKind
    // object. The fallback text must therefore work for a linked object as well as for one passed
    // in directly.
    nodesOnly.Load(Definitions({{"CTestNode", "%s", {"Group.Kind"}}}));
    EXPECT_EQ(nodesOnly.Representation(kind.get()), QStringLiteral("[Object: CTestKind]"));
    auto a = TEzAggregableObject::Create(Provider(), QStringLiteral("CTestNode"));
    a->SetObjectID(Variant(NodeId(QStringLiteral("A"))));
    EXPECT_EQ(nodesOnly.Representation(a.get()), QStringLiteral("[Object: CTestKind]"));
}

TEST_F(RepresentObjects, IntegerFieldsOfEveryWidth)
{
    TObjectRepresentator representator;
    // 9000000000 does not fit into 32 bits, so %d has to take a 64-bit value without cutting it.
    // The same amount is shown with two decimals and as currency.
    representator.Load(Definitions({{"CTestNode", "%d|%d|%s|%.2f|%m", {"SmallNo", "BigNo", "BigNo", "Amount", "Amount"}}}));
    auto a = TEzAggregableObject::Create(Provider(), QStringLiteral("CTestNode"));
    a->SetObjectID(Variant(NodeId(QStringLiteral("A"))));
    EXPECT_EQ(representator.Representation(a.get()), QStringLiteral("7|9000000000|9000000000|1.50|$1.50"));
}

TEST_F(RepresentObjects, FaultsWhileRepresenting)
{
    auto a = TEzAggregableObject::Create(Provider(), QStringLiteral("CTestNode"));
    a->SetObjectID(Variant(NodeId(QStringLiteral("A"))));

    TObjectRepresentator wrongPath;
    // Loading accepts the unknown property; the error comes only when an object of that class is
    // represented, so a wrong path can stay unnoticed until then.
    wrongPath.Load(Definitions({{"CTestNode", "%s", {"Nope"}}}));
    lw::test::ExpectRaised([&] { wrongPath.Representation(a.get()); },
                           QStringLiteral("Invalid Object Property \"Nope\", Class \"CTestNode\""));

    TObjectRepresentator wrongFormat;
    // Name holds text, which %d cannot take, so this raises a conversion error and does not fall
    // back to some default text.
    wrongFormat.Load(Definitions({{"CTestNode", "%d", {"Name"}}}));
    EXPECT_THROW(wrongFormat.Representation(a.get()), EConvertError);

    // A node shown with its parent: fine along a chain, a clear error around a cycle.
    TObjectRepresentator withParent;
    withParent.Load(Definitions({{"CTestNode", "%s<%s", {"Name", "Parent"}}}));
    auto a11 = TEzAggregableObject::Create(Provider(), QStringLiteral("CTestNode"));
    a11->SetObjectID(Variant(NodeId(QStringLiteral("A11"))));
    // Each parent is formatted by the same entry: A11 contains A1, which contains A, and A has no
    // parent, so the text ends after its "<".
    EXPECT_EQ(withParent.Representation(a11.get()), QStringLiteral("A11<A1<A<"));
    // Node 3 is A11 itself, so the chain A11, A1, A now leads back to its start.
    Exec(QStringLiteral("UPDATE TEST_NODES SET PARENT_ID = 3 WHERE NAME = 'A'"));
    // A new object is made after the update, so that its chain of parents does not rest on
    // anything a11 has read.
    auto cyclic = TEzAggregableObject::Create(Provider(), QStringLiteral("CTestNode"));
    cyclic->SetObjectID(Variant(NodeId(QStringLiteral("A11"))));
    // Without the check the nesting would never end. The message names the object met for the
    // second time, here the one the text began with.
    lw::test::ExpectRaised([&] { withParent.Representation(cyclic.get()); },
                           QStringLiteral("Object representation of class \"CTestNode\" with ObjectID 3 refers back to itself"));
}

TEST_F(RepresentObjects, ProviderLoadsTheDefinitionsAndPathsShowLinkedObjectsByThem)
{
    // The definitions go to the provider this time, because the path function below is given only
    // an object and no representator. The node needs no entry of its own, since the path ends at
    // its group.
    Provider()->LoadRepresentations(Definitions({{"CTestGroup", "Group %s", {"Name"}}}));
    auto a = TEzAggregableObject::Create(Provider(), QStringLiteral("CTestNode"));
    a->SetObjectID(Variant(NodeId(QStringLiteral("A"))));
    QString text;
    GetPropertyTextByPath(a.get(), QStringLiteral("Group"), text);
    EXPECT_EQ(text, QStringLiteral("Group G1"));
}
