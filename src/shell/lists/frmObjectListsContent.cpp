/*
 * Runs the window of one object list: its search bar, rows, record count and menus. The
 * constructor builds the widgets, joins the view to the provider and lets FormCreate load the
 * definition; the first FormShow call fills the rows, and FormClose takes the parts down again in
 * a fixed order. Menu items, list keys, row activation and the main window's commands end in the
 * same click handlers, which prepare the selection themselves. Search text, search field and the
 * active/inactive box are turned into one filter text, applied through aSearch at once or by a
 * timer after a pause in typing.
 */
#include "shell/lists/frmObjectListsContent.h"

#include "shell/manage/ListEditProperties.h"
#include "shell/manage/Manage.h"
#include "shell/lists/ObjectListRowDelegate.h"
#include "shell/main/frmMain.h"

#include "controls/bars/ImageLists.h"
#include "controls/grids/ListMenuActions.h"
#include "controls/combos/LookupSearchBar.h"
#include "controls/grids/ObjListViewAdapter.h"
#include "objmodel/core/DynaMethod.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzObjectDebugInfoBuilder.h"
#include "objmodel/lists/ObjListDefRes.h"
#include "objmodel/lists/ObjectListColumn.h"
#include "objmodel/lists/ObjectListProvider.h"
#include "platform/core/MonotonicClock.h"
#include "platform/core/ScreenServices.h"
#include "platform/ui/actions/Action.h"
#include "platform/ui/actions/ActionBar.h"
#include "platform/ui/actions/ActionBarStyles.h"
#include "platform/ui/actions/ActionManager.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/CreationStep.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "platform/ui/grids/OwnerDataView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

Q_LOGGING_CATEGORY(lcObjectListWindow, "lw.objectlist")

const QString ActionBarStyle = QStringLiteral("Ledgerwick Style");
// Milliseconds since the last change of the search text that must pass before the timer applies
// the filter.
constexpr qint64 SearchPause = 200;

// The operations a definition's menu item may name. The application manager
// publishes none, so a data file cannot make the list call anything.
const QStringList& PermittedMenuOperations()
{
    static const QStringList names;
    return names;
}

QAction* AddItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key = {})
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    if (!key.isEmpty()) {
        // Shown in the menu; the list runs the key itself (see eventFilter).
        item->setShortcut(key);
        // Limits Qt's own handling of the key to the menu that holds the item, so a key press in
        // the list is left to eventFilter and does not run the command twice.
        item->setShortcutContext(Qt::WidgetShortcut);
    }
    return item;
}

// A style's standard picture, asked of the style when it is first drawn or measured: the
// style reads every size of it from files, and a flat list never draws its tree pictures.
QIcon StandardIcon(const QStyle* style, QStyle::StandardPixmap picture)
{
    // The icon may be drawn long after this call, when the style is already gone; the guarded
    // pointer is then null and the application's style supplies the picture.
    return DeferredIcon([style = QPointer<const QStyle>(style), picture] {
        return SharedStandardIcon(style ? style.data() : QApplication::style(), picture);
    });
}

// The sort arrows (0 ascending, 1 descending), then the tree rows' pictures: 2 a
// collapsed node, 3 an expanded one, 4 a leaf (blank, so the captions line up).
QList<QIcon> ListImages(const QStyle* style)
{
    QPixmap blank(12, 12);
    blank.fill(Qt::transparent);
    return imlSort() + QList<QIcon>{StandardIcon(style, QStyle::SP_ArrowRight), StandardIcon(style, QStyle::SP_ArrowDown),
                                    QIcon(blank)};
}

}  // namespace

