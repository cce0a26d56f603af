#include "masterdata/items/frmPhysicalAdjustment.h"

#include "masterdata/lists/EditorCombos.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "controls/grids/LVEditingHelper.h"
#include "controls/grids/LVEditor.h"
#include "controls/manager/ManageUtils.h"
#include "engine/operations/AEBusinessRule.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/ScopedTransaction.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/core/ScreenServices.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/grids/OwnerDataView.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSet>
#include <QTimer>

namespace {

const QString BranchInventoryClass = QStringLiteral("CDEBranchInventoryItem");
const QColor NewColor(221, 238, 255);
const QColor DiffColor(255, 255, 221);
constexpr quint32 clGreen = 0x008000;
constexpr int ColumnCount = 10;

// The item info's class is its item's "$ClassName"; the view carries it, so no item row is read.
QString ItemClass(TEzAggregableObject* itemInfo)
{
    return itemInfo->Text("ItemClassName");
}

// An in-place quantity edit: the number is selected on entry, so typing replaces it.
class TQuantityEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        QTimer::singleShot(0, this, &QLineEdit::selectAll);
    }
};

}  // namespace

// The lines as the grid shows them: new quantity on light blue, difference on light yellow.
class TPhysicalAdjustmentModel : public QAbstractTableModel {
public:
    TPhysicalAdjustmentModel(const std::vector<std::unique_ptr<TItemObject>>& lines, QObject* parent)
        : QAbstractTableModel(parent), FLines(lines)
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(FLines.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= int(FLines.size()))
            return {};
        switch (role) {
        case Qt::DisplayRole: return FLines[size_t(index.row())]->CellText(index.column());
        case Qt::TextAlignmentRole: return Alignment(index.column());
        case Qt::BackgroundRole:
            if (index.column() >= 2)
                return index.column() <= 5 ? NewColor : DiffColor;
            return {};
        default: return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char* const titles[ColumnCount] = {"Item",      "Current Qty",  "Stock Qty", "Stock UOM",    "Smallest Qty",
                                                        "Smallest UOM", "Stock Qty", "Stock UOM", "Smallest Qty", "Smallest UOM"};
        if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
            return {};
        if (role == Qt::DisplayRole)
            return QString::fromLatin1(titles[section]);
        if (role == Qt::TextAlignmentRole)
            return Alignment(section);
        return {};
    }

    void Insert(int first, int count)
    {
        beginInsertRows({}, first, first + count - 1);
        endInsertRows();
    }
    void BeginRemove(int row) { beginRemoveRows({}, row, row); }
    void EndRemove() { endRemoveRows(); }
    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }
    void RowChanged(int row) { emit dataChanged(index(row, 0), index(row, ColumnCount - 1)); }

private:
    static QVariant Alignment(int column)
    {
        return QVariant::fromValue(Qt::AlignVCenter | (column == 0 ? Qt::AlignLeft : Qt::AlignRight));
    }

    const std::vector<std::unique_ptr<TItemObject>>& FLines;
};

