/*
 * Builds the customer window and carries its values between the controls and the customer object,
 * including the ship-to list and its default. The constructor creates the controls, tabs and combo
 * collections before LoadObject, because loading selects entries in those combos. The ship-to
 * collection and the default's row index are shared by the list model, the menu handlers and the
 * save, so a handler that changes them also refreshes the view. For a save, CheckFields hands the
 * control values to CheckCustomer, and WriteKind puts them into the customer and its person.
 */
#include "masterdata/people/frmCustomer.h"

#include "masterdata/company/CustFields.h"
#include "masterdata/people/FrmShipTo.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/combos/EditHistoryButton.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/collections/EzAggregableObjectReference.h"
#include "objmodel/collections/EzObjectDebugInfoBuilder.h"
#include "platform/core/Exception.h"
#include "platform/ui/widgets/CurrencyEdit.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/app/ModalRunner.h"
#include "platform/ui/grids/OwnerDataView.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Filled by position, so the order must follow the fields of TSpec. The closing true has the texts
// stored trimmed.
const TPersonEditor::TSpec CustomerSpec{"CDECustomer", "LWCustomerObject", "New Customer", "Edit Customer", "Customer Code",
                                        "Status=1", true};

QCheckBox* NewBox(QWidget* parent, const char* name, const char* caption)
{
    auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The role under which data() answers an image index. The same value must be given to the view's
// SetRoles, or the default's marker is not found.
const int ImageIndexRole = Qt::UserRole + 1;

// The marker of the default ship-to: a check mark.
QIcon DefaultMarker()
{
    // As wide as the strip x = 0 to 15 in which DefaultShipToAfterClick takes a press as a choice
    // of default.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 128, 0), 2.2));
    painter.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    return QIcon(pixmap);
}

}  // namespace

// The ship-to list's rows: the collection's items as they stand, read when painted.
class TShipToListModel : public QAbstractTableModel {
public:
    // Both arguments are kept as references to the window's members, not as copies. The model can
    // therefore be created before LoadShipTos sets the collection, and it sees a new default index
    // without being told. Pass members that outlive the model's use, not temporaries.
    TShipToListModel(QObject* parent, TEzAggregableObjectCollection* const& collection, const int& defaultRow)
        : QAbstractTableModel(parent), FCollection(collection), FDefault(defaultRow)
    {
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // A valid parent has no rows, which keeps the table flat. Until a collection is set the
        // list is empty.
        return parent.isValid() || !FCollection ? 0 : FCollection->GetCount();
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 6; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char* const names[] = {"Default", "Code", "Name", "State", "City", "Zip"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 6)
            return QString::fromLatin1(names[section]);
        return QVariant();
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || !FCollection || index.row() >= FCollection->GetCount())
            return QVariant();
        // In column 0 the default row answers 1 and the others 0; the other columns answer -1.
        // With the default at row 2, cell (2, 0) gives 1 and cell (1, 0) gives 0.
        if (role == ImageIndexRole)
            return index.column() == 0 ? (index.row() == FDefault ? 1 : 0) : -1;
        if (role != Qt::DisplayRole || index.column() == 0)
            return QVariant();
        // A link to an object no longer alive answers nullptr: its cells stay empty.
        TEzAggregableObject* person = FCollection->GetItem(index.row())->Linked("Person");
        TEzAggregableObject* address = person ? person->Linked("Address") : nullptr;
        switch (index.column()) {
        case 1:
            return person ? person->Text("Number") : QString();
        case 2:
            return person ? person->Text("Name") : QString();
        case 3: {
            // The state hangs on the address's location, two links beyond the person. A location
            // without a key counts as no state and leaves the cell empty.
            TEzAggregableObject* location = address ? address->Linked("Location") : nullptr;
            return location && !location->GetObjectID().IsEmptyOrNull() ? location->Text("Name") : QString();
        }
        case 4:
            return address ? address->Text("City") : QString();
        default:
            return address ? address->Text("PostalCode") : QString();
        }
    }

    void Reset()
    {
        // Nothing happens between the two calls because the rows live in the collection, which has
        // already changed. The pair makes the attached view ask for the row count and cells again.
        beginResetModel();
        endResetModel();
    }

