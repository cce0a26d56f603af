/*
 * Reads the text and id of a message element; the two concrete kinds run this shared reading first
 * and then set their type number.
 */
#include "news/TextMessage.h"

void TTextMessage::LoadFromNode(const pugi::xml_node& node)
{
    FText = NodeText(node.text().get());
    SetServID(NodeIntAttribute(node, "id"));
}

void TText::LoadFromNode(const pugi::xml_node& node)
{
    TTextMessage::LoadFromNode(node);
    SetTypeID(1);
}

void TCommand::LoadFromNode(const pugi::xml_node& node)
{
    TTextMessage::LoadFromNode(node);
    SetTypeID(3);
}