TfrmPhysicalAdjustment::TfrmPhysicalAdjustment(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("frmPhysicalAdjustment"));
    setWindowTitle(QStringLiteral("Physical Adjustment"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(615, 350);
    resize(760, 420);

    auto* layout = new QVBoxLayout(this);
    lvSubItems = new lw::ui::OwnerDataView(this);
    lvSubItems->setObjectName(QStringLiteral("lvSubItems"));
    lvSubItems->setRootIsDecorated(false);
    lvSubItems->setUniformRowHeights(true);
    lvSubItems->setSortingEnabled(false);
    lvSubItems->SetGridLines(true);
    lvSubItems->header()->setSectionsClickable(false);
    lvSubItems->header()->setSortIndicatorShown(false);
    lvSubItems->header()->setStretchLastSection(false);
    FModel = new TPhysicalAdjustmentModel(FLines, this);
    lvSubItems->setModel(FModel);
    const int widths[ColumnCount] = {220, 90, 70, 70, 80, 90, 70, 70, 80, 90};
    for (int c = 0; c < ColumnCount; ++c)
        lvSubItems->setColumnWidth(c, widths[c]);
    layout->addWidget(lvSubItems, 1);

    FPopup = new QMenu(lvSubItems);
    miAdd = new QAction(QStringLiteral("Add"), lvSubItems);
    miAdd->setObjectName(QStringLiteral("miAdd"));
    miAdd->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    miAdd->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    miDelete = new QAction(QStringLiteral("Delete"), lvSubItems);
    miDelete->setObjectName(QStringLiteral("miDelete"));
    miDelete->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    miDelete->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    FPopup->addAction(miAdd);
    FPopup->addAction(miDelete);
    lvSubItems->addAction(miAdd);
    lvSubItems->addAction(miDelete);
    lvSubItems->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lvSubItems, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { FPopup->popup(lvSubItems->viewport()->mapToGlobal(at)); });
    connect(miAdd, &QAction::triggered, this, [this] { FEditing->InsertRow(FEditing->RowCount()); });
    connect(miDelete, &QAction::triggered, this, [this] {
        const int row = FEditing->SelectedRow();
        if (row >= 0)
            FEditing->DeleteRow(row);
    });

    // The legend of the two coloured column groups, and the button.
    auto* bottom = new QHBoxLayout;
    const auto legend = [&](const QColor& color, const QString& text, const char* name) {
        auto* swatch = new QLabel(this);
        swatch->setObjectName(QString::fromLatin1(name));
        swatch->setFixedSize(24, 14);
        swatch->setFrameShape(QFrame::Box);
        swatch->setAutoFillBackground(true);
        QPalette palette = swatch->palette();
        palette.setColor(QPalette::Window, color);
        swatch->setPalette(palette);
        bottom->addWidget(swatch);
        bottom->addWidget(new QLabel(text, this));
        bottom->addSpacing(16);
    };
    legend(NewColor, QStringLiteral("New Quantity"), "shpNewQuantity");
    legend(DiffColor, QStringLiteral("Difference Quantity"), "shpDiffQuantity");
    bottom->addStretch();
    btnApply = new QPushButton(QStringLiteral("&Apply"), this);
    btnApply->setObjectName(QStringLiteral("btnApply"));
    bottom->addWidget(btnApply);
    layout->addLayout(bottom);
    connect(btnApply, &QPushButton::clicked, this, [this] { btnApplyClick(); });

    cbSubItems = new TEZComboBoxEx(lvSubItems);
    cbSubItems->setObjectName(QStringLiteral("cbSubItems"));
    // The item infos carry their item's number, description, status and class: the
    // tree is read in one go, with no row read per item.
    SetupCombo(cbSubItems, {{QStringLiteral("Number"), QStringLiteral("Description")}, QStringLiteral("Number"), QString(),
                            QStringLiteral("ParentItemInfo"), QStringLiteral("SubItemInfos"), false});
    cbSubItems->EZCollectionSettings().SetSorted(false);
    cbSubItems->SetDelimiter(QStringLiteral(", "));
    cbSubItems->ColorMap().append({BranchInventoryClass, clGreen});
    cbSubItems->EZCollectionSettings().SetColorProperty(QStringLiteral("ItemClassName"));
    cbSubItems->SetUseCustomColors(true);
    connect(cbSubItems, &TEZComboBoxEx::Changed, this, [this] { ItemChosen(); });

    const auto quantityEdit = [this](const char* name, const QColor& color) {
        auto* edit = new TQuantityEdit(lvSubItems);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(9);
        edit->setFrame(false);
        edit->setAlignment(Qt::AlignRight);
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), edit));
        edit->setFixedHeight(edit->fontMetrics().height());
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, color);
        edit->setPalette(palette);
        return edit;
    };
    edtNewStockQuantity = quantityEdit("edtNewStockQuantity", NewColor);
    edtNewSmallQuantity = quantityEdit("edtNewSmallQuantity", NewColor);
    edtDiffStockQuantity = quantityEdit("edtDiffStockQuantity", DiffColor);
    edtDiffSmallQuantity = quantityEdit("edtDiffSmallQuantity", DiffColor);

    if (Manage())
        Manage()->RestoreFormState(this);
    FEditing = std::make_unique<TLVEditingHelper>();
    SetupEditors();
    LoadItems();
    InsertLine(0);
    SelectLine(0);
}

TfrmPhysicalAdjustment::~TfrmPhysicalAdjustment()
{
    if (Manage())
        Manage()->SaveFormState(this);
    FEditing->Release();
    FEditing.reset();
    cbSubItems->SetCollection(nullptr);
}

