/*
 * Shows the object collection behind a combo box in a searchable list and hands the chosen row's
 * object back to the combo. Showing the window runs Prepare if needed, which builds the provider,
 * the list definition and, for tree display, a model over the combo's own items; Fill then finds
 * the combo's current object among the rows. Search remembers the last filter text: flat display
 * sets it on the provider, tree display uses it only to tell a new search from a repeated one.
 * Closing takes the search back before Unbind drops the models and the combo, so a closed window
 * cannot be prepared again.
 */
#include "controls/combos/fEZLookup.h"

#include "controls/combos/EZCustomComboBoxEx.h"
#include "controls/bars/ImageLists.h"
#include "controls/combos/LookupSearchBar.h"
#include "controls/grids/ObjListViewAdapter.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/EzPropertyPath.h"
#include "objmodel/lists/ObjListDefRes.h"
#include "objmodel/lists/ObjectListColumn.h"
#include "objmodel/lists/ObjectListProvider.h"
#include "platform/core/ScreenServices.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/grids/OwnerDataView.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The rows of the tree-display lookup: the combo's object items, in its order.
class TLookupTreeRows : public QAbstractTableModel {
public:
    TLookupTreeRows(TEZCustomComboBoxEx* combo, TObjListDefRes* listDef, TObjectListProvider* header)
        : FCombo(combo), FListDef(listDef), FHeader(header)
    {
        // The header texts come from the provider, so its change signal is passed on; otherwise a
        // view on this model would keep showing old captions.
        connect(header, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
    }

    // The rows are read live from the combo and nothing is cached here, so an empty reset is
    // enough to make the view ask again.
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }

    TEzAggregableObject* RowObject(int row) const
    {
        if (!FCombo || row < 0 || row >= rowCount())
            return nullptr;
        // The combo's records start with its extra items, which have no row here. With 2 extra
        // items, row 0 is record 2 and row 5 is record 7.
        return FCombo->GetItemRecord(int(FCombo->ExtraItems().size()) + row).Item;
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // The lower bound keeps the count at zero if there are fewer records than extra items.
        // Child indexes have no rows: the tree is a flat list whose depth shows only through
        // IndentRole.
        return parent.isValid() || !FCombo ? 0 : std::max(0, FCombo->ItemRecordCount() - int(FCombo->ExtraItems().size()));
    }

    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : FListDef->ColumnCount();
    }

    QString CellText(int row, int column) const
    {
        QString text;
        // A row without an object gives an empty text, not an error.
        if (TEzAggregableObject* object = RowObject(row); object && column < FListDef->ColumnCount())
            GetPropertyTextByPath(object, FListDef->GetColumn(column)->ObjectProperty(), text);
        return text;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // A destroyed combo makes rowCount zero, so this check also protects the direct use of
        // FCombo under IndentRole.
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return CellText(index.row(), index.column());
        case TObjectListProvider::ObjectRole:
            return QVariant::fromValue(static_cast<void*>(RowObject(index.row())));
        case TObjectListProvider::ImageIndexRole:
            return index.column() == 0 ? 5 : -1;
        case TObjectListProvider::IndentRole:
            return FCombo->GetItemRecord(int(FCombo->ExtraItems().size()) + index.row()).Level;
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        return FHeader->headerData(section, orientation, role);
    }

private:
    // Becomes null when the combo is destroyed, which empties the model.
    QPointer<TEZCustomComboBoxEx> FCombo;
    // The definition and the provider belong to the window; Unbind deletes this model before
    // either of them.
    TObjListDefRes* FListDef;
    TObjectListProvider* FHeader;
};

TfrmEZLookup::TfrmEZLookup(TEZCustomComboBoxEx* combo) : FComboBox(combo)
{
    setObjectName(QStringLiteral("frmEZLookup"));
    // Only the beginning of the title: Prepare appends the description of the collection's class.
    setWindowTitle(QStringLiteral("Lookup for "));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(560, 400);

    FSearchBar = new TLookupSearchBar(this);
    lvList = new lw::ui::OwnerDataView(this);
    lvList->setObjectName(QStringLiteral("lvList"));
    lvList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvList->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvList->setSelectionMode(QAbstractItemView::SingleSelection);
    lvList->SetImages(imlSort());
    lvList->SetGridLines(true);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(FSearchBar);
    layout->addWidget(lvList, 1);
    layout->addLayout(buttons);

    FAdapter = std::make_unique<TObjListViewAdapter>(lvList);
    connect(FSearchBar, &TLookupSearchBar::FindRequested, this, &TfrmEZLookup::Search);
    connect(btnOk, &QPushButton::clicked, this, &TfrmEZLookup::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lvList, &lw::ui::OwnerDataView::RowActivated, this, &TfrmEZLookup::btnOkClick);
    connect(lvList, &lw::ui::OwnerDataView::ColumnClicked, this, &TfrmEZLookup::lvListColumnClick);
}