private:
    TEzAggregableObjectCollection* const& FCollection;
    const int& FDefault;
};

TfrmCustomer::TfrmCustomer(QWidget* owner, TEzAggregableObject* row) : TPersonEditor(owner, row, CustomerSpec)
{
    setObjectName(QStringLiteral("frmCustomer"));
    ActiveBox = NewBox(this, "StatusCheckBox", "Acti&ve");
    PhoneEdit->setMaxLength(14);
    FaxEdit->setMaxLength(14);
    cbMasterCustomer = NewCombo("cbMasterCustomer", {{QStringLiteral("Number"), QStringLiteral("Name")}, QStringLiteral("Number"),
                                                     QStringLiteral("$ClassName='CDECustomer' and Status=1"), QStringLiteral("ParentPerson"),
                                                     QStringLiteral("SubPersons"), true});
    UseAreaCheckBox = NewBox(this, "UseAreaCheckBox", "Us&e area code");
    CreditEdit = new lw::ui::CurrencyEdit(this);
    CreditEdit->setObjectName(QStringLiteral("CreditEdit"));
    CreditEdit->setMaxLength(12);
    CreditEdit->setAlignment(Qt::AlignRight);
    // Sends the edit's key presses through eventFilter before the edit handles them.
    CreditEdit->installEventFilter(this);
    SICEdit = NewEdit("SICEdit", 4);
    cbShipVia = NewCombo("cbShipVia", {{QStringLiteral("Code"), QStringLiteral("Name")}, QStringLiteral("Name"), QStringLiteral("Status =1"),
                                       {}, {}, true});
    ckbCreditLimit = NewBox(this, "ckbCreditLimit", "&Use Credit Limit");
    ckbUseCreditLock = NewBox(this, "ckbUseCreditLock", "Credit Loc&k");
    EINEdit = NewEdit("EINEdit", 11);
    POCheckBox = NewBox(this, "POCheckBox", "PO &Required ");
    cbUrisdiction = NewCombo("cbUrisdiction", {{QStringLiteral("PayableTo")}, QStringLiteral("PayableTo"), {}, {}, {}, false});
    cbAccount = NewCombo("cbAccount", {{QStringLiteral("AccountNumber"), QStringLiteral("Description")}, QStringLiteral("AccountNumber"),
                                       QStringLiteral("AccountType='R' and Status =1"), {}, {}, false});
    ColorByAccountType(cbAccount, QStringLiteral("AccountType"));
    cbCustomerClass = NewCombo("cbCustomerClass", {{QStringLiteral("Code"), QStringLiteral("Description")}, QStringLiteral("Description"),
                                                   {}, {}, {}, true});
    cbTaxCode = NewCombo("cbTaxCode", {{QStringLiteral("Code"), QStringLiteral("Description")}, QStringLiteral("Code"),
                                       QStringLiteral("Status =1"), {}, {}, false});

    auto* layout = new QVBoxLayout(this);
    // AddNameRows returns its form, so the master customer lines up under the name and code rows.
    AddNameRows(layout, QStringLiteral("Custom&er:"))->addRow(QStringLiteral("&Master Customer#:"), cbMasterCustomer);

    auto* info = new QWidget(Pages);
    auto* infoLayout = new QHBoxLayout(info);
    auto* names = NewContactForm();
    names->addRow(QString(), UseAreaCheckBox);
    infoLayout->addLayout(names, 1);
    infoLayout->addWidget(AddressInformation(info, QStringLiteral("Add&ress:")), 1);
    // The order in which tabs are added matters: CheckCustomer names pages by index, with the
    // state on 0, the credit limit on 2 and the account, tax data and e-mail on 3. Moving or
    // inserting a tab means changing those numbers and the 3 given to EMailClicked.
    Pages->addTab(info, QStringLiteral("A&ddress Info"));

    FShipToPage = new QWidget(Pages);
    FShipToPage->setObjectName(QStringLiteral("ShipToPage"));
    auto* shipToLayout = new QVBoxLayout(FShipToPage);
    lvShipTo = new lw::ui::OwnerDataView(FShipToPage);
    lvShipTo->setObjectName(QStringLiteral("lvShipTo"));
    lvShipTo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvShipTo->setSelectionMode(QAbstractItemView::SingleSelection);
    lvShipTo->setRootIsDecorated(false);
    lvShipTo->SetRoles(ImageIndexRole, -1);
    // The positions answer the indexes from data(): 0 is an empty icon, 1 the check mark.
    lvShipTo->SetImages({QIcon(), DefaultMarker()});
    FShipToModel = new TShipToListModel(this, FShipToCollection, FDefaultShipTo);
    lvShipTo->setModel(FShipToModel);
    // Mouse presses arrive at the viewport, not at the view itself. The filter runs before the
    // view handles the press, so FPressX is already set when the pressed signal comes.
    lvShipTo->viewport()->installEventFilter(this);
    shipToLayout->addWidget(lvShipTo);
    pmShipTo = new QMenu(lvShipTo);
    pmShipTo->setObjectName(QStringLiteral("pmShipTo"));
    Add1 = pmShipTo->addAction(QStringLiteral("Add..."));
    connect(Add1, &QAction::triggered, this, &TfrmCustomer::Add1Click);
    Add1->setObjectName(QStringLiteral("Add1"));
    Edit = pmShipTo->addAction(QStringLiteral("Edit..."));
    connect(Edit, &QAction::triggered, this, &TfrmCustomer::EditClick);
    Edit->setObjectName(QStringLiteral("Edit"));
    pmShipTo->addSeparator();
    Delete = pmShipTo->addAction(QStringLiteral("Delete"));
    connect(Delete, &QAction::triggered, this, &TfrmCustomer::DeleteClick);
    Delete->setObjectName(QStringLiteral("Delete"));
    lvShipTo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pmShipTo, &QMenu::aboutToShow, this, &TfrmCustomer::ShipToPopup);
    // A scroll area reports this position in viewport coordinates, so it is the viewport that maps
    // it to the screen.
    connect(lvShipTo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmShipTo->popup(lvShipTo->viewport()->mapToGlobal(at)); });
    // The signal tells which index was pressed but not where, so the x kept by eventFilter is
    // passed on.
    connect(lvShipTo, &QAbstractItemView::pressed, this, [this] { ShipToMouseDown(FPressX); });
    connect(lvShipTo, &lw::ui::OwnerDataView::RowActivated, this, [this] {
        if (lvShipTo->SelectedRow() >= 0)
            EditClick();
    });
    Pages->addTab(FShipToPage, QStringLiteral("&Ship To Records"));

    auto* credit = new QWidget(Pages);
    auto* creditForm = new QFormLayout(credit);
    creditForm->addRow(QStringLiteral("&Terms:"), cbTerm);
    creditForm->addRow(QStringLiteral("Credit &Limit:"), CreditEdit);
    creditForm->addRow(QStringLiteral("S&IC:"), SICEdit);
    creditForm->addRow(QStringLiteral("S&hip Via:"), cbShipVia);
    creditForm->addRow(QString(), ckbCreditLimit);
    creditForm->addRow(QString(), ckbUseCreditLock);
    Pages->addTab(credit, QStringLiteral("&Credit Information"));

    auto* options = new QWidget(Pages);
    auto* optionsLayout = new QHBoxLayout(options);
    auto* optionsForm = new QFormLayout;
    optionsForm->addRow(QStringLiteral("&Web address:"), WithButton(URLEdit, "URLButton", [this] { Manage()->OpenURL(URLEdit->text()); }));
    optionsForm->addRow(QStringLiteral("E-ma&il:"), WithButton(EMailEdit, "EMailButton", [this] { EMailClicked(3); }));
    optionsForm->addRow(QStringLiteral("EI&N:"), EINEdit);
    optionsForm->addRow(QString(), POCheckBox);
    optionsForm->addRow(QStringLiteral("Tax &Jurisdiction:"), cbUrisdiction);
    optionsForm->addRow(QStringLiteral("&Account:"), cbAccount);
    optionsForm->addRow(QStringLiteral("C&ustomer Class:"), cbCustomerClass);
    optionsForm->addRow(QStringLiteral("&Tax Code:"), cbTaxCode);
    optionsLayout->addLayout(optionsForm, 1);
    optionsLayout->addWidget(CustomFields, 1);
    Pages->addTab(options, QStringLiteral("O&ptions"));
    layout->addWidget(Pages, 1);

    AddBottomRow(layout);

    // The members own the collections and the combos get plain pointers to them. Each combo has
    // its collection before LoadObject, since a stored key could not be selected in an unfilled
    // list.
    FMasters = Manage()->GetCollection(QStringLiteral("CDEPerson"));
    cbMasterCustomer->SetCollection(FMasters.get());
    FShipVias = Manage()->GetCollection(QStringLiteral("CDEShipVia"));
    cbShipVia->SetCollection(FShipVias.get());
    FJurisdictions = Manage()->GetCollection(QStringLiteral("collections.ActiveTaxJurisdictions"));
    cbUrisdiction->SetCollection(FJurisdictions.get());
    FAccounts = Manage()->GetCollection(QStringLiteral("collections.ChartOfAccounts"));
    cbAccount->SetCollection(FAccounts.get());
    FClasses = Manage()->GetCollection(QStringLiteral("CDECustomerClass"));
    cbCustomerClass->SetCollection(FClasses.get());
    FTaxCodes = Manage()->GetCollection(QStringLiteral("CDETaxCode"));
    cbTaxCode->SetCollection(FTaxCodes.get());
    // These connections exist before loading starts. LoadKind therefore blocks the signals of the
    // master and tax code combos while it fills them.
    connect(cbTaxCode, &TEZComboBoxEx::Changed, this, &TfrmCustomer::TaxCodeChanged);
    connect(ckbCreditLimit, &QCheckBox::toggled, this, &TfrmCustomer::UpdateCreditEdit);
    connect(cbMasterCustomer, &TEZComboBoxEx::Changed, this, &TfrmCustomer::MasterChanged);
    Pages->setCurrentIndex(0);
    // Comes after the controls exist and from this constructor, not the base's: during base
    // construction a virtual call would not reach this class's LoadKind.
    LoadObject();
    QHeaderView* header = lvShipTo->header();
    const int widths[] = {52, 65, 140, 140, 130, 55};
    // The sections exist because the model with its six columns is already attached. The widths
    // add up to 582, within the fixed window width of 700.
    for (int i = 0; i < 6; ++i)
        header->resizeSection(i, widths[i]);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->setStretchLastSection(false);
    setFixedSize(700, 480);
    CenterOnMainWindow();
}

