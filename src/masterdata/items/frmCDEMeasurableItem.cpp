/*
 * Edits an item's smallest unit and the factors of its other units. Fill() reads the item's
 * relations into FRows, and the grid is a picture of FRows with the same row numbers. Adding or
 * deleting a row, or choosing another smallest unit, changes FRows first; Synchronise() then
 * carries the change to the relation objects and BroadcastRelations() tells the window's other
 * frames. A changed factor goes straight to its relation instead. Validate() checks FRows, and
 * Save() links the smallest unit and synchronises once more.
 */
#include "masterdata/items/frmCDEMeasurableItem.h"

#include "masterdata/lists/EditorCombos.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "controls/manager/ValidationException.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/settings/EzRegistry.h"
#include "platform/core/Exception.h"
#include "platform/ui/app/MessageBox.h"

#include <QComboBox>
#include <algorithm>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Validate() throws these texts with their leading blank; AddRow() trims it for its message box.
const QString FactorBlank = QStringLiteral(" The field \"Factor\" in \"Uom Relation\"  cannot be blank");
const QString UomBlank = QStringLiteral(" The field \"UOM\" in \"Uom Relation\"  cannot be blank");
const QString FactorBelowOne = QStringLiteral(" The field \"Factor\" in \"Uom Relation\"  cannot be less as 1");

// The company's default smallest unit ("UOM" \ "DefaultValue" \ "Smallest UOM"); Null when none.
Variant DefaultSmallestUnit()
{
    // A missing company, a missing value or an lw::Exception on the way ends in Null, so the frame
    // still opens, with no unit preselected.
    try {
        TEzAggregableObject* employee = Manage()->CurrentEmployee();
        TEzAggregableObject* company = employee ? employee->GetPropertyByName(QStringLiteral("Company"))->GetAsObject() : nullptr;
        if (!company)
            return Variant::Null();
        TEzRegistry registry(Manage()->DataProvider());
        registry.SetRootKey(QStringLiteral("HKEY_SERVER"));
        Variant id;
        if (registry.OpenKey(QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\Settings\\Companies\\%1\\UOM\\DefaultValue")
                                 .arg(company->GetPropertyByName(QStringLiteral("Name"))->GetAsString()),
                             false))
            registry.ReadValue(QStringLiteral("Smallest UOM"), id);
        // The value is read as text and trimmed, so " 5 " gives unit id 5 and a blank text counts
        // as no default.
        return id.IsEmptyOrNull() || id.ToString().trimmed().isEmpty() ? Variant::Null() : Variant(id.ToString().trimmed().toInt());
    } catch (const lw::Exception&) {
        return Variant::Null();
    }
}

QString Code(TEzAggregableObject* unit)
{
    return unit->GetPropertyByName(QStringLiteral("Code"))->GetAsString();
}

QString Name(TEzAggregableObject* unit)
{
    return unit->GetPropertyByName(QStringLiteral("Name"))->GetAsString();
}

}  // namespace

