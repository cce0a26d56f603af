/*
 * Shows a class's custom fields on a panel, lets the user enter an object's values in them, and
 * lets the user design the fields in place. SetObject loads the definitions of the object's class
 * and builds a control for each, bound to the matching value record. Edits go straight into those
 * records, while design changes go into the definitions and reach the database when ToggleDesign
 * calls SaveDesign. The controls only report mouse, keys and focus as signals; the panel holds the
 * selection and the drag state and does the moving. The two dialogs return choices that the panel
 * applies.
 */
#include "masterdata/company/CustFields.h"

#include "objmodel/core/EZDataProvider.h"
#include "objmodel/core/EZObject.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/ScopedTransaction.h"
#include "platform/core/Currency.h"
#include "platform/core/Exception.h"
#include "platform/ui/widgets/CurrencyEdit.h"
#include "platform/ui/widgets/DateEdit.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/app/ModalRunner.h"
#include "platform/ui/widgets/NumericEdit.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace L = CustomFieldLayout;

namespace {

// Parallel to TypeLetters by index: the dialog's list is filled from these names, and its current
// index picks the letter that is stored.
const char* const TypeNames[] = {"String", "Date", "Number", "Money"};
const char* const TypeLetters[] = {"S", "D", "N", "M"};

// The property must exist on the object, as the result of the lookup is used without a test.
Variant Get(TEzAggregableObject* object, const char* name)
{
    return object->GetPropertyByName(QString::fromLatin1(name))->GetValue();
}

void Put(TEzAggregableObject* object, const char* name, const Variant& value)
{
    object->GetPropertyByName(QString::fromLatin1(name))->SetValue(value);
}

// A stored value in the field's type: dates and money are kept as numbers.
Variant Typed(const Variant& stored, const QString& type)
{
    // An empty value passes through as it is, and SetValue then leaves the editor untouched.
    if (stored.IsEmptyOrNull())
        return stored;
    try {
        if (type == QLatin1String("D"))
            return Variant::FromDate(stored.ToDouble());
        if (type == QLatin1String("M"))
            return Variant(lw::Currency::FromDouble(stored.ToDouble()));
        if (type == QLatin1String("N"))
            return Variant(stored.ToDouble());
    } catch (const lw::Exception&) {
        return Variant::Null();   // a value of the type the field had before
    }
    // Reached for "S" and for any letter not handled above, so such fields read as text.
    return Variant(stored.ToString());
}

QString Warning()
{
    return QStringLiteral("Warning");
}

}  // namespace

// --- TLabeledControl ---

TLabeledControl::TLabeledControl(QWidget* parent, const QString& caption, const QString& type) : QFrame(parent), FType(type)
{
    setObjectName(QStringLiteral("cf_") + caption);
    FLabel = new QLabel(caption, this);
    if (type == QLatin1String("D")) {
        auto* edit = new lw::ui::DateEdit(this);
        // An empty field shows today, as a picker does; nothing is stored until a date is chosen.
        edit->setDate(QDate::currentDate());
        // Connected after today's date is set, so showing that date does not count as an edit.
        connect(edit, &lw::ui::DateEdit::dateChanged, this, &TLabeledControl::ValueEdited);
        FEditor = edit;
    } else if (type == QLatin1String("M")) {
        auto* edit = new lw::ui::CurrencyEdit(this);
        connect(edit, &lw::ui::CurrencyEdit::ValueChanged, this, &TLabeledControl::ValueEdited);
        FEditor = edit;
    } else if (type == QLatin1String("N")) {
        auto* edit = new lw::ui::NumericEdit(this);
        edit->SetDecimals(4);
        // textEdited fires for typing but not for setText, so filling the field from the program
        // reports nothing.
        connect(edit, &QLineEdit::textEdited, this, &TLabeledControl::ValueEdited);
        FEditor = edit;
    } else {
        auto* edit = new QLineEdit(this);
        connect(edit, &QLineEdit::textEdited, this, &TLabeledControl::ValueEdited);
        FEditor = edit;
    }
    FEditor->setObjectName(QStringLiteral("editor"));
    FEditor->setFocusPolicy(Qt::StrongFocus);
    // Needs the label and the editor to exist, and must come before the resize, which uses the
    // label width measured here.
    SetCaption(caption);
    resize(FLabelWidth + L::EditorWidth, L::ControlHeight);
}

// The extra blank in the measured text is the gap between label and editor. The control keeps its
// total width, so a longer caption takes its room from the editor, down to a width of 0.
void TLabeledControl::SetCaption(const QString& caption)
{
    FLabel->setText(caption);
    FLabelWidth = fontMetrics().horizontalAdvance(caption + QLatin1Char(' '));
    FLabel->setGeometry(0, 0, FLabelWidth, height());
    FEditor->setGeometry(FLabelWidth, 0, std::max(0, width() - FLabelWidth), height());
}

