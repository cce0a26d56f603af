/*
 * Edits one tax jurisdiction together with the taxes applied in it. The constructor builds the
 * controls, gives the combos their collections, creates the in-memory tax table and then loads the
 * object, copying each stored tax into a table row. Every post of a row, whether loaded or typed,
 * passes through BeforePost, which fills gaps, normalises and may refuse it with EAbort. Validate
 * posts the open row and checks the dialog as a whole; WriteProperties then copies the fields back
 * and replaces the stored taxes with the table's rows. The pay mode of the current row decides the
 * Due On choices, which are laid out again through a queued call.
 */
#include "masterdata/lists/frmTaxJuris.h"

#include "masterdata/lists/EditorCombos.h"
#include "masterdata/lists/TaxJurisRules.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/combos/EditHistoryButton.h"
#include "controls/manager/ManageUtils.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/collections/EzObjectDebugInfoBuilder.h"
#include "platform/core/ScreenServices.h"
#include "platform/db/MemTable.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/widgets/WidgetMakers.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using lw::db::FieldType;
using lw::ui::NewEdit;

namespace {

// The grid's fields with the properties of the applied tax (ID and JURISDICTION_ID are not copied).
struct TaxField {
    const char* Name;
    FieldType Type;
    // Length of a string field; the other types have 0 here.
    int Size;
    const char* Property;
};
// This one list defines the table's fields, the copy from a stored tax in Load and the copy back
// in RewriteAppliedTaxes. A field added here takes part in all three, so its property must exist
// on the applied tax object.
const TaxField TaxFields[] = {
    {"ID", FieldType::Integer, 0, "ObjectID"},
    {"TAX_CODE", FieldType::String, 50, "TaxCode"},
    {"JURISDICTION_ID", FieldType::Integer, 0, "JurisdictionID"},
    {"PRIORITY", FieldType::Integer, 0, "Priority"},
    {"TAX_TYPE", FieldType::String, 1, "TaxType"},
    {"PAYABLE_EVERY", FieldType::String, 1, "PayableEvery"},
    {"RATE", FieldType::Currency, 0, "Rate"},
    {"DUE_ON", FieldType::Integer, 0, "DueOn"},
    {"DATE_START", FieldType::DateTime, 0, "DateStart"},
    {"DATE_END", FieldType::DateTime, 0, "DateEnd"},
    {"DESCRIPTION", FieldType::String, 255, "Description"},
    {"TAX_LABOR", FieldType::Boolean, 0, "TaxLabor"},
    {"TAX_SERVICE_CONTRACT", FieldType::Boolean, 0, "TaxServiceContract"},
    {"TAX_FREIGHT", FieldType::Boolean, 0, "TaxFreight"},
    {"TAX_STANDARD", FieldType::Boolean, 0, "TaxStandard"},
};
// The grid shows no column for these four, so the user cannot fill them in a typed row; BeforePost
// turns a null into false.
const char* const Flags[] = {"TAX_LABOR", "TAX_SERVICE_CONTRACT", "TAX_FREIGHT", "TAX_STANDARD"};

// The rate cell's editor: at most 11 characters, keys filtered to an amount.
class RateDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setMaxLength(11);
            // createEditor is const while an event filter must be a non-const object, hence the
            // cast. The delegate filters the keys itself, so it has to outlive the editor.
            line->installEventFilter(const_cast<RateDelegate*>(this));
        }
        return editor;
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const QString typed = static_cast<QKeyEvent*>(event)->text();
            // Only keys that produce exactly one character are put to the rule, together with the
            // text before the key. Arrows and other keys without text go on to the base filter.
            // Returning true swallows the key, so the cell's text stays as it was.
            if (typed.size() == 1 && DropRateKey(static_cast<QLineEdit*>(watched)->text(), typed.at(0)))
                return true;
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }
};

// The priority cell's editor: a spin box from 0 to 99.
class PriorityDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only the editor is replaced. The inherited delegate code moves the value in and out through
    // the spin box's user property, so no setEditorData or setModelData is needed here.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* spin = new QSpinBox(parent);
        spin->setRange(0, 99);
        spin->setSingleStep(1);
        return spin;
    }
};