TfrmEZLookup::~TfrmEZLookup()
{
    // Covers a window destroyed without passing through done; after done this does nothing,
    // because FPrepared is already false.
    Unbind();
}

// Without a combo or a collection it returns with FPrepared still false, which keeps Fill and
// Search idle. It appends to the object name and the title, so it must run only once per window.
void TfrmEZLookup::Prepare()
{
    TEzAggregableObjectCollection* collection = FComboBox ? FComboBox->Collection() : nullptr;
    if (!collection)
        return;
    FAppliedFilter.clear();
    FListName = collection->ClassName();
    FTree = FComboBox->EZCollectionSettings().ShowAsTree();
    FProvider = std::make_unique<TObjectListProvider>(collection->Provider(), nullptr, nullptr, collection);
    FListDef = std::make_unique<TObjListDefRes>();
    setObjectName(objectName() + FListName);
    FListDef->Load(FListName);
    FAdapter->Attach(FProvider.get());
    if (FTree) {
        // The view shows the combo's items instead of the provider's rows, but the provider stays
        // alive for the columns and the header texts.
        FTreeRows = std::make_unique<TLookupTreeRows>(FComboBox, FListDef.get(), FProvider.get());
        lvList->setModel(FTreeRows.get());
    }
    FProvider->SetListDef(FListDef.get());
    QStringList captions;
    QList<TObjectListColumn*> columns;
    FProvider->GetColumns(captions, columns);
    FSearchBar->SetColumns(captions, columns);
    setWindowTitle(windowTitle() + FListDef->ClassDescription());
    FProvider->SetDataHandler(TObjectListProvider::TDataHandler::List);
    FPrepared = true;
}

void TfrmEZLookup::Fill()
{
    TEzAggregableObjectCollection* collection = FComboBox ? FComboBox->Collection() : nullptr;
    if (!FPrepared || !collection)
        return;
    // The mark is kept on the collection, not on the window, so the preload is skipped for as long
    // as the collection carries it.
    if (collection->PreloadMark() != Variant(1)) {
        FProvider->PreloadAggregations();
        collection->SetPreloadMark(1);
    }
    TEzAggregableObject* selected = FComboBox->GetSelectedObject();
    if (FTree) {
        FTreeRows->Reset();
        // Objects are compared by address. With no selected object, or one that has no row, the
        // row stays -1 and that is what the adapter gets.
        int row = -1;
        for (int r = 0; r < FTreeRows->rowCount() && row < 0; ++r)
            if (selected && FTreeRows->RowObject(r) == selected)
                row = r;
        FAdapter->SelectIndex(row);
        FAdapter->FocusIndex(row);
        FAdapter->ScrollToIndex(row);
    } else {
        FProvider->ApplyView();
        FProvider->Locate_Obj(selected);
        FAdapter->ScrollToIndex(FAdapter->SelectedIndex());
    }
}

TEzAggregableObject* TfrmEZLookup::RowObject(int row) const
{
    if (FTreeRows)
        return FTreeRows->RowObject(row);
    return FProvider ? FProvider->RowObject(row) : nullptr;
}

// The combo's own filter is handed to the search bar as the base, so the result takes account of
// both.
QString TfrmEZLookup::BuildFilter() const
{
    return FSearchBar->BuildFilter(FComboBox ? FComboBox->EZCollectionSettings().FilterStr() : QString());
}

void TfrmEZLookup::btnSearchClick()
{
    Search(true);
}

void TfrmEZLookup::btnClearClick()
{
    FSearchBar->Clear();
}