// An embedded list is a plain child widget, any other a window of its own. The widgets come first
// because the adapter, the row delegate and the menu wrappers all take pointers to them, and
// FormCreate comes last because it uses every part joined here. The tree argument is only a wish:
// FormCreate drops it if the list has no self link.
TfrmObjectListsContent::TfrmObjectListsContent(QWidget* owner, bool embedded, bool tree, const QString& listName)
    : QWidget(owner, embedded ? Qt::Widget : Qt::Window), FListName(listName), FTreeDisplay(tree)
{
    setObjectName(QStringLiteral("frmObjectListsContent"));
    BuildComponents();
    // The count's caption is translated when it is written, so a language change has to write it
    // again.
    if (auto* main = qobject_cast<TfrmMain*>(lw::ui::MainWindowRegistry::MainWindow()))
        connect(main, &TfrmMain::LanguageChanged, this, [this] { UpdateRecordCount(); });

    IManage* manage = Manage();
    FAdapter = std::make_unique<TObjListViewAdapter>(lvList);
    FProvider = std::make_unique<TObjectListProvider>(manage ? manage->DataProvider() : nullptr, nullptr,
                                                      manage ? manage->CollectionProvider() : nullptr, nullptr);
    FAdapter->Attach(FProvider.get());
    FRowDelegate = new TObjectListRowDelegate(FProvider.get(), lvList);
    lvList->setItemDelegate(FRowDelegate);
    FListDef = std::make_unique<TObjListDefRes>();
    FActionsMenu = std::make_unique<TListMenuActions>(pmActions);
    FReportsMenu = std::make_unique<TListMenuActions>(pmReports);
    FListDef->SetActionsMenu(FActionsMenu.get());
    FListDef->SetReportsMenu(FReportsMenu.get());
    FListDef->SetOnMenuItemClick([this](TDynaMethod* method) { MenuActionClick(method); });
    lw::ui::RunCreationStep(this, [this] { FormCreate(); });
}

TfrmObjectListsContent::~TfrmObjectListsContent()
{
    FormClose();
}