void TLabeledControl::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    FLabel->setGeometry(0, 0, FLabelWidth, height());
    FEditor->setGeometry(FLabelWidth, 0, std::max(0, width() - FLabelWidth), height());
}

// The editor is disabled so that mouse input reaches the frame, which turns it into design
// signals. Mouse tracking is needed for the cursor to change over the borders while no button is
// down, and the focus policy lets the frame itself take the arrow keys. Leaving design mode also
// drops the highlight colours that focusInEvent may have set.
void TLabeledControl::SetDesignMode(bool design)
{
    FDesign = design;
    FEditor->setEnabled(!design);
    setFrameShape(design ? QFrame::Panel : QFrame::NoFrame);
    setFrameShadow(QFrame::Sunken);
    setFocusPolicy(design ? Qt::StrongFocus : Qt::NoFocus);
    setMouseTracking(design);
    setAutoFillBackground(design);
    if (!design)
        setPalette(QPalette());
}

// The editor's class decides the type of the value, with plain text as the remaining case. Blank
// text gives null, which ValueEdited takes as a cleared field; a date editor gives its date in
// every case.
Variant TLabeledControl::Value() const
{
    if (auto* date = qobject_cast<lw::ui::DateEdit*>(FEditor))
        return Variant::FromDate(date->Value());
    if (auto* money = qobject_cast<lw::ui::CurrencyEdit*>(FEditor))
        return money->text().trimmed().isEmpty() ? Variant::Null() : Variant(money->Value());
    if (auto* number = qobject_cast<lw::ui::NumericEdit*>(FEditor))
        return number->text().trimmed().isEmpty() ? Variant::Null() : Variant(number->Value());
    const QString text = static_cast<QLineEdit*>(FEditor)->text();
    return text.isEmpty() ? Variant::Null() : Variant(text);
}

void TLabeledControl::SetValue(const Variant& value)
{
    // An empty value keeps what the constructor showed: today's date in a date field, nothing in
    // the others.
    if (value.IsEmptyOrNull())
        return;
    // Without the block, filling a date or money editor would come back through ValueEdited as if
    // the user had changed it.
    const QSignalBlocker block(FEditor);
    if (auto* date = qobject_cast<lw::ui::DateEdit*>(FEditor))
        date->SetValue(value.ToDate());
    else if (auto* money = qobject_cast<lw::ui::CurrencyEdit*>(FEditor))
        money->SetValue(value.ToCurrency());
    else if (auto* number = qobject_cast<lw::ui::NumericEdit*>(FEditor))
        number->SetValue(value.ToDouble());
    else
        static_cast<QLineEdit*>(FEditor)->setText(value.ToString());
}

void TLabeledControl::mouseMoveEvent(QMouseEvent* event)
{
    if (!FDesign)
        return QFrame::mouseMoveEvent(event);
    // With the left button down this is a drag, and the panel works out the new geometry. The
    // cursor chosen at its start stays.
    if (event->buttons() & Qt::LeftButton) {
        emit DesignMoved(this, event);
        return;
    }
    // Without a button the cursor shows what a press here would start: a sideways or upright
    // resize at a border, or a move when the point is more than 5 pixels inside.
    const QPoint p = event->position().toPoint();
    const int mode = L::ResizeMode(p, size());
    const bool inside = p.x() > 5 && p.y() > 5 && p.x() < width() - 5 && p.y() < height() - 5;
    setCursor(mode == 1 || mode == 2 ? Qt::SizeHorCursor
              : mode == 3 || mode == 4 ? Qt::SizeVerCursor
              : inside                 ? Qt::PointingHandCursor
                                       : Qt::ArrowCursor);
}

// In design mode a press picks the field up and a double click edits its definition.
// Keys go through keyPressEvent, after QWidget's Tab handling; a disabled control
// leaves its input to QWidget, which refuses it.
bool TLabeledControl::event(QEvent* event)
{
    if (FDesign && isEnabled()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            emit DesignPressed(this, static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseButtonDblClick:
            // The parent must be a TCustomFields, the class that creates these controls. EditField
            // works on the panel's selection, which the first press of the double click has set.
            static_cast<TCustomFields*>(parentWidget())->EditField();
            return true;
        default:
            break;
        }
    }
    return QFrame::event(event);
}

void TLabeledControl::keyPressEvent(QKeyEvent* event)
{
    if (FDesign)
        emit DesignKey(this, event);
    else
        QFrame::keyPressEvent(event);
}

void TLabeledControl::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    if (!FDesign)
        return;
    QPalette p = palette();
    // The window colour becomes visible because SetDesignMode turned on the filled background.
    p.setColor(QPalette::Window, p.color(QPalette::Highlight));
    p.setColor(QPalette::WindowText, p.color(QPalette::HighlightedText));
    setPalette(p);
    // The panel keeps its selected index in step with this signal and with its counterpart in
    // focusOutEvent, which clears it.
    emit DesignFocus(this, true);
}