TEZComboBoxEx* NewCombo(QWidget* parent, const char* name)
{
    auto* combo = new TEZComboBoxEx(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setMinimumWidth(220);
    return combo;
}

// Stores an empty field as null instead of an empty string. The text is not trimmed, so a single
// space counts as content and is stored.
Variant OrNull(const QString& text)
{
    return text.isEmpty() ? Variant::Null() : Variant(text);
}

}  // namespace

TfrmTaxJuris::TfrmTaxJuris(QWidget* owner, TEzAggregableObject* row)
    : TEditorDialog(owner, QStringLiteral("CDETaxJurisdiction"), row, TCloseStyle::ResetModalResult,
                    QStringLiteral("TaxJurObj"))
{
    setObjectName(QStringLiteral("frmTaxJuris"));
    auto* layout = new QVBoxLayout(this);
    setMinimumWidth(900);

    auto* top = new QHBoxLayout;
    auto* jurisdiction = new QGroupBox(QStringLiteral(" Jurisdiction Information "), this);
    auto* jForm = new QFormLayout(jurisdiction);
    edtPayableTo = NewEdit(jurisdiction, "edtPayableTo", 50);
    jForm->addRow(QStringLiteral("Payable &To:"), edtPayableTo);
    edtContactPerson = NewEdit(jurisdiction, "edtContactPerson", 50);
    jForm->addRow(QStringLiteral("Contact &Person:"), edtContactPerson);
    edtPhone = NewEdit(jurisdiction, "edtPhone", 25);
    jForm->addRow(QStringLiteral("P&hone:"), edtPhone);
    edtFax = NewEdit(jurisdiction, "edtFax", 25);
    jForm->addRow(QStringLiteral("&Fax:"), edtFax);
    cbTaxJurisdiction = NewCombo(jurisdiction, "cbTaxJurisdiction");
    jForm->addRow(QStringLiteral("Parent &Jurisdiction:"), cbTaxJurisdiction);
    cbTaxAccount = NewCombo(jurisdiction, "cbTaxAccount");
    jForm->addRow(QStringLiteral("Ta&x Account:"), cbTaxAccount);
    cbxAllApply = new QCheckBox(QStringLiteral("All Appl&y:"), jurisdiction);
    cbxAllApply->setObjectName(QStringLiteral("cbxAllApply"));
    cbxActive = new QCheckBox(QStringLiteral("&Active"), jurisdiction);
    cbxActive->setObjectName(QStringLiteral("cbxActive"));
    auto* flags = new QHBoxLayout;
    flags->addWidget(cbxAllApply);
    flags->addWidget(cbxActive);
    jForm->addRow(QString(), flags);
    top->addWidget(jurisdiction);

    auto* address = new QGroupBox(QStringLiteral(" Address Information "), this);
    auto* aForm = new QFormLayout(address);
    cbCountry = NewCombo(address, "cbCountry");
    aForm->addRow(QStringLiteral("C&ountry:"), cbCountry);
    cbLocation = NewCombo(address, "cbLocation");
    aForm->addRow(QStringLiteral("&State/Province:"), cbLocation);
    edtCity = NewEdit(address, "edtCity", 255);
    aForm->addRow(QStringLiteral("&City:"), edtCity);
    edtAddress = new QPlainTextEdit(address);
    edtAddress->setObjectName(QStringLiteral("edtAddress"));
    edtAddress->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edtAddress->setFixedHeight(70);
    aForm->addRow(QStringLiteral("A&ddress:"), edtAddress);
    top->addWidget(address);
    layout->addLayout(top);

    wwDBGrd_Appl_Taxes = new lw::ui::DataGrid(this);
    wwDBGrd_Appl_Taxes->setObjectName(QStringLiteral("wwDBGrd_Appl_Taxes"));
    wwDBGrd_Appl_Taxes->setMinimumHeight(160);
    layout->addWidget(wwDBGrd_Appl_Taxes);

    auto* bottom = new QHBoxLayout;
    btnHistory = new TEditHistoryButton(this);
    btnHistory->setObjectName(QStringLiteral("btnHistory"));
    bottom->addWidget(btnHistory);
    bottom->addStretch();
    bottom->addWidget(NewOkCancel(this, "btnOk"));
    layout->addLayout(bottom);

    // The combos and their collections.
    FCountries = TEzAggregableObjectCollection::Create(Provider(), QStringLiteral("CDECountry"));
    FJurisdictions = Manage()->GetCollection(QStringLiteral("collections.CDETaxJurisdiction"));
    FAccounts = Manage()->GetCollection(QStringLiteral("collections.ChartOfAccounts"));
    SetupCombo(cbTaxJurisdiction, {{QStringLiteral("PayableTo")}, QStringLiteral("PayableTo"), QStringLiteral("Status=1"),
                                   QStringLiteral("ParentJurisdiction"), QStringLiteral("ChildJurisdictions"), true});
    SetupCombo(cbTaxAccount, {{QStringLiteral("AccountNumber"), QStringLiteral("Description")}, QStringLiteral("AccountNumber"),
                              QStringLiteral("Status=1 and AccountType='H'"), QStringLiteral("ParentAccount"),
                              QStringLiteral("SubAccounts"), false});
    ColorByAccountType(cbTaxAccount, QStringLiteral("AccountType"));
    SetupCombo(cbCountry, {{QStringLiteral("Name")}, QStringLiteral("Name"), QStringLiteral("Status=1"), {}, {}, false});
    SetupCombo(cbLocation, {{QStringLiteral("LocationCode"), QStringLiteral("Name")}, QStringLiteral("Name"),
                            QStringLiteral("Status=1"), {}, {}, false});
    // The location combo gets no collection here: its list depends on the country, and
    // CountryChanged supplies it.
    cbTaxJurisdiction->SetCollection(FJurisdictions.get());
    cbTaxAccount->SetCollection(FAccounts.get());
    cbCountry->SetCollection(FCountries.get());
    // Connected before Load, so a Changed signal raised while Load fills the combos already
    // reaches these handlers.
    connect(cbCountry, &TEZComboBoxEx::Changed, this, &TfrmTaxJuris::CountryChanged);
    connect(cbTaxJurisdiction, &TEZComboBoxEx::Changed, this, &TfrmTaxJuris::ParentChanged);

    // Load inserts rows into the table and relies on its post hook, so the table has to be built
    // first.
    BuildGrid();
    setWindowTitle(IsNew() ? QStringLiteral("New Tax Jurisdiction") : QStringLiteral("Edit Tax Jurisdiction"));
    try {
        Load();
    } catch (const lw::EAbort&) {
        // A stored row failed its checks (its warning was shown): the editor does not open.
        SetOpened(false);
    }
    // Laid out after Load because the Priority column depends on the loaded "All Apply" box. The
    // toggled signal is connected only afterwards, so loading the box does not lay out the grid by
    // itself.
    LayoutColumns();
    connect(cbxAllApply, &QCheckBox::toggled, this, &TfrmTaxJuris::LayoutColumns);
    resize(960, 560);
    CenterOnMainWindow();
}

