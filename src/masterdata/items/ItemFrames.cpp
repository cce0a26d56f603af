// The item editor's common frames: the item itself, the product group and the two
// branch frames.
#include "masterdata/items/ItemFrames.h"

#include "masterdata/lists/EditorCombos.h"
#include "masterdata/items/PerformerFrames.h"
#include "masterdata/items/frmCDEMeasurableItem.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "controls/manager/ValidationException.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "platform/ui/app/MessageBox.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Row 0 of the parent combo. It stands for no object, so GetComboValue is expected to give an
// empty value for it, and Save then links the item to the branch root.
const QString NoParent = QStringLiteral("<<No parent item>>");

// Goes from the current employee to its company. Without an employee, or with an employee that has
// no company, the result is Null, so callers must be ready for a Null company.
Variant CurrentCompanyID()
{
    TEzAggregableObject* employee = Manage()->CurrentEmployee();
    TEzAggregableObject* company = employee ? employee->GetPropertyByName(QStringLiteral("Company"))->GetAsObject() : nullptr;
    return company ? company->GetObjectID() : Variant::Null();
}

TEzPropertyValue* Property(TEzAggregableObject* object, const char* name)
{
    return object->GetPropertyByName(QString::fromLatin1(name));
}

// A frame's group box filling the frame.
QFormLayout* NewGroup(QWidget* frame, const QString& title)
{
    // Passing the frame to the constructor installs the layout on it, so the frame must not have a
    // layout yet; Qt refuses a second one.
    auto* outer = new QVBoxLayout(frame);
    outer->setContentsMargins(4, 2, 4, 2);
    auto* group = new QGroupBox(title, frame);
    outer->addWidget(group);
    return new QFormLayout(group);
}

// Memos take at most this many characters, as the columns do.
void LimitMemo(QPlainTextEdit* memo, int limit)
{
    // The limit is applied after the change, so pasted text is cut as well as typed text. What
    // falls off is the tail of the whole text, not the part just inserted: with a limit of 255,
    // pasting 10 characters in front of 250 keeps those 10 and the first 245 old ones.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, limit] {
        const QString text = memo->toPlainText();
        if (text.size() > limit) {
            // setPlainText emits textChanged again; the block keeps this handler from running
            // inside itself.
            const QSignalBlocker block(memo);
            memo->setPlainText(text.left(limit));
            // setPlainText puts the cursor back at the start, where further typing would land in
            // front of the text.
            memo->moveCursor(QTextCursor::End);
        }
    });
}

// "Cannot Save. The "<N>" cannot be blank." and how to put it right.
QString BlankText(const QString& field)
{
    // Both %1 marks take the same field name, so "Code" appears in the complaint and again in the
    // request to specify it.
    return QStringLiteral("Cannot Save. The \"%1\" cannot be blank.\r\nPlease specify a \"%1\"").arg(field);
}

}  // namespace

// ---------------------------------------------------------------- TFrameCDEItem

TFrameCDEItem::TFrameCDEItem(QWidget* owner, TEzAggregableObject* object, IItemWindow* window)
    : TObjectEditFRame(owner, object, window)
{
    setObjectName(QStringLiteral("FrameCDEItem"));
    QFormLayout* form = NewGroup(this, QStringLiteral("Common Information"));
    NumberLabel = new QLabel(QStringLiteral("&Number:"), this);
    NumberLabel->setObjectName(QStringLiteral("NumberLabel"));
    NumberEdit = new QLineEdit(this);
    NumberEdit->setObjectName(QStringLiteral("NumberEdit"));
    NumberEdit->setMaxLength(255);
    NumberLabel->setBuddy(NumberEdit);
    form->addRow(NumberLabel, NumberEdit);
    DescriptionMemo = new QPlainTextEdit(this);
    DescriptionMemo->setObjectName(QStringLiteral("DescriptionMemo"));
    DescriptionMemo->setFixedHeight(48);
    LimitMemo(DescriptionMemo, 255);
    form->addRow(QStringLiteral("&Description:"), DescriptionMemo);
    cbSubitem = new TEZComboBoxEx(this);
    cbSubitem->setObjectName(QStringLiteral("cbSubitem"));
    cbSubitem->setMinimumWidth(300);
    form->addRow(QStringLiteral("Su&bItem of:"), cbSubitem);
    // The item infos carry the item's number and description themselves: no row is read per item.
    SetupCombo(cbSubitem, {{QStringLiteral("Number"), QStringLiteral("Description")}, QStringLiteral("Number"), QString(),
                           QStringLiteral("ParentItemInfo"), QStringLiteral("SubItemInfos"), false});
    cbSubitem->EZCollectionSettings().SetSorted(false);
    cbSubitem->SetDelimiter(QStringLiteral(", "));
    cbSubitem->SetExtraItems({NoParent});
    // Connected before Fill runs, so Fill has to block the combo's signals while it picks the
    // starting row; otherwise the stored parent would go through the check for user choices.
    connect(cbSubitem, &TEZComboBoxEx::Changed, this, &TFrameCDEItem::SubitemChanged);
    setFixedHeight(sizeHint().height());
    Fill();
}