TfrmCustomer::~TfrmCustomer()
{
    // The model reads the collection, which the customer object frees with this window.
    lvShipTo->setModel(nullptr);
}

// Reads the default's key and the collection first, because FindDefaultShipTo compares the two,
// and resets the model last, when both members are set. The collection is borrowed from the
// customer object, so it must not be freed here.
void TfrmCustomer::LoadShipTos()
{
    TEzAggregableObject* customer = EditedObject();
    FShipToDefaultID = customer->Text("ShipToDefaultID");
    FShipToCollection = customer->GetPropertyByName(QStringLiteral("ShipTos"))->GetAsCollection();
    FindDefaultShipTo();
    FShipToModel->Reset();
}

// Turns the stored key into a row index, as the list and its handlers work with rows. If the third
// item has the key, the result is 2; with an empty key, no collection or no match it is -1.
void TfrmCustomer::FindDefaultShipTo()
{
    FDefaultShipTo = -1;
    if (!FShipToCollection || FShipToDefaultID.isEmpty())
        return;
    for (int i = 0; i < FShipToCollection->GetCount(); ++i)
        if (FShipToCollection->GetItem(i)->GetObjectID().ToString() == FShipToDefaultID) {
            FDefaultShipTo = i;
            return;
        }
}

void TfrmCustomer::ShipTosChanged()
{
    // Needed after an add or a delete, when the row count differs, and after an edit, when the
    // cell texts may differ.
    FShipToModel->Reset();
    lvShipTo->viewport()->update();
}

