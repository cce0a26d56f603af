#pragma once

#include "objmodel/dom/DOMEntity.h"

#include <QString>
#include <memory>
#include <pugixml.hpp>

// A named set of objects (ENTITYSET) inside an entity-XML object. A wrapper:
// freeing it never changes the document. Without an element every operation
// changes nothing and answers none or -1.
class TDOMEntitySet {
public:
    TDOMEntitySet(TDOMObject* domObject, pugi::xml_node parentElement, pugi::xml_node element);

    TDOMObject* DomObject() const { return FDomObject; }
    // The element of the object whose child the set is.
    pugi::xml_node ParentElement() const { return FParentElement; }
    pugi::xml_node Element() const { return FElement; }
    bool HasElement() const { return bool(FElement); }

    int GetCount() const;
    std::unique_ptr<TDOMEntity> GetItem(int index) const;
    // Appends an item of the set's class, named after the class.
    std::unique_ptr<TDOMEntity> Add();
    void SetName(const QString& name);

private:
    TDOMObject* FDomObject;
    pugi::xml_node FParentElement;
    pugi::xml_node FElement;
};