TFrameCDEItem::~TFrameCDEItem()
{
    // The combo is a child widget, deleted by the QWidget base after FItems is already gone.
    // Detaching it here keeps it from holding a pointer to a freed collection.
    cbSubitem->SetCollection(nullptr);
}

// An item counts as new until it has an object ID. Fill then has no stored parent to look up, and
// SubitemChanged has no ID to check for cycles.
bool TFrameCDEItem::IsNew() const
{
    return EditableObject()->GetObjectID().IsEmptyOrNull();
}

// Loads the controls from the item, at construction and again on REFILL, so unsaved input is
// overwritten. The window's mode picks the list of possible parents; a frame without a window
// counts as mode 1 and takes the default branch.
void TFrameCDEItem::Fill()
{
    TEzAggregableObject* item = EditableObject();
    IManage::TOwnedCollection items;
    switch (Window() ? Window()->Mode() : 1) {
    case 0:
        // The approved items are items, not item infos: no tree links to follow.
        items = Manage()->GetCollection(QStringLiteral("Collections.ApprovedInventory"));
        cbSubitem->EZCollectionSettings().SetShowAsTree(false);
        break;
    case 2:
        items = Manage()->GetCollection(QStringLiteral("CDEItem"));
        items->Load();
        cbSubitem->EZCollectionSettings().SetShowAsTree(false);
        break;
    default:
        // This collection is created directly, not obtained from GetCollection, so ownership is
        // released from the creating pointer and passed on with a deleter of its own.
        items = IManage::TOwnedCollection(
            TEzAggregableObjectCollection::Create(Manage()->DataProvider(), QStringLiteral("CDEItemInfo")).release(),
            [](TEzAggregableObjectCollection* c) { delete c; });
        items->Load();
        break;
    }
    // The combo moves to the new collection before the assignment below lets go of the old one. In
    // the other order it would briefly point at a freed collection on a REFILL.
    cbSubitem->SetCollection(items.get());
    FItems = std::move(items);
    NumberEdit->setText(Property(item, "Number")->GetAsString());
    DescriptionMemo->setPlainText(Property(item, "Description")->GetAsString());
    // A new item starts as active whatever its Status holds; a stored one is active only when
    // Status is 1.
    if (QCheckBox* active = Window() ? Window()->ActiveBox() : nullptr)
        active->setChecked(IsNew() || Property(item, "Status")->GetValue().ToInt() == 1);
    const QSignalBlocker block(cbSubitem);
    cbSubitem->setCurrentIndex(0);
    if (!IsNew()) {
        // A parent that has no parent itself is a root, and an item directly below it is shown as
        // having no parent item. In a chain root, A, B, editing A leaves the combo on row 0, while
        // editing B selects A. Save links to the root again when nothing is chosen.
        TEzAggregableObject* parent = Property(item, "SubItemOf")->GetAsObject();
        if (parent && !parent->GetObjectID().IsEmptyOrNull()
            && !Property(parent, "ParentItemID")->GetValue().IsEmptyOrNull())
            SetComboValue(cbSubitem, parent->GetObjectID());
    }
    // The value SubitemChanged goes back to when it refuses the first choice.
    FPrevious = GetComboValue(cbSubitem);
}