void TfrmObjectListsContent::BuildComponents()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnlSearchBar = new QFrame(this);
    pnlSearchBar->setObjectName(QStringLiteral("pnlSearchBar"));
    pnlSearchBar->setFixedHeight(35);
    pnlSearchBar->setFrameShape(QFrame::StyledPanel);
    pnlSearchBar->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* bar = new QHBoxLayout(pnlSearchBar);
    bar->setContentsMargins(6, 2, 6, 2);
    auto* lookIn = new QLabel(QStringLiteral("Look &in:"), pnlSearchBar);
    cbSearchFields = new QComboBox(pnlSearchBar);
    cbSearchFields->setObjectName(QStringLiteral("cbSearchFields"));
    cbSearchFields->setMinimumWidth(140);
    lookIn->setBuddy(cbSearchFields);
    auto* forLabel = new QLabel(QStringLiteral("&For:"), pnlSearchBar);
    edtSearch = new QLineEdit(pnlSearchBar);
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    edtSearch->setMinimumWidth(160);
    forLabel->setBuddy(edtSearch);
    ActionToolBar1 = new QToolBar(pnlSearchBar);
    ActionToolBar1->setObjectName(QStringLiteral("ActionToolBar1"));
    ActionToolBar1->setIconSize(QSize(16, 16));
    bar->addWidget(lookIn);
    bar->addWidget(cbSearchFields);
    bar->addSpacing(8);
    bar->addWidget(forLabel);
    bar->addWidget(edtSearch);
    bar->addSpacing(8);
    bar->addWidget(ActionToolBar1);
    bar->addStretch(1);
    layout->addWidget(pnlSearchBar);

    cbxShowAll = new QCheckBox(QStringLiteral("Show All (Active && Inactive)"), this);
    cbxShowAll->setObjectName(QStringLiteral("cbxShowAll"));
    cbxShowAll->setChecked(true);
    // The box is hidden and in no layout: it holds the choice that miShowAllClick toggles and
    // BuildFilter reads. It is checked before its signal is connected, so this setup runs no
    // search.
    cbxShowAll->setVisible(false);

    lvList = new lw::ui::OwnerDataView(this);
    lvList->setObjectName(QStringLiteral("lvList"));
    lvList->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvList->setSelectionMode(QAbstractItemView::SingleSelection);
    lvList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvList->setFrameShape(QFrame::NoFrame);
    lvList->setAlternatingRowColors(false);
    lvList->setUniformRowHeights(true);
    lvList->setContextMenuPolicy(Qt::CustomContextMenu);
    lvList->SetImages(ListImages(style()));
    // Lets eventFilter see the list's key events before the list itself does.
    lvList->installEventFilter(this);
    layout->addWidget(lvList, 1);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(StatusBar);
    StatusPanel0->setFixedWidth(150);
    StatusPanel1 = new QLabel(StatusBar);
    StatusPanel1->setFixedWidth(50);
    StatusBar->addWidget(StatusPanel0);
    StatusBar->addWidget(StatusPanel1);
    layout->addWidget(StatusBar);

    pmEdit = new QMenu(this);
    pmEdit->setObjectName(QStringLiteral("pmEdit"));
    miRefresh = AddItem(pmEdit, "miRefresh", QStringLiteral("&Refresh"), QKeySequence(Qt::Key_F5));
    miShowDependencies = AddItem(pmEdit, "miShowDependencies", QStringLiteral("&Show Dependencies..."));
    pmEdit->addSeparator();
    miAdd = AddItem(pmEdit, "miAdd", QStringLiteral("&Add..."), QKeySequence(Qt::CTRL | Qt::Key_N));
    miEdit = AddItem(pmEdit, "miEdit", QStringLiteral("&Edit..."), QKeySequence(Qt::CTRL | Qt::Key_E));
    pmEdit->setDefaultAction(miEdit);
    miDelete = AddItem(pmEdit, "miDelete", QStringLiteral("&Delete"), QKeySequence(Qt::CTRL | Qt::Key_D));
    miShowAll = AddItem(pmEdit, "miShowAll", QStringLiteral("Show A&ll"));
    pmEdit->addSeparator();
    miSearchBar = AddItem(pmEdit, "miSearchBar", QStringLiteral("&Search Bar"));
    miSearchBar->setCheckable(true);
    miSearchBar->setChecked(true);
    N3 = pmEdit->addSeparator();
    N3->setObjectName(QStringLiteral("N3"));
    N3->setVisible(false);
    miAccountInformation = AddItem(pmEdit, "miAccountInformation", QStringLiteral("Account Information"));
    miAccountInformation->setVisible(false);
    connect(pmEdit, &QMenu::aboutToShow, this, [this] { pmEditPopup(); });
    connect(miRefresh, &QAction::triggered, this, [this] { miRefreshClick(); });
    connect(miShowDependencies, &QAction::triggered, this, [this] { miShowDependenciesClick(); });
    connect(miAdd, &QAction::triggered, this, [this] { miAddClick(); });
    connect(miEdit, &QAction::triggered, this, [this] { miEditClick(); });
    connect(miDelete, &QAction::triggered, this, [this] { miDeleteClick(); });
    connect(miShowAll, &QAction::triggered, this, [this] { miShowAllClick(); });
    // The user's click toggles the item's check first; the command sets it itself.
    connect(miSearchBar, &QAction::triggered, this, [this] {
        miSearchBar->setChecked(!miSearchBar->isChecked());
        miSearchBarClick();
    });
    connect(miAccountInformation, &QAction::triggered, this, [this] { miAccountInformationClick(); });

    pmSearchBar = new QMenu(this);
    pmSearchBar->setObjectName(QStringLiteral("pmSearchBar"));
    miHideSearchBar = AddItem(pmSearchBar, "miHideSearchBar", QStringLiteral("&Hide Search Bar"));
    connect(miHideSearchBar, &QAction::triggered, this, [this] { miHideSearchBarClick(); });
    pmActions = new QMenu(this);
    pmActions->setObjectName(QStringLiteral("pmActions"));
    pmReports = new QMenu(this);
    pmReports->setObjectName(QStringLiteral("pmReports"));

    // A scroll area reports this position in viewport coordinates, so it is mapped from the
    // viewport; the search bar below is a plain frame and maps from itself.
    connect(lvList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmEdit->popup(lvList->viewport()->mapToGlobal(at)); });
    connect(pnlSearchBar, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmSearchBar->popup(pnlSearchBar->mapToGlobal(at)); });

    cbSerchRefresh = new QTimer(this);
    cbSerchRefresh->setObjectName(QStringLiteral("cbSerchRefresh"));
    cbSerchRefresh->setInterval(200);
    connect(cbSerchRefresh, &QTimer::timeout, this, [this] { cbSerchRefreshTimer(); });
    // Ticks until FormClose stops it; a tick that finds the filter unchanged applies nothing.
    cbSerchRefresh->start();

    ActionManager = new lw::ui::ActionManager(this);
    ActionManager->setObjectName(QStringLiteral("ActionManager"));
    const auto action = [this](const char* name, const QString& caption, lw::ui::NotifyEvent::Call call) {
        lw::ui::Action* a = ActionManager->AddAction(QLatin1String(name), caption);
        a->SetHint(caption);
        a->SetOnExecute(lw::ui::NotifyEvent(this, std::move(call)));
        return a;
    };
    aTreeLook = action("aTreeLook", QStringLiteral("Hierarchical/Flat View"), [this](QObject*) { btnTreeFlatClick(); });
    aClear = action("aClear", QStringLiteral("Clear Filter"), [this](QObject*) { btnClearClick(); });
    aSearch = action("aSearch", QStringLiteral("Find Now"), [this](QObject*) { btnSearchClick(); });
    // Has no visible button but stays in use: typing, the timer, the check box and the clear and
    // filter commands all run the search by executing it.
    aSearch->SetVisible(false);
    aFilter = action("aFilter", QStringLiteral("Use Filter"), [this](QObject*) { btnUseFilterClick(); });
    aFilter->SetAutoCheck(true);
    aFilter->SetChecked(true);
    aFilter->SetVisible(false);
    aAdvSearch = action("aAdvSearch", QStringLiteral("Advanced Search"), [this](QObject*) { btnAdvancedClick(); });
    aAdvSearch->SetVisible(false);
    QList<QIcon> images{StandardIcon(style(), QStyle::SP_DialogResetButton),
                        StandardIcon(style(), QStyle::SP_FileDialogDetailedView)};
    ActionManager->SetImages(images);
    aClear->SetImageIndex(0);
    aTreeLook->SetImageIndex(1);
    lw::ui::ActionBar* toolBar = ActionManager->AddBar(ActionToolBar1);
    toolBar->AddItem(aClear);
    toolBar->AddSeparator();
    toolBar->AddItem(aTreeLook)->SetShowCaption(false);
    toolBar->AddItem(aSearch);
    toolBar->AddItem(aFilter);
    toolBar->AddItem(aAdvSearch);
    toolBar->RebuildControls();

    // The signals are connected only after the controls have their starting values, so building
    // the window starts no search and no edit.
    connect(edtSearch, &QLineEdit::textChanged, this, [this] { edtSearchChange(); });
    connect(cbxShowAll, &QCheckBox::toggled, this, [this] { cbxShowAllClick(); });
    connect(lvList, &lw::ui::OwnerDataView::RowActivated, this, [this] { miEditClick(); });
    connect(lvList, &lw::ui::OwnerDataView::ColumnClicked, this, [this](int column) { lvListColumnClick(column); });
    connect(lvList, &QAbstractItemView::clicked, this, [this] { SetDependenciesEnabled(); });
    lvList->SetKeyboardSearchHandler([this](const QString& text) { lvListDataFind(text); });
}

