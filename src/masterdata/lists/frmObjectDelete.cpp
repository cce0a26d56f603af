/*
 * Shows what depends on an object to be deleted and lets the user clear it away. The left list has
 * a row per dependency of the destroyer; selecting one runs LinkSelected, which gives its objects
 * to the right list. Editing, deleting or refreshing from the popup menu can lead to ReloadLink,
 * which reloads the selected link and enables the delete button. That button drops emptied
 * dependencies and asks the destroyer to delete. Both models read live data instead of copies, so
 * a change beneath them needs a model reset.
 */
#include "masterdata/lists/frmObjectDelete.h"

#include "masterdata/lists/ObjectDestroyer.h"

#include "controls/manager/IManage.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/collections/EzObjectDebugInfoBuilder.h"
#include "objmodel/core/ScopedTransaction.h"
#include "platform/core/Exception.h"
#include "platform/core/ScreenServices.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/grids/OwnerDataView.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>

// ---------------------------------------------------------------- the two lists

// One row per dependency: its link's text.
class TfrmObjectDelete::TLinkModel : public QAbstractTableModel {
public:
    // Keeps a plain pointer, so the destroyer must stay alive as long as the model is used.
    explicit TLinkModel(TObjectDestroyer* destroyer, QObject* parent) : QAbstractTableModel(parent), FDestroyer(destroyer) {}
    // The table is flat: a valid parent is one of its own rows, which has no children. Without
    // this check a tree view would find the whole list again under each row.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : FDestroyer->DependencyCount(); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The row is checked against the current count, because the destroyer's list can shrink
        // before Reset tells the view about it.
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= FDestroyer->DependencyCount())
            return {};
        return FDestroyer->Dependency(index.row())->Caption();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == 0)
            return QStringLiteral("Objects");
        return {};
    }
    // Makes the view read everything again after the destroyer's list has changed; there are no
    // stored rows to update.
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }

private:
    TObjectDestroyer* FDestroyer;
};

// The dependents of one link: a row per object, a column per path of its list definition.
class TfrmObjectDelete::TObjectModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // Without a link there are no rows and no columns, so the list is simply blank.
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() || !FLink ? 0 : FLink->Count();
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() || !FLink ? 0 : int(FLink->Columns().size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // Object gives null for a row out of range, and the manager is needed to resolve the
        // column's path.
        TEzAggregableObject* object = Object(index.row());
        if (!object || !Manage())
            return {};
        QString text;
        try {
            // Each column holds a property path that is resolved on the row's object. The at()
            // call is inside the try as well, so a column out of range also ends as an empty cell.
            Manage()->GetPathValue(object, FLink->Columns().at(size_t(index.column())).ObjectProperty(), text);
        } catch (const std::exception&) {
            // A path the class does not have: an empty cell, never an error while painting.
            text.clear();
        }
        return text;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The section is checked first because at() would throw for one beyond the columns, and
        // nothing here catches it.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !FLink || section >= columnCount())
            return {};
        return FLink->Columns().at(size_t(section)).Caption();
    }
    // Accepts any row number: -1, as used for no selection, or a row past the end gives null.
    TEzAggregableObject* Object(int row) const
    {
        if (!FLink || row < 0 || row >= FLink->Count())
            return nullptr;
        return FLink->Collection()->GetItem(row);
    }
    TDependenceInfo* Link() const { return FLink; }
    // The rows are gone while the collection reloads: reset around it.
    void Begin() { beginResetModel(); }
    void End() { endResetModel(); }
    // Swaps the shown link inside a reset, since the new link can have other columns as well as
    // other rows. Null empties the list.
    void SetLink(TDependenceInfo* link)
    {
        beginResetModel();
        FLink = link;
        endResetModel();
    }

private:
    TDependenceInfo* FLink = nullptr;
};

// ---------------------------------------------------------------- the window

TfrmObjectDelete* TfrmObjectDelete::CreateForDestroyer(QWidget* owner, bool viewOnly, IObjectDestroyer* destroyer)
{
    // The window works with the concrete class, so any other implementation of the interface is
    // refused. The cast also yields null for a null destroyer, which ends in the same exception.
    auto* concrete = dynamic_cast<TObjectDestroyer*>(destroyer);
    if (!concrete)
        throw lw::Exception(QStringLiteral("The dependencies window needs the object destroyer."));
    // Centred on the main window when the caller names no owner.
    if (!owner && Manage())
        owner = Manage()->MainWindow().Window;
    return new TfrmObjectDelete(owner, viewOnly, concrete);
}

