#pragma once

#include <QString>

namespace lw {

// The parts of a page address, taken apart by our own rules (no normalising: case,
// escapes and quotes stay as written). A backslash counts as a slash.
//   "acc://ledgerwick/company/items/BranchInventory.lst?tree=true#top"
//   protocol "acc", host "ledgerwick", path "/company/items/", document
//   "BranchInventory.lst", extension "lst", query "?tree=true", bookmark "top".
// Without "://" the protocol and host are empty ("about:unknown" is a document).
struct UrlParts {
    QString Protocol;
    QString Host;
    QString Path;      // up to and including the last "/" before the query
    QString Document;  // the last segment, up to the query; a "#" in it starts the bookmark
    QString Query;     // from the first "?" to the end, "?" included
    QString Bookmark;  // after the document's "#"
    // The text after the document's last "."; empty without one.
    QString Extension() const;

    static UrlParts Parse(const QString& url);
};

// Letters and digits stay, a blank becomes "+", every other UTF-8 byte "%XX".
QString UrlEncode(const QString& text);
// "+" becomes a blank and "%XX" that byte. An escape whose value is zero or whose
// digits are not hexadecimal is dropped with its (up to) two characters; nothing is
// read past the end.
QString UrlDecode(const QString& text);

}  // namespace lw

using lw::UrlDecode;
using lw::UrlEncode;
