#pragma once

#include "platform/core/DateTime.h"

#include <QString>
#include <pugixml.hpp>

// One news message read from its XML element (or, for TWebMessage, a whole
// message list). The item keeps its own copy of the element it was read from.
class TBaseNodeClass {
public:
    virtual ~TBaseNodeClass() = default;

    int TypeID() const { return FTypeID; }
    void SetTypeID(int id) { FTypeID = id; }
    int ServID() const { return FServID; }
    void SetServID(int id) { FServID = id; }
    lw::TDateTime ReceivedDate() const { return FReceivedDate; }
    void SetReceivedDate(lw::TDateTime date) { FReceivedDate = date; }

    // Parses the text, keeps its first element and reads it (LoadFromNode).
    // Raises lw::Exception when the text is not well-formed XML.
    void SetXML(const QString& xml);
    // The XML text of the element, without declaration or added blanks.
    QString GetXML() const;

protected:
    virtual void LoadFromNode(const pugi::xml_node& node) = 0;
    pugi::xml_node Node() const { return FDocument.document_element(); }

private:
    pugi::xml_document FDocument;
    int FTypeID = 0;
    int FServID = 0;
    lw::TDateTime FReceivedDate = 0;
};

// The integer value of an attribute as the messages carry it; 0 when missing or
// malformed would hide a broken message, so this raises EConvertError instead.
int NodeIntAttribute(const pugi::xml_node& node, const char* name);
// The UTF-8 text of a pugixml string.
QString NodeText(const pugi::char_t* text);