// Builds the widgets, connects them and fills them last. As the signals are live by then, Fill()
// and ShowRows() have to keep their own changes from being taken for the user's.
TFrameCDEMeasurebleItem::TFrameCDEMeasurebleItem(QWidget* owner, TEzAggregableObject* object, IItemWindow* window)
    : TObjectEditFRame(owner, object, window)
{
    setObjectName(QStringLiteral("FrameCDEMeasurebleItem"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 2, 4, 2);
    auto* group = new QGroupBox(QStringLiteral("Unit of Measure Relation"), this);
    outer->addWidget(group);
    auto* form = new QFormLayout(group);
    cbUOM = new TEZComboBoxEx(group);
    cbUOM->setObjectName(QStringLiteral("cbUOM"));
    SetupCombo(cbUOM, {{QStringLiteral("Code"), QStringLiteral("Name")}, QStringLiteral("Name"), QString(), QString(), QString(), false});
    cbUOM->SetDelimiter(QStringLiteral(", "));
    form->addRow(QStringLiteral("&Smallest UOM:"), cbUOM);
    wwUOMRelationDBGrid = new QTableWidget(0, 2, group);
    wwUOMRelationDBGrid->setObjectName(QStringLiteral("wwUOMRelationDBGrid"));
    wwUOMRelationDBGrid->setHorizontalHeaderLabels({QStringLiteral("UOM"), QStringLiteral("Factor")});
    wwUOMRelationDBGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    wwUOMRelationDBGrid->verticalHeader()->hide();
    wwUOMRelationDBGrid->setFixedHeight(90);
    form->addRow(QStringLiteral("UO&M Relation:"), wwUOMRelationDBGrid);
    auto* add = new QHBoxLayout;
    cbRelationUOM = new QComboBox(group);
    cbRelationUOM->setObjectName(QStringLiteral("cbRelationUOM"));
    edtFactor = new QLineEdit(group);
    edtFactor->setObjectName(QStringLiteral("edtFactor"));
    // Nine digits keep the factor within an int. The button also takes an empty text or 0;
    // Validate() refuses those later.
    edtFactor->setMaxLength(9);
    edtFactor->setValidator(new QIntValidator(0, 999999999, edtFactor));   // digits only
    edtFactor->setPlaceholderText(QStringLiteral("Factor"));
    btnAddRelation = new QPushButton(QStringLiteral("Add"), group);
    btnAddRelation->setObjectName(QStringLiteral("btnAddRelation"));
    btnDeleteRelation = new QPushButton(QStringLiteral("Delete"), group);
    btnDeleteRelation->setObjectName(QStringLiteral("btnDeleteRelation"));
    add->addWidget(cbRelationUOM, 1);
    add->addWidget(edtFactor);
    add->addWidget(btnAddRelation);
    add->addWidget(btnDeleteRelation);
    form->addRow(QString(), add);
    setFixedHeight(sizeHint().height());

    connect(cbUOM, &TEZComboBoxEx::Changed, this, &TFrameCDEMeasurebleItem::cbUOMChange);
    connect(btnAddRelation, &QPushButton::clicked, this, [this] {
        // The index is -1 when there is no unit left to offer.
        if (cbRelationUOM->currentIndex() >= 0)
            AddRow(Variant(cbRelationUOM->currentData().toInt()), edtFactor->text());
    });
    connect(btnDeleteRelation, &QPushButton::clicked, this, [this] {
        const int row = wwUOMRelationDBGrid->currentRow();
        if (row < 0)
            return;
        if (lw::ui::MessageBox::Show(QStringLiteral("Confirm"), QStringLiteral("Delete record?"), mtConfirmation, mbYes | mbNo, std::nullopt,
                                     this)
            == mrYes)
            DeleteRow(row);
    });
    // The signal also comes when ShowRows() sets items, hence the FFilling test. Column 1, the
    // factor, is the one the user can edit.
    connect(wwUOMRelationDBGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!FFilling && item->column() == 1)
            SetFactor(item->row(), item->text());
    });
    Fill();
}

TFrameCDEMeasurebleItem::~TFrameCDEMeasurebleItem()
{
    // The combo lives on as a child widget until the base destructor, after the member FUnits is
    // gone, so it must let go of the collection here.
    cbUOM->SetCollection(nullptr);
}

// Answers nullptr for an unknown id and also while no units are loaded.
TEzAggregableObject* TFrameCDEMeasurebleItem::Unit(const Variant& id) const
{
    for (int i = 0; FUnits && i < FUnits->GetCount(); ++i)
        if (FUnits->GetItem(i)->GetObjectID().Equals(id))
            return FUnits->GetItem(i);
    return nullptr;
}

void TFrameCDEMeasurebleItem::Fill()
{
    // This is the edited item's own collection, so the frame's changes reach the item at once and
    // not first in Save().
    FRelations = EditableObject()->GetPropertyByName(QStringLiteral("UomRelations"))->GetAsCollection();
    FUnits = Manage()->GetCollection(QStringLiteral("CDEUom"));
    cbUOM->SetCollection(FUnits.get());
    cbUOM->ReloadItems(true);
    {
        // Without the block, setting the value could run cbUOMChange() before FRows is loaded.
        // Synchronise() would then see no rows and delete the item's stored relations.
        const QSignalBlocker block(cbUOM);
        TEzAggregableObject* stored = EditableObject()->GetPropertyByName(QStringLiteral("Uom"))->GetAsObject();
        // An item without a stored unit starts with the company's default.
        if (!stored || stored->GetObjectID().IsEmptyOrNull())
            SetComboValue(cbUOM, DefaultSmallestUnit());
        else
            SetComboValue(cbUOM, stored->GetObjectID());
        // Needs the combo's value already set, because it tells the smallest unit's relation from
        // the rows by it.
        FillGrid();
    }
    // Comes after FillGrid(), since the units already in FRows are left out of the list.
    FillUnitList();
}

void TFrameCDEMeasurebleItem::FillGrid()
{
    FRows.clear();
    const Variant smallest = GetComboValue(cbUOM);
    for (int i = 0; i < FRelations->GetCount(); ++i) {
        TEzAggregableObject* relation = FRelations->GetItem(i);
        TEzAggregableObject* unit = relation->GetPropertyByName(QStringLiteral("Uom"))->GetAsObject();
        const Variant unitId = unit ? unit->GetObjectID() : Variant::Null();
        // The smallest unit's relation is remembered by reference and not shown as a row. With
        // "EA" as smallest unit and relations EA 1 and BX 12, the grid shows BX 12 alone.
        if (unitId.Equals(smallest)) {
            FSmallestRef = TCollectionRelations::ReferenceOf(relation);
            continue;
        }
        // A loaded row joins code and name with a comma and a blank.
        FRows.push_back({unit ? Code(unit) + QStringLiteral(", ") + Name(unit) : QString(),
                         relation->GetPropertyByName(QStringLiteral("Ratio"))->GetAsString(), TCollectionRelations::ReferenceOf(relation),
                         unitId});
    }
    ShowRows();
}

