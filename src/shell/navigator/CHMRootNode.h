#pragma once

#include "shell/navigator/ContentNode.h"

namespace lw::help {
struct SitemapEntry;
}

// The help section: the table of contents of a compiled help file of the program
// folder ("HelpFileName"), each entry a node whose page is the topic.
class TCHMRootNode : public TGroupNode {
public:
    using TGroupNode::TGroupNode;

    // Reads "HelpFileName", the tree part, then the table of contents. An unreadable
    // help file raises an lw::Exception naming it.
    void LoadFromEntity(TDOMEntity& entity) override;
    // The text of the last ".hhc" stream among the file's top-level entries.
    static QByteArray ReadTableOfContents(const QString& helpFile);

    // The program folder, "\", then "HelpFileName" as written.
    const QString& HelpFile() const { return FHelpFile; }

private:
    QString FHelpFile;
};

// A book or page of the help's table of contents.
class TCHMContentNode : public TGroupNode {
public:
    TCHMContentNode(TContentTree* tree, TCHMRootNode* root, TContentNode* parent);

    // Caption and Name from "Name", Resource "helpview.chm?url=" + the encoded
    // "mk:@MSITStore:" address of "Local"; a book (63) when it has a list, else a page (64).
    void LoadFromElement(const lw::help::SitemapEntry& entry);

    TCHMRootNode* Root() const { return FRoot; }

    static constexpr int BookImage = 63;
    static constexpr int PageImage = 64;

private:
    TCHMRootNode* FRoot;
};
