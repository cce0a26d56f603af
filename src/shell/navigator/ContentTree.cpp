/*
 * Shows one section's pages as a tree and keeps its selection and the navigator's URL in step, in
 * both directions. Navigate is the inward path: it loads the section's XML file when the section
 * changes, then selects the node that matches the URL. A selection made in the view goes outward
 * through TreeChanging, which posts the node's URL to the navigator. FChangeAttached keeps the two
 * apart: while it is false a change of the current item is ignored, so loading a tree or following
 * a URL requests no navigation of its own.
 */
#include "shell/navigator/ContentTree.h"

#include "shell/main/ClientActionManager.h"
#include "shell/navigator/ContentNode.h"
#include "shell/navigator/ContentPane.h"
#include "shell/navigator/Navigator.h"
#include "shell/navigator/TreeActionHandler.h"

#include "controls/bars/ActionBarEx.h"
#include "objmodel/dom/DOMEntity.h"
#include "objmodel/dom/DOMObject.h"
#include "platform/core/DelimitedText.h"
#include "platform/core/Exception.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/Url.h"
#include "platform/ui/actions/ActionManager.h"
#include "platform/ui/app/Application.h"

#include <QFile>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

using lw::ui::Action;

namespace {

// The section buttons under the tree, in their order, and the page each opens.
const std::pair<const char*, const char*> SectionButtons[] = {
    {"aCompany", "acc://ledgerwick/company/company.fp"},
    {"aVendors", "acc://ledgerwick/vendors/vendor.fp"},
    {"aCustomers", "acc://ledgerwick/customers/customer.fp"},
    {"aItems", "acc://ledgerwick/items/inventory.fp"},
    {"aBanking", "acc://ledgerwick/banking/banking.fp"},
    {"aReports", "acc://ledgerwick/reports/"},
    {"aHelp", "acc://ledgerwick/help/"},
};

// A section names a file in the section folder and nothing else.
bool IsSafeSection(const QString& section)
{
    // SectionFile pastes the section into a path, and the section comes from a URL, so separators
    // and dot names would lead out of the NavigatorFiles folder.
    return !section.contains(QLatin1Char('/')) && !section.contains(QLatin1Char('\\'))
           && !section.contains(QChar(0)) && section != QLatin1String(".") && section != QLatin1String("..");
}

}  // namespace

TContentTree::TContentTree(TNavigator* navigator) : FNavigator(navigator)
{
    FActionHandler = std::make_unique<TTreeActionHandler>(navigator->ClientActionManager(), this);

    FTreePanel = new QWidget(navigator->HostPanel());
    FTreePanel->setObjectName(QStringLiteral("TreePanel"));
    auto* layout = new QVBoxLayout(FTreePanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FHeaderPanel = MakeNavigatorHeader(FTreePanel, FHeaderLabel, QStringLiteral("Customers"));
    FHeaderPanel->setObjectName(QStringLiteral("TreeHeader"));
    layout->addWidget(FHeaderPanel);

    FTreeView = new QTreeWidget(FTreePanel);
    FTreeView->setObjectName(QStringLiteral("TreeView"));
    FTreeView->setHeaderHidden(true);
    FTreeView->setRootIsDecorated(false);
    FTreeView->setIndentation(16);
    FTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTreeView->setFrameShape(QFrame::NoFrame);
    FTreeView->setIconSize(QSize(16, 16));
    // Every node has one line and a picture of one size: the first row's height serves
    // all, and only the pictures of rows in view are read.
    FTreeView->setUniformRowHeights(true);
    // The selection shows while the tree has no focus too.
    QPalette palette = FTreeView->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    FTreeView->setPalette(palette);
    layout->addWidget(FTreeView, 1);
    // A null current item, as after clear or setCurrentItem(nullptr), is no page and is passed
    // over. With this as the context object, Qt drops the connection when the tree object goes,
    // even if the view lives longer.
    connect(FTreeView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (FChangeAttached && current)
            TreeChanging(current);
    });

    FDocument = std::make_unique<TDOMObject>();

    FSectionToolBar = new TActionToolBarEx(FTreePanel);
    FSectionToolBar->setObjectName(QStringLiteral("SectionToolBar"));
    FSectionToolBar->setIconSize(QSize(16, 16));
    layout->addWidget(FSectionToolBar);
    BuildSectionBar();
    // Its commands read the panel and the view: bound once they exist.
    FActionHandler->Activate();
}

TContentTree::~TContentTree()
{
    // Detached first, so that no item change during the teardown starts a navigation. The nodes
    // then go before the entities, and the entities before the document, the same order as in
    // ReleaseTree.
    FChangeAttached = false;
    FRootNode.reset();
    FRootEntity.reset();
    FContentTreeEntity.reset();
    FDocument.reset();
    if (FActionHandler)
        FActionHandler->Deactivate();
    FActionHandler.reset();
}