void TLabeledControl::focusOutEvent(QFocusEvent* event)
{
    QFrame::focusOutEvent(event);
    if (!FDesign)
        return;
    setPalette(QPalette());
    emit DesignFocus(this, false);
}

// --- TCustField, TCustFields ---

QString TCustField::Name() const
{
    return Definition->GetPropertyByName(QStringLiteral("FieldName"))->GetAsString();
}

// The match is exact and case-sensitive, and null means that no field has the name. TabOrder uses
// it to get from the names in its dialog back to the fields.
TCustField* TCustFields::Find(const QString& name)
{
    for (TCustField& field : FItems)
        if (field.Name() == name)
            return &field;
    return nullptr;
}

// Deletes the controls, which an entry holds as plain pointers. Definitions and value records are
// left alone, as they belong to the collections they came from.
void TCustFields::Clear()
{
    for (TCustField& field : FItems)
        delete field.Control;
    FItems.clear();
}

// --- TCustomFields ---

TCustomFields::TCustomFields(QWidget* owner) : QGroupBox(QStringLiteral("Custom Fields"), owner)
{
    setObjectName(QStringLiteral("CustomFields"));
    setMinimumSize(360, 120);
    FBottom = new QWidget(this);
    FBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* bottom = new QHBoxLayout(FBottom);
    bottom->setContentsMargins(4, 0, 4, 2);
    FDesignButton = new QPushButton(QStringLiteral("Design"), FBottom);
    FDesignButton->setObjectName(QStringLiteral("btnDesign"));
    bottom->addWidget(FDesignButton);
    bottom->addStretch();
    connect(FDesignButton, &QPushButton::clicked, this, &TCustomFields::ToggleDesign);
    // Stays disabled until SetObject supplies an object, since before that there are no
    // definitions or values to work on.
    setEnabled(false);

    FMenu = new QMenu(this);
    const auto item = [this](const char* text, const QKeySequence& keys, void (TCustomFields::*slot)()) {
        QAction* action = FMenu->addAction(QString::fromLatin1(text));
        action->setShortcut(keys);
        // The shortcut works while the focus is on the panel or a control in it, and only once
        // EnterDesign has added the action to the panel.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    item("Add Field...", QKeySequence(Qt::Key_Insert), &TCustomFields::AddField);
    item("Remove Field", QKeySequence(Qt::CTRL | Qt::Key_D), &TCustomFields::RemoveField);
    FMenu->setDefaultAction(item("Edit Field", QKeySequence(Qt::CTRL | Qt::Key_E), &TCustomFields::EditField));
    FMenu->addSeparator();
    item("Auto Align", QKeySequence(Qt::CTRL | Qt::Key_L), &TCustomFields::AutoAlign);
    item("Tab Order...", QKeySequence(Qt::CTRL | Qt::Key_T), &TCustomFields::TabOrder);
}

TCustomFields::~TCustomFields()
{
    // Deletes the controls while the panel's own members still exist. Left to QWidget's child
    // deletion, they would go after those members.
    FFields.Clear();
}

L::TArea TCustomFields::Area() const
{
    return {size(), 25};
}

// A null object is ignored and the panel keeps what it shows. The provider and class name must be
// set before Load, which looks the definitions up with them.
void TCustomFields::SetObject(TEzAggregableObject* object)
{
    if (!object)
        return;
    FObject = object;
    FProvider = object->Provider();
    FClassName = object->Row()->ClassName();
    Load(false);
    setEnabled(true);
}

// Rebuilds the panel from a newly created class object, not from the definitions that a design
// session has changed. ToggleDesign calls it with reload set, both after the design was given up
// and after it was stored, and the values are then loaded again too.
void TCustomFields::Load(bool reload)
{
    FFields.Clear();
    FSelected = -1;
    FMeta = TEzAggregableObject::Create(FProvider, QStringLiteral("CAEClassDispatch"));
    FMeta->SetObjectID(FProvider->GetClassID(FClassName));
    FDefinitions = FMeta->GetPropertyByName(QStringLiteral("CustomFields"))->GetAsCollection();
    FValues = FObject->GetPropertyByName(QStringLiteral("CustomFieldValues"))->GetAsCollection();
    // An object without an id has not been stored yet, so there are no values of it to load again.
    if (reload && !FObject->GetObjectID().IsEmptyOrNull()) {
        FValues->Load();
    }
    // While this is set ValueEdited returns at once, so filling the controls cannot change or
    // delete value records.
    FFields.SetLoading(true);
    for (int i = 0; i < FDefinitions->GetCount(); ++i) {
        TCustField& field = AddControl(FDefinitions->GetItem(i), QString());
        BindValue(field);
    }
    FFields.SetLoading(false);
    // Qt links tab stops in pairs, so the chain is built by joining each control to the one before
    // it.
    const std::vector<TCustField*> ordered = InTabOrder();
    for (size_t i = 1; i < ordered.size(); ++i)
        setTabOrder(ordered[i - 1]->Control, ordered[i]->Control);
}

// Fields without a tab order count as 10000 and so come after the numbered ones, and the stable
// sort keeps equal ones in list order. With orders 2, none and 0 the result is the third, the
// first and the second field. The pointers lead into the field list, so use them before anything
// is added to it or removed from it.
std::vector<TCustField*> TCustomFields::InTabOrder()
{
    std::vector<TCustField*> ordered;
    for (TCustField& field : FFields.Items())
        ordered.push_back(&field);
    std::stable_sort(ordered.begin(), ordered.end(), [](TCustField* a, TCustField* b) {
        const Variant x = Get(a->Definition, "TabOrder"), y = Get(b->Definition, "TabOrder");
        return (x.IsEmptyOrNull() ? 10000 : x.ToInt()) < (y.IsEmptyOrNull() ? 10000 : y.ToInt());
    });
    return ordered;
}

// The boxes are in the order of the field list. The callers rely on this when they use a layout
// result's index as the index of a field.
QVector<L::TFieldBox> TCustomFields::FieldBoxes()
{
    QVector<L::TFieldBox> boxes;
    for (TCustField& field : FFields.Items())
        boxes.append({field.Control->geometry(), field.Control->LabelWidth()});
    return boxes;
}

// Adds a control for a definition, or replaces the one it has, as EditField needs after a change
// of type. A replacement keeps the old geometry and design mode. An empty type means the one
// stored in the definition, and "S" stands in when that is empty too.
TCustField& TCustomFields::AddControl(TEzAggregableObject* definition, const QString& type)
{
    const QString letter = type.isEmpty() ? definition->GetPropertyByName(QStringLiteral("FieldType"))->GetAsString() : type;
    TCustField* field = nullptr;
    for (TCustField& existing : FFields.Items())
        if (existing.Definition == definition)
            field = &existing;
    QRect bounds;
    bool design = false;
    if (field && field->Control) {
        bounds = field->Control->geometry();
        design = field->Control->DesignMode();
        delete field->Control;
    }
    if (!field) {
        FFields.Items().push_back({definition, nullptr, nullptr});
        field = &FFields.Items().back();
    }
    auto* control = new TLabeledControl(this, definition->GetPropertyByName(QStringLiteral("FieldName"))->GetAsString(),
                                        letter.isEmpty() ? QStringLiteral("S") : letter);
    field->Control = control;
    // Left is where the editor starts, not the frame, so editors stay aligned whatever the
    // caption's length. With Left 120 and a label 45 wide the frame goes to x = 75. WriteLayout
    // stores it the same way.
    const Variant left = Get(definition, "Left");
    if (!left.IsEmptyOrNull()) {
        const int width = Get(definition, "Width").IsEmptyOrNull() ? control->width() : Get(definition, "Width").ToInt();
        const int height = Get(definition, "Height").IsEmptyOrNull() ? L::ControlHeight : Get(definition, "Height").ToInt();
        control->setGeometry(left.ToInt() - control->LabelWidth(), Get(definition, "Top").ToInt(), width, height);
    }
    // The old control's place wins over the stored one, which may be older than the current
    // layout.
    if (bounds.isValid()) {
        control->setGeometry(bounds);
        control->SetDesignMode(design);
    }
    TLabeledControl* raw = control;
    // Looks the field up by its control at the time of the edit. A captured reference or index
    // could be out of date after fields are added or removed.
    connect(control, &TLabeledControl::ValueEdited, this, [this, raw] {
        if (const int i = IndexOf(raw); i >= 0)
            ValueEdited(FFields.Items()[size_t(i)]);
    });
    connect(control, &TLabeledControl::DesignPressed, this, &TCustomFields::Pressed);
    connect(control, &TLabeledControl::DesignMoved, this, &TCustomFields::Moved);
    connect(control, &TLabeledControl::DesignKey, this, &TCustomFields::Key);
    connect(control, &TLabeledControl::DesignFocus, this, [this](TLabeledControl* c, bool focused) {
        FSelected = focused ? IndexOf(c) : -1;
    });
    control->show();
    // Writes the type back, so a new or retyped definition carries the letter its editor was built
    // for.
    Put(definition, "FieldType", control->Type());
    return *field;
}

// Gives -1 for a control that is not in the list, and callers must test for that before indexing.
int TCustomFields::IndexOf(TLabeledControl* control) const
{
    const auto& items = const_cast<TCustFields&>(FFields).Items();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Control == control)
            return int(i);
    return -1;
}