void TfrmObjectListsContent::FormCreate()
{
    edtSearch->setFixedHeight(21);
    // Makes the object name differ by list: "CDEBill" gives "frmObjectListsContentCDEBill".
    // GetDBInfo passes this name to its builder.
    setObjectName(QStringLiteral("frmObjectListsContent") + FListName);
    FListDef->Load(FListName);
    // A tree needs a self link; a flat list asked to show as a tree opens flat.
    if (!Hierarchical())
        FTreeDisplay = false;
    // Needs the loaded definition, and the columns read below need this call in turn.
    FProvider->SetListDef(FListDef.get());
    QStringList captions;
    QList<TObjectListColumn*> columns;
    FProvider->GetColumns(captions, columns);
    // Each caption carries its column as a void pointer, which BuildFilter and btnSearchClick cast
    // back. Should there be fewer columns than captions, value() gives nullptr, and both of them
    // test for it.
    for (int i = 0; i < captions.size(); ++i)
        cbSearchFields->addItem(captions[i], QVariant::fromValue(static_cast<void*>(columns.value(i))));
    // A combo box selects its first item by itself when it is filled. Index -1 means that no field
    // is chosen, so typed text adds no condition until the user picks one.
    cbSearchFields->setCurrentIndex(-1);
    setWindowTitle(FListDef->FormCaption());
    FProvider->SetDataHandler(FTreeDisplay ? TObjectListProvider::TDataHandler::Tree
                                           : TObjectListProvider::TDataHandler::List);
    ActionManager->SetStyle(lw::ui::ActionBarStyles::Find(ActionBarStyle));
    if (auto* manage = TManage::Instance())
        FRowDelegate->LoadColors(manage->UserSettings(), manage->SharedSettings());
    // Qt creates a new selection model each time a view is given a model, so this connection holds
    // only as long as the view keeps its present one.
    connect(lvList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { lvListSelectItem(); });
}

void TfrmObjectListsContent::FormShow()
{
    // Later calls do nothing, so showing the window again keeps the user's row, filter and display
    // form.
    if (FShown)
        return;
    FShown = true;
    miRefreshClick();
    {
        // The box starts checked, so this one toggle makes a list without a self link open with
        // "Status=1", the active objects only. FShowing keeps cbxShowAllClick from selecting the
        // last row meanwhile; the first row is selected below instead.
        const QScopedValueRollback<bool> showing(FShowing, true);
        miShowAllClick();
    }
    if (RowCount() > 0) {
        SelectRow(0);
        lvList->setFocus();
    }
    UpdateTreeLook();
    UpdateRecordCount();
}