void TContentTree::BuildSectionBar()
{
    lw::ui::ActionManager* manager = FNavigator->SectionActionManager();
    if (!manager)
        return;
    lw::ui::ActionBar* bar = manager->AddBar(FSectionToolBar);
    for (const auto& [name, url] : SectionButtons) {
        Action* action = manager->FindAction(QLatin1String(name));
        // A name the manager does not know just leaves its button out.
        if (!action)
            continue;
        // The lambda runs long after this loop, so it takes its own copy of the URL.
        const QString target = QLatin1String(url);
        action->SetOnExecute(lw::ui::NotifyEvent(this, [this, target](QObject*) { FNavigator->PostNavigate(target); }));
        bar->AddItem(action)->SetShowCaption(false);
    }
    bar->RebuildControls();
}

QString TContentTree::SectionFile(const QString& section)
{
    return lw::ProgramDir() + QStringLiteral("/NavigatorFiles/") + section + QStringLiteral(".xml");
}

QStringList TContentTree::PathSegments(const QString& url)
{
    QStringList segments = lw::SplitDelimited(lw::UrlParts::Parse(url).Path, QLatin1Char('/'));
    // A path of "/vendors/vendor.fp" splits into an empty piece, "vendors" and "vendor.fp";
    // without the empty piece, the first segment is the section, and a trailing slash adds no
    // segment.
    segments.removeAll(QString());
    return segments;
}

QString TContentTree::SectionOf(const QString& url)
{
    // Another protocol gives an empty section, which Navigate takes as no change of section, so
    // the loaded tree stays.
    if (lw::UrlParts::Parse(url).Protocol != QLatin1String("acc"))
        return {};
    const QStringList segments = PathSegments(url);
    return segments.isEmpty() ? QString() : segments.first().trimmed();
}

QTreeWidget* TContentTree::TreeView() const
{
    return FTreeView.data();
}

TContentNode* TContentTree::RootNode() const
{
    return FRootNode.get();
}

const QList<QIcon>* TContentTree::ImageList() const
{
    return FNavigator->ImageList();
}

TClientActionHandler* TContentTree::ActionHandler() const
{
    return FActionHandler.get();
}

TContentNode* TContentTree::SelectedNode() const
{
    return FTreeView ? TContentNode::NodeOf(FTreeView->currentItem()) : nullptr;
}

void TContentTree::SelectNode(TContentNode* node)
{
    // With FChangeAttached set, this leads through currentItemChanged to TreeChanging, which posts
    // the navigation. Qt sends no signal when the item is already current, so selecting the same
    // node again requests nothing.
    if (node && node->TreeItem())
        FTreeView->setCurrentItem(node->TreeItem());
}

QString TContentTree::GetCurrentURL() const
{
    const TContentNode* node = SelectedNode();
    return node ? node->GetURL() : UnknownURL;
}

TContentNode* TContentTree::FindNodeByURL(const QString& url) const
{
    const QStringList segments = PathSegments(url);
    // The first segment names the root itself, so a URL of a section that is not loaded finds
    // nothing here.
    if (segments.isEmpty() || !FRootNode || segments.first() != FRootNode->Name())
        return nullptr;
    TContentNode* node = FRootNode.get();
    // Each segment moves down one level at most. A segment that no child bears leaves node where
    // it is, so for "vendors/x", with no child named "x", the result is the "vendors" root and not
    // null.
    for (qsizetype i = 1; i < segments.size(); ++i) {
        for (int c = 0; c < node->GetChildCount(); ++c) {
            if (node->GetChild(c)->Name() == segments[i]) {
                node = node->GetChild(c);
                break;
            }
        }
    }
    return node;
}

void TContentTree::Navigate(const QString& url)
{
    const QString section = SectionOf(url);
    // The section is recorded only after the load, because loading clears it through ReleaseTree.
    // If the file cannot be read, the old section and tree remain; if its content is bad, the
    // section stays empty and the next navigation to it loads again.
    if (!section.isEmpty() && section != FCurrentSection) {
        LoadSection(section);
        FCurrentSection = section;
        CheckSectionButton(section);
    }
    // A section load has cleared FCurrentURL, so this shortcut applies only when the tree was not
    // replaced.
    if (url == FCurrentURL)
        return;
    FCurrentURL = url;
    TContentNode* node = FindNodeByURL(url);
    if (!node)
        return;
    // The URL being followed is already the navigator's, so selecting its item must not post it
    // again. The earlier state is put back afterwards, rather than simply true.
    const bool attached = FChangeAttached;
    FChangeAttached = false;
    if (node->TreeItem())
        FTreeView->setCurrentItem(node->TreeItem());
    node = node->GetSelf();
    FNavigator->ContentPane()->SetImageIndex(ImageList(), node->ImageIndex());
    FNavigator->ContentPane()->SetCaption(node->Caption());
    FChangeAttached = attached;
    FActionHandler->UpdateActions();
}

