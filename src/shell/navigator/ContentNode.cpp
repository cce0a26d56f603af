/*
 * Builds the tree of pages from entities and mirrors it in a tree widget. Loading a node fills in
 * its values, adds its widget item, then creates each sub-node through a registry of class names
 * and loads it in turn. A node owns its children and points to its item, while the item stores the
 * node's address, so either leads to the other. The node classes must be registered before a load
 * names them, because an unknown name raises.
 */
#include "shell/navigator/ContentNode.h"

#include "shell/navigator/CHMRootNode.h"
#include "shell/navigator/ContentTree.h"
#include "shell/navigator/ReportRootNode.h"

#include "controls/bars/ImageFactory.h"
#include "objmodel/dom/DOMEntity.h"
#include "objmodel/dom/DOMEntitySet.h"
#include "platform/core/Exception.h"

#include <QHash>
#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace {

// Item data role for the node's address: AddTreeNode writes it and NodeOf reads it.
constexpr int NodeRole = Qt::UserRole + 1;

QHash<QString, TContentNodeCreator>& NodeClasses()
{
    static QHash<QString, TContentNodeCreator> classes;
    return classes;
}

QString Text(const TDOMEntity& entity, const char* name)
{
    const Variant value = entity.GetValue(QLatin1String(name));
    return value.IsEmptyOrNull() ? QString() : value.ToString();
}

}  // namespace

TContentNode::TContentNode(TContentTree* tree, TContentNode* parent) : FTree(tree), FParent(parent) {}

TContentNode::~TContentNode()
{
    // Children go first because each deletes its own item. Deleting a QTreeWidgetItem also deletes
    // the items below it, so the other order would leave the children with dangling pointers.
    FChildren.clear();
    // The view may have gone first (the window is being torn down).
    if (FTreeItem && FTree && FTree->TreeView())
        delete FTreeItem;
}

QString TContentNode::GetURL() const
{
    return QStringLiteral("acc://ledgerwick") + GetPath() + QLatin1Char('/') + FResource;
}

void TContentNode::ClearChildren()
{
    FChildren.clear();
}

// Copies the caption and picture as they are now, so they must be set before the call; later
// setters do not reach the item. Call it once per node, since a second call would lose track of
// the first item.
void TContentNode::AddTreeNode()
{
    QTreeWidget* view = FTree ? FTree->TreeView() : nullptr;
    if (!view)
        return;
    // Without a parent item the node appears at the top level of the view.
    QTreeWidgetItem* parentItem = FParent ? FParent->TreeItem() : nullptr;
    FTreeItem = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(view);
    FTreeItem->setText(0, FCaption);
    // An index outside the image list leaves the item without an icon.
    if (const QList<QIcon>* images = FTree->ImageList(); images && FImageIndex >= 0 && FImageIndex < images->size())
        FTreeItem->setIcon(0, images->at(FImageIndex));
    FTreeItem->setData(0, NodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
}

void TContentNode::Collapse()
{
    if (FTreeItem)
        qDeleteAll(FTreeItem->takeChildren());
}

void TContentNode::Refresh()
{
    // Nodes go before items: their destructors delete their own items, and Collapse then removes
    // whatever is left. The reverse would have them delete items already freed.
    ClearChildren();
    Collapse();
}

TContentNode* TContentNode::GetSelf()
{
    return this;
}

QString TContentNode::GetPath() const
{
    return (FParent ? FParent->GetPath() : QString()) + QLatin1Char('/') + FName;
}

TContentNode* TContentNode::AddChild(std::unique_ptr<TContentNode> child)
{
    FChildren.push_back(std::move(child));
    return FChildren.back().get();
}

TContentNode* TContentNode::NodeOf(const QTreeWidgetItem* item)
{
    // An item that was never given an address reads as 0 and so yields nullptr.
    return item ? reinterpret_cast<TContentNode*>(item->data(0, NodeRole).value<quintptr>()) : nullptr;
}

void TEntityNode::LoadFromEntity(TDOMEntity& entity)
{
    std::unique_ptr<TDOMEntity> node = entity.GetObject(QStringLiteral("Node"), QStringLiteral("TEntityNode"), false);
    if (!node)
        return;
    SetCaption(Text(*node, "Caption"));
    SetImageIndex(TImageFactory::Instance().GetImageIndex(Text(*node, "ImageID")));
    SetResource(Text(*node, "Resource"));
    SetName(Text(*node, "Name"));
    AddTreeNode();
    if (std::unique_ptr<TDOMEntitySet> subNodes =
            node->GetObjectSet(QStringLiteral("SubNodes"), QStringLiteral("TSubNodes"), false)) {
        for (int i = 0; i < subNodes->GetCount(); ++i) {
            std::unique_ptr<TDOMEntity> item = subNodes->GetItem(i);
            // Owned before it loads: what a failed load below it built stays valid.
            TContentNode* child = AddChild(CreateContentNode(Text(*item, "NodeClassName"), Tree(), this));
            // CreateContentNode made a TEntityNode and AddChild returned it as the base type, so
            // the cast only restores what is known. The call is virtual, so each class reads its
            // own layout.
            static_cast<TEntityNode*>(child)->LoadFromEntity(*item);
        }
    }
    if (TreeItem())
        TreeItem()->setExpanded(true);
}

void TGroupNode::LoadFromEntity(TDOMEntity& entity)
{
    // Takes off the outer "Node"; the inherited load then looks for a second one inside it, which
    // holds the caption and the sub-nodes.
    if (std::unique_ptr<TDOMEntity> node = entity.GetObject(QStringLiteral("Node"), QStringLiteral("TGroupNode"), false))
        TEntityNode::LoadFromEntity(*node);
}

QString TWebContentNode::GetURL() const
{
    return Resource();
}

void RegisterContentNodeClass(const QString& className, TContentNodeCreator create)
{
    // A second registration under the same name replaces the first.
    NodeClasses().insert(className, std::move(create));
}

bool IsContentNodeClassRegistered(const QString& className)
{
    return NodeClasses().contains(className);
}

std::unique_ptr<TEntityNode> CreateContentNode(const QString& className, TContentTree* tree, TContentNode* parent)
{
    const auto found = NodeClasses().constFind(className);
    // A name registered with an empty creator counts as unknown too.
    if (found == NodeClasses().constEnd() || !*found)
        throw lw::Exception(QStringLiteral("Cannot Create Node Element Instance Unknown Class: %1").arg(className));
    return (*found)(tree, parent);
}

void RegisterContentNodeClasses()
{
    RegisterContentNodeClass<TGroupNode>(QStringLiteral("TGroupNode"));
    RegisterContentNodeClass<TWebContentNode>(QStringLiteral("TWebContentNode"));
    RegisterContentNodeClass<TReportRootNode>(QStringLiteral("TReportRootNode"));
    RegisterContentNodeClass<TCHMRootNode>(QStringLiteral("TCHMRootNode"));
}