void TCustomFields::BindValue(TCustField& field)
{
    // By the definition's key: names are unique within the class, and no definition is read per value.
    const Variant key = field.Definition->GetObjectID();
    field.ValueRecord = nullptr;
    // Stops at the first record found. A null key matches nothing and leads to a new record below.
    for (int i = 0; i < FValues->GetCount() && !field.ValueRecord && !key.IsEmptyOrNull(); ++i) {
        TEzAggregableObject* record = FValues->GetItem(i);
        if (Get(record, "CustomFieldID").Equals(key))
            field.ValueRecord = record;
    }
    if (!field.ValueRecord) {
        // Gives the field a record linked to its definition and marked with the definition's class
        // name, so that ValueEdited can write to it directly.
        field.ValueRecord = FValues->AddNew();
        field.ValueRecord->GetPropertyByName(QStringLiteral("CustomField"))->GetAsObject()->SetLinkedObjectID(field.Definition->GetObjectID());
        Put(field.ValueRecord, "ClassName", Get(field.Definition, "ClassName"));
    }
    // The control must exist already, since its type decides how the stored value is converted.
    field.Control->SetValue(Typed(Get(field.ValueRecord, "Value"), field.Control->Type()));
}

// A cleared value takes its record out of the object's values (deleted with the object's save).
void TCustomFields::ValueEdited(TCustField& field)
{
    if (FFields.Loading())
        return;
    const Variant value = field.Control->Value();
    if (value.IsEmptyOrNull()) {
        // Delete takes a position, so the record is first searched for by its pointer.
        for (int i = 0; field.ValueRecord && i < FValues->ItemCount(); ++i)
            if (FValues->Item(i) == field.ValueRecord) {
                FValues->Delete(i);
                break;
            }
        // The pointer must not outlive the deleted record. Being null, it makes the next value
        // entered start a new record below.
        field.ValueRecord = nullptr;
        return;
    }
    if (!field.ValueRecord) {
        field.ValueRecord = FValues->AddNew();
        field.ValueRecord->GetPropertyByName(QStringLiteral("CustomField"))->GetAsObject()->SetLinkedObjectID(field.Definition->GetObjectID());
        Put(field.ValueRecord, "ClassName", Get(field.Definition, "ClassName"));
    }
    Put(field.ValueRecord, "Value", value);
}

