#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QTreeWidgetItem;
class TContentTree;
class TDOMEntity;

// A page of a section's tree: its path segment (Name), the last part of its URL
// (Resource), its caption and picture, and the tree item that shows it. It owns its
// children; freeing it frees them and removes its item from the tree view.
class TContentNode {
public:
    TContentNode(TContentTree* tree, TContentNode* parent);
    virtual ~TContentNode();
    TContentNode(const TContentNode&) = delete;
    TContentNode& operator=(const TContentNode&) = delete;

    // "acc://ledgerwick" + path + "/" + Resource; a folder URL when Resource is empty.
    virtual QString GetURL() const;
    virtual void ClearChildren();
    // Adds the tree item under the parent's item (the node is the item's data).
    virtual void AddTreeNode();
    // Deletes the tree item's child items.
    virtual void Collapse();
    virtual void Refresh();
    // The node a navigation selects.
    virtual TContentNode* GetSelf();

    // "/" + Name after the parent's path.
    QString GetPath() const;
    TContentNode* GetChild(int index) const { return FChildren.at(size_t(index)).get(); }
    int GetChildCount() const { return int(FChildren.size()); }
    // Appends an owned child.
    TContentNode* AddChild(std::unique_ptr<TContentNode> child);

    TContentTree* Tree() const { return FTree; }
    TContentNode* Parent() const { return FParent; }
    QTreeWidgetItem* TreeItem() const { return FTreeItem; }
    const QString& Resource() const { return FResource; }
    const QString& Name() const { return FName; }
    const QString& Caption() const { return FCaption; }
    int ImageIndex() const { return FImageIndex; }
    void SetResource(const QString& resource) { FResource = resource; }
    void SetName(const QString& name) { FName = name; }
    void SetCaption(const QString& caption) { FCaption = caption; }
    void SetImageIndex(int index) { FImageIndex = index; }

    // The node an item of the tree view shows; nullptr for none.
    static TContentNode* NodeOf(const QTreeWidgetItem* item);

private:
    TContentTree* FTree;
    TContentNode* FParent;
    QTreeWidgetItem* FTreeItem = nullptr;
    std::vector<std::unique_ptr<TContentNode>> FChildren;
    QString FResource;
    QString FName;
    QString FCaption;
    int FImageIndex = 0;
};

// A node read from a section file's node entity.
class TEntityNode : public TContentNode {
public:
    using TContentNode::TContentNode;
    // Reads the entity's "Node" object: Caption, ImageID, Resource, Name, then the items
    // of "SubNodes", each of the class its "NodeClassName" names. Without "Node" the
    // node gets no item. Raises "Cannot Create Node Element Instance Unknown Class: %s".
    virtual void LoadFromEntity(TDOMEntity& entity);
};

// A folder of pages; its entity wraps the common values in one more "Node".
class TGroupNode : public TEntityNode {
public:
    using TEntityNode::TEntityNode;
    void LoadFromEntity(TDOMEntity& entity) override;
};

// A web page: its Resource is the whole URL.
class TWebContentNode : public TEntityNode {
public:
    using TEntityNode::TEntityNode;
    QString GetURL() const override;
};

// The node classes a section file may name ("NodeClassName"), registered at start-up.
using TContentNodeCreator = std::function<std::unique_ptr<TEntityNode>(TContentTree* tree, TContentNode* parent)>;
void RegisterContentNodeClass(const QString& className, TContentNodeCreator create);
template <class T>
void RegisterContentNodeClass(const QString& className)
{
    RegisterContentNodeClass(className, [](TContentTree* tree, TContentNode* parent) {
        return std::make_unique<T>(tree, parent);
    });
}
// A new node of the registered class; raises "Cannot Create Node Element Instance
// Unknown Class: %s" for any other name.
std::unique_ptr<TEntityNode> CreateContentNode(const QString& className, TContentTree* tree, TContentNode* parent);
bool IsContentNodeClassRegistered(const QString& className);
// Registers the group, web, report-root and help-root node classes.
void RegisterContentNodeClasses();