void TfrmObjectListsContent::FormClose()
{
    // Both closeEvent and the destructor come here, so a window that was closed and is then
    // destroyed must not be taken down twice.
    if (FClosed)
        return;
    FClosed = true;
    cbSerchRefresh->stop();
    if (FProvider)
        FProvider->SetDataHandler(TObjectListProvider::TDataHandler::None);
    // The view lets go of the model before the provider goes, the provider before its definition.
    lvList->setModel(nullptr);
    FRowDelegate = nullptr;
    // From here on RowCount answers 0 and SelectedObject nullptr, so a command that still arrives
    // finds no rows and no object.
    FProvider.reset();
    FListDef.reset();
    if (lw::ui::Action* dependencies = MainAction(QStringLiteral("aShowDependencies")))
        dependencies->SetEnabled(false);
}

void TfrmObjectListsContent::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
}

void TfrmObjectListsContent::closeEvent(QCloseEvent* event)
{
    FormClose();
    QWidget::closeEvent(event);
}

// Gives nullptr when the main window is of another class or has no action of that name; callers
// test the result, so the list also works without that window.
lw::ui::Action* TfrmObjectListsContent::MainAction(const QString& name) const
{
    auto* main = qobject_cast<TfrmMain*>(lw::ui::MainWindowRegistry::MainWindow());
    return main ? main->FindAction(name) : nullptr;
}

// Tells whether the list can be a tree, not whether it is shown as one, which is FTreeDisplay. It
// is false before the definition is loaded and after it is released.
bool TfrmObjectListsContent::Hierarchical() const
{
    return FListDef && !FListDef->SelfLinkFieldName().isEmpty();
}

int TfrmObjectListsContent::RowCount() const
{
    return FProvider ? FProvider->ItemCount() : 0;
}

TEzAggregableObject* TfrmObjectListsContent::SelectedObject() const
{
    return FProvider ? FProvider->RowObject(lvList->SelectedRow()) : nullptr;
}

bool TfrmObjectListsContent::HasSelection() const
{
    return SelectedObject() != nullptr;
}

// The one rule for deleting: the menu item, the main window's aDelete and miDeleteClick all ask
// it, so an offered command and an executed one cannot disagree.
bool TfrmObjectListsContent::CanDeleteSelected() const
{
    TEzAggregableObject* object = SelectedObject();
    return object && FListDef && FListDef->EditableList() && TListEditProperties::CanDelete(object);
}

bool TfrmObjectListsContent::CanEditSelected() const
{
    TEzAggregableObject* object = SelectedObject();
    return object && FListDef && FListDef->EditableList() && TListEditProperties::CanEdit(object);
}

bool TfrmObjectListsContent::IsDocumentSelected() const
{
    TEzAggregableObject* object = SelectedObject();
    return object && TListEditProperties::IsDocument(object);
}

void TfrmObjectListsContent::SelectRow(int row)
{
    lvList->SelectRow(row);
    // A negative row has no index to scroll to.
    if (row >= 0)
        lvList->scrollTo(FProvider->index(row, 0));
}

QString TfrmObjectListsContent::BuildFilter() const
{
    // With the box unchecked and nothing typed the result is "Status=1". With a search as well it
    // is "Status=1 AND " followed by the search condition, and with neither it is empty.
    const QString status = cbxShowAll->isChecked() ? QString() : QStringLiteral("Status=1");
    QString search;
    const auto* column = static_cast<TObjectListColumn*>(cbSearchFields->currentData().value<void*>());
    // While the field list is dropped down the choice is not final, so the search condition is
    // left out; the timer waits for the same reason.
    const bool dropped = cbSearchFields->view() && cbSearchFields->view()->isVisible();
    if (cbSearchFields->currentIndex() >= 0 && column && !dropped && aFilter->Checked() && !edtSearch->text().isEmpty())
        search = LookupFilter(QString(), column->ObjectProperty(), edtSearch->text());
    if (!status.isEmpty() && !search.isEmpty())
        return status + QStringLiteral(" AND ") + search;
    return status.isEmpty() ? search : status;
}

void TfrmObjectListsContent::UpdateTreeLook()
{
    aTreeLook->SetEnabled(Hierarchical());
    UpdateRecordCount();
}