// Puts the control's geometry into the definition in memory; SaveDesign does the storing. Left is
// the editor's position, while Top, Width and Height are those of the whole control, as AddControl
// expects.
void TCustomFields::WriteLayout(TCustField& field)
{
    TLabeledControl* c = field.Control;
    Put(field.Definition, "Left", c->EditorLeft());
    Put(field.Definition, "Top", c->y());
    Put(field.Definition, "Width", c->width());
    Put(field.Definition, "Height", c->height());
}

// An index outside the list is kept as the selection but moves no focus.
void TCustomFields::Select(int index)
{
    FSelected = index;
    if (index >= 0 && index < int(FFields.Items().size()))
        FFields.Items()[size_t(index)].Control->setFocus();
}

// The lowest tab order wins, and of equal ones the first in the list. Fields without an order are
// passed over, so when none has one the focus stays where it is.
void TCustomFields::FocusFirst()
{
    TCustField* first = nullptr;
    int lowest = 10000;
    for (TCustField& field : FFields.Items()) {
        const Variant order = Get(field.Definition, "TabOrder");
        if (!order.IsEmptyOrNull() && order.ToInt() < lowest) {
            lowest = order.ToInt();
            first = &field;
        }
    }
    // In design mode the editors are disabled, so the frame takes the focus instead.
    if (first)
        (FDesign ? static_cast<QWidget*>(first->Control) : first->Control->Editor())->setFocus();
}

void TCustomFields::EnterDesign()
{
    FDesign = true;
    FDesignButton->setText(QStringLiteral("End Design"));
    // Right clicks are handled in mousePressEvent and Pressed, which open the menu themselves
    // because they also note the position or the selection.
    setContextMenuPolicy(Qt::NoContextMenu);
    // Adding the actions to the panel is what makes their shortcuts work; ToggleDesign takes them
    // off again.
    addActions(FMenu->actions());
    for (TCustField& field : FFields.Items())
        field.Control->SetDesignMode(true);
    FocusFirst();
}

void TCustomFields::ToggleDesign()
{
    if (!FDesign) {
        EnterDesign();
        return;
    }
    // The controls themselves stay in design mode for now. Load replaces them with new ones in
    // normal mode, and after a failed save they are still there to go on with.
    FDesign = false;
    FDesignButton->setText(QStringLiteral("Design"));
    for (QAction* action : FMenu->actions())
        removeAction(action);
    const int answer = lw::ui::MessageBox::Show(Warning(), QStringLiteral("Save changes made with Custom Fields?"), mtWarning,
                                                mbYes | mbNo, std::nullopt, this);
    // Any answer but Yes, closing the box included, gives up the design.
    if (answer != mrYes) {
        Load(true);
        return;
    }
    try {
        SaveDesign();
    } catch (const lw::EAbort&) {
        // An abort passes on to the caller without a message box; other errors are shown below.
        throw;
    } catch (const lw::Exception& e) {
        // Nothing of the design was stored: the panel stays in design mode with its changes.
        lw::ui::MessageBox::Show(Warning(), e.Message(), mtError, mbOK, std::nullopt, this);
        EnterDesign();
        return;
    }
    Load(true);
    // Load has built new controls, so the focus has to be set again.
    FocusFirst();
}