void TfrmPhysicalAdjustment::SetupEditors()
{
    FEditing->SetListView(lvSubItems);
    TLVEditor* combo = FEditing->Editors().GetEditor(0);
    combo->SetEditControl(cbSubItems);
    combo->SetMarginTop(0);
    combo->SetMarginBottom(0);
    combo->SetMarginLeft(0);
    combo->SetMarginRight(0);
    combo->SetVertAlignment(3);
    combo->SetClipToCell(true);
    const std::pair<int, QLineEdit*> quantities[] = {{colNewStock, edtNewStockQuantity},
                                                     {colNewSmallest, edtNewSmallQuantity},
                                                     {colDiffStock, edtDiffStockQuantity},
                                                     {colDiffSmallest, edtDiffSmallQuantity}};
    for (const auto& [column, edit] : quantities) {
        TLVEditor* editor = FEditing->Editors().GetEditor(column);
        editor->SetEditControl(edit);
        editor->SetMarginTop(1);
        editor->SetMarginLeft(5);
        editor->SetMarginRight(5);
        editor->SetVertAlignment(0);
    }
    FEditing->SetOnRowChanged([this](TLVEditingHelper*, int row) { RowChanged(row); });
    FEditing->SetOnLeaveRow([this](TLVEditingHelper*, int row, TLVEditor*, int) { LeaveRow(row); });
    FEditing->SetOnEndEdit([this](TLVEditingHelper*, int row, QWidget* control, int column) { EndEdit(row, control, column); });
    FEditing->SetOnInsertRow([this](TLVEditingHelper*, int index) { InsertLine(index); });
    FEditing->SetOnDeleteRow([this](TLVEditingHelper*, int index) { RemoveLine(index); });
    FEditing->SetSkipInactiveColumns(true);
}

void TfrmPhysicalAdjustment::LoadItems()
{
    auto items = TEzAggregableObjectCollection::Create(Manage()->DataProvider(), QStringLiteral("CDEItemInfo"));
    items->Load();
    FShowing = true;
    cbSubItems->SetCollection(items.get());
    FShowing = false;
    FItems = std::move(items);
}

void TfrmPhysicalAdjustment::StartOver()
{
    FModel->BeginReset();
    FLines.clear();
    FModel->EndReset();
    FShowing = true;
    cbSubItems->SetCollection(nullptr);
    FShowing = false;
    FItems.reset();
    LoadItems();
    InsertLine(0);
    SelectLine(0);
}

void TfrmPhysicalAdjustment::UpdateButtons()
{
    const bool any = !FLines.empty();
    miDelete->setEnabled(any);
    btnApply->setEnabled(any);
}

TItemObject* TfrmPhysicalAdjustment::Line(int row) const
{
    return row >= 0 && row < int(FLines.size()) ? FLines[size_t(row)].get() : nullptr;
}

int TfrmPhysicalAdjustment::RowOfItem(TEzAggregableObject* itemInfo, int except) const
{
    for (int r = 0; r < int(FLines.size()); ++r)
        if (r != except && FLines[size_t(r)]->ItemInfo == itemInfo)
            return r;
    return -1;
}

void TfrmPhysicalAdjustment::InsertLine(int index)
{
    index = std::clamp(index, 0, int(FLines.size()));
    FLines.insert(FLines.begin() + index, std::make_unique<TItemObject>());
    FModel->Insert(index, 1);
    UpdateButtons();
}

void TfrmPhysicalAdjustment::RemoveLine(int index)
{
    if (!Line(index))
        return;
    FLines[size_t(index)]->State = TItemObject::lsDeleted;
    FModel->BeginRemove(index);
    FLines.erase(FLines.begin() + index);
    FModel->EndRemove();
    UpdateButtons();
}

void TfrmPhysicalAdjustment::SelectLine(int row)
{
    if (FLines.empty())
        return;
    row = std::clamp(row, 0, int(FLines.size()) - 1);
    // The helper hears of the row as a change even when it is the same index.
    FEditing->SetLastRow(-1);
    lvSubItems->SelectRow(row);
    FEditing->Post(TLVEditingHelper::LVM_ROWCHANGED);
    FillEditors(Line(row));
    ShowComboItem(Line(row)->ItemInfo);
}

void TfrmPhysicalAdjustment::RefreshRow(int row)
{
    if (Line(row))
        FModel->RowChanged(row);
}