void TfrmCustomer::ShipToMouseDown(int x)
{
    // A press at x = 7 on row 2 makes row 2 the default, one at x = 40 just selects the row. The
    // rows stay the same, so a repaint is enough and the model needs no reset.
    FDefaultShipTo = DefaultShipToAfterClick(FDefaultShipTo, lvShipTo->SelectedRow(), x);
    lvShipTo->viewport()->update();
}

void TfrmCustomer::ShipToPopup()
{
    // Runs just before the menu appears. Add stays available without a selection, as it needs no
    // row.
    const bool selected = lvShipTo->SelectedRow() >= 0;
    Edit->setEnabled(selected);
    Delete->setEnabled(selected);
}

void TfrmCustomer::Add1Click()
{
    try {
        TFrmShipTo dialog(this, *this, true, nullptr);
        // The new item is created only after OK, so a cancelled dialog leaves no empty entry in
        // the collection.
        if (lw::ui::ModalRunner::Exec(dialog) == QDialog::Accepted && FShipToCollection)
            dialog.TakeInto(*FShipToCollection->AddNew());
    } catch (const lw::EAbort&) {
        throw;
    } catch (const lw::Exception& e) {
        lw::ui::MessageBox::Show(QStringLiteral("Cannot Save Message"), e.Message(), mtWarning, mbOK, std::nullopt, this);
    }
    // Also runs after a cancel or a reported error, and so reads the count anew. The first ship-to
    // gives count 1 and becomes the default; a second gives count 2 and leaves the default alone.
    if (FShipToCollection)
        FDefaultShipTo = DefaultShipToAfterAdd(FShipToCollection->GetCount(), FDefaultShipTo);
    ShipTosChanged();
}