void TContentTree::CheckSectionButton(const QString& section)
{
    lw::ui::ActionManager* manager = FNavigator->SectionActionManager();
    if (!manager)
        return;
    for (const auto& bar : manager->ActionBars()) {
        for (const auto& item : bar->Items()) {
            // Buttons are matched by caption, not by action name: section "vendors" checks the
            // item captioned "Vendors", whatever its case. The search ends at the first match,
            // even if that item has no action.
            if (item->DisplayCaption().compare(section, Qt::CaseInsensitive) == 0) {
                if (Action* action = item->GetAction())
                    action->SetChecked(true);
                return;
            }
        }
    }
}

void TContentTree::LoadSection(const QString& section)
{
    const QString fileName = SectionFile(section);
    // The file is read before anything is released: a failed read leaves the tree as it was.
    QFile file(fileName);
    if (!IsSafeSection(section))
        throw lw::Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, QStringLiteral("No such file or directory")));
    if (!file.open(QIODevice::ReadOnly))
        throw lw::Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    LoadTree(text, fileName);
}

void TContentTree::ReleaseTree()
{
    // Clearing the view can change its current item, and with the handler attached that would post
    // a URL from a tree on its way out. It stays detached until LoadTree succeeds.
    FChangeAttached = false;
    FCurrentSection.clear();
    FCurrentURL.clear();
    FRootNode.reset();
    FTreeView->clear();
    FRootEntity.reset();
    FContentTreeEntity.reset();
    FDocument->Reset();
}

void TContentTree::LoadTree(const QString& text, const QString& fileName)
{
    // From here on the old tree is gone. A failure below leaves an empty view, no current section
    // and the change handler detached, and the caller gets the exception.
    ReleaseTree();
    FDocument->LoadXML(text);
    if (TDOMEntity* root = FDocument->Root())
        FContentTreeEntity = root->GetObject(QStringLiteral("ContentTree"), QStringLiteral("TContentTree"), false);
    if (FContentTreeEntity)
        FRootEntity = FContentTreeEntity->GetObject(QStringLiteral("Root"), QStringLiteral("TRootNode"), false);
    // ReleaseTree left both entity pointers null, so a document with no root, no "ContentTree" or
    // no "Root" ends in this one test.
    if (!FRootEntity) {
        QString message = QStringLiteral("Invalid navigator file \"%1\": \"ContentTree\" or \"Root\" not found.").arg(fileName);
        if (!FDocument->LoadError().isEmpty())
            message += QLatin1Char(' ') + FDocument->LoadError();
        throw lw::Exception(message);
    }
    // The file chooses the class of the root node; a missing or null value is passed on as an
    // empty name.
    const Variant className = FRootEntity->GetValue(QStringLiteral("NodeClassName"));
    FRootNode = CreateContentNode(className.IsEmptyOrNull() ? QString() : className.ToString(), this, nullptr);
    FRootNode->LoadFromEntity(*FRootEntity);
    if (QTreeWidgetItem* item = FRootNode->TreeItem())
        item->setExpanded(true);
    FHeaderLabel->setText(FRootNode->Caption());
    // A fresh tree starts with nothing selected, so the first click on a node, the root included,
    // counts as a change. This comes before the handler is attached and so requests nothing.
    FTreeView->setCurrentItem(nullptr);
    FTreeView->clearSelection();
    FChangeAttached = true;
}

void TContentTree::TreeChanging(QTreeWidgetItem* item)
{
    // Nothing may unwind through the tree view: the error goes to the program's handler.
    try {
        try {
            TContentNode* node = TContentNode::NodeOf(item);
            if (!node)
                return;
            // The header is updated here as well, from the clicked node, without waiting for the
            // navigation. The inner catch adds what was being done to the message, and the outer
            // one reports it.
            FNavigator->PostNavigate(node->GetURL());
            FNavigator->ContentPane()->SetImageIndex(ImageList(), node->ImageIndex());
            FNavigator->ContentPane()->SetCaption(node->Caption());
        } catch (const std::exception& e) {
            throw lw::Exception(QStringLiteral("Error selecting tree node: %1").arg(lw::ExceptionMessage(e)));
        }
    } catch (const std::exception& e) {
        lw::ui::Application::HandleException(e);
    }
}