TfrmObjectDelete::TfrmObjectDelete(QWidget* owner, bool viewOnly, TObjectDestroyer* destroyer)
    : QDialog(owner), FDestroyer(destroyer), FViewOnly(viewOnly)
{
    setObjectName(QStringLiteral("frmObjectDelete"));
    // Closing the window deletes it, so a pointer from CreateForDestroyer must not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(800, 457);
    // The controls must exist before the texts below are set and before view-only mode changes the
    // buttons.
    BuildControls();

    const QString caption = FDestroyer->Caption();
    setWindowTitle(QStringLiteral("Dependencies of \"%1\"").arg(caption));
    // A single arg() call replaces both %1 markers with the caption.
    lblMessage->setText(QStringLiteral("The following objects in the list depend on selected \"%1\".\nTo remove selected \"%1\" it is "
                                       "necessary to delete these objects or edit them so they are not dependent upon it.")
                            .arg(caption));
    if (FViewOnly) {
        btnCancel->setText(QStringLiteral("OK"));
        btnCancel->setDefault(true);
        // BuildControls has connected this button to reject. Without the disconnect, one click
        // would call reject first and then accept.
        disconnect(btnCancel, nullptr, this, nullptr);
        connect(btnCancel, &QPushButton::clicked, this, &QDialog::accept);
        // View-only mode hides these two buttons; the popup menu keeps its entries.
        btnActive->hide();
        btnDelete->hide();
    }
}

TfrmObjectDelete::~TfrmObjectDelete() = default;

