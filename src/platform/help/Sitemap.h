#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace lw::help {

// One entry of a table of contents: the "Name" and "Local" params of its first OBJECT
// and the entries of its first nested UL.
struct SitemapEntry {
    QString Name;
    QString Local;
    bool HasObject = false;
    bool HasLocal = false;  // a "Local" param, even an empty one
    bool HasList = false;  // a book: it has a UL, even an empty one
    std::vector<SitemapEntry> Children;
};

// Parses a sitemap (.hhc) the way a browser nests it: an unclosed LI ends at the next
// LI, a UL after an LI's OBJECT is that LI's child, entities are decoded. Answers the
// LI entries of the first UL among the body's direct children. Never touches the network.
std::vector<SitemapEntry> ParseSitemap(const QByteArray& text);

}  // namespace lw::help
