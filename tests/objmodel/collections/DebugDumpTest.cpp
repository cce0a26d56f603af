/*
 * Builds XML dumps of objects and collections and parses them back with pugixml to check their
 * structure. What a dump contains depends on which properties were touched beforehand, so each
 * test first reads the properties it expects to see and then calls the builder. The last test also
 * uses one builder for two dumps in a row.
 */
#include "ServicesFixture.h"

#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/collections/EzObjectDebugInfoBuilder.h"

#include <pugixml.hpp>

using DebugDump = ServicesTest;

namespace {

// The returned node is only a handle into doc, so the caller must keep doc alive while using it.
// The local bytes may go, because load_buffer parses its own copy.
pugi::xml_node Parse(pugi::xml_document& doc, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    EXPECT_TRUE(doc.load_buffer(bytes.constData(), size_t(bytes.size()))) << bytes.constData();
    return doc.document_element();
}

// Text nodes have an empty name in pugixml, so stray text between elements would show up as an
// extra empty entry in the compared lists.
QStringList ChildNames(pugi::xml_node node)
{
    QStringList names;
    for (pugi::xml_node child : node.children())
        names << QString::fromUtf8(child.name());
    return names;
}

}  // namespace

TEST_F(DebugDump, ObjectWithoutMaterialisedPropertiesHasOnlyItsIdentity)
{
    // Only the ID is assigned and no property is asked for, which is why the dump ends up with
    // attributes but no child elements.
    auto node = TEzAggregableObject::Create(Provider(), QStringLiteral("CTestNode"));
    node->SetObjectID(Variant(1));
    TEzObjectDebugInfoBuilder builder(QStringLiteral("frmNodes"));
    QString text;
    builder.GetObjectXML(node.get(), QStringLiteral("FNode"), text);
    EXPECT_TRUE(text.startsWith(QLatin1String("<EzObjectDebugInfo")));   // no declaration
    pugi::xml_document doc;
    pugi::xml_node root = Parse(doc, text);
    EXPECT_STREQ(root.name(), "EzObjectDebugInfo");
    EXPECT_STREQ(root.attribute("Form").value(), "frmNodes");
    pugi::xml_node object = root.first_child();
    EXPECT_STREQ(object.name(), "Object");
    EXPECT_STREQ(object.attribute("ObjectID").value(), "1");
    EXPECT_STREQ(object.attribute("ClassName").value(), "CTestNode");
    EXPECT_STREQ(object.attribute("VariableName").value(), "FNode");
    EXPECT_FALSE(object.first_child());
    EXPECT_FALSE(object.next_sibling());
}

TEST_F(DebugDump, MaterialisedPropertiesNestedAndReferencesLeftOut)
{
    auto node = TEzAggregableObject::Create(Provider(), QStringLiteral("CTestNode"));
    node->SetObjectID(Variant(NodeId(QStringLiteral("A"))));
    node->GetPropertyByName(QStringLiteral("Name"));
    node->GetPropertyByName(QStringLiteral("$ClassName"));
    // Reading Group as an object and then its Name materialises both levels, so the dump has a
    // nested element to show.
    node->GetPropertyByName(QStringLiteral("Group"))->GetAsObject()->GetPropertyByName(QStringLiteral("Name"));
    auto* children = node->GetPropertyByName(QStringLiteral("Children"))->GetAsCollection();
    ASSERT_EQ(children->GetCount(), 2);
    for (int i = 0; i < children->GetCount(); ++i)
        children->GetItem(i)->GetPropertyByName(QStringLiteral("Code"));   // items also carry a reverse link

    TEzObjectDebugInfoBuilder builder(QStringLiteral("frmNodes"));
    QString text;
    builder.GetObjectXML(node.get(), QString(), text);
    pugi::xml_document doc;
    pugi::xml_node object = Parse(doc, text).first_child();
    // An empty variable name leaves the attribute out altogether instead of writing it empty.
    EXPECT_FALSE(object.attribute("VariableName"));
    // The group's key field came along with the group.
    EXPECT_EQ(ChildNames(object), QStringList({"Name", "Property", "GroupID", "Group", "Children"}));
    EXPECT_STREQ(object.child("Name").text().get(), "A");
    // "$" is not allowed in an XML element name, so this property appears as a generic Property
    // element with its real name in an attribute.
    pugi::xml_node className = object.child("Property");
    EXPECT_STREQ(className.attribute("Name").value(), "$ClassName");
    EXPECT_STREQ(className.text().get(), "CTestNode");
    EXPECT_STREQ(object.child("Group").attribute("ClassName").value(), "CTestGroup");
    EXPECT_STREQ(object.child("Group").child("Name").text().get(), "G1");
    // The items' properties side by side under the collection, without the reverse links.
    pugi::xml_node items = object.child("Children");
    // The items get no elements of their own: two children with one Code each give two Code
    // elements directly under the collection.
    EXPECT_EQ(ChildNames(items), QStringList({"Code", "Code"}));
    EXPECT_STREQ(items.first_child().text().get(), "21");
    EXPECT_STREQ(items.last_child().text().get(), "22");
}

TEST_F(DebugDump, CollectionsAndDumpsOneAfterAnother)
{
    auto nodes = LoadAll(QStringLiteral("CTestNode"));
    // The filter has to read each node's parent to decide, so it leaves ParentID materialised
    // ahead of the Name read in the loop below.
    nodes->SetFilter(QStringLiteral("Parent IS Nothing"));
    for (int i = 0; i < nodes->GetCount(); ++i)
        nodes->GetItem(i)->GetPropertyByName(QStringLiteral("Name"));
    TEzObjectDebugInfoBuilder builder(QStringLiteral("frmList"));
    QString first, second;
    builder.GetCollectionXML(nodes.get(), QStringLiteral("FItems"), first);
    // The same builder is reused on purpose: content left over from the first dump would show up
    // in the second.
    builder.GetObjectXML(nodes->GetItem(0), QStringLiteral("FCurrent"), second);

    pugi::xml_document doc;
    pugi::xml_node collection = Parse(doc, first).first_child();
    EXPECT_STREQ(collection.name(), "Collection");
    EXPECT_STREQ(collection.attribute("VariableName").value(), "FItems");
    // The filter applies; its test materialised each root's "ParentID".
    EXPECT_EQ(ChildNames(collection), QStringList({"ParentID", "Name", "ParentID", "Name"}));

    // Two dumps in a row are two documents, each readable on its own.
    pugi::xml_document both;
    // Joined together, the dumps have two root elements, which is not a well-formed document, so
    // the text is parsed as a fragment.
    const QByteArray bytes = (first + second).toUtf8();
    ASSERT_TRUE(both.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default | pugi::parse_fragment));
    EXPECT_EQ(ChildNames(both), QStringList({"EzObjectDebugInfo", "EzObjectDebugInfo"}));
    EXPECT_STREQ(both.last_child().first_child().attribute("VariableName").value(), "FCurrent");
}