// This body runs before the members are destroyed, and the child widgets go later still, in the
// base class. Without the detaching, the grid and the combos would for a while point to a table
// and collections that no longer exist.
TfrmTaxJuris::~TfrmTaxJuris()
{
    // The grid reads the table until it is gone; the combos hold the collections.
    wwDBGrd_Appl_Taxes->SetTable(nullptr);
    for (TEZComboBoxEx* combo : {cbTaxJurisdiction, cbTaxAccount, cbCountry, cbLocation})
        combo->SetCollection(nullptr);
}

void TfrmTaxJuris::BuildGrid()
{
    QVector<lw::db::FieldDef> fields;
    for (const TaxField& f : TaxFields)
        fields.append({QString::fromLatin1(f.Name), f.Type, f.Size});
    FTaxes = std::make_unique<lw::db::MemTable>(fields);
    // Runs for each Post, so the rows Load inserts and the rows the user types meet the same
    // checks.
    FTaxes->SetBeforePost([this](lw::db::MemTable&) { BeforePost(); });
    FTaxes->SetAfterScroll([this](lw::db::MemTable&) { RefillDueOn(); });
    wwDBGrd_Appl_Taxes->SetTable(FTaxes.get());
    // The grid is the parent and deletes both delegates; setting a delegate for a column does not
    // transfer ownership. LayoutColumns assigns them again on each layout, so they are made once
    // and kept in members.
    FRateDelegate = new RateDelegate(wwDBGrd_Appl_Taxes);
    FPriorityDelegate = new PriorityDelegate(wwDBGrd_Appl_Taxes);
    // A pay mode picked in the grid changes the Due On choices at once.
    connect(wwDBGrd_Appl_Taxes->model(), &QAbstractItemModel::dataChanged, this, [this] {
        // In Browse state no row is being edited, and the scroll hook already follows the current
        // row.
        if (FTaxes->State() != lw::db::DataSetState::Browse)
            RefillDueOn();
    });
}