// Rebuilds the grid from FRows. Grid row i must stay FRows[i], because SetFactor() and DeleteRow()
// use the grid's row number as an index into FRows.
void TFrameCDEMeasurebleItem::ShowRows()
{
    FFilling = true;
    const int current = wwUOMRelationDBGrid->currentRow();
    wwUOMRelationDBGrid->setRowCount(int(FRows.size()));
    for (int i = 0; i < int(FRows.size()); ++i) {
        auto* uom = new QTableWidgetItem(FRows[size_t(i)].Uom);
        // The unit's text is read-only; another unit takes a delete and an add.
        uom->setFlags(uom->flags() & ~Qt::ItemIsEditable);
        wwUOMRelationDBGrid->setItem(i, 0, uom);
        wwUOMRelationDBGrid->setItem(i, 1, new QTableWidgetItem(FRows[size_t(i)].Factor));
    }
    // The former row is selected again unless it was the last one and has just been deleted.
    if (current >= 0 && current < wwUOMRelationDBGrid->rowCount())
        wwUOMRelationDBGrid->setCurrentCell(current, 0);
    FFilling = false;
}

QList<int> TFrameCDEMeasurebleItem::OfferedUnits() const
{
    QList<int> units;
    for (int i = 0; i < cbRelationUOM->count(); ++i)
        units << cbRelationUOM->itemData(i).toInt();
    return units;
}

// Offers the units that are neither the smallest one nor in a row, so a unit cannot be added
// twice. It must run again whenever FRows or the smallest unit changes.
void TFrameCDEMeasurebleItem::FillUnitList()
{
    cbRelationUOM->clear();
    const Variant smallest = GetComboValue(cbUOM);
    for (int i = 0; FUnits && i < FUnits->GetCount(); ++i) {
        TEzAggregableObject* unit = FUnits->GetItem(i);
        const Variant id = unit->GetObjectID();
        if (id.Equals(smallest)
            || std::any_of(FRows.begin(), FRows.end(), [&](const TUomRow& row) { return row.UomId.Equals(id); }))
            continue;
        // The id travels as the entry's data; the Add button reads it back from there.
        cbRelationUOM->addItem(Code(unit) + QStringLiteral("\t") + Name(unit), QVariant::fromValue(id.ToInt()));
    }
}

void TFrameCDEMeasurebleItem::Synchronise()
{
    // An lw::Exception is shown and ends here, so the calling method carries on with its next
    // step.
    try {
        TCollectionRelations relations(FRelations);
        SynchroniseRelations(FRows, relations, FSmallestRef, GetComboValue(cbUOM));
    } catch (const lw::Exception& e) {
        lw::ui::MessageBox::Show(QStringLiteral("Error"), e.Message(), mtError, mbOK, std::nullopt, this);
    }
}

// Finds relations by unit id, not by reference. An empty factor leaves the ratio as it was, and
// equal old and new ids change the ratio alone.
void TFrameCDEMeasurebleItem::UpdateRelationUnit(const Variant& oldId, const Variant& newId, const QString& factor)
{
    for (int i = 0; i < FRelations->GetCount(); ++i) {
        TEzAggregableObject* relation = FRelations->GetItem(i);
        TEzAggregableObject* unit = relation->GetPropertyByName(QStringLiteral("Uom"))->GetAsObject();
        if (!unit || !unit->GetObjectID().Equals(oldId))
            continue;
        unit->SetLinkedObjectID(newId);
        if (!factor.isEmpty())
            relation->GetPropertyByName(QStringLiteral("Ratio"))->SetValue(factor.toInt());
    }
}

// Both texts stay empty when no smallest unit is chosen.
TMessageParams TFrameCDEMeasurebleItem::SmallestParams() const
{
    TMessageParams params;
    if (TEzAggregableObject* unit = Unit(GetComboValue(cbUOM))) {
        params.Text1 = Code(unit);
        params.Text2 = Name(unit);
    }
    return params;
}

void TFrameCDEMeasurebleItem::BroadcastRelations()
{
    TMessageParams params = SmallestParams();
    Window()->Broadcast(QStringLiteral("REFRESHUOMRELATION"), params);
    // Filled anew because receivers get the parameters by non-const reference and may have changed
    // them during the first broadcast.
    params = SmallestParams();
    Window()->Broadcast(QStringLiteral("REFRESHSMALLEST"), params);
}