// Binds a fresh CDECompany object to the current company's ID and reads its BranchItems. The loop
// does not stop at the first entry with IsBranchInv set, so with several such entries the last one
// counts.
Variant TFrameCDEItem::RootItem() const
{
    auto company = TEzAggregableObject::Create(Manage()->DataProvider(), QStringLiteral("CDECompany"));
    company->SetObjectID(CurrentCompanyID());
    TEzAggregableObjectCollection* entries = Property(company.get(), "BranchItems")->GetAsCollection();
    Variant root;
    for (int i = 0; entries && i < entries->GetCount(); ++i) {
        TEzAggregableObject* entry = entries->GetItem(i);
        if (Property(entry, "IsBranchInv")->GetValue().ToBool())
            root = Property(entry, "ItemID")->GetValue();
    }
    return root;
}

// Undoes a choice of parent that is the item itself or that CheckCyclicItem answers with 1. The
// old row is put back before the message box opens, so the refused item is no longer shown while
// the user reads the warning.
void TFrameCDEItem::SubitemChanged()
{
    const Variant chosen = GetComboValue(cbSubitem);
    if (!IsNew() && !chosen.IsEmptyOrNull()) {
        const Variant self = EditableObject()->GetObjectID();
        // The item itself is ruled out first, so CheckCyclicItem and the search for the root run
        // only for other items. The names in the string stand in the same order as the three
        // values.
        const bool refused = chosen.Equals(self)
                             || EditableObject()
                                        ->CallMethod(QStringLiteral("CheckCyclicItem"),
                                                     QStringLiteral("CurrentID;ChekingParrentID;RootBranchItemID"),
                                                     {self, chosen, RootItem()})
                                        ->GetValue()
                                        .ToInt()
                                    == 1;
        if (refused) {
            // Putting the old row back would otherwise emit Changed and enter this handler again.
            const QSignalBlocker block(cbSubitem);
            if (FPrevious.IsEmptyOrNull())
                cbSubitem->setCurrentIndex(0);
            else
                SetComboValue(cbSubitem, FPrevious);
            lw::ui::MessageBox::Show(QStringLiteral("Warning"), QStringLiteral("You cannot choose this Item"), mtWarning, mbOK,
                                     std::nullopt, this);
        }
    }
    // An empty value is shown as the "no parent" row, so the display agrees with what Save will
    // make of it.
    if (GetComboValue(cbSubitem).IsEmptyOrNull()) {
        const QSignalBlocker block(cbSubitem);
        cbSubitem->setCurrentIndex(0);
    }
    // After a refusal this is the restored value, so a second refusal returns to the same row.
    FPrevious = GetComboValue(cbSubitem);
}

// Names that are not listed here have no effect. SETNUMBERCAPTION changes more than the label,
// because Validate takes the field name for its message from the label's text.
void TFrameCDEItem::HandleMessage(const QString& name, TMessageParams& params)
{
    if (name == QLatin1String("REFILL"))
        Fill();
    else if (name == QLatin1String("SETDESCENDANTCLASSNAME"))
        Property(EditableObject(), "$ClassName")->SetValue(params.Text1);
    else if (name == QLatin1String("SETNUMBERCAPTION"))
        NumberLabel->setText(params.Text1);
}

void TFrameCDEItem::Load()
{
    // Only a stored item of class CDEBranchInventoryItem announces a quantity. GetQtyOnHandText
    // fills the parameters, which are then broadcast through the window.
    if (IsNew() || Property(EditableObject(), "$ClassName")->GetAsString() != QLatin1String("CDEBranchInventoryItem"))
        return;
    TMessageParams params;
    GetQtyOnHandText(params);
    Window()->Broadcast(QStringLiteral("SETQNTITYONHEND"), params);
}