// Rebuilds the whole column list, since the Priority column comes and goes with "All Apply" and
// the Due On lookup changes with the pay mode. It reads only the check box and FDueOnDays, so it
// can be called again at any time after BuildGrid.
void TfrmTaxJuris::LayoutColumns()
{
    using Column = lw::ui::DataGridColumn;
    QVector<QPair<Variant, QString>> dueOn;
    // The table holds the day as an integer while the list shows its text, so each choice pairs
    // the two.
    for (const QString& day : FDueOnDays)
        dueOn.append({Variant(day.toInt()), day});
    QVector<Column> columns;
    columns.append({QStringLiteral("TAX_CODE"), QStringLiteral("Tax Code"), 9 * 8});
    // The column is only hidden when the box is cleared; the PRIORITY values stay in the table and
    // are still normalised, checked and saved.
    if (cbxAllApply->isChecked())
        columns.append({QStringLiteral("PRIORITY"), QStringLiteral("Priority"), 5 * 8});
    Column type{QStringLiteral("TAX_TYPE"), QStringLiteral("Tax Type"), 13 * 8};
    type.ColumnKind = Column::Kind::Lookup;
    type.LookupItems = {{Variant(QStringLiteral("F")), QStringLiteral("Fixed Amount")}, {Variant(QStringLiteral("R")), QStringLiteral("Rate(%)")}};
    columns.append(type);
    Column mode{QStringLiteral("PAYABLE_EVERY"), QStringLiteral("Pay Mode"), 11 * 8};
    mode.ColumnKind = Column::Kind::Lookup;
    // The one-letter codes are what the table and the stored tax hold; PeriodDayCount receives the
    // same codes to find the days, so the two must agree.
    for (const auto& [code, text] : {std::pair{"B", "Biannually"}, {"M", "Monthly"}, {"W", "Weekly"}, {"Q", "Quarterly"}, {"Y", "Yearly"}})
        mode.LookupItems.append({Variant(QString::fromLatin1(code)), QString::fromLatin1(text)});
    columns.append(mode);
    columns.append({QStringLiteral("RATE"), QStringLiteral("Rate(%) / Amount"), 14 * 8});
    Column due{QStringLiteral("DUE_ON"), QStringLiteral("Due On"), 6 * 8};
    due.ColumnKind = Column::Kind::Lookup;
    due.LookupItems = dueOn;
    columns.append(due);
    columns.append({QStringLiteral("DATE_START"), QStringLiteral("Start Date"), 12 * 8});
    columns.append({QStringLiteral("DATE_END"), QStringLiteral("End Date"), 12 * 8});
    columns.append({QStringLiteral("DESCRIPTION"), QStringLiteral("Description"), 20 * 8});
    wwDBGrd_Appl_Taxes->SetColumns(columns);
    const bool priority = cbxAllApply->isChecked();
    // Delegates belong to a column index, not to a field. Index 1 is Priority while "All Apply" is
    // checked and Tax Type when it is not, so without this reset the spin box would stay on Tax
    // Type after the box is cleared.
    for (int i = 0; i < columns.size(); ++i)
        wwDBGrd_Appl_Taxes->setItemDelegateForColumn(i, nullptr);
    wwDBGrd_Appl_Taxes->setItemDelegateForColumn(priority ? 5 : 4, FRateDelegate);
    if (priority)
        wwDBGrd_Appl_Taxes->setItemDelegateForColumn(1, FPriorityDelegate);
}