// The layout and tab order of every field, the definitions and the values of removed or
// retyped fields: all stored or none.
void TCustomFields::SaveDesign()
{
    // Worked out from the current boxes, where order[i] is the tab position of field i in the
    // list.
    const QVector<int> order = L::TabOrderByColumn(FieldBoxes());
    for (size_t i = 0; i < FFields.Items().size(); ++i) {
        WriteLayout(FFields.Items()[i]);
        Put(FFields.Items()[i].Definition, "TabOrder", order[int(i)]);
    }
    // The commit comes after the save, so an exception in Save leaves this method before anything
    // is committed.
    ScopedTransaction transaction(*FProvider);
    FDefinitions->Save(0);
    transaction.Commit();
}

void TCustomFields::mousePressEvent(QMouseEvent* event)
{
    // A right click on the free area notes where AddField will put a new field, and then opens the
    // menu.
    if (FDesign && event->button() == Qt::RightButton) {
        SetClickPosition(event->position().toPoint());
        FMenu->popup(event->globalPosition().toPoint());
        return;
    }
    QGroupBox::mousePressEvent(event);
}

// Keeps the position on the grid until the next click on the free area. A right click on a field
// does not change it.
void TCustomFields::SetClickPosition(QPoint position)
{
    FClick = L::Snap(position, Area());
}

void TCustomFields::Pressed(TLabeledControl* control, QMouseEvent* event)
{
    control->setFocus();
    // Set here as well as through the focus signal, because setFocus sends no signal when the
    // control already has the focus.
    FSelected = IndexOf(control);
    if (event->button() == Qt::RightButton) {
        FMenu->popup(event->globalPosition().toPoint());
        return;
    }
    // Kept in global coordinates, since the control moves under the mouse and local ones would
    // shift with it.
    FDragStart = event->globalPosition().toPoint();
    // Fixed at the press for the whole drag, so the mode does not change when the pointer leaves
    // the border.
    FResizeMode = L::ResizeMode(event->position().toPoint(), control->size());
}

void TCustomFields::Moved(TLabeledControl* control, QMouseEvent* event)
{
    const QPoint now = event->globalPosition().toPoint();
    const QPoint movement = now - FDragStart;
    const QRect moved = L::DragStep(control->geometry(), movement, FResizeMode, Area());
    // The starting point stays as it is here, so small movements add up until they make a step.
    // Were Grid 8, a movement of 19 would use up 16 and leave 3 for the next event. Division
    // rounds towards zero, so -19 uses up -16.
    if (moved == control->geometry())
        return;
    // The movement used up in whole steps; the rest counts towards the next one.
    FDragStart += QPoint(movement.x() / L::Grid * L::Grid, movement.y() / L::Grid * L::Grid);
    // Snapping is for moves alone. In a resize it could shift the corner that DragStep has just
    // worked out.
    const QPoint snapped = FResizeMode == 0 ? L::Snap(moved.topLeft(), Area()) : moved.topLeft();
    control->setGeometry(QRect(snapped, moved.size()));
    if (const int i = IndexOf(control); i >= 0)
        WriteLayout(FFields.Items()[size_t(i)]);
}

// Plain arrow keys move the field by one pixel, with Ctrl by one grid step, and with Shift they
// change its size by one pixel. Other keys do nothing here.
void TCustomFields::Key(TLabeledControl* control, QKeyEvent* event)
{
    int dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    default: return;
    }
    QRect r = control->geometry();
    if (event->modifiers() & Qt::ShiftModifier) {
        // Leaves at least 8 pixels for the editor beside the label.
        r.setWidth(std::max(control->LabelWidth() + 8, r.width() + dx));
        r.setHeight(L::ResizedHeight(r.height(), r.height() + dy));
    } else if (event->modifiers() & Qt::ControlModifier) {
        // Snapped first, so a field that was off the grid lands on it after the step.
        r.moveTopLeft(L::Snap(r.topLeft(), Area()));
        r = L::Nudge(r, dx * L::Grid, dy * L::Grid, Area());
    } else {
        r = L::Nudge(r, dx, dy, Area());
    }
    control->setGeometry(r);
    if (const int i = IndexOf(control); i >= 0)
        WriteLayout(FFields.Items()[size_t(i)]);
}

