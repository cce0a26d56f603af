#pragma once

#include "platform/core/Variant.h"

#include <QString>
#include <memory>
#include <pugixml.hpp>

class TDOMObject;
class TDOMEntitySet;

// One object of an entity-XML document. A wrapper: freeing it never changes
// the document. Look-ups compare attributes directly (no query texts), take the
// first match in document order, and skip comments. Every operation of an
// entity without an element changes nothing and answers none, false or Unassigned.
class TDOMEntity {
public:
    TDOMEntity(TDOMObject* domObject, pugi::xml_node element);

    TDOMObject* DomObject() const { return FDomObject; }
    pugi::xml_node Element() const { return FElement; }
    bool HasElement() const { return bool(FElement); }

    // The text of the simple value of that name; Null when there is none.
    Variant GetValue(const QString& name) const;
    // Writes (or overwrites) the simple value; Null writes nothing.
    void SetValue(const QString& name, const Variant& value);
    // A child ENTITY of that name exists, of any type.
    bool HasChild(const QString& name) const;
    // The first child ENTITY of that name (of any type), moved to the end of
    // the children; a new child object when there is none and create is true.
    std::unique_ptr<TDOMEntity> GetObject(const QString& name, const QString& className, bool create);
    // The first set of that name and class, moved to the end; none (and
    // nothing created) when the set of that name has another class.
    std::unique_ptr<TDOMEntitySet> GetObjectSet(const QString& name, const QString& className, bool create);
    void SetName(const QString& name);
    void SetValueAttribute(const Variant& value);

    // Texts of non-text values: locale-independent ("." decimals, fixed date
    // layout), as Variant's conversions read them back.
    static QString ValueText(const Variant& value);

private:
    pugi::xml_node FindChild(const char* elementName, const QString& name) const;

    TDOMObject* FDomObject;
    pugi::xml_node FElement;
};