// The Due On choices follow the current row's pay mode.
void TfrmTaxJuris::RefillDueOn()
{
    QStringList days;
    // With no rows and nothing being edited there is no pay mode to read. A first row still being
    // inserted is not covered by that case: its buffer is read, so the choices follow the mode
    // picked there.
    const Variant mode = FTaxes->IsEmpty() && FTaxes->State() == lw::db::DataSetState::Browse
                             ? Variant::Null()
                             : FTaxes->FieldByName(QStringLiteral("PAYABLE_EVERY")).Value();
    PeriodDayCount(mode.IsEmptyOrNull() ? QString() : mode.ToString(), &days);
    // Moving between two rows with the same choices ends here, which spares the grid a rebuild of
    // its columns on each scroll.
    if (days == FDueOnDays)
        return;
    FDueOnDays = days;
    // Laid out once the table has settled (this runs while it moves between rows).
    if (!FRelayoutPending) {
        // Several changes before the event loop runs share one layout. It reads FDueOnDays when it
        // runs, so the latest choices win; loading ten taxes with differing pay modes queues one
        // call, not ten.
        FRelayoutPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before the layout, so a change that arrives while the columns are
                // rebuilt can queue another one.
                FRelayoutPending = false;
                LayoutColumns();
            },
            Qt::QueuedConnection);
    }
}

// Reads the row at the table's cursor, including values not yet posted when it is being edited;
// BeforePost depends on that. The values are given by position, so their order must match the
// members of TAppliedTaxRow.
TAppliedTaxRow TfrmTaxJuris::CurrentRow() const
{
    const auto value = [&](const char* field) { return FTaxes->FieldByName(QString::fromLatin1(field)).Value(); };
    return {value("TAX_CODE"), value("PRIORITY"), value("TAX_TYPE"), value("PAYABLE_EVERY"),
            value("RATE"),     value("DUE_ON"),   value("DATE_START"), value("DATE_END")};
}

void TfrmTaxJuris::BeforePost()
{
    // Done before the checks, so a posted row never holds a null flag and the save writes a
    // definite true or false.
    for (const char* flag : Flags) {
        lw::db::Field& field = FTaxes->FieldByName(QString::fromLatin1(flag));
        if (field.IsNull())
            field.SetValue(false);
    }
    // The normalising works on a copy. Only the priority and the two dates are written back to the
    // buffer, so a change that NormalizeAppliedTax makes to another field would be checked below
    // but not stored.
    TAppliedTaxRow row = CurrentRow();
    NormalizeAppliedTax(row);
    FTaxes->FieldByName(QStringLiteral("PRIORITY")).SetValue(row.Priority);
    FTaxes->FieldByName(QStringLiteral("DATE_START")).SetValue(row.DateStart);
    FTaxes->FieldByName(QStringLiteral("DATE_END")).SetValue(row.DateEnd);
    RefillDueOn();
    if (const auto refusal = CheckAppliedTax(row)) {
        lw::Screen().Beep();
        lw::ui::MessageBox::Show(QStringLiteral("Warning"), *refusal, mtWarning, mbOK, std::nullopt, this);
        // The exception leaves Post before the row is accepted, and the message has already been
        // shown. Load answers it by cancelling the row; in Validate it stops the save, with the
        // row still open for correction.
        throw lw::EAbort();
    }
}