// A changed text always acts; next matters only in tree display, where an unchanged text moves on
// from the selected row. In flat display an unchanged text does nothing, since the provider
// already has that filter.
void TfrmEZLookup::Search(bool next)
{
    if (!FPrepared)
        return;
    const QString text = BuildFilter();
    if (FTree) {
        // The rows are the combo's items: a search moves to a matching row, the filter stays.
        if (text != FAppliedFilter) {
            FAppliedFilter = text;
            LocateInTree(0);
        } else if (next) {
            LocateInTree(lvList->SelectedRow() + 1);
        }
        return;
    }
    if (text != FAppliedFilter) {
        FProvider->SetFilter(text);
        FAppliedFilter = text;
    }
}

void TfrmEZLookup::LocateInTree(int from)
{
    // No column counts as chosen while the field list is dropped down, so the selection does not
    // move during that choice.
    const TObjectListColumn* column = FSearchBar->ColumnListDropped() ? nullptr : FSearchBar->ChosenColumn();
    const QString text = FSearchBar->SearchText();
    if (!column || text.isEmpty())
        return;
    const int rows = FTreeRows->rowCount();
    // The position in the field box serves as the column number, so the box has to list the
    // columns in the definition's order.
    const int columnIndex = FListDef->ColumnCount() > 0 ? int(FSearchBar->cbSearchFields->currentIndex()) : -1;
    for (int i = 0; i < rows; ++i) {
        // The search wraps round: with 10 rows and from 7 it tries 7, 8, 9, then 0 to 6. A
        // repeated search starts after the selected row and so tries that row last; without a
        // match the selection stays.
        const int row = (std::max(0, from) + i) % rows;
        if (FTreeRows->CellText(row, columnIndex).contains(text, Qt::CaseInsensitive)) {
            FAdapter->SelectIndex(row);
            FAdapter->FocusIndex(row);
            FAdapter->ScrollToIndex(row);
            return;
        }
    }
}

void TfrmEZLookup::lvListColumnClick(int column)
{
    if (FProvider)
        FProvider->ColumnClick(column);
}

void TfrmEZLookup::btnOkClick()
{
    const int row = lvList->SelectedRow();
    TEzAggregableObject* object = RowObject(row);
    // Without an object the window stays open, so the user can choose a row or cancel.
    if (!object) {
        lw::Screen().Beep();
        lw::ui::MessageBox::Show(QStringLiteral("Warning"), QStringLiteral("You should select something or press Cancel"),
                                 lw::mtWarning, lw::mbOK, std::nullopt, this);
        return;
    }
    // The choice must be passed on before accept, because accept leads to done, where Unbind
    // clears FComboBox. A read-only combo keeps its object, yet the window still closes as
    // accepted.
    if (FComboBox && !FComboBox->ReadOnly())
        FComboBox->SelectObject(object);
    accept();
}

void TfrmEZLookup::showEvent(QShowEvent* event)
{
    if (!FPrepared)
        Prepare();
    Fill();
    // Centres the window on the main window. At 560 by 400 its own centre is (279, 199), so a main
    // window centred on (800, 450) puts its corner at (521, 251).
    if (QWidget* main = lw::ui::MainWindowRegistry::MainWindow(); main && main != this)
        move(main->frameGeometry().center() - rect().center());
    FSearchBar->Start();
    QDialog::showEvent(event);
    lvList->setFocus();
}

void TfrmEZLookup::done(int result)
{
    // The cleanup runs once, even if done is called again.
    if (!FClosed) {
        FClosed = true;
        FSearchBar->Stop();
        // The search goes: flat, the collection keeps "(FilterStr)" or no filter.
        FSearchBar->edtSearch->clear();
        FSearchBar->cbSearchFields->setCurrentIndex(-1);
        // Needs the provider and the combo, so it comes before Unbind. Tree display never set a
        // filter on the provider and has nothing to take back.
        if (!FTree)
            Search(false);
        Unbind();
    }
    QDialog::done(result);
}

void TfrmEZLookup::Unbind()
{
    if (!FPrepared)
        return;
    // The view releases its model first. The tree rows hold plain pointers to the provider and the
    // definition, and the provider was given the definition, so they go in this order.
    lvList->setModel(nullptr);
    FTreeRows.reset();
    FProvider.reset();
    FListDef.reset();
    FComboBox = nullptr;
    FPrepared = false;
}