void TfrmCustomer::EditClick()
{
    const int row = lvShipTo->SelectedRow();
    if (row < 0 || !FShipToCollection || FShipToCollection->GetCount() == 0)
        return;
    TEzAggregableObject* item = FShipToCollection->GetItem(row);
    {
        // The item is handed to the dialog, whereas Add passes nullptr. The enclosing block
        // destroys the dialog before the list is refreshed.
        TFrmShipTo dialog(this, *this, false, item);
        // Only a successful OK changes the record: a Cancel after a refused OK leaves it as it was.
        if (lw::ui::ModalRunner::Exec(dialog) == QDialog::Accepted)
            dialog.TakeInto(*item);
    }
    ShipTosChanged();
}

void TfrmCustomer::DeleteClick()
{
    const int row = lvShipTo->SelectedRow();
    if (row < 0)
        return;
    const int answer = lw::ui::MessageBox::Show(
        QStringLiteral("Warning"), QStringLiteral("Selected Ship To will be deleted.\r\nDo you really want to delete selected Ship To?"),
        mtConfirmation, mbYes | mbNo, std::nullopt, this);
    // Worked out before the deletion, because the count drops afterwards.
    const bool deleted = answer == mrYes && FShipToCollection && FShipToCollection->GetCount() > 0;
    if (deleted)
        FShipToCollection->Delete(row);   // a stored one goes with the customer's next save
    // The rule expects the count after the deletion. With three rows and the default at 2,
    // deleting row 0 passes count 2 and gives 1. After a No the call still runs and can give a
    // list without a default its first row.
    FDefaultShipTo = DefaultShipToAfterDelete(FShipToCollection ? FShipToCollection->GetCount() : 0, FDefaultShipTo, row, deleted);
    ShipTosChanged();
}