void TfrmPhysicalAdjustment::FillEditors(const TItemObject* line)
{
    QLineEdit* edits[] = {edtNewStockQuantity, edtNewSmallQuantity, edtDiffStockQuantity, edtDiffSmallQuantity};
    if (!line || !line->HasItem()) {
        for (QLineEdit* edit : edits)
            edit->clear();
        return;
    }
    const TShownQuantities q = ShownQuantities(line->Current, line->New, line->Info.Ratio);
    const int values[] = {q.NewStock, q.NewSmallest, q.DiffStock, q.DiffSmallest};
    for (int i = 0; i < 4; ++i)
        edits[i]->setText(QString::number(values[i]));
}

void TfrmPhysicalAdjustment::ShowComboItem(TEzAggregableObject* itemInfo)
{
    FShowing = true;
    if (itemInfo)
        cbSubItems->SelectObject(itemInfo);
    else
        cbSubItems->setCurrentIndex(-1);
    FShowing = false;
}

void TfrmPhysicalAdjustment::RowChanged(int row)
{
    TItemObject* line = Line(row);
    FillEditors(line);
    ShowComboItem(line ? line->ItemInfo : nullptr);
}

void TfrmPhysicalAdjustment::LeaveRow(int row)
{
    if (TItemObject* line = Line(row); line && line->HasItem())
        FillEditors(nullptr);
}

