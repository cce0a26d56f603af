#pragma once

#include "objmodel/dom/DOMEntity.h"

#include <QString>
#include <memory>
#include <pugixml.hpp>

// One entity-XML document: objects (ENTITY, Type "Object") holding simple
// values (ENTITY, Type "Simple"), child objects and sets (ENTITYSET). A text or
// file that does not parse leaves Root without an element and raises nothing;
// LoadError() keeps the parser's reason so a reader can log why it saw nothing.
class TDOMObject {
public:
    TDOMObject();
    ~TDOMObject();
    TDOMObject(const TDOMObject&) = delete;
    TDOMObject& operator=(const TDOMObject&) = delete;

    // A new document whose element is an empty object.
    void Reset();
    void LoadXML(const QString& xml);
    void LoadFromFile(const QString& path);

    pugi::xml_document& Document() { return *FDocument; }
    TDOMEntity* Root() const { return FRoot.get(); }

    // The document as text (with the XML declaration) and saved to a file.
    QString XML() const;
    bool SaveToFile(const QString& path) const;

    // Why the last load left no document (empty when it parsed), and the file
    // it read (empty after a load from text or a reset).
    const QString& LoadError() const { return FLoadError; }
    const QString& FileName() const { return FFileName; }

private:
    void Load(const pugi::xml_parse_result& result);

    std::unique_ptr<pugi::xml_document> FDocument;
    std::unique_ptr<TDOMEntity> FRoot;
    QString FLoadError;
    QString FFileName;
};
