#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TActionToolBarEx;
class TClientActionHandler;
class TContentNode;
class TDOMEntity;
class TDOMObject;
class TEntityNode;
class TNavigator;
class TTreeActionHandler;

// What the navigator and the folder pages need of a navigator's tree.
class TAbstractContentTree {
public:
    virtual ~TAbstractContentTree() = default;
    // The URL of the selected node; "about:unknown" when nothing is selected.
    virtual QString GetCurrentURL() const = 0;
    virtual TContentNode* FindNodeByURL(const QString& url) const = 0;
    virtual void Navigate(const QString& url) = 0;
    // The tree's commands (Home, Up Level, Back, Forward, Navigation Pane).
    virtual TClientActionHandler* ActionHandler() const = 0;
};

// The left side of a navigator window: the tree of one section's pages, read from
// "NavigatorFiles/<section>.xml" in the program folder when a navigation enters another
// section, kept in step with the navigator's URL, with the section buttons below it.
class TContentTree : public QObject, public TAbstractContentTree {
    Q_OBJECT
public:
    static constexpr int TreePanelWidth = 200;
    static inline const QString UnknownURL = QStringLiteral("about:unknown");

    explicit TContentTree(TNavigator* navigator);
    ~TContentTree() override;

    // The first path segment of an "acc" URL, trimmed; empty for other URLs.
    static QString SectionOf(const QString& url);
    // The path segments of a URL, empty ones dropped.
    static QStringList PathSegments(const QString& url);

    QString GetCurrentURL() const override;
    TContentNode* FindNodeByURL(const QString& url) const override;
    // Loads the URL's section when it is another one (raises when its file is missing or
    // bad), checks its button, then selects the URL's node without navigating again.
    void Navigate(const QString& url) override;
    TClientActionHandler* ActionHandler() const override;

    TNavigator* Navigator() const { return FNavigator; }
    QWidget* TreePanel() const { return FTreePanel; }
    QTreeWidget* TreeView() const;
    QLabel* HeaderLabel() const { return FHeaderLabel; }
    TActionToolBarEx* SectionToolBar() const { return FSectionToolBar; }
    const QString& CurrentSection() const { return FCurrentSection; }
    const QString& CurrentURL() const { return FCurrentURL; }
    TContentNode* RootNode() const;
    const QList<QIcon>* ImageList() const;
    // The selected node; nullptr when none.
    TContentNode* SelectedNode() const;
    // Selects the node's item as the user would (a navigation is requested).
    void SelectNode(TContentNode* node);

    // The section file of a section: "<program folder>/NavigatorFiles/<section>.xml".
    static QString SectionFile(const QString& section);

private:
    void LoadSection(const QString& section);
    void LoadTree(const QString& text, const QString& fileName);
    void ReleaseTree();
    void CheckSectionButton(const QString& section);
    void TreeChanging(QTreeWidgetItem* item);
    void BuildSectionBar();

    TNavigator* FNavigator;
    std::unique_ptr<TTreeActionHandler> FActionHandler;
    QWidget* FTreePanel = nullptr;
    QWidget* FHeaderPanel = nullptr;
    QLabel* FHeaderLabel = nullptr;
    QPointer<QTreeWidget> FTreeView;
    TActionToolBarEx* FSectionToolBar = nullptr;
    QString FCurrentSection;
    QString FCurrentURL;
    bool FChangeAttached = false;
    std::unique_ptr<TDOMObject> FDocument;
    std::unique_ptr<TDOMEntity> FContentTreeEntity;
    std::unique_ptr<TDOMEntity> FRootEntity;
    std::unique_ptr<TEntityNode> FRootNode;
};
