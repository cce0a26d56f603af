/*
 * Turns XML text into a message's own element and back, and holds the helpers with which the
 * message classes read text and numbers. SetXML stores the element and then hands it to the
 * LoadFromNode of the concrete class.
 */
#include "news/BaseNodeClass.h"

#include "platform/core/Exception.h"

#include <sstream>

void TBaseNodeClass::SetXML(const QString& xml)
{
    const QByteArray utf8 = xml.toUtf8();
    pugi::xml_document parsed;
    const pugi::xml_parse_result result = parsed.load_buffer(utf8.constData(), size_t(utf8.size()),
                                                              pugi::parse_default, pugi::encoding_utf8);
    if (!result)
        throw lw::Exception(QStringLiteral("Invalid message XML: %1").arg(QString::fromUtf8(result.description())));
    const pugi::xml_node element = parsed.document_element();
    if (!element)
        throw lw::Exception(QStringLiteral("Invalid message XML: no element"));
    // The old element is dropped only after the new text has parsed, so malformed text leaves the
    // item unchanged.
    FDocument.reset();
    FDocument.append_copy(element);
    LoadFromNode(Node());
}

QString TBaseNodeClass::GetXML() const
{
    std::ostringstream out;
    Node().print(out, "", pugi::format_raw, pugi::encoding_utf8);
    return QString::fromStdString(out.str());
}

int NodeIntAttribute(const pugi::xml_node& node, const char* name)
{
    // A missing attribute reads as an empty text, which is no number and therefore raises too.
    const QString text = NodeText(node.attribute(name).value()).trimmed();
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

QString NodeText(const pugi::char_t* text)
{
    return QString::fromUtf8(text);
}
