/*
 * Tests the entity tree that is kept as an XML document: values, child objects and object sets are
 * elements told apart by their Type and Name attributes. TDOMObject loads, saves and resets the
 * document, and its root entity hands out values and handles to the children. Values are stored as
 * text, so types come back through the Variant conversions. Fetching a child object or set moves
 * its element behind its siblings, which is why many tests compare the order of children. A failed
 * load leaves a root entity without an element, on which calls answer empty results instead of
 * raising.
 */
#include "objmodel/dom/DOMEntitySet.h"
#include "objmodel/dom/DOMObject.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The names of the root's children in document order, "Type:Name" each.
QStringList ChildOrder(const TDOMObject& doc)
{
    QStringList names;
    // A node without these attributes would show up as a bare ":", so the expected lists also
    // prove that the comments in Sample do not appear among the children.
    for (pugi::xml_node child : doc.Root()->Element().children())
        names << QStringLiteral("%1:%2").arg(QString::fromUtf8(child.attribute("Type").value()),
                                              QString::fromUtf8(child.attribute("Name").value()));
    return names;
}

// Holds two values named Title with another child between them, and comments both among the
// children and among the set's items. This lets the tests see which duplicate is taken and whether
// a comment disturbs counting or indexing.
const char* const Sample = R"(<?xml version="1.0"?>
<!-- list definitions -->
<ENTITY Type="Object">
  <ENTITY Type="Simple" Name="Title" Value="first"/>
  <!-- a comment between children -->
  <ENTITY Type="Object" Name="Header" ClassName="CHeader"/>
  <ENTITY Type="Simple" Name="Title" Value="second"/>
  <ENTITYSET Type="ObjectSet" Name="Lines" ClassName="CLine">
    <ENTITY Type="Object" Name="CLine" ClassName="CLine"><ENTITY Type="Simple" Name="No" Value="1"/></ENTITY>
    <!-- between items -->
    <ENTITY Type="Object" Name="CLine" ClassName="CLine"><ENTITY Type="Simple" Name="No" Value="2"/></ENTITY>
  </ENTITYSET>
  <ENTITY Type="Object" Name="Footer" ClassName="CFooter"/>
</ENTITY>)";

}  // namespace