// For a new jurisdiction only the history button is set up, as there is nothing stored to show.
// For a stored one the order matters in places: the country goes before the location, and the
// taxes come last because a refused one ends the load.
void TfrmTaxJuris::Load()
{
    TEzAggregableObject* object = EditedObject();
    if (!IsNew()) {
        const auto property = [&](const char* name) { return object->GetPropertyByName(QString::fromLatin1(name)); };
        SetComboValue(cbTaxJurisdiction, property("ParentJurisdictionID")->GetValue());
        // Read back from the combo, so that ParentChanged compares with what the combo really
        // holds and not with the raw property.
        FPreviousParent = GetComboValue(cbTaxJurisdiction);
        SetComboValue(cbTaxAccount, property("TaxAccountID")->GetValue());
        edtPayableTo->setText(property("PayableTo")->GetAsString());
        edtContactPerson->setText(property("ContactPerson")->GetAsString());
        edtPhone->setText(property("Phone")->GetAsString());
        edtFax->setText(property("Fax")->GetAsString());
        const Variant all = property("ApplyToAll")->GetValue();
        cbxAllApply->setChecked(!all.IsEmptyOrNull() && all.ToBool());
        const Variant status = property("Status")->GetValue();
        // Only status 1 counts as active; null, 0 or another number leaves the box clear.
        cbxActive->setChecked(!status.IsEmptyOrNull() && status.ToInt() == 1);
        if (TEzAggregableObject* address = property("Address")->GetAsObject()) {
            if (TEzAggregableObject* location = address->GetPropertyByName(QStringLiteral("Location"))->GetAsObject()) {
                // The country has to be set first: CountryChanged is the only place that gives the
                // location combo a list to select from.
                SetComboValue(cbCountry, location->GetPropertyByName(QStringLiteral("CountryID"))->GetValue());
                SetComboValue(cbLocation, location->GetObjectID());
            }
            edtCity->setText(address->GetPropertyByName(QStringLiteral("City"))->GetAsString());
            edtAddress->setPlainText(address->GetPropertyByName(QStringLiteral("AddressLine"))->GetAsString());
        }
        // Each stored tax goes in before the one inserted last, through the row checks.
        TEzAggregableObjectCollection* taxes = property("TaxAppliedGrid")->GetAsCollection();
        for (int i = 0; i < taxes->GetCount(); ++i) {
            TEzAggregableObject* tax = taxes->GetItem(i);
            // Each stored tax fills a complete row, its ID and jurisdiction ID included, although
            // the save leaves those two out.
            FTaxes->Insert();
            for (const TaxField& f : TaxFields)
                FTaxes->FieldByName(QString::fromLatin1(f.Name)).SetValue(tax->GetPropertyByName(QString::fromLatin1(f.Property))->GetValue());
            try {
                FTaxes->Post();
            } catch (...) {
                // Drops the half-inserted row so the table returns to browsing, then passes the
                // error on. The constructor turns an EAbort into an editor that does not open;
                // other exceptions leave the constructor.
                FTaxes->Cancel();
                throw;
            }
        }
    }
    // Not reached when a stored tax was refused, so an editor that stays closed records no edit.
    btnHistory->AttachObject(object);
    btnHistory->RecordEdit(Manage()->UserName());
}

void TfrmTaxJuris::CountryChanged()
{
    TEzAggregableObject* country = cbCountry->GetSelectedObject();
    // The list belongs to the country object and is only borrowed. With no country selected the
    // combo loses its list, so a location of the former country cannot stay on offer.
    cbLocation->SetCollection(country ? country->GetPropertyByName(QStringLiteral("Locations"))->GetAsCollection() : nullptr);
}

// A new jurisdiction takes any parent; a stored one neither itself nor one below it.
void TfrmTaxJuris::ParentChanged()
{
    GuardParent(cbTaxJurisdiction, FPreviousParent, QStringLiteral("CheckCyclicTaxJur"),
                QStringLiteral("You cannot choose this Jurisdiction"));
}

Variant TfrmTaxJuris::ComboID(TEZComboBoxEx* combo) const
{
    return GetComboValue(combo);
}

void TfrmTaxJuris::Validate()
{
    // The combos are passed only as "something is chosen" flags. The last member, the tax rows,
    // starts empty and is filled by the loop below.
    TTaxJurisValues values{edtPayableTo->text(), !ComboID(cbTaxAccount).IsEmptyOrNull(), !ComboID(cbCountry).IsEmptyOrNull(),
                           !ComboID(cbLocation).IsEmptyOrNull(), cbxAllApply->isChecked(), {}};
    // The row being typed is posted first (through its checks): the dialog's checks read every row.
    if (FTaxes->State() != lw::db::DataSetState::Browse)
        FTaxes->Post();
    // Walking the rows moves the table's cursor, so the scroll hook runs at each step; the pending
    // flag keeps that to a single queued layout. The cursor is left past the last row, not on the
    // row the user had selected.
    for (FTaxes->First(); !FTaxes->Eof(); FTaxes->Next())
        values.Rows.append(CurrentRow());
    // The rule names the field to focus by its object name, so the names set in the constructor
    // must stay in step with those in the rules.
    if (const auto refusal = CheckTaxJurisdiction(values))
        Refuse(refusal->Text, findChild<QWidget*>(QString::fromLatin1(refusal->Focus)));
}