// Creates the controls, the two models and the connections. Models and menu are children of the
// window and are deleted with it.
void TfrmObjectDelete::BuildControls()
{
    auto* layout = new QVBoxLayout(this);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnlTop"));
    auto* topLayout = new QHBoxLayout(top);
    auto* icon = new QLabel(top);
    icon->setObjectName(QStringLiteral("imgWarning"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    lblMessage = new QLabel(top);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    topLayout->addWidget(icon);
    topLayout->addWidget(lblMessage, 1);
    layout->addWidget(top);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    lvCollections = new lw::ui::OwnerDataView(splitter);
    lvCollections->setObjectName(QStringLiteral("lvCollections"));
    lvObjects = new lw::ui::OwnerDataView(splitter);
    lvObjects->setObjectName(QStringLiteral("lvObjects"));
    for (lw::ui::OwnerDataView* view : {lvCollections, lvObjects}) {
        view->setRootIsDecorated(false);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setUniformRowHeights(true);
    }
    FLinks = new TLinkModel(FDestroyer, this);
    FObjects = new TObjectModel(this);
    lvCollections->setModel(FLinks);
    lvObjects->setModel(FObjects);
    // The link captions take the whole pane rather than a default-width column.
    lvCollections->header()->setStretchLastSection(true);
    splitter->addWidget(lvCollections);
    splitter->addWidget(lvObjects);
    // The link pane has stretch 0 and the object pane 1, so extra width from enlarging the window
    // goes to the objects.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 560});
    layout->addWidget(splitter, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    miEdit = PopupMenu1->addAction(QStringLiteral("&Edit..."));
    miEdit->setObjectName(QStringLiteral("miEdit"));
    miDelete = PopupMenu1->addAction(QStringLiteral("&Delete"));
    miDelete->setObjectName(QStringLiteral("miDelete"));
    PopupMenu1->addSeparator();
    miRefresh = PopupMenu1->addAction(QStringLiteral("&Refresh"));
    miRefresh->setObjectName(QStringLiteral("miRefresh"));
    miShowDependencies = PopupMenu1->addAction(QStringLiteral("&Show Dependencies..."));
    miShowDependencies->setObjectName(QStringLiteral("miShowDependencies"));
    connect(miEdit, &QAction::triggered, this, [this] { miEditClick(); });
    connect(miDelete, &QAction::triggered, this, [this] { miDeleteClick(); });
    connect(miRefresh, &QAction::triggered, this, [this] { miRefreshClick(); });
    connect(miShowDependencies, &QAction::triggered, this, [this] { miShowDependenciesClick(); });
    lvObjects->setContextMenuPolicy(Qt::CustomContextMenu);
    // The entries are enabled or disabled for the current selection right before the menu opens.
    // The signal's point is relative to the viewport of a scroll area, so it is mapped from there.
    connect(lvObjects, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu1Popup();
        PopupMenu1->exec(lvObjects->viewport()->mapToGlobal(at));
    });
    // The activated row is ignored, as miEditClick reads the selection itself.
    connect(lvObjects, &lw::ui::OwnerDataView::RowActivated, this, [this](int) { miEditClick(); });
    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would be tied to the old one.
    connect(lvCollections->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { LinkSelected(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnActive = new QPushButton(QStringLiteral("Set &Inactive"), this);
    btnActive->setObjectName(QStringLiteral("btnActive"));
    btnDelete = new QPushButton(QStringLiteral("&Delete"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    // Stays disabled until ReloadLink has run once, after an edit, a deletion or a refresh.
    btnDelete->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* button : {btnActive, btnDelete, btnCancel}) {
        // Keeps Enter from pressing whichever button has the focus or comes first. View-only mode
        // then makes its OK button the default explicitly.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(btnActive, &QPushButton::clicked, this, [this] { btnActiveClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Positions the window and selects the first link on the first showing only, so a later showing
// keeps the user's position and selection.
void TfrmObjectDelete::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (FShown)
        return;
    FShown = true;
    // Subtracts the window's own centre from the centre of the owner's window. With an owner 1000
    // wide at x = 100 and this window 800 wide, that is 599 - 399 = 200, leaving 100 on either
    // side.
    if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr)
        move(main->geometry().center() - rect().center());
    // Selecting a row triggers LinkSelected, which fills the object list.
    if (FLinks->rowCount() > 0)
        lvCollections->SelectRow(0);
}

// List rows and dependency indexes are the same numbers. No selection, or a row beyond the current
// list, gives null.
TDependenceInfo* TfrmObjectDelete::SelectedLink() const
{
    const int row = lvCollections->SelectedRow();
    return row >= 0 && row < FDestroyer->DependencyCount() ? FDestroyer->Dependency(row) : nullptr;
}

TEzAggregableObject* TfrmObjectDelete::SelectedObject() const
{
    // The row belongs to the link held by the model, so without one there is no object to look up.
    return FObjects->Link() ? FObjects->Object(lvObjects->SelectedRow()) : nullptr;
}

// Follows the selection in the left list, including its loss: a null link empties the object list
// and leaves the rest alone.
void TfrmObjectDelete::LinkSelected()
{
    TDependenceInfo* link = SelectedLink();
    FObjects->SetLink(link);
    if (!link)
        return;
    const auto& columns = link->Columns();
    // Widths are applied after SetLink, because the view has the link's columns only once the
    // model has been reset.
    for (size_t i = 0; i < columns.size(); ++i)
        lvObjects->setColumnWidth(int(i), columns[i].Width());
    // The last auto-size column takes the room left.
    lvObjects->header()->setStretchLastSection(!columns.empty() && columns.back().AutoSize());
    // RuleAllowsDelete compares against this rule, so it has to be read again whenever another
    // link is shown.
    FDestroyer->ReadDeleteRule(link->ItemClassName());
}

// Finds an object's row by comparing IDs as text. An empty ID or one no longer in the list gives
// -1, which clears the selection when passed to SelectRow.
int TfrmObjectDelete::RowOfID(const Variant& id) const
{
    if (id.IsEmptyOrNull())
        return -1;
    for (int row = 0; row < FObjects->rowCount(); ++row)
        if (TEzAggregableObject* object = FObjects->Object(row); object && object->GetObjectID().ToString() == id.ToString())
            return row;
    return -1;
}

// Loads the selected link's objects again and selects the one with the given ID, if it is still
// there. With no link selected nothing happens, and the delete button keeps its state.
void TfrmObjectDelete::ReloadLink(const Variant& selectID)
{
    TDependenceInfo* link = SelectedLink();
    if (!link)
        return;
    // The selection is cleared before the reload and found again by ID, since an object may come
    // back in another row or not at all.
    lvObjects->SelectRow(-1);
    FObjects->Begin();
    link->Refresh();
    FObjects->End();
    lvObjects->SelectRow(RowOfID(selectID));
    // The lists now show a fresh load: "&Delete" may check it.
    btnDelete->setEnabled(true);
}

void TfrmObjectDelete::RefreshLinks()
{
    // Cleared explicitly because resetting the link model drops the selection without a
    // selectionChanged signal, so LinkSelected would not run. If no links remain, the object list
    // stays empty.
    FObjects->SetLink(nullptr);
    FLinks->Reset();
    if (FLinks->rowCount() > 0)
        lvCollections->SelectRow(0);
}

// Allows deletion only if the object's rule property, read as text, equals the rule's value. A
// missing object, rule or manager, or a path that fails, counts as not allowed.
bool TfrmObjectDelete::RuleAllowsDelete(TEzAggregableObject* object) const
{
    if (!object || FDestroyer->DeleteRuleProperty().isEmpty() || !Manage())
        return false;
    QString text;
    try {
        Manage()->GetPathValue(object, FDestroyer->DeleteRuleProperty(), text);
    } catch (const std::exception&) {
        return false;
    }
    return text == FDestroyer->DeleteRuleValue();
}

void TfrmObjectDelete::PopupMenu1Popup()
{
    const bool link = SelectedLink() != nullptr;
    TEzAggregableObject* object = SelectedObject();
    // Deleting needs the rule's consent besides a selected object; editing and showing
    // dependencies need just the object, and refreshing just the link.
    miDelete->setEnabled(link && RuleAllowsDelete(object));
    miEdit->setEnabled(link && object);
    miShowDependencies->setEnabled(link && object);
    miRefresh->setEnabled(link);
}

void TfrmObjectDelete::btnDeleteClick()
{
    // Emptied dependencies go first, so that the lists and CanDelete deal only with what is left.
    FDestroyer->DropEmptyDependencies();
    RefreshLinks();
    // Delete is tried only if CanDelete agrees. If either returns false the window stays open with
    // the remaining links.
    if (FDestroyer->CanDelete() && FDestroyer->Delete())
        accept();
}

// Offers a way out without deleting: the object's "Status" is set to 0 and saved. The dialog is
// then accepted, the same result as after a deletion.
void TfrmObjectDelete::btnActiveClick()
{
    TEzAggregableObject* object = FDestroyer->ObjectToDel();
    try {
        // Commit is reached only if the save did not throw; otherwise the scope ends with the
        // transaction uncommitted.
        ScopedTransaction transaction(*object->Provider());
        TEzPropertyValue* status = object->GetPropertyByName(QStringLiteral("Status"));
        status->SetValue(0);
        object->Save(0);
        transaction.Commit();
    } catch (const lw::EAbort&) {
        // An abort is a silent cancel: no message appears and the window stays open.
        return;
    } catch (const std::exception& e) {
        // The object stays as it was: the user sees why and decides again.
        lw::ui::MessageBox::Show(windowTitle(), lw::ExceptionMessage(e), mtError, mbOK, std::nullopt, this);
        return;
    }
    accept();
}

void TfrmObjectDelete::miEditClick()
{
    TDependenceInfo* link = SelectedLink();
    TEzAggregableObject* object = SelectedObject();
    if (!link || !object) {
        // Activating a row gets here without the popup menu, so its disabled entry cannot prevent
        // a call with nothing selected.
        lw::Screen().Beep();
        return;
    }
    // Starts empty and is passed to EditObject; only if it holds an ID afterwards is the link
    // reloaded, with that object selected.
    Variant id;
    Manage()->EditObject(link->EndClassName(), object, id);
    if (!id.IsEmptyOrNull())
        ReloadLink(id);
}

void TfrmObjectDelete::miDeleteClick()
{
    TDependenceInfo* link = SelectedLink();
    TEzAggregableObject* object = SelectedObject();
    if (!link || !object)
        return;
    // The list is reloaded only after a successful deletion, with a null ID because the deleted
    // object's row is gone.
    if (Manage()->DeleteObject(object, link->Caption(), false))
        ReloadLink(Variant::Null());
}

void TfrmObjectDelete::miRefreshClick()
{
    TEzAggregableObject* object = SelectedObject();
    // The ID is taken before the reload, so the same object can be selected again even if its row
    // changes.
    ReloadLink(object ? object->GetObjectID() : Variant::Null());
}

// Passes the selected dependent to the manager to show its own dependencies, so a chain can be
// followed step by step.
void TfrmObjectDelete::miShowDependenciesClick()
{
    TDependenceInfo* link = SelectedLink();
    if (TEzAggregableObject* object = SelectedObject(); link && object)
        Manage()->ShowDependencies(object, link->Caption());
}

// Returns the object to be deleted as XML twice, once under each of two path names, with the
// second text appended to the first.
QString TfrmObjectDelete::GetDBInfo()
{
    QString first;
    QString second;
    TEzObjectDebugInfoBuilder(objectName()).GetObjectXML(FDestroyer->ObjectToDel(), QStringLiteral("Self.Destroyer.FObjToDel"), first);
    TEzObjectDebugInfoBuilder(objectName()).GetObjectXML(FDestroyer->ObjectToDel(), QStringLiteral("Self.Destroyer.ObjectToDel"), second);
    return first + second;
}