void TfrmPhysicalAdjustment::EndEdit(int row, QWidget* control, int column)
{
    TItemObject* line = Line(row);
    if (!line)
        return;
    try {
        if (column == 0) {
            TEzAggregableObject* chosen = cbSubItems->GetSelectedObject();
            if (chosen != line->ItemInfo) {
                line->ItemInfo = chosen;
                line->State = TItemObject::lsChanged;
                if (!chosen)
                    line->Info = TItemInfo();
            }
            if (line->State == TItemObject::lsChanged) {
                line->New = line->Current;
                if (chosen)
                    line->State = TItemObject::lsChosen;
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            bool ok = false;
            const int value = edit->text().toInt(&ok);
            if (ok)
                line->New = EditedQuantity(column, value, line->Current, line->New, line->Info.Ratio);
        }
        if (line->HasItem())
            FillEditors(line);
        RefreshRow(row);
    } catch (const std::exception&) {
        // An edit that cannot be taken ends quietly.
    }
}

void TfrmPhysicalAdjustment::ItemChosen()
{
    if (FShowing)
        return;
    const int row = FEditing->SelectedRow();
    TItemObject* line = Line(row);
    TEzAggregableObject* chosen = cbSubItems->GetSelectedObject();
    if (!line || !chosen)
        return;
    if (chosen->Value("Status").ToInt() != 1) {
        lw::ui::MessageBox::Show(QStringLiteral("Warning"), QStringLiteral("This item is not active to be selected! "), mtWarning,
                                 mbOK, std::nullopt, this);
        FEditing->DeleteRow(row);
        return;
    }
    if (ItemClass(chosen) != BranchInventoryClass) {
        ChooseGroup(row, chosen);
        return;
    }
    if (const int other = RowOfItem(chosen, row); other >= 0) {
        lw::ui::MessageBox::Show(QStringLiteral("Warning"), QStringLiteral("Item already selected"), mtWarning, mbOK, std::nullopt,
                                 this);
        SelectLine(other);
        return;
    }
    const qint64 id = chosen->GetObjectID().ToInt64();
    const QHash<qint64, TItemInfo> infos = ReadItemInfos(Manage()->DataProvider(), {id});
    if (!infos.contains(id)) {
        // No measurable part: the line cannot hold the item.
        ShowComboItem(nullptr);
        return;
    }
    line->Info = infos.value(id);
    line->Current = line->Info.QtyOnHand;
    EndEdit(row, cbSubItems, 0);
}

void TfrmPhysicalAdjustment::ChooseGroup(int row, TEzAggregableObject* group)
{
    RemoveLine(row);
    QSet<TEzAggregableObject*> listed;
    for (const auto& line : FLines)
        listed << line->ItemInfo;
    // Depth first through the tree the combo holds already.
    QList<TEzAggregableObject*> found;
    const std::function<void(TEzAggregableObject*)> walk = [&](TEzAggregableObject* node) {
        TEzPropertyValue* children = node->GetPropertyByName(QStringLiteral("SubItemInfos"));
        TEzAggregableObjectCollection* items = children ? children->GetAsCollection() : nullptr;
        for (int i = 0; items && i < items->GetCount(); ++i) {
            TEzAggregableObject* child = items->GetItem(i);
            if (ItemClass(child) == BranchInventoryClass && !listed.contains(child)) {
                listed << child;
                found << child;
            }
            walk(child);
        }
    };
    walk(group);

    QList<qint64> ids;
    for (TEzAggregableObject* item : found)
        ids << item->GetObjectID().ToInt64();
    QHash<qint64, TItemInfo> infos = ReadItemInfos(Manage()->DataProvider(), ids);
    // Each find is inserted at the group's place, so the later ones stand first.
    std::vector<std::unique_ptr<TItemObject>> added;
    for (auto it = found.crbegin(); it != found.crend(); ++it) {
        const auto info = infos.find((*it)->GetObjectID().ToInt64());
        if (info == infos.end())
            continue;
        auto line = std::make_unique<TItemObject>();
        line->ItemInfo = *it;
        line->Info = std::move(*info);
        line->Current = line->Info.QtyOnHand;
        line->New = line->Current;
        line->State = TItemObject::lsChosen;
        added.push_back(std::move(line));
    }
    if (!added.empty()) {
        FLines.insert(FLines.begin() + row, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
        FModel->Insert(row, int(added.size()));
        UpdateButtons();
    }
    SelectLine(row);
}

void TfrmPhysicalAdjustment::btnApplyClick()
{
    if (Apply())
        StartOver();
}

bool TfrmPhysicalAdjustment::Apply()
{
    try {
        TEZDataProvider* provider = Manage()->DataProvider();
        const Variant equity = CompanyDefaultAccount(QStringLiteral("Net Equity"));
        ScopedTransaction transaction(*provider);
        TAEBusinessRule rule(provider);
        for (const auto& line : FLines) {
            if (!line->HasItem() || line->Info.BranchInventoryItem == 0)
                continue;
            const int difference = AdjustmentDifference(line->Current, line->New);
            // A line that moves nothing writes nothing (also a negative count with nothing on hand).
            if (difference == 0)
                continue;
            PostLine(rule, *line, difference, equity);
        }
        transaction.Commit();
    } catch (const lw::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        lw::ui::Application::HandleException(e);
        return false;
    }
    return true;
}

void TfrmPhysicalAdjustment::PostLine(TAEBusinessRule& rule, const TItemObject& line, int difference, const Variant& equity)
{
    const QString number = line.ItemInfo->Text("Number");
    const QString failure = QStringLiteral("Cannot post physical adjustment for item %1.").arg(number);
    // A failed line ends the run, and the whole count is rolled back: nothing is half applied.
    const auto named = [&](const std::function<void()>& step) {
        try {
            step();
        } catch (const lw::EAbort&) {
            throw;
        } catch (const std::exception& e) {
            throw lw::Exception(failure + QLatin1Char('\n') + lw::ExceptionMessage(e));
        }
    };
    TEZDataProvider* provider = Manage()->DataProvider();
    const TItemInfo& info = line.Info;
    const lw::TDateTime now = lw::Now();
    auto journal = TEzAggregableObject::Create(provider, QStringLiteral("CDEInventoryControlJournal"));
    const auto set = [&](const char* name, const Variant& value) {
        journal->GetPropertyByName(QString::fromLatin1(name))->SetValue(value);
    };
    set("TransDate", Variant::FromDate(now));
    if (difference <= 0)
        set("OutQty", std::abs(difference));
    else
        set("InQty", difference);
    const auto key = [](qint64 id) { return id == 0 ? Variant::Null() : Variant(id); };
    set("BranchInventoryItemID", key(info.BranchInventoryItem));
    const QString branch = Manage()->BranchID();
    set("CompanyID", branch.isEmpty() ? Variant::Null() : Variant(branch.toInt()));
    set("TransUomID", key(info.RelationHasUom ? info.StockUom : info.SmallestUom));
    set("TransRatio", info.RelationHasUom ? info.Ratio : 1);
    // Exact currency: the count's value at the item's purchase cost.
    const Currency value = Currency::FromInt(difference) * info.PurchaseCost;
    set("TotalCost", value < Currency() ? -value : value);

    int operation = -1;
    named([&] {
        rule.AddOperation(QStringLiteral("Physical_Adjustment"), value, QStringLiteral("Physical Adjustment Operation"),
                          key(info.InventoryAssetsAccount), equity, nullptr, line.ItemInfo->GetObjectID(), number, Variant::Null());
        operation = rule.PostOperation(Manage()->CurrentEmployee(), now);
    });
    if (operation < 0)
        throw lw::Exception(failure);
    named([&] {
        set("OperationID", operation);
        journal->Save(0);
    });
}
