/*
 * Turns a business object or a collection into indented XML text. Each public call throws the
 * previous document away, opens a new root, writes its argument below that root and hands back the
 * whole as text. The writing is mutually recursive: an object's properties are walked by kind, and
 * nested objects and collections return to the same walk one element deeper. References are not
 * followed, which keeps the walk on the nested objects alone.
 */
#include "objmodel/collections/EzObjectDebugInfoBuilder.h"

#include "objmodel/core/EZObject.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"

#include <sstream>

namespace {

// QChar counts no surrogate half as a letter, so a name beginning with a character beyond U+FFFF
// is written as a "Property" element.
bool IsNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool IsNameChar(QChar c)
{
    return IsNameStart(c) || c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.');
}

// An XML element name (without namespaces): the DOM of the dump takes
// property names as element names, and "$ClassName" is none.
bool IsXmlName(const QString& name)
{
    // The empty test must come first, because name[0] needs a character. "Line-2" passes,
    // "2ndLine" fails on its first character and "Unit price" on the blank.
    if (name.isEmpty() || !IsNameStart(name[0]))
        return false;
    return std::all_of(name.begin() + 1, name.end(), IsNameChar);
}

// A child element named after the property; a name that is no XML name is
// kept in a "Name" attribute of an element "Property" instead of failing the dump.
pugi::xml_node AppendNamed(pugi::xml_node parent, const QString& name)
{
    // pugixml copies the name, so the temporary UTF-8 buffer may end with the statement.
    if (IsXmlName(name))
        return parent.append_child(name.toUtf8().constData());
    pugi::xml_node node = parent.append_child("Property");
    node.append_attribute("Name").set_value(name.toUtf8().constData());
    return node;
}

// Declared ahead because it and the two functions below call each other.
void AppendProperties(pugi::xml_node parent, TEzAggregableObject* object);

pugi::xml_node AppendObject(pugi::xml_node parent, TEzAggregableObject* object)
{
    pugi::xml_node node = AppendNamed(parent, object->Name().isEmpty() ? QStringLiteral("Object") : object->Name());
    node.append_attribute("ObjectID").set_value(object->GetObjectID().ToString().toUtf8().constData());
    node.append_attribute("ClassName").set_value(object->Row()->ClassName().toUtf8().constData());
    AppendProperties(node, object);
    return node;
}

pugi::xml_node AppendCollection(pugi::xml_node parent, TEzAggregableObjectCollection* collection)
{
    pugi::xml_node node =
        AppendNamed(parent, collection->Name().isEmpty() ? QStringLiteral("Collection") : collection->Name());
    const int count = collection->GetCount();
    // The items' properties go straight under the collection's element, one item after another; an
    // item gets no element, ObjectID or ClassName of its own.
    for (int i = 0; i < count; ++i)
        AppendProperties(node, collection->GetItem(i));
    return node;
}

void AppendProperties(pugi::xml_node parent, TEzAggregableObject* object)
{
    const int count = object->PropertyCount();
    for (int i = 0; i < count; ++i) {
        TEzPropertyValue* property = object->Property(i);
        switch (property->Kind()) {
        case TEzPropertyValue::TKind::Value:
            AppendNamed(parent, property->Name()).text().set(property->GetAsString().toUtf8().constData());
            break;
        case TEzPropertyValue::TKind::Object:
            // Nested objects and collections are property values themselves, so Kind() alone
            // decides which downcast is valid.
            AppendObject(parent, static_cast<TEzAggregableObject*>(property));
            break;
        case TEzPropertyValue::TKind::Collection:
            AppendCollection(parent, static_cast<TEzAggregableObjectCollection*>(property));
            break;
        // A reference can lead back to an object further up, and this recursion keeps no list of
        // what it has written.
        case TEzPropertyValue::TKind::Reference:
            break;
        }
    }
}

}  // namespace

TEzObjectDebugInfoBuilder::TEzObjectDebugInfoBuilder(const QString& formName)
    : FDocument(std::make_unique<pugi::xml_document>()), FFormName(formName)
{
}

TEzObjectDebugInfoBuilder::~TEzObjectDebugInfoBuilder() = default;

// Replacing the document invalidates every pugi node taken from the one before, since nodes are
// only handles into it.
pugi::xml_node TEzObjectDebugInfoBuilder::NewDocument()
{
    FDocument = std::make_unique<pugi::xml_document>();
    pugi::xml_node root = FDocument->append_child("EzObjectDebugInfo");
    root.append_attribute("Form").set_value(FFormName.toUtf8().constData());
    return root;
}

QString TEzObjectDebugInfoBuilder::DocumentText() const
{
    std::ostringstream out;
    FDocument->save(out, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    return QString::fromStdString(out.str());
}

void TEzObjectDebugInfoBuilder::GetObjectXML(TEzAggregableObject* object, const QString& variableName, QString& text)
{
    pugi::xml_node root = NewDocument();
    pugi::xml_node node = AppendObject(root, object);
    // Can follow the children, as pugixml keeps attributes apart from child nodes. An empty name
    // leaves the attribute out.
    if (!variableName.isEmpty())
        node.append_attribute("VariableName").set_value(variableName.toUtf8().constData());
    text = DocumentText();
}

void TEzObjectDebugInfoBuilder::GetCollectionXML(TEzAggregableObjectCollection* collection,
                                                 const QString& variableName, QString& text)
{
    pugi::xml_node root = NewDocument();
    pugi::xml_node node = AppendCollection(root, collection);
    if (!variableName.isEmpty())
        node.append_attribute("VariableName").set_value(variableName.toUtf8().constData());
    text = DocumentText();
}