TEST(EntityXml, WrittenDocumentReadsBackUnchanged)
{
    TDOMObject doc;
    TDOMEntity* root = doc.Root();
    // The markup characters and the quotes must be escaped inside an attribute and come back as
    // typed.
    root->SetValue(QStringLiteral("Text"), Variant(QStringLiteral("a <b> & \"c\"")));
    root->SetValue(QStringLiteral("Count"), Variant(42));
    root->SetValue(QStringLiteral("Rate"), Variant(1.5));
    // Built from text, so the four decimals never pass through a double on the way in.
    root->SetValue(QStringLiteral("Amount"), Variant(Currency::FromString(QStringLiteral("1234.5678"))));
    root->SetValue(QStringLiteral("Day"), Variant::FromDate(lw::DateToSerial(QDate(2024, 1, 15))));
    root->SetValue(QStringLiteral("Active"), Variant(true));
    auto child = root->GetObject(QStringLiteral("Address"), QStringLiteral("CAddress"), true);
    child->SetValue(QStringLiteral("City"), Variant(QStringLiteral("Zürich")));
    auto set = root->GetObjectSet(QStringLiteral("Lines"), QStringLiteral("CLine"), true);
    set->Add()->SetValue(QStringLiteral("No"), Variant(1));
    set->Add()->SetValue(QStringLiteral("No"), Variant(2));

    TDOMObject copy;
    copy.LoadXML(doc.XML());
    // Comparing the full text also covers attributes and the order of children, not only the
    // values read below.
    EXPECT_EQ(copy.XML(), doc.XML());
    EXPECT_TRUE(copy.LoadError().isEmpty());

    // Every value reads back as text that the Variant conversions turn into the value.
    TDOMEntity* r = copy.Root();
    EXPECT_EQ(r->GetValue(QStringLiteral("Text")).ToString(), QStringLiteral("a <b> & \"c\""));
    // The document keeps no value type: the integer 42 comes back as the string "42", and callers
    // must convert it themselves.
    EXPECT_EQ(r->GetValue(QStringLiteral("Count")).Type(), VarType::String);
    EXPECT_EQ(r->GetValue(QStringLiteral("Count")).ToInt(), 42);
    EXPECT_EQ(r->GetValue(QStringLiteral("Rate")).ToString(), QStringLiteral("1.5"));
    EXPECT_EQ(r->GetValue(QStringLiteral("Rate")).ToDouble(), 1.5);
    EXPECT_EQ(r->GetValue(QStringLiteral("Amount")).ToCurrency(), Currency::FromString(QStringLiteral("1234.5678")));
    EXPECT_EQ(lw::SerialToDate(r->GetValue(QStringLiteral("Day")).ToDate()), QDate(2024, 1, 15));
    EXPECT_TRUE(r->GetValue(QStringLiteral("Active")).ToBool());
    auto lines = r->GetObjectSet(QStringLiteral("Lines"), QStringLiteral("CLine"), false);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->GetCount(), 2);
    EXPECT_EQ(lines->GetItem(1)->GetValue(QStringLiteral("No")).ToString(), QStringLiteral("2"));
    // An added item takes the set's class name as its own Name, as nothing here sets it.
    EXPECT_EQ(QString::fromUtf8(lines->GetItem(0)->Element().attribute("Name").value()), QStringLiteral("CLine"));
    // An empty class name still finds the object, because GetObject goes by name alone.
    EXPECT_EQ(r->GetObject(QStringLiteral("Address"), QString(), false)->GetValue(QStringLiteral("City")).ToString(),
              QStringLiteral("Zürich"));

    // A file round trip gives the same document.
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("state.xml"));
    ASSERT_TRUE(copy.SaveToFile(path));
    TDOMObject fromFile;
    fromFile.LoadFromFile(path);
    // Compared with copy and not with doc: the fetches above have moved Address behind Lines in
    // copy, so the two texts no longer agree.
    EXPECT_EQ(fromFile.XML(), copy.XML());
    EXPECT_EQ(fromFile.FileName(), path);
}

TEST(EntityXml, LookupsTakeTheFirstMatchAndSkipComments)
{
    TDOMObject doc;
    doc.LoadXML(QString::fromUtf8(Sample));
    TDOMEntity* root = doc.Root();
    EXPECT_EQ(root->GetValue(QStringLiteral("Title")).ToString(), QStringLiteral("first"));
    // Overwrites the first match in place, so the element keeps its position, unlike a fetched
    // object or set.
    root->SetValue(QStringLiteral("Title"), Variant(QStringLiteral("changed")));
    EXPECT_EQ(root->GetValue(QStringLiteral("Title")).ToString(), QStringLiteral("changed"));
    // The second value of the same name is untouched, and nothing was appended.
    EXPECT_EQ(ChildOrder(doc), QStringList({"Simple:Title", "Object:Header", "Simple:Title", "ObjectSet:Lines",
                                            "Object:Footer"}));
    EXPECT_TRUE(doc.XML().contains(QStringLiteral("Value=\"second\"")));

    auto lines = root->GetObjectSet(QStringLiteral("Lines"), QStringLiteral("CLine"), false);
    EXPECT_EQ(lines->GetCount(), 2);
    EXPECT_EQ(lines->GetItem(0)->GetValue(QStringLiteral("No")).ToString(), QStringLiteral("1"));
    EXPECT_EQ(lines->GetItem(1)->GetValue(QStringLiteral("No")).ToString(), QStringLiteral("2"));
    // An index outside 0 to 1 gives an empty handle, so a caller can test the result instead of
    // the range.
    EXPECT_FALSE(lines->GetItem(2));
    EXPECT_FALSE(lines->GetItem(-1));
}

