/*
 * Turns the HTML of a table of contents into a tree of SitemapEntry values with libxml2's
 * forgiving HTML parser. ParseSitemap finds the body and its first UL, then ReadList walks the LI
 * items and calls itself for a nested UL. The helpers borrow nodes from the parsed document, while
 * the entries hold their own strings, so the result outlives the document.
 */
#include "platform/help/Sitemap.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

namespace lw::help {

namespace {

bool IsElement(const xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && xmlStrcasecmp(node->name, BAD_CAST name) == 0;
}

const xmlNode* FirstChild(const xmlNode* parent, const char* name)
{
    for (const xmlNode* child = parent->children; child; child = child->next)
        if (IsElement(child, name))
            return child;
    return nullptr;
}

QString Attribute(const xmlNode* node, const char* name)
{
    for (const xmlAttr* attr = node->properties; attr; attr = attr->next) {
        if (xmlStrcasecmp(attr->name, BAD_CAST name) != 0)
            continue;
        // libxml2 allocates this string, so it has to go back through xmlFree once the text is
        // copied. The last argument asks for entity references to be replaced by their text.
        xmlChar* value = xmlNodeListGetString(node->doc, attr->children, 1);
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(value));
        xmlFree(value);
        return text;
    }
    return {};
}

// The params of an OBJECT, also those the parser nested inside each other.
void ReadParams(const xmlNode* parent, SitemapEntry& entry)
{
    for (const xmlNode* child = parent->children; child; child = child->next) {
        if (!IsElement(child, "param"))
            continue;
        // Element and attribute names match in any case, but the param names "Name" and "Local"
        // must be spelled exactly so. When a param is repeated, the last one in document order
        // wins.
        const QString name = Attribute(child, "name");
        if (name == QLatin1String("Name"))
            entry.Name = Attribute(child, "value");
        else if (name == QLatin1String("Local")) {
            entry.Local = Attribute(child, "value");
            entry.HasLocal = true;
        }
        ReadParams(child, entry);
    }
}

std::vector<SitemapEntry> ReadList(const xmlNode* list)
{
    // Children of the list other than LI are skipped. An LI without an OBJECT still yields an
    // entry, with HasObject false and empty strings.
    std::vector<SitemapEntry> entries;
    for (const xmlNode* item = list->children; item; item = item->next) {
        if (!IsElement(item, "li"))
            continue;
        SitemapEntry entry;
        if (const xmlNode* object = FirstChild(item, "object")) {
            entry.HasObject = true;
            ReadParams(object, entry);
        }
        if (const xmlNode* sub = FirstChild(item, "ul")) {
            entry.HasList = true;
            entry.Children = ReadList(sub);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Searches depth first through the node, its descendants and its following siblings. A null node
// gives null, so a document without a root element needs no test by the caller.
const xmlNode* FindBody(const xmlNode* node)
{
    for (; node; node = node->next) {
        if (IsElement(node, "body"))
            return node;
        if (const xmlNode* found = FindBody(node->children))
            return found;
    }
    return nullptr;
}

}  // namespace

std::vector<SitemapEntry> ParseSitemap(const QByteArray& text)
{
    // RECOVER builds a tree even from broken markup, NONET forbids network access, and the other
    // two keep parser messages off the error output.
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING;
    htmlDocPtr doc = htmlReadMemory(text.constData(), int(text.size()), nullptr, nullptr, options);
    if (!doc)
        return {};
    std::vector<SitemapEntry> entries;
    if (const xmlNode* body = FindBody(xmlDocGetRootElement(doc)))
        if (const xmlNode* list = FirstChild(body, "ul"))
            entries = ReadList(list);
    // The tree may be freed only after ReadList is done, because body and list point into it.
    xmlFreeDoc(doc);
    return entries;
}

}  // namespace lw::help