TShipToPrefill TfrmCustomer::ShipToPrefill() const
{
    // Values are matched to TShipToPrefill by position: eleven texts, then four ids. Two swapped
    // texts would still compile, so a change to the struct's field order has to be repeated here.
    return {NameEdit->text(),
            FirstNameEdit->text(),
            LastNameEdit->text(),
            PhoneEdit->text(),
            FaxEdit->text(),
            URLEdit->text(),
            EMailEdit->text(),
            CityEdit->text(),
            ZipEdit->text(),
            CountyEdit->text(),
            AddressMemo->toPlainText(),
            GetComboValue(cbCountry),
            GetComboValue(cbState),
            GetComboValue(cbTaxCode),
            GetComboValue(cbUrisdiction)};
}

void TfrmCustomer::SetShipToGenerator(int value)
{
    // A separate key from the "Customer Code" in CustomerSpec, so ship-to numbers and customer
    // numbers advance independently.
    SetGeneratorValue(QStringLiteral("Ship to Code"), value);
}

QString TfrmCustomer::GetDBInfo()
{
    TEzObjectDebugInfoBuilder builder(objectName());
    QString customer, shipTos;
    // The customer's XML comes first, then that of the ship-tos; without a collection the second
    // part stays empty.
    builder.GetObjectXML(EditedObject(), QStringLiteral("LWCustomerObject"), customer);
    if (FShipToCollection)
        builder.GetCollectionXML(FShipToCollection, QStringLiteral("FShipToCollection"), shipTos);
    return customer + shipTos;
}

void TfrmCustomer::LoadKind()
{
    // The order below matters: the tax code is set before the jurisdiction, whose combo depends on
    // it, and the credit check box before UpdateCreditEdit reads it.
    TEzAggregableObject* customer = EditedObject();
    TEzAggregableObject* person = Person();
    EINEdit->setText(customer->Text("EIN"));
    const Variant limit = customer->Value("CreditLimit");
    CreditEdit->SetValue(limit.IsEmptyOrNull() ? lw::Currency() : limit.ToCurrency());
    SICEdit->setText(customer->Text("SIC"));
    POCheckBox->setChecked(customer->Flag("PORequired"));
    UseAreaCheckBox->setChecked(customer->Flag("UseAreaCode"));
    ckbCreditLimit->setChecked(customer->Flag("UseCreditLimit"));
    ckbUseCreditLock->setChecked(customer->Flag("UseCreditLock"));
    {
        // Keeps MasterChanged, and with it the cyclic check, from running for a value that is
        // merely being loaded.
        QSignalBlocker block(cbMasterCustomer);
        const Variant master = person->Value("ParentPersonID");
        if (!master.IsEmptyOrNull())
            SetComboValue(cbMasterCustomer, master);
    }
    // Taken after the selection, so that the first change by the user is guarded against the
    // loaded master and not an older value.
    FPreviousMaster = GetComboValue(cbMasterCustomer);
    const Variant account = person->Value("AccountID");
    if (!account.IsEmptyOrNull())
        SetComboValue(cbAccount, account);
    const Variant shipVia = customer->Value("ShipViaID");
    if (!shipVia.IsEmptyOrNull())
        SetComboValue(cbShipVia, shipVia);
    const Variant customerClass = customer->Value("CustomerClassID");
    if (!customerClass.IsEmptyOrNull())
        SetComboValue(cbCustomerClass, customerClass);
    const Variant taxCode = customer->Value("TaxCodeID");
    {
        // Blocked so that TaxCodeChanged runs once, by the direct call below, whichever branch is
        // taken. A customer without a tax code starts with the first one in the list, if there is
        // one.
        QSignalBlocker block(cbTaxCode);
        if (taxCode.IsEmptyOrNull()) {
            if (cbTaxCode->count() > 0)
                cbTaxCode->setCurrentIndex(0);
        } else {
            SetComboValue(cbTaxCode, taxCode);
        }
    }
    // Has to come before the jurisdiction is loaded, because it enables or disables that combo.
    // With a non-taxable code the combo is disabled and a stored jurisdiction is not selected.
    TaxCodeChanged();
    const Variant jurisdiction = customer->Value("TaxJurisdictionID");
    if (cbUrisdiction->isEnabled() && !jurisdiction.IsEmptyOrNull())
        SetComboValue(cbUrisdiction, jurisdiction);
    UpdateCreditEdit();
    // An object without a key is a new customer: its limit is reset here, whatever the property
    // delivered above.
    if (customer->GetObjectID().IsEmptyOrNull())
        CreditEdit->SetValue(lw::Currency());
    LoadShipTos();
}