void TfrmObjectListsContent::UpdateRecordCount()
{
    const auto* main = qobject_cast<const TfrmMain*>(lw::ui::MainWindowRegistry::MainWindow());
    const QString records = QStringLiteral("Records");
    StatusPanel0->setText(QStringLiteral("%1 %2").arg(RowCount()).arg(main ? main->Localized(records) : records));
}

void TfrmObjectListsContent::SetDependenciesEnabled()
{
    if (lw::ui::Action* action = MainAction(QStringLiteral("aShowDependencies")))
        action->SetEnabled(HasSelection());
}

void TfrmObjectListsContent::miRefreshClick()
{
    if (!FProvider || !FProvider->ListDef())
        return;   // the definition did not load: the list stays empty
    // Read before the provider is called, since the reload may change the view's selection.
    int row = lvList->SelectedRow();
    FProvider->SetShowAsTree(FTreeDisplay);
    if (row >= 0 && RowCount() > 0) {
        // Keeps the position, not the object. If row 9 was selected and 5 rows are left, min(9, 4)
        // selects row 4, the last one.
        row = std::min(row, RowCount() - 1);
        SelectRow(row);
        lvList->setFocus();
    }
}

void TfrmObjectListsContent::miAddClick()
{
    if (!FProvider || !FProvider->ListDef())
        return;
    Variant id;
    Manage()->EditObject(FListName, nullptr, id);
    // The id is filled by EditObject; if it stays empty, no object was reported and the rows are
    // left as they are.
    if (!id.IsEmptyOrNull()) {
        // The selection goes before the rows are bound again, because a row number may stand for
        // another object afterwards. The object is then found by its id, since its new row is not
        // known.
        lvList->clearSelection();
        FProvider->Bind();
        FProvider->Locate_ID(id);
    }
    UpdateRecordCount();
}

void TfrmObjectListsContent::miEditClick()
{
    // Selects a row if none is selected, so the beep below is heard when the list is empty or the
    // row gives no object. It matters for calls from the keyboard and from row activation, which
    // do not open the menu.
    pmEditPopup();
    TEzAggregableObject* object = SelectedObject();
    if (!object) {
        lw::Screen().Beep();
        return;
    }
    Variant id;
    Manage()->EditObject(FListName, object, id);
    if (!id.IsEmptyOrNull()) {
        lvList->clearSelection();
        FProvider->Bind();
        FProvider->Locate_ID(id);
    }
}

void TfrmObjectListsContent::miDeleteClick()
{
    pmEditPopup();
    // Delete asks the rule it is offered by, not the state of the last preparation.
    if (!CanDeleteSelected()) {
        lw::Screen().Beep();
        return;
    }
    // Only a reported deletion refreshes the list. The refresh goes by row position, so when the
    // last row is deleted the selection moves up to the new last row.
    if (Manage()->DeleteObject(SelectedObject(), FListDef->ClassDescription(), FListDef->ReleaseBeforeDelete() != 0))
        miRefresh->trigger();
    UpdateRecordCount();
}

void TfrmObjectListsContent::miShowDependenciesClick()
{
    if (TEzAggregableObject* object = SelectedObject())
        Manage()->ShowDependencies(object, FListDef->ClassDescription());
}

void TfrmObjectListsContent::miAccountInformationClick()
{
    TEzAggregableObject* object = SelectedObject();
    if (!object) {
        lw::Screen().Beep();   // an empty account list has no account to show
        return;
    }
    // The object's id serves as the account number in the address, which is why pmEditPopup shows
    // this item only for lists of class "CAEAccount".
    Manage()->OpenPage(QStringLiteral("acc://ledgerwick/company/chart_of_accounts/AccountInformation.frm?AccountNo=%1")
                           .arg(object->GetObjectID().ToInt()),
                       true);
}

void TfrmObjectListsContent::miShowAllClick()
{
    // A list with a self link is not narrowed to active objects here, even when it is shown flat.
    if (!FListDef || Hierarchical())
        return;
    // The box's signal runs cbxShowAllClick, which applies the new filter.
    cbxShowAll->toggle();
}

void TfrmObjectListsContent::cbxShowAllClick()
{
    // The caption names what the next click will do: while inactive objects are shown it offers to
    // hide them.
    miShowAll->setText(cbxShowAll->isChecked() ? QStringLiteral("Hide &Inactive") : QStringLiteral("Show A&ll"));
    // Filter mode is forced for this one search, because in the other mode aSearch would only
    // locate text and the status condition would not be applied. Afterwards the mode follows
    // aFilter again.
    FFilterMode = true;
    aSearch->Execute();
    FFilterMode = aFilter->Checked();
    // The new filter may have removed the selected row; the last row is then taken, except during
    // FormShow, which selects the first.
    if (!FShowing && lvList->SelectedRow() < 0 && RowCount() > 0)
        SelectRow(RowCount() - 1);
    lvListSelectItem();
}