// A blank field is reported by an exception, with the focus already on the field, so the method
// never returns false. Number comes first: if both fields are blank, only Number is reported.
bool TFrameCDEItem::Validate()
{
    if (NumberEdit->text().trimmed().isEmpty()) {
        NumberEdit->setFocus();
        // The message uses the label's current text without its colon and mnemonic mark:
        // "&Number:" gives Number, and "&Code:", set for a product group, gives Code.
        const QString field = NumberLabel->text().remove(QLatin1Char(':')).remove(QLatin1Char('&'));
        throw EValidationException(BlankText(field));
    }
    if (DescriptionMemo->toPlainText().trimmed().isEmpty()) {
        DescriptionMemo->setFocus();
        throw EValidationException(BlankText(QStringLiteral("Description")));
    }
    return true;
}

// Number and CompanyID are set before CodeIsUnique is called, because the call passes no arguments
// and the values have to be on the item by then. If the number is taken, the exception leaves the
// parent link untouched, but the item keeps the values set so far.
bool TFrameCDEItem::Save()
{
    TEzAggregableObject* item = EditableObject();
    Property(item, "Number")->SetValue(NumberEdit->text().trimmed());
    Property(item, "Description")->SetValue(DescriptionMemo->toPlainText().trimmed());
    Property(item, "CompanyID")->SetValue(CurrentCompanyID().ToString());
    QCheckBox* active = Window() ? Window()->ActiveBox() : nullptr;
    Property(item, "Status")->SetValue(active && active->isChecked() ? 1 : 0);
    if (item->CallMethod(QStringLiteral("CodeIsUnique"), QString(), {})->GetValue().ToInt() == 0) {
        NumberEdit->setFocus();
        throw lw::Exception(QStringLiteral("Cannot Save. The \"Number\" is already exists.\r\nPlease specify a new \"Number\""));
    }
    const Variant chosen = GetComboValue(cbSubitem);
    TEzAggregableObject* parent = Property(item, "SubItemOf")->GetAsObject();
    // No choice means the top level, so the link goes to the branch root, which Fill shows as "no
    // parent" again. If the company has no marked root, the link stays as it is.
    if (chosen.IsEmptyOrNull()) {
        const Variant root = RootItem();
        if (!root.IsEmptyOrNull())
            parent->SetLinkedObjectID(root);
    } else {
        parent->SetLinkedObjectID(chosen);
    }
    return true;
}

// ---------------------------------------------------------------- TFrameCDEProductGroup

TFrameCDEProductGroup::TFrameCDEProductGroup(QWidget* owner, TEzAggregableObject* object, IItemWindow* window)
    : TObjectEditFRame(owner, object, window)
{
    setObjectName(QStringLiteral("FrameCDEProductGroup"));
    QFormLayout* form = NewGroup(this, QStringLiteral("Product Group"));
    GroupNameEdit = new QLineEdit(this);
    GroupNameEdit->setObjectName(QStringLiteral("GroupNameEdit"));
    GroupNameEdit->setMaxLength(255);
    form->addRow(QStringLiteral("&Group Name:"), GroupNameEdit);
    setFixedHeight(sizeHint().height());
    // TFrameCDEItem answers this message by relabelling its number field, which also changes the
    // name in its blank-field message.
    Broadcast(QStringLiteral("SETNUMBERCAPTION"), QStringLiteral("&Code:"));
    GroupNameEdit->setText(Property(object, "GroupName")->GetAsString());
}

bool TFrameCDEProductGroup::Validate()
{
    // Spaces alone do not count as a name.
    if (GroupNameEdit->text().trimmed().isEmpty()) {
        GroupNameEdit->setFocus();
        throw EValidationException(BlankText(QStringLiteral("Group Name")));
    }
    return true;
}

bool TFrameCDEProductGroup::Save()
{
    Property(EditableObject(), "GroupName")->SetValue(GroupNameEdit->text());
    return true;
}

// ---------------------------------------------------------------- branch frames