void TfrmCustomer::TaxCodeChanged()
{
    const Variant id = GetComboValue(cbTaxCode);
    // Without a selected code there is nothing to ask, so the jurisdiction combo keeps its present
    // state.
    if (id.IsEmptyOrNull())
        return;
    auto code = TEzAggregableObject::Create(Provider(), QStringLiteral("CDETaxCode"));
    code->SetObjectID(id);
    const bool isTaxable = code->Flag("IsTaxable");
    // The selection is cleared as well as disabled, because WriteKind stores the combo's value
    // without looking at whether it is enabled. The disabled state in turn switches off the
    // jurisdiction test in CheckFields.
    if (!isTaxable)
        cbUrisdiction->setCurrentIndex(-1);
    cbUrisdiction->setEnabled(isTaxable);
}

void TfrmCustomer::UpdateCreditEdit()
{
    // Affects typing only. The amount stays in the edit, is still tested for blank by
    // CheckCustomer and is still written by WriteKind.
    CreditEdit->setEnabled(ckbCreditLimit->isChecked());
}

void TfrmCustomer::MasterChanged()
{
    // The check is given the person and not the customer, because WriteKind puts the
    // "ParentPerson" link on the person.
    GuardParent(cbMasterCustomer, FPreviousMaster, QStringLiteral("CheckCyclicPerson"),
                QStringLiteral("You cannot choose this Master Customer"), Person());
}

// No negative limits and no group separators typed.
bool TfrmCustomer::eventFilter(QObject* watched, QEvent* event)
{
    // Where the press was: a press in the marker column makes the selected row the default.
    if (lvShipTo && watched == lvShipTo->viewport() && event->type() == QEvent::MouseButtonPress)
        FPressX = int(static_cast<QMouseEvent*>(event)->position().x());
    if (watched == CreditEdit && event->type() == QEvent::KeyPress) {
        // Compares the character typed, not the key code, so the minus of the numeric keypad is
        // caught too. Returning true ends the event before the edit sees it.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text == QLatin1String("-") || text == QLatin1String(","))
            return true;
    }
    // The press position noted above does not consume the event: it goes on to the base, and the
    // view still gets its click.
    return TPersonEditor::eventFilter(watched, event);
}

void TfrmCustomer::Validate()
{
    // Comes first so that a refusal, which raises, leaves the generator where it was.
    TPersonEditor::Validate();
    // This editor advances its generator before the code is tested.
    AdvanceGenerator();
}

