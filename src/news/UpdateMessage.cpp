#include "news/UpdateMessage.h"

void TUpdateMessage::LoadFromNode(const pugi::xml_node& node)
{
    FUpdateID = NodeIntAttribute(node, "id");
    SetServID(FUpdateID);
    // A malformed version keeps the parts read before the error.
    FVersion.Parse(NodeText(node.attribute("version").value()));
    SetTypeID(2);
}