TFrameBranchItem::TFrameBranchItem(QWidget* owner, TEzAggregableObject* object, IItemWindow* window, const char* editName,
                                   const QString& caption, const QString& property, const QString& sourceClass,
                                   const QString& sourceLink)
    : TObjectEditFRame(owner, object, window), FProperty(property), FSourceLink(sourceLink),
      FSource(TEzAggregableObject::Create(Manage()->DataProvider(), sourceClass))
{
    QFormLayout* form = NewGroup(this, QStringLiteral("Branch Information"));
    Edit = new QLineEdit(this);
    Edit->setObjectName(QString::fromLatin1(editName));
    form->addRow(caption, Edit);
    setFixedHeight(sizeHint().height());
    // The registration decides which property this edit shows: Description for the branch service,
    // WarehouseLocation for the branch part. Save writes back to the same property.
    Edit->setText(object->GetPropertyByName(property)->GetAsString());
}

// Defined here, where the type FSource points to is complete, as unique_ptr needs that to delete
// the object.
TFrameBranchItem::~TFrameBranchItem() = default;

void TFrameBranchItem::HandleMessage(const QString& name, TMessageParams& params)
{
    // An empty text unbinds the source, and Save then leaves the stored link alone. A text of "42"
    // binds it to ID 42, which Save writes into the link.
    if (name == QLatin1String("REFRESHPARENTIDFORBRANCH"))
        FSource->SetObjectID(params.Text1.isEmpty() ? Variant::Null() : Variant(params.Text1.toInt()));
}

bool TFrameBranchItem::Save()
{
    EditableObject()->GetPropertyByName(FProperty)->SetValue(Edit->text().trimmed());
    // No host supplies the source item yet: a stored link stays as it is rather than
    // being blanked by an unbound source.
    const Variant source = FSource->GetObjectID();
    if (!source.IsEmptyOrNull())
        EditableObject()->GetPropertyByName(FSourceLink)->GetAsObject()->SetLinkedObjectID(source);
    return true;
}

// ---------------------------------------------------------------- registry

void RegisterItemFrames()
{
    // Registering the performer frames here means that one call covers both sets.
    RegisterPerformerFrames();
    // The string is the registry key, so its spelling has to stay the same for callers that ask
    // for the frame by name.
    FrameRegistry::Register(QStringLiteral("TFrameCDEMeasurebleItem"),
                            [](QWidget* owner, TEzAggregableObject* object, IItemWindow* window) {
                                return new TFrameCDEMeasurebleItem(owner, object, window);
                            });
    FrameRegistry::Register(QStringLiteral("TFrameCDEItem"), [](QWidget* owner, TEzAggregableObject* object, IItemWindow* window) {
        return new TFrameCDEItem(owner, object, window);
    });
    FrameRegistry::Register(QStringLiteral("TFrameCDEProductGroup"),
                            [](QWidget* owner, TEzAggregableObject* object, IItemWindow* window) {
                                return new TFrameCDEProductGroup(owner, object, window);
                            });
    FrameRegistry::Register(QStringLiteral("TFrameCDEBranchServiceItem"),
                            [](QWidget* owner, TEzAggregableObject* object, IItemWindow* window) {
                                // The two branch frames differ only in these arguments and the
                                // object name. Here the text goes to Description, and the link
                                // SourceServiceItem is fed by a source object of class
                                // CDEServiceItem.
                                auto* frame = new TFrameBranchItem(owner, object, window, "Description", QStringLiteral("Description:"),
                                                                   QStringLiteral("Description"), QStringLiteral("CDEServiceItem"),
                                                                   QStringLiteral("SourceServiceItem"));
                                frame->setObjectName(QStringLiteral("FrameCDEBranchServiceItem"));
                                return frame;
                            });
    FrameRegistry::Register(QStringLiteral("TFrameCDEBranchInventoryItem"),
                            [](QWidget* owner, TEzAggregableObject* object, IItemWindow* window) {
                                // The same class again, with WarehouseLocation as its text and
                                // SourceInventoryItem as its link.
                                auto* frame = new TFrameBranchItem(owner, object, window, "WareHouseLocation",
                                                                   QStringLiteral("&Warehouse Location:"),
                                                                   QStringLiteral("WarehouseLocation"),
                                                                   QStringLiteral("CDEInventoryItem"),
                                                                   QStringLiteral("SourceInventoryItem"));
                                frame->setObjectName(QStringLiteral("FrameCDEBranchInventoryItem"));
                                return frame;
                            });
}