void TfrmCustomer::CheckFields()
{
    TCustomerValues values;
    // Assigns just the inherited part: name, code, country, state and e-mail. The customer's own
    // fields keep their defaults until they are set below.
    static_cast<TPersonValues&>(values) = PersonValues();
    values.CreditLimit = CreditEdit->text();
    values.HasAccount = !GetComboValue(cbAccount).IsEmptyOrNull();
    values.HasTaxCode = !GetComboValue(cbTaxCode).IsEmptyOrNull();
    // Carries the outcome of TaxCodeChanged into the rules: a disabled combo means that no
    // jurisdiction is demanded.
    values.JurisdictionEnabled = cbUrisdiction->isEnabled();
    values.HasJurisdiction = !GetComboValue(cbUrisdiction).IsEmptyOrNull();
    if (const auto refusal = CheckCustomer(values))
        RefuseWith(*refusal);
}

void TfrmCustomer::WriteKind()
{
    TEzAggregableObject* customer = EditedObject();
    TEzAggregableObject* person = Person();
    // Writes to the customer only. Terms, account and master customer belong to the person and go
    // through SetLink with that object.
    const auto set = [customer](const char* name, const Variant& value) {
        customer->GetPropertyByName(QString::fromLatin1(name))->SetValue(value);
    };
    set("EIN", Stored(EINEdit));
    set("SIC", Stored(SICEdit));
    set("CreditLimit", CreditEdit->Value());
    set("UseAreaCode", UseAreaCheckBox->isChecked());
    set("UseCreditLimit", ckbCreditLimit->isChecked());
    set("UseCreditLock", ckbUseCreditLock->isChecked());
    set("PORequired", POCheckBox->isChecked());
    // Both no selection (-1) and entry 0 are stored as Null; from entry 1 on the combo's value is
    // stored. The ship via and the master customer follow the same rule.
    SetLink(person, "Terms", cbTerm->currentIndex() < 1 ? Variant::Null() : GetComboValue(cbTerm));
    SetLink(customer, "ShipVia", cbShipVia->currentIndex() < 1 ? Variant::Null() : GetComboValue(cbShipVia));
    const Variant account = GetComboValue(cbAccount);
    // An empty account leaves the person's present link untouched instead of clearing it.
    if (!account.IsEmptyOrNull())
        SetLink(person, "Account", account);
    // A jurisdiction cleared by a non-taxable code is cleared in the database too.
    SetLink(customer, "TaxJurisdiction", GetComboValue(cbUrisdiction));
    SetLink(person, "ParentPerson", cbMasterCustomer->currentIndex() < 1 ? Variant::Null() : GetComboValue(cbMasterCustomer));
    // Unlike the terms, entry 0 is written with its own value here; with no selection the link
    // stays as it was.
    if (cbCustomerClass->currentIndex() >= 0)
        SetLink(customer, "CustomerClass", GetComboValue(cbCustomerClass));
    SetLink(customer, "TaxCode", GetComboValue(cbTaxCode));
    // The default points at the item itself: a new one's key is written once it is stored.
    TEzPropertyValue* defaultShipTo = customer->GetPropertyByName(QStringLiteral("DefaultShipTo"));
    // The index may be -1 and the collection may be missing, so both are tested before the item is
    // read. With two items, 0 and 1 are accepted.
    if (FShipToCollection && FDefaultShipTo >= 0 && FDefaultShipTo < FShipToCollection->GetCount()) {
        defaultShipTo->AssignObject(*FShipToCollection->GetItem(FDefaultShipTo)->GetReference());
    } else {
        // Clearing takes a reference that points at no object. The local owner keeps it alive
        // during the assignment.
        const auto none = TEzAggregableObjectReference::CreateOwned(nullptr);
        defaultShipTo->AssignObject(*none);
    }
}

void TfrmCustomer::CheckUniqueness()
{
    // Supplies the wording; the test itself and the refusal at the code edit are in CheckNumber.
    CheckNumber(QStringLiteral("Cannot Save. The \"Code\" is already exists.\r\nPlease specify a new \"Code\""));
}