void TfrmTaxJuris::WriteProperties()
{
    TEzAggregableObject* object = EditedObject();
    TEzAggregableObject* address = object->GetPropertyByName(QStringLiteral("Address"))->GetAsObject();
    // Links are changed by giving the linked object another ID. The same way serves the parent
    // jurisdiction and the tax account; an empty combo passes on its empty value.
    address->GetPropertyByName(QStringLiteral("Location"))->GetAsObject()->SetLinkedObjectID(ComboID(cbLocation));
    address->GetPropertyByName(QStringLiteral("City"))->SetValue(OrNull(edtCity->text()));
    // A plain text edit has no length limit of its own, so the cut is made here: of 300 typed
    // characters the first 255 are stored.
    address->GetPropertyByName(QStringLiteral("AddressLine"))->SetValue(OrNull(edtAddress->toPlainText().left(255)));
    const auto set = [&](const char* name, const Variant& value) { object->GetPropertyByName(QString::fromLatin1(name))->SetValue(value); };
    object->GetPropertyByName(QStringLiteral("ParentJurisdiction"))->GetAsObject()->SetLinkedObjectID(ComboID(cbTaxJurisdiction));
    object->GetPropertyByName(QStringLiteral("TaxAccount"))->GetAsObject()->SetLinkedObjectID(ComboID(cbTaxAccount));
    set("PayableTo", OrNull(edtPayableTo->text()));
    set("ContactPerson", OrNull(edtContactPerson->text()));
    set("Phone", OrNull(edtPhone->text()));
    set("Fax", OrNull(edtFax->text()));
    set("ApplyToAll", cbxAllApply->isChecked());
    set("CompanyID", CompanyID());
    set("Status", cbxActive->isChecked() ? 1 : 0);
    // Walks posted rows, so it counts on Validate having posted the row that was being typed.
    RewriteAppliedTaxes();
}

// Every save sends the grid's rows again: the stored ones are deleted and the rows inserted.
void TfrmTaxJuris::RewriteAppliedTaxes()
{
    TEzAggregableObjectCollection* taxes = EditedObject()->GetPropertyByName(QStringLiteral("TaxAppliedGrid"))->GetAsCollection();
    taxes->DeleteAll();
    for (FTaxes->First(); !FTaxes->Eof(); FTaxes->Next()) {
        TEzAggregableObject* tax = taxes->AddNew();
        for (const TaxField& f : TaxFields) {
            const QString property = QString::fromLatin1(f.Property);
            // The ID in a grid row is that of a tax just deleted, and a typed row need not have
            // one, so neither ID is copied onto the new object.
            if (property != QLatin1String("ObjectID") && property != QLatin1String("JurisdictionID"))
                tax->GetPropertyByName(property)->SetValue(FTaxes->FieldByName(QString::fromLatin1(f.Name)).Value());
        }
    }
}

void TfrmTaxJuris::CheckUniqueness()
{
    CheckUnique(QStringLiteral("PayableToIsUnique"), QStringLiteral("The same \"Payable To\" already exists."), nullptr);
}

QString TfrmTaxJuris::GetDBInfo()
{
    TEzObjectDebugInfoBuilder builder(objectName());
    QString all, text;
    builder.GetObjectXML(EditedObject(), QStringLiteral("TaxJurObj"), text);
    all += text;
    builder.GetCollectionXML(FAccounts.get(), QStringLiteral("ColAccount"), text);
    all += text;
    builder.GetCollectionXML(FCountries.get(), QStringLiteral("ColCountry"), text);
    all += text;
    // The location list has no member of its own and is reached through the combo; it is null
    // until a country supplies it.
    if (TEzAggregableObjectCollection* locations = cbLocation->Collection()) {
        builder.GetCollectionXML(locations, QStringLiteral("ColLocation"), text);
        all += text;
    }
    return all;
}
