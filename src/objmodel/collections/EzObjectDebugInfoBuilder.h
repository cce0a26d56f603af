#pragma once

#include <QString>
#include <memory>
#include <pugixml.hpp>

class TEzAggregableObject;
class TEzAggregableObjectCollection;

// Describes what a window holds in memory for an error report: one XML
// document per call (without an XML declaration, so several can follow one
// another), rooted at "EzObjectDebugInfo" with the form's name. Only
// materialised properties appear; references are left out.
class TEzObjectDebugInfoBuilder {
public:
    explicit TEzObjectDebugInfoBuilder(const QString& formName);
    ~TEzObjectDebugInfoBuilder();

    void GetObjectXML(TEzAggregableObject* object, const QString& variableName, QString& text);
    void GetCollectionXML(TEzAggregableObjectCollection* collection, const QString& variableName, QString& text);

    const QString& FormName() const { return FFormName; }
    pugi::xml_document& Document() { return *FDocument; }

private:
    pugi::xml_node NewDocument();
    QString DocumentText() const;

    std::unique_ptr<pugi::xml_document> FDocument;
    QString FFormName;
};