void TFrameCDEMeasurebleItem::AddRow(const Variant& uomId, const QString& factor)
{
    TEzAggregableObject* unit = Unit(uomId);
    if (!unit) {
        lw::ui::MessageBox::Show(QStringLiteral("Error"), UomBlank.trimmed(), mtError, mbOK, std::nullopt, this);
        return;
    }
    // A unit picked in the lookup joins code and name with a comma alone.
    FRows.push_back({Code(unit) + QStringLiteral(",") + Name(unit), factor, QString(), uomId});
    ShowRows();
    FillUnitList();
    // The new row has no RelationId yet, so this adds its relation: factor "12" becomes Ratio 12.
    // It has to come before the broadcast, which tells the other frames to refresh their
    // relations.
    Synchronise();
    BroadcastRelations();
}

// Writes the ratio itself, since Synchronise() does not touch the ratio of a relation that exists.
// Typing "abc" puts 0 in the relation and leaves "abc" in the row, until Validate() turns both
// into 1.
void TFrameCDEMeasurebleItem::SetFactor(int row, const QString& factor)
{
    if (row < 0 || row >= int(FRows.size()))
        return;
    FRows[size_t(row)].Factor = factor;
    FillUnitList();
    UpdateRelationUnit(FRows[size_t(row)].UomId, FRows[size_t(row)].UomId, factor);
    ShowRows();
}

void TFrameCDEMeasurebleItem::DeleteRow(int row)
{
    if (row < 0 || row >= int(FRows.size()))
        return;
    FRows.erase(FRows.begin() + row);
    ShowRows();
    // With the row gone no reference names its relation any more, so this deletes it.
    Synchronise();
    BroadcastRelations();
    // Offers the deleted row's unit again.
    FillUnitList();
}

void TFrameCDEMeasurebleItem::cbUOMChange()
{
    // With the reference kept, Synchronise() would take the former smallest unit's relation for
    // the current one and leave it in place. Cleared, that relation goes and a new one of ratio 1
    // is added. Changing from EA to BX with BX 12 as the sole row empties FRows and leaves one
    // relation, BX 1.
    FSmallestRef.clear();
    const Variant smallest = GetComboValue(cbUOM);
    // A row of the new smallest unit goes with its relation.
    FRows.erase(std::remove_if(FRows.begin(), FRows.end(), [&](const TUomRow& row) { return row.UomId.Equals(smallest); }), FRows.end());
    ShowRows();
    Synchronise();
    BroadcastRelations();
    FillUnitList();
}

void TFrameCDEMeasurebleItem::Load()
{
    // A new item has no relations yet; this gives it the smallest unit's relation before the other
    // frames are told to refresh.
    Synchronise();
    BroadcastRelations();
}

void TFrameCDEMeasurebleItem::HandleMessage(const QString& name, TMessageParams&)
{
    // Reads units, relations and rows again from the item, which also renews the references held
    // in FRows.
    if (name == QLatin1String("REFILL"))
        Fill();
}

// Reports a failure by throwing, with the first faulty row in grid order, and so answers nothing
// but true. The smallest unit is checked before the rows.
bool TFrameCDEMeasurebleItem::Validate()
{
    if (GetComboValue(cbUOM).IsEmptyOrNull()) {
        cbUOM->setFocus();
        throw EValidationException(QStringLiteral("Cannot Save. The \"UOM\" cannot be blank.\r\nPlease choose a \"UOM\""));
    }
    for (int i = 0; i < int(FRows.size()); ++i) {
        const TUomRow& row = FRows[size_t(i)];
        // Tested apart from the number below, where a blank would also count as 0 and get the
        // wrong message.
        if (row.Factor.trimmed().isEmpty()) {
            wwUOMRelationDBGrid->setCurrentCell(i, 1);
            throw EValidationException(FactorBlank);
        }
        if (row.Uom.isEmpty())
            throw EValidationException(UomBlank);
        // Catches 0, negative numbers and text that is no number, as the grid cell takes free
        // text. Row and relation are set to 1 before the throw, so the save stops, but the next
        // attempt passes this row.
        if (row.Factor.toInt() <= 0) {
            SetFactor(i, QStringLiteral("1"));
            wwUOMRelationDBGrid->setCurrentCell(i, 1);
            throw EValidationException(FactorBelowOne);
        }
    }
    return true;
}

bool TFrameCDEMeasurebleItem::Save()
{
    const Variant smallest = GetComboValue(cbUOM);
    // Without a chosen unit the item's stored link stays as it is.
    if (!smallest.IsEmptyOrNull())
        EditableObject()->GetPropertyByName(QStringLiteral("Uom"))->GetAsObject()->SetLinkedObjectID(smallest);
    // Brings the relations in step a last time; where rows and relations already agree and FRows
    // is not empty, nothing changes.
    Synchronise();
    return true;
}