void TfrmObjectListsContent::miSearchBarClick()
{
    // Uses isHidden, which reports the bar's own setting; isVisible would also be false whenever
    // the window around the bar is not shown.
    pnlSearchBar->setHidden(!pnlSearchBar->isHidden());
    const bool shown = !pnlSearchBar->isHidden();
    miSearchBar->setChecked(shown);
    if (lw::ui::Action* action = MainAction(QStringLiteral("aSearchBar")))
        action->SetChecked(shown);
}

void TfrmObjectListsContent::miHideSearchBarClick()
{
    pnlSearchBar->setVisible(false);
    miSearchBar->setChecked(false);
    // Hiding the bar by its own menu also clears the search, so no search condition that the user
    // cannot see goes on limiting the rows. miSearchBarClick leaves the search in place.
    aClear->Execute();
    if (lw::ui::Action* action = MainAction(QStringLiteral("aSearchBar")))
        action->SetChecked(false);
}

void TfrmObjectListsContent::btnSearchClick()
{
    if (!FProvider || !FProvider->ListDef())
        return;
    if (FFilterMode) {
        const QString text = BuildFilter();
        if (text != FAppliedFilter) {
            // Taken before it is applied: a filter the list cannot apply is reported
            // once, not again at every tick of the search timer.
            FAppliedFilter = text;
            FProvider->SetFilter(text);
        }
        return;
    }
    // Outside filter mode the text is only located in the chosen column and the applied filter
    // stays. Without a chosen field nothing happens.
    const auto* column = static_cast<TObjectListColumn*>(cbSearchFields->currentData().value<void*>());
    if (cbSearchFields->currentIndex() >= 0 && column)
        FProvider->Locate(const_cast<TObjectListColumn*>(column), edtSearch->text(), false);
}

void TfrmObjectListsContent::btnClearClick()
{
    edtSearch->clear();
    cbSearchFields->setCurrentIndex(-1);
    // Applies the cleared search at once instead of after the typing pause. The active/inactive
    // choice is not touched, so "Status=1" stays in force if it was set.
    aSearch->Execute();
}

void TfrmObjectListsContent::btnUseFilterClick()
{
    const QString kept = edtSearch->text();
    // Still the old mode here: if a filter was in use, the text is emptied and the search run
    // once, which takes the search condition out of the provider before the mode changes.
    if (FFilterMode) {
        edtSearch->clear();
        aSearch->Execute();
    }
    // A list shown as a tree does not use the search filter, so the check is taken back.
    if (aFilter->Checked() && FTreeDisplay)
        aFilter->SetChecked(false);
    FFilterMode = aFilter->Checked();
    // When filtering was just switched off, the text was emptied above, so setting it again
    // signals a change and edtSearchChange locates it at once. When filtering is switched on, the
    // text has not changed and the timer picks it up.
    edtSearch->setText(kept);
}

void TfrmObjectListsContent::btnAdvancedClick()
{
    Manage()->ShowAdvancedSearch();
}

void TfrmObjectListsContent::btnTreeFlatClick()
{
    if (!Hierarchical())
        return;
    FTreeDisplay = !FTreeDisplay;
    UpdateTreeLook();
    // The switch reaches the provider here, since miRefreshClick passes FTreeDisplay on.
    miRefreshClick();
}

void TfrmObjectListsContent::edtSearchChange()
{
    // In filter mode a change only restarts the pause, so fast typing does not rebuild the rows at
    // each letter; in the other mode each change is searched at once.
    FLastKeyTick = lw::MonotonicMs();
    if (!FFilterMode)
        aSearch->Execute();
}

void TfrmObjectListsContent::cbSerchRefreshTimer()
{
    const bool dropped = cbSearchFields->view() && cbSearchFields->view()->isVisible();
    // For example, with ticks at 0, 200 and 400 ms and the last key at 50 ms, the tick at 200
    // finds 150 ms and waits, and the one at 400 finds 350 ms and applies the filter.
    if (FFilterMode && lw::MonotonicMs() - FLastKeyTick > SearchPause && !dropped)
        aSearch->Execute();
}