TEST(EntityXml, FetchedChildrenMoveToTheEnd)
{
    TDOMObject doc;
    doc.LoadXML(QString::fromUtf8(Sample));
    TDOMEntity* root = doc.Root();
    // The class asked for differs from the stored CHeader. The object is found all the same and
    // keeps its class, so the class argument is no filter here.
    auto header = root->GetObject(QStringLiteral("Header"), QStringLiteral("Other"), false);
    ASSERT_TRUE(header);
    EXPECT_EQ(QString::fromUtf8(header->Element().attribute("ClassName").value()), QStringLiteral("CHeader"));
    EXPECT_EQ(ChildOrder(doc), QStringList({"Simple:Title", "Simple:Title", "ObjectSet:Lines", "Object:Footer",
                                            "Object:Header"}));
    // Lines now goes behind Header, which was moved a moment ago: the order of the children
    // follows the order of the fetches. Even a lookup that creates nothing thus changes the
    // document, and what is saved afterwards.
    ASSERT_TRUE(root->GetObjectSet(QStringLiteral("Lines"), QStringLiteral("CLine"), false));
    EXPECT_EQ(ChildOrder(doc), QStringList({"Simple:Title", "Simple:Title", "Object:Footer", "Object:Header",
                                            "ObjectSet:Lines"}));

    // Saved and loaded again, the new order stays.
    TDOMObject again;
    again.LoadXML(doc.XML());
    EXPECT_EQ(ChildOrder(again), ChildOrder(doc));
}

TEST(EntityXml, GetObjectOfASimpleValueAnswersThatElement)
{
    TDOMObject doc;
    doc.LoadXML(QString::fromUtf8(Sample));
    TDOMEntity* root = doc.Root();
    EXPECT_TRUE(root->HasChild(QStringLiteral("Title")));
    EXPECT_TRUE(root->GetValue(QStringLiteral("Header")).IsNull());   // an object is no simple value
    // The name is matched whatever the element's type, so although creation is allowed, the first
    // Title is answered and no object of that name is added.
    auto title = root->GetObject(QStringLiteral("Title"), QStringLiteral("CAny"), true);
    ASSERT_TRUE(title);
    EXPECT_EQ(QString::fromUtf8(title->Element().attribute("Type").value()), QStringLiteral("Simple"));
    EXPECT_EQ(QString::fromUtf8(title->Element().attribute("Value").value()), QStringLiteral("first"));
    EXPECT_EQ(ChildOrder(doc).size(), 5);   // nothing created
}

TEST(EntityXml, GetObjectSetOfAnotherClassAnswersNoneAndCreatesNothing)
{
    TDOMObject doc;
    doc.LoadXML(QString::fromUtf8(Sample));
    const QString before = doc.XML();
    // For sets the class does count: Lines exists with class CLine, so asking for COther answers
    // none. Creation is allowed, yet no second Lines is added, and the unchanged text shows that
    // the existing one was not moved either.
    EXPECT_FALSE(doc.Root()->GetObjectSet(QStringLiteral("Lines"), QStringLiteral("COther"), true));
    EXPECT_EQ(doc.XML(), before);
    EXPECT_FALSE(doc.Root()->GetObjectSet(QStringLiteral("Missing"), QStringLiteral("CLine"), false));
    EXPECT_EQ(doc.XML(), before);
    auto created = doc.Root()->GetObjectSet(QStringLiteral("Missing"), QStringLiteral("CLine"), true);
    ASSERT_TRUE(created);
    // A set that exists but is empty counts 0; one without an element counts -1, as the test of
    // failed loads shows.
    EXPECT_EQ(created->GetCount(), 0);
    EXPECT_FALSE(created->GetItem(0));
}

