/*
 * Reads and edits one ENTITY element through pugixml handles, which point into the document and
 * own nothing, so an entity must not outlive its document. Simple values are found by name and
 * type and read or overwritten in place. Child objects and sets are moved to the end of the
 * children when found, so even a look-up that may not create anything changes the order of the
 * document. New children are appended with their type, class and name already set.
 */
#include "objmodel/dom/DOMEntity.h"

#include "objmodel/dom/DOMEntitySet.h"

#include <cstring>

namespace {

const char* const EntityTag = "ENTITY";
const char* const EntitySetTag = "ENTITYSET";

// Compares UTF-8 bytes, so case matters. pugixml gives an empty text for a missing attribute,
// which therefore matches an empty value.
bool AttributeIs(const pugi::xml_node& node, const char* attribute, const QByteArray& value)
{
    return std::strcmp(node.attribute(attribute).value(), value.constData()) == 0;
}

// The node is passed by value but is only a handle, so the edit reaches the document.
void SetAttribute(pugi::xml_node node, const char* attribute, const QString& value)
{
    pugi::xml_attribute a = node.attribute(attribute);
    if (!a)
        a = node.append_attribute(attribute);
    a.set_value(value.toUtf8().constData());
}

}  // namespace

TDOMEntity::TDOMEntity(TDOMObject* domObject, pugi::xml_node element)
    : FDomObject(domObject), FElement(element)
{
}

QString TDOMEntity::ValueText(const Variant& value)
{
    return value.ToString();
}

// Does not look at Type, so a simple value can be found where an object of the same name is
// wanted. Gives an empty node when nothing matches.
pugi::xml_node TDOMEntity::FindChild(const char* elementName, const QString& name) const
{
    const QByteArray n = name.toUtf8();
    for (pugi::xml_node child = FElement.child(elementName); child; child = child.next_sibling(elementName))
        if (AttributeIs(child, "Name", n))
            return child;
    return {};
}

Variant TDOMEntity::GetValue(const QString& name) const
{
    // Unassigned tells a missing element apart from a missing value, which gives Null below.
    if (!FElement)
        return Variant();
    const QByteArray n = name.toUtf8();
    // An object child that shares the name is passed over because Type must match as well.
    for (pugi::xml_node child = FElement.child(EntityTag); child; child = child.next_sibling(EntityTag))
        if (AttributeIs(child, "Name", n) && AttributeIs(child, "Type", QByteArrayLiteral("Simple")))
            return Variant(QString::fromUtf8(child.attribute("Value").value()));
    return Variant::Null();
}

void TDOMEntity::SetValue(const QString& name, const Variant& value)
{
    // Null does not erase: a value stored earlier under this name stays as it was.
    if (!FElement || value.IsNull())
        return;
    const QString text = ValueText(value);
    const QByteArray n = name.toUtf8();
    for (pugi::xml_node child = FElement.child(EntityTag); child; child = child.next_sibling(EntityTag))
        if (AttributeIs(child, "Name", n) && AttributeIs(child, "Type", QByteArrayLiteral("Simple"))) {
            SetAttribute(child, "Value", text);
            return;
        }
    pugi::xml_node child = FElement.append_child(EntityTag);
    child.append_attribute("Type").set_value("Simple");
    child.append_attribute("Name").set_value(n.constData());
    child.append_attribute("Value").set_value(text.toUtf8().constData());
}

bool TDOMEntity::HasChild(const QString& name) const
{
    return FElement && FindChild(EntityTag, name);
}

std::unique_ptr<TDOMEntity> TDOMEntity::GetObject(const QString& name, const QString& className, bool create)
{
    if (!FElement)
        return nullptr;
    pugi::xml_node child = FindChild(EntityTag, name);
    if (child) {
        // The node moves with its whole content. From A, B, C a request for A leaves B, C, A, so
        // positions taken before the call no longer hold. With two children of the same name, each
        // call moves the first one back, and the next call returns the other.
        child = FElement.append_move(child);
        SetAttribute(child, "Name", name);
        return std::make_unique<TDOMEntity>(FDomObject, child);
    }
    if (!create)
        return nullptr;
    child = FElement.append_child(EntityTag);
    child.append_attribute("Type").set_value("Object");
    child.append_attribute("ClassName").set_value(className.toUtf8().constData());
    child.append_attribute("Name").set_value(name.toUtf8().constData());
    return std::make_unique<TDOMEntity>(FDomObject, child);
}

std::unique_ptr<TDOMEntitySet> TDOMEntity::GetObjectSet(const QString& name, const QString& className, bool create)
{
    if (!FElement)
        return nullptr;
    const QByteArray n = name.toUtf8();
    const QByteArray c = className.toUtf8();
    // Remembers that the name is taken by a set of another class. Creation is then refused, so
    // that no second set with the same name appears.
    bool named = false;
    for (pugi::xml_node child = FElement.child(EntitySetTag); child; child = child.next_sibling(EntitySetTag)) {
        if (!AttributeIs(child, "Name", n) || !AttributeIs(child, "Type", QByteArrayLiteral("ObjectSet")))
            continue;
        named = true;
        if (AttributeIs(child, "ClassName", c)) {
            // Moving a node while walking its siblings is harmless here because the method returns
            // at once.
            child = FElement.append_move(child);
            SetAttribute(child, "Name", name);
            return std::make_unique<TDOMEntitySet>(FDomObject, FElement, child);
        }
    }
    if (named || !create)
        return nullptr;
    pugi::xml_node child = FElement.append_child(EntitySetTag);
    child.append_attribute("Type").set_value("ObjectSet");
    child.append_attribute("ClassName").set_value(c.constData());
    child.append_attribute("Name").set_value(n.constData());
    return std::make_unique<TDOMEntitySet>(FDomObject, FElement, child);
}

void TDOMEntity::SetName(const QString& name)
{
    if (FElement)
        SetAttribute(FElement, "Name", name);
}

// Writes to the entity's own element, while SetValue writes to a Simple child. Null is not skipped
// here.
void TDOMEntity::SetValueAttribute(const Variant& value)
{
    if (FElement)
        SetAttribute(FElement, "Value", ValueText(value));
}