void TfrmObjectListsContent::pmEditPopup()
{
    // Clearing a selection in Qt leaves the current index in place, so that row is preferred; only
    // without one is the first row taken. This preparation therefore changes the selection as well
    // as the items, also for callers that never show the menu.
    if (lvList->SelectedRow() < 0 && lvList->currentIndex().isValid())
        SelectRow(lvList->currentIndex().row());
    if (lvList->SelectedRow() < 0 && RowCount() > 0)
        SelectRow(0);
    const bool editable = FListDef && FListDef->EditableList();
    const bool selected = HasSelection();
    miDelete->setVisible(editable);
    miEdit->setVisible(editable);
    miAdd->setVisible(editable);
    // Show All is offered only where miShowAllClick acts, that is, for lists without a self link.
    const bool mayBeInactives = FListDef && FListDef->MayBeInactives() && !Hierarchical();
    miShowAll->setVisible(mayBeInactives);
    miShowAll->setEnabled(mayBeInactives && FInactiveAllowed);
    miDelete->setEnabled(CanDeleteSelected());
    miEdit->setEnabled(editable && selected);
    miShowDependencies->setEnabled(selected);
    miAdd->setEnabled(editable);
    const bool accounts = FListDef && FListDef->ClassName() == QLatin1String("CAEAccount");
    N3->setVisible(accounts);
    miAccountInformation->setVisible(accounts);
}

void TfrmObjectListsContent::RunMainCommand(QAction* item, lw::ui::Action* command)
{
    // The item's state may date from an earlier selection, so it is worked out anew before it
    // decides.
    pmEditPopup();
    const bool runs = item->isEnabled() && item->isVisible();
    // The main window's command takes over the item's state, so one that cannot run now is
    // disabled instead of failing silently again. The command may be nullptr, and the item still
    // runs.
    if (command)
        command->SetEnabled(runs);
    if (runs)
        item->trigger();
}

void TfrmObjectListsContent::lvListSelectItem()
{
    if (!HasSelection())
        return;
    if (lw::ui::Action* action = MainAction(QStringLiteral("aDelete")))
        action->SetEnabled(CanDeleteSelected());
}

void TfrmObjectListsContent::lvListDataFind(const QString& text)
{
    if (!FProvider || !FListDef || FListDef->ColumnCount() == 0)
        return;
    // Typing in the list searches the first column, whatever field the search bar has chosen. The
    // old locate parameters are cleared afterwards so that this search leaves none behind for the
    // next.
    FProvider->Locate(FListDef->GetColumn(0), text, true);
    FProvider->ClearOldLocateParams();
}

void TfrmObjectListsContent::lvListColumnClick(int column)
{
    if (FProvider)
        FProvider->ColumnClick(column);
}

void TfrmObjectListsContent::MenuActionClick(TDynaMethod* method)
{
    if (!method)
        return;
    // The name comes from the list's definition, so its length is limited before it is looked up
    // and written to the log.
    const QString name = method->MethodName().left(255);
    if (!PermittedMenuOperations().contains(name))
        qCWarning(lcObjectListWindow).noquote() << "list menu operation not permitted:" << name;
}

QString TfrmObjectListsContent::GetDBInfo()
{
    TEzObjectDebugInfoBuilder builder(objectName());
    QString text;
    builder.GetCollectionXML(FProvider ? FProvider->Collection() : nullptr,
                             QStringLiteral("FObjectListProvider.ObjectCollection"), text);
    return text;
}

QAction* TfrmObjectListsContent::ItemOfKey(const QKeyEvent& key) const
{
    // The whole combination must match: Ctrl+E finds miEdit, while Ctrl+Shift+E finds nothing and
    // goes on to the list.
    const QKeySequence pressed(key.keyCombination());
    for (QAction* item : {miRefresh, miAdd, miEdit, miDelete})
        if (item->shortcut() == pressed)
            return item;
    return nullptr;
}

void TfrmObjectListsContent::RunItem(QAction* item)
{
    // A hidden or disabled item runs nothing: the keys follow the last preparation.
    if (item->isEnabled() && item->isVisible())
        item->trigger();
}

bool TfrmObjectListsContent::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lvList && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (QAction* item = ItemOfKey(*key)) {
            // The list's own keys win over the main window's actions of the same keys,
            // and one key press runs exactly one command.
            if (event->type() == QEvent::ShortcutOverride) {
                // Qt sends this event before it looks for shortcuts. Accepting it makes Qt deliver
                // the key as a normal KeyPress, which comes back here and runs the item.
                event->accept();
                return true;
            }
            RunItem(item);
            // The key is used up even if the item was disabled and ran nothing, so the list does
            // not treat it as ordinary input.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