TEST(EntityXml, SetValueWithNullLeavesAnExistingValue)
{
    TDOMObject doc;
    TDOMEntity* root = doc.Root();
    root->SetValue(QStringLiteral("Code"), Variant(QStringLiteral("A1")));
    // Null is no way to clear a value: it leaves "A1" standing, and for a name not yet present it
    // creates no element.
    root->SetValue(QStringLiteral("Code"), Variant::Null());
    root->SetValue(QStringLiteral("Other"), Variant::Null());
    EXPECT_EQ(root->GetValue(QStringLiteral("Code")).ToString(), QStringLiteral("A1"));
    EXPECT_TRUE(root->GetValue(QStringLiteral("Other")).IsNull());
    EXPECT_FALSE(root->HasChild(QStringLiteral("Other")));
}

TEST(EntityXml, NameWithADoubleQuoteIsFound)
{
    // Both kinds of quote and a bracket in one name would break a lookup that pasted it unescaped
    // into an XPath expression.
    const QString name = QStringLiteral("say \"hi\" ' and ]");
    TDOMObject doc;
    doc.Root()->SetValue(name, Variant(QStringLiteral("v")));
    // The set shares its name with the value above. The two do not collide, since GetValue looks
    // for a simple value and GetObjectSet for a set.
    doc.Root()->GetObjectSet(name, QStringLiteral("C\"X"), true)->Add();
    TDOMObject copy;
    copy.LoadXML(doc.XML());
    EXPECT_EQ(copy.Root()->GetValue(name).ToString(), QStringLiteral("v"));
    EXPECT_TRUE(copy.Root()->HasChild(name));
    auto set = copy.Root()->GetObjectSet(name, QStringLiteral("C\"X"), false);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->GetCount(), 1);
}

TEST(EntityXml, TextThatDoesNotParseLeavesNoRootAndKeepsTheReason)
{
    TDOMObject doc;
    // The text breaks off inside a tag, so there is no complete document to read.
    doc.LoadXML(QStringLiteral("<ENTITY Type=\"Object\"><ENTITY"));
    TDOMEntity* root = doc.Root();
    // Root still answers an entity, so the pointer says nothing about success; HasElement does.
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->HasElement());
    EXPECT_FALSE(doc.LoadError().isEmpty());
    // Without an element the answer is Unassigned, whereas a missing name in a good document gives
    // Null.
    EXPECT_TRUE(root->GetValue(QStringLiteral("A")).IsUnassigned());
    EXPECT_FALSE(root->HasChild(QStringLiteral("A")));
    // Creation is allowed here, but there is no element to put the child into, so the result stays
    // empty.
    EXPECT_FALSE(root->GetObject(QStringLiteral("A"), QStringLiteral("C"), true));
    EXPECT_FALSE(root->GetObjectSet(QStringLiteral("A"), QStringLiteral("C"), true));
    root->SetValue(QStringLiteral("A"), Variant(1));   // changes nothing, raises nothing
    root->SetName(QStringLiteral("X"));
    // A set built on nothing counts -1 and refuses to add.
    TDOMEntitySet none(&doc, {}, {});
    EXPECT_EQ(none.GetCount(), -1);
    EXPECT_FALSE(none.Add());

    QTemporaryDir dir;
    const QString missing = QDir(dir.path()).filePath(QStringLiteral("missing.xml"));
    doc.LoadFromFile(missing);
    EXPECT_FALSE(doc.Root()->HasElement());
    // The file name is kept even though the load failed, so it does not show that a document was
    // read.
    EXPECT_EQ(doc.FileName(), missing);
    EXPECT_FALSE(doc.LoadError().isEmpty());

    // A good load afterwards clears the reason; a reset gives a fresh empty object.
    doc.LoadXML(QString::fromUtf8(Sample));
    EXPECT_TRUE(doc.LoadError().isEmpty());
    // Loading from text also forgets the file name left by the failed load.
    EXPECT_TRUE(doc.FileName().isEmpty());
    doc.Reset();
    EXPECT_TRUE(doc.Root()->HasElement());
    // Comparing with a null node means the root has no child at all; only the element itself and
    // its Type are left.
    EXPECT_EQ(doc.Root()->Element().first_child(), pugi::xml_node());
    EXPECT_STREQ(doc.Root()->Element().attribute("Type").value(), "Object");
}