void TCustomFields::AddField()
{
    // Needs a position from an earlier right click on the free area, so the Insert key alone does
    // nothing before that.
    if (!FClick || !FDesign)
        return;
    QStringList names;
    for (TCustField& field : FFields.Items())
        names << field.Name();
    TfrmEditCustField dialog(this, true, names);
    if (lw::ui::ModalRunner::Exec(dialog) != QDialog::Accepted)
        return;
    // The definition joins the collection at once but is stored with SaveDesign; giving up the
    // design loads the definitions anew.
    TEzAggregableObject* definition = FDefinitions->AddNew();
    Put(definition, "FieldName", dialog.FieldName());
    Put(definition, "ClassName", FClassName);
    TCustField& field = AddControl(definition, dialog.TypeLetter());
    // Comes after AddControl, since it fills the control with the value.
    BindValue(field);
    TLabeledControl* c = field.Control;
    // Placed only now, because the label's width is known once the control exists.
    c->setGeometry(L::PlaceNewField(*FClick, c->LabelWidth(), L::EditorWidth, c->height(), Area()));
    c->SetDesignMode(true);
    WriteLayout(field);
    c->setFocus();
    FSelected = IndexOf(c);
}

void TCustomFields::RemoveField()
{
    if (FSelected < 0 || FSelected >= int(FFields.Items().size()))
        return;
    TCustField& field = FFields.Items()[size_t(FSelected)];
    // Quotes within the name are doubled: Owner's is shown as 'Owner''s'.
    const QString quoted = QLatin1Char('\'') + QString(field.Name()).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    const QString text =
        QStringLiteral("Are you sure want delete custom field %1 ?\r\nThis will affect any other forms where field is used!").arg(quoted);
    if (lw::ui::MessageBox::Show(Warning(), text, mtWarning, mbYes | mbNo, std::nullopt, this) != mrYes)
        return;
    // Every object's values of the field go with it; this object's record leaves its values.
    field.Definition->GetPropertyByName(QStringLiteral("Values"))->GetAsCollection()->DeleteAll();
    for (int i = 0; field.ValueRecord && i < FValues->ItemCount(); ++i)
        if (FValues->Item(i) == field.ValueRecord) {
            FValues->Delete(i);
            break;
        }
    // The definition goes after its values, because those were reached through it.
    for (int i = 0; i < FDefinitions->ItemCount(); ++i)
        if (FDefinitions->Item(i) == field.Definition) {
            FDefinitions->Delete(i);
            break;
        }
    delete field.Control;
    FFields.Items().erase(FFields.Items().begin() + FSelected);
    FSelected = -1;
}

void TCustomFields::EditField()
{
    if (FSelected < 0 || FSelected >= int(FFields.Items().size()))
        return;
    TCustField* field = &FFields.Items()[size_t(FSelected)];
    TfrmEditCustField dialog(this, false, {});
    dialog.SetField(field->Name(), field->Control->Type());
    if (lw::ui::ModalRunner::Exec(dialog) != QDialog::Accepted)
        return;
    // A blank or unchanged name leaves the old one in place, and a change of type below still
    // takes effect.
    const QString name = dialog.FieldName().trimmed();
    if (!name.isEmpty() && name != field->Name()) {
        Put(field->Definition, "FieldName", name);
        // The caption is the control's own copy, so it has to be set along with the definition.
        field->Control->SetCaption(name);
    }
    if (dialog.TypeChanged()) {
        // The values of the old type mean nothing in the new one, of any object.
        field->Definition->GetPropertyByName(QStringLiteral("Values"))->GetAsCollection()->DeleteAll();
        for (int i = 0; field->ValueRecord && i < FValues->ItemCount(); ++i)
            if (FValues->Item(i) == field->ValueRecord) {
                FValues->Delete(i);
                break;
            }
        // The record has just been deleted, so the field must let go of it before anything is
        // entered again.
        field->ValueRecord = nullptr;
        const int index = FSelected;
        // Finds the entry by its definition, so the new editor takes the old one's place and
        // geometry.
        AddControl(field->Definition, dialog.TypeLetter());
        field = &FFields.Items()[size_t(index)];
        field->Control->SetDesignMode(true);
        field->Control->setFocus();
    }
}

// The rectangles come back in the order of the boxes. They are written into the definitions too,
// as a layout change by mouse or key is.
void TCustomFields::AutoAlign()
{
    const QVector<QRect> rects = L::AutoAlign(FieldBoxes());
    for (size_t i = 0; i < FFields.Items().size(); ++i) {
        FFields.Items()[i].Control->setGeometry(rects[int(i)]);
        WriteLayout(FFields.Items()[i]);
    }
}

void TCustomFields::TabOrder()
{
    const std::vector<TCustField*> ordered = InTabOrder();
    QStringList names;
    for (TCustField* field : ordered)
        names << field->Name();
    TfrmTabOrder dialog(this, names);
    if (lw::ui::ModalRunner::Exec(dialog) != QDialog::Accepted)
        return;
    const QStringList order = dialog.Order();
    TLabeledControl* previous = nullptr;
    // Numbers the fields from 0 in the dialog's order: for B, A the definitions get B 0 and A 1.
    // Names lead back to the fields, so this relies on them being unique. The tab stops are linked
    // in the same pass and work before anything is stored.
    for (int i = 0; i < order.size(); ++i)
        if (TCustField* field = FFields.Find(order[i])) {
            Put(field->Definition, "TabOrder", i);
            if (previous)
                setTabOrder(previous, field->Control);
            previous = field->Control;
        }
}

