/*
 * Builds a branch of the content tree from a compiled help file. The root works out the file's
 * path, loads its own caption and tree item through the group node's code, then parses the table
 * of contents and adds a node per entry. Each entry node loads its children the same way,
 * recursively.
 */
#include "shell/navigator/CHMRootNode.h"

#include "objmodel/dom/DOMEntity.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/Url.h"
#include "platform/help/ChmFile.h"
#include "platform/help/Sitemap.h"

#include <QTreeWidgetItem>

void TCHMRootNode::LoadFromEntity(TDOMEntity& entity)
{
    const Variant fileName = entity.GetValue(QStringLiteral("HelpFileName"));
    FHelpFile = lw::ProgramDir() + QLatin1Char('\\') + (fileName.IsEmptyOrNull() ? QString() : fileName.ToString());
    // The common values sit three "Node" objects deep here, one more than for a group. This step
    // also adds the root's tree item, so it comes before the entries whose items go under it.
    if (std::unique_ptr<TDOMEntity> node = entity.GetObject(QStringLiteral("Node"), QStringLiteral("TCHMRootNode"), false))
        TGroupNode::LoadFromEntity(*node);

    for (const lw::help::SitemapEntry& item : lw::help::ParseSitemap(ReadTableOfContents(FHelpFile))) {
        auto* child = static_cast<TCHMContentNode*>(AddChild(std::make_unique<TCHMContentNode>(Tree(), this, this)));
        child->LoadFromElement(item);
    }
}

QByteArray TCHMRootNode::ReadTableOfContents(const QString& helpFile)
{
    QString path = helpFile;
    // Only this local copy gets forward slashes; topic addresses use the stored path as written.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const lw::help::ChmFile file(path);
    QByteArray contents;
    for (const QString& name : file.TopLevelEntries())
        if (name.endsWith(QLatin1String(".hhc")))
            contents = file.Read(name);
    return contents;
}

TCHMContentNode::TCHMContentNode(TContentTree* tree, TCHMRootNode* root, TContentNode* parent)
    : TGroupNode(tree, parent), FRoot(root)
{
}

void TCHMContentNode::LoadFromElement(const lw::help::SitemapEntry& entry)
{
    // An entry without an object still gets a tree item, with no caption, so its children have a
    // parent item.
    if (entry.HasObject) {
        SetCaption(entry.Name);
        SetName(UrlEncode(entry.Name));
        if (entry.HasLocal)
            SetResource(QStringLiteral("helpview.chm?url=") +
                        UrlEncode(QStringLiteral("mk:@MSITStore:") + FRoot->HelpFile() + QStringLiteral("::/") + entry.Local));
        SetImageIndex(entry.HasList ? BookImage : PageImage);
    }
    AddTreeNode();
    for (const lw::help::SitemapEntry& item : entry.Children) {
        auto* child = static_cast<TCHMContentNode*>(AddChild(std::make_unique<TCHMContentNode>(Tree(), FRoot, this)));
        child->LoadFromElement(item);
    }
}
