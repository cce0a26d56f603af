/*
 * Counts, fetches and appends the ENTITY children of one set element, walking the document afresh
 * on each call instead of keeping a list. Edits made elsewhere therefore show up at once.
 */
#include "objmodel/dom/DOMEntitySet.h"

TDOMEntitySet::TDOMEntitySet(TDOMObject* domObject, pugi::xml_node parentElement, pugi::xml_node element)
    : FDomObject(domObject), FParentElement(parentElement), FElement(element)
{
}

// An empty set gives 0, while -1 means there is no set element at all.
int TDOMEntitySet::GetCount() const
{
    if (!FElement)
        return -1;
    int count = 0;
    for (pugi::xml_node item = FElement.child("ENTITY"); item; item = item.next_sibling("ENTITY"))
        ++count;
    return count;
}

std::unique_ptr<TDOMEntity> TDOMEntitySet::GetItem(int index) const
{
    if (!FElement || index < 0)
        return nullptr;
    // Counts the index down to 0 at the wanted item, so index 2 passes two items first. An index
    // past the end gives none.
    for (pugi::xml_node item = FElement.child("ENTITY"); item; item = item.next_sibling("ENTITY"))
        if (index-- == 0)
            return std::make_unique<TDOMEntity>(FDomObject, item);
    return nullptr;
}

std::unique_ptr<TDOMEntity> TDOMEntitySet::Add()
{
    if (!FElement)
        return nullptr;
    // Points into the document's own memory; set_value copies the text into the new attributes.
    const char* className = FElement.attribute("ClassName").value();
    pugi::xml_node item = FElement.append_child("ENTITY");
    item.append_attribute("Type").set_value("Object");
    item.append_attribute("ClassName").set_value(className);
    item.append_attribute("Name").set_value(className);
    return std::make_unique<TDOMEntity>(FDomObject, item);
}

void TDOMEntitySet::SetName(const QString& name)
{
    if (!FElement)
        return;
    pugi::xml_attribute a = FElement.attribute("Name");
    if (!a)
        a = FElement.append_attribute("Name");
    a.set_value(name.toUtf8().constData());
}