// --- TfrmEditCustField ---

TfrmEditCustField::TfrmEditCustField(QWidget* owner, bool adding, const QStringList& existing)
    : QDialog(owner), FAdding(adding), FExisting(existing)
{
    setObjectName(QStringLiteral("frmEditCustField"));
    setWindowTitle(adding ? QStringLiteral("Add Custom Field") : QStringLiteral("Edit Custom Field"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* form = new QFormLayout(this);
    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    form->addRow(QStringLiteral("Field &Name"), edtName);
    cbType = new QComboBox(this);
    cbType->setObjectName(QStringLiteral("cbType"));
    for (const char* name : TypeNames)
        cbType->addItem(QString::fromLatin1(name));
    form->addRow(QStringLiteral("Field &Type"), cbType);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    // The type to compare with in accept. SetField replaces it when an existing field is edited.
    FShownType = cbType->currentText();
}

void TfrmEditCustField::SetField(const QString& name, const QString& type)
{
    edtName->setText(name);
    // An unknown letter matches nothing and leaves the list at its current entry.
    for (int i = 0; i < 4; ++i)
        if (type == QLatin1String(TypeLetters[i]))
            cbType->setCurrentIndex(i);
    // Must follow the selection above, or accept would take the field's own type for a change.
    FShownType = cbType->currentText();
}

QString TfrmEditCustField::FieldName() const
{
    return edtName->text();
}

QString TfrmEditCustField::TypeLetter() const
{
    // With nothing chosen the index is -1, which is raised to 0 and gives "S".
    return QString::fromLatin1(TypeLetters[std::max(0, cbType->currentIndex())]);
}

// Each return before the last line keeps the dialog open, since QDialog::accept closes it. The
// duplicate test runs when adding, and the warning about lost values when editing.
void TfrmEditCustField::accept()
{
    const auto refuse = [this](const char* text) {
        lw::ui::MessageBox::Show(Warning(), QString::fromLatin1(text), mtWarning, mbOK, std::nullopt, this);
        edtName->setFocus();
    };
    if (edtName->text().isEmpty())
        return refuse("You must enter Field Name!");
    if (FAdding && FExisting.contains(edtName->text()))
        return refuse("Field already exists!");
    if (!FAdding && cbType->currentText() != FShownType) {
        if (lw::ui::MessageBox::Show(Warning(),
                                     QStringLiteral("Are you sure want to change custom field type?\r\nAll values of this type will be lost."),
                                     mtConfirmation, mbYes | mbNo, std::nullopt, this)
            != mrYes)
            return;
        // Set only after a Yes. EditField reads it to decide whether to delete the values and
        // replace the control.
        FTypeChanged = true;
    }
    QDialog::accept();
}

// --- TfrmTabOrder ---

TfrmTabOrder::TfrmTabOrder(QWidget* owner, const QStringList& names) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmTabOrder"));
    setWindowTitle(QStringLiteral("Tab order of custom fields"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Custom fields:"), this));
    auto* row = new QHBoxLayout;
    lbFields = new QListWidget(this);
    lbFields->setObjectName(QStringLiteral("lbFields"));
    lbFields->addItems(names);
    // Selecting the first row lets Up and Down work without a click in the list.
    if (!names.isEmpty())
        lbFields->setCurrentRow(0);
    row->addWidget(lbFields);
    auto* moves = new QVBoxLayout;
    auto* up = new QPushButton(QStringLiteral("&Up"), this);
    up->setObjectName(QStringLiteral("btnUp"));
    auto* down = new QPushButton(QStringLiteral("&Down"), this);
    down->setObjectName(QStringLiteral("btnDown"));
    moves->addWidget(up);
    moves->addWidget(down);
    moves->addStretch();
    row->addLayout(moves);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(up, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveSelected(1); });
}

void TfrmTabOrder::MoveSelected(int by)
{
    const int from = lbFields->currentRow();
    const int to = from + by;
    // With no selection the row is -1 and nothing happens, and the same goes for a move past
    // either end.
    if (from < 0 || to < 0 || to >= lbFields->count())
        return;
    // The target row counts in the list without the item, which fits both directions. Moving A
    // down in A, B, C leaves B, C, and inserting at 1 gives B, A, C.
    QListWidgetItem* item = lbFields->takeItem(from);
    lbFields->insertItem(to, item);
    // The selection follows the item, so repeated clicks go on moving the same field.
    lbFields->setCurrentRow(to);
}

// The names from top to bottom as shown. The fields stay unchanged until TCustomFields::TabOrder
// applies this list after OK.
QStringList TfrmTabOrder::Order() const
{
    QStringList names;
    for (int i = 0; i < lbFields->count(); ++i)
        names << lbFields->item(i)->text();
    return names;
}
