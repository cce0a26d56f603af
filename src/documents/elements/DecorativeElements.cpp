/*
 * Implements the concrete controls and moves values between them and their elements. ShowValue
 * carries the value to the control; a change in the control runs a guarded handler that reaches
 * StoreOwnValue, which writes it back. Text, money, integer and date controls then notify the
 * element's dependents. The money, integer, date and object controls block signals while showing;
 * the text control does not, so a text it shows comes back through the store path. Handlers
 * capture this while widgets belong to their Qt parents, so Unhook has to run before an element
 * goes whose widget stays.
 */
#include "documents/elements/DecorativeElements.h"

#include "controls/combos/EZButtonEdit.h"
#include "controls/combos/frmEZCollectionLookup.h"
#include "documents/model/DocumentExpressionProperty.h"
#include "documents/model/DocumentObjectProperty.h"
#include "documents/model/DocumentSimpleProperty.h"
#include "documents/elements/DocumentStaticTextElement.h"
#include "documents/elements/DocumentValidatorElement.h"
#include "documents/elements/ElementFrame.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "platform/core/DateTime.h"
#include "platform/ui/widgets/BalloonHint.h"
#include "platform/ui/widgets/CurrencyEdit.h"
#include "platform/ui/widgets/DateEdit.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/widgets/TemplateColor.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <limits>

namespace {

// Two missing IDs count as the same and one missing ID as different, so null against null is true
// and null against 5 is false. Equals is reached only with two real values.
bool SameID(const Variant& a, const Variant& b)
{
    if (a.IsEmptyOrNull() || b.IsEmptyOrNull())
        return a.IsEmptyOrNull() == b.IsEmptyOrNull();
    return a.Equals(b);
}

void SetBaseColor(QWidget* control, quint32 color)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, lw::ui::TemplateColor(color));
    control->setPalette(palette);
}

}  // namespace

// The panel is no label, so IsWindowed is true and sub-elements can be placed in it.
void TDivDecorativeElement::CreateControls()
{
    SetControl(MakeFlatPanel(Container(), lw::ui::clWindow));
}

// Static text ---------------------------------------------------------------

void TStaticTextDecorativeElement::CreateControls()
{
    SetControl(new QLabel(Container()));
}

// The base call comes first to place the label; colour, font and caption are then set anew each
// time. The caption set here replaces a value shown earlier, until ShowValue runs again.
void TStaticTextDecorativeElement::Realign()
{
    TDecorativeElement::Realign();
    auto* text = static_cast<TDocumentStaticTextElement*>(Element());
    auto* label = static_cast<QLabel*>(Control());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, lw::ui::TemplateColor(quint32(text->Color())));
    label->setPalette(palette);
    QFont font(QStringLiteral("Verdana"));
    // The sign of the height is dropped, so -13 and 13 both give 13 pixels. Zero keeps the font's
    // default size, as setPixelSize needs a positive number.
    if (text->Height() != 0)
        font.setPixelSize(std::abs(text->Height()));
    font.setBold(true);
    label->setFont(font);
    label->setText(text->Caption());
}

void TStaticTextDecorativeElement::ShowValue()
{
    if (TEzPropertyValue* value = Element()->GetValue())
        static_cast<QLabel*>(Control())->setText(value->GetAsString());
}

// Property controls -----------------------------------------------------------

void TPropertyDecorativeElement::MakeFrame(bool always)
{
    const bool underHeader = dynamic_cast<THeaderDecorativeElement*>(Parent()) != nullptr;
    const bool underFooter = dynamic_cast<TFooterDecorativeElement*>(Parent()) != nullptr;
    if (underHeader)
        SetFrame(std::make_unique<THeaderElementFrame>(Container()));
    else if (underFooter || always)
        SetFrame(std::make_unique<TFooterElementFrame>(Container()));
}

// A frame has to be set before this call, as the control is put into the frame that exists now.
void TPropertyDecorativeElement::Adopt(QWidget* control)
{
    SetControl(control);
    if (Frame())
        Frame()->PlaceControl(control);
}

// Text ----------------------------------------------------------------------

bool TTextDecorativeElement::IsExpression() const
{
    return dynamic_cast<TDocumentExpressionProperty*>(Element()) != nullptr;
}

// Only a simple property can be typed into; for other elements, computed ones among them, the edit
// is read-only. A maximum length of 0 means no limit.
void TTextDecorativeElement::CreateControls()
{
    MakeFrame(false);
    auto* simple = dynamic_cast<TDocumentSimpleProperty*>(Element());
    if (simple && simple->MultiLine()) {
        FMemo = new QPlainTextEdit(Container());
        // QPlainTextEdit has no length limit of its own, so the limit is kept here and applied in
        // TextChanged.
        FMaxLength = simple->MaxLength();
        Hook(QObject::connect(FMemo, &QPlainTextEdit::textChanged, FMemo, [this]() { Guard([this]() { TextChanged(); }); }));
        Adopt(FMemo);
        return;
    }
    FEdit = new QLineEdit(Container());
    if (simple && simple->MaxLength() != 0)
        FEdit->setMaxLength(simple->MaxLength());
    FEdit->setReadOnly(!simple);
    Hook(QObject::connect(FEdit, &QLineEdit::textChanged, FEdit, [this]() { Guard([this]() { TextChanged(); }); }));
    Hook(QObject::connect(FEdit, &QLineEdit::editingFinished, FEdit, [this]() { Guard([this]() { RefuseText(); }); }));
    Adopt(FEdit);
}

// Runs when the edit is left. After "12a" is typed into a number field and then replaced by the
// text of the kept value, FRefused still holds "12a"; comparing it with the present text prevents
// a false message.
void TTextDecorativeElement::RefuseText()
{
    if (FRefused.isEmpty() || Text() != FRefused)
        return;
    const QString text = FRefused;
    // Cleared before the message appears, because the box takes the focus and may finish the
    // editing again; the second call then returns at once.
    FRefused.clear();
    ShowValue();   // the value kept
    lw::ui::MessageBox::NotANumber(text);
}

QString TTextDecorativeElement::Text() const
{
    return FMemo ? FMemo->toPlainText() : FEdit->text();
}

void TTextDecorativeElement::TextChanged()
{
    // With a limit of 10, a text of 12 characters is cut to 10, and the nested call made by
    // setPlainText stores it. The outer call only puts the cursor back at the end and returns, so
    // the value is not stored twice.
    if (FMemo && FMaxLength > 0 && FMemo->toPlainText().size() > FMaxLength) {
        FMemo->setPlainText(FMemo->toPlainText().left(FMaxLength));   // comes back here once
        FMemo->moveCursor(QTextCursor::End);
        return;
    }
    if (IsExpression()) {
        // A shown total feeds the totals over it (a Sum over computed line amounts).
        Element()->NotifyDependents(0);
        return;
    }
    StoreValue();
}

void TTextDecorativeElement::SetColor(quint32 color)
{
    SetBaseColor(Control(), color);
}

void TTextDecorativeElement::ShowValue()
{
    TEzPropertyValue* value = Element()->GetValue();
    if (!value)
        return;
    // An empty value leaves FNumeric as it was, so a number field that has been cleared still
    // reads its next text as a number.
    if (value->GetValue().IsNumeric())
        FNumeric = true;
    else if (!value->GetValue().IsEmptyOrNull())
        FNumeric = false;
    const QString text = IsExpression() ? static_cast<TDocumentExpressionProperty*>(Element())->ShownText()
                                        : value->GetAsString();
    // Equal text is left alone: setting it again would move the cursor while the user types, and
    // in the memo it would signal another change.
    if (text != Text()) {
        if (FMemo)
            FMemo->setPlainText(text);
        else
            FEdit->setText(text);
    }
    ShowMark(Control(), value);
}

// Tries three cases in order: text equal to the value's own text keeps the value and its type, a
// number field parses what was typed, and other text is stored as text. A memo is never parsed.
void TTextDecorativeElement::StoreOwnValue()
{
    // A computed value is never written from what it shows.
    if (IsExpression())
        return;
    TEzPropertyValue* value = Element()->GetValue();
    if (!value)
        return;
    // The shown text of a value that is no text ("$2.00") stands for the value itself:
    // stored back as text it would no longer be a number.
    const QString text = Text();
    if (text == value->GetAsString()) {
        value->SetValue(value->GetValue());
    } else if (FNumeric && !FMemo) {
        const QString trimmed = text.trimmed();
        bool number = true;
        double typed = 0;
        if (!trimmed.isEmpty()) {
            // The C locale is tried first, so "2.5" is 2.5 under any user locale; the user's own
            // locale is tried only when that fails.
            typed = QLocale::c().toDouble(trimmed, &number);
            if (!number)
                typed = QLocale().toDouble(trimmed, &number);
        }
        // Returning here leaves the value as it was and the dependents unnotified, while the typed
        // text stays in the edit until RefuseText runs.
        if (!number) {
            FRefused = text;   // refused when the edit is left, never at the save
            return;
        }
        FRefused.clear();
        // Blank text in a number field is stored as null and not as 0.
        value->SetValue(trimmed.isEmpty() ? Variant::Null() : Variant(typed));
    } else {
        value->SetAsString(text);
    }
    Element()->NotifyDependents(0);
}

// Money ---------------------------------------------------------------------

void TCurrencyDecorativeElement::CreateControls()
{
    FEdit = new lw::ui::CurrencyEdit(Container());
    Hook(QObject::connect(FEdit, &lw::ui::CurrencyEdit::ValueChanged, FEdit,
                          [this]() { Guard([this]() { StoreValue(); }); }));
    Adopt(FEdit);
}

void TCurrencyDecorativeElement::ShowValue()
{
    TEzPropertyValue* value = Element()->GetValue();
    if (!value)
        return;
    // Without the blocker, setting the amount would signal ValueChanged and store the value that
    // is only being shown.
    const QSignalBlocker blocker(FEdit);
    FEdit->SetValue(value->Value().IsEmptyOrNull() ? Currency() : value->Value().ToCurrency());
    ShowMark(FEdit, value);
}

void TCurrencyDecorativeElement::StoreOwnValue()
{
    TEzPropertyValue* value = Element()->GetValue();
    if (!value)
        return;
    const Currency amount = FEdit->Value();
    // Zero and no amount are one state in this control: null is shown as a zero amount, and a zero
    // amount is stored as null.
    value->SetValue(amount != Currency() ? Variant(amount) : Variant::Null());
    Element()->NotifyDependents(0);
}

// Integer -------------------------------------------------------------------

void TSpinDecorativeElement::CreateControls()
{
    FSpin = new QSpinBox(Container());
    FSpin->setRange(0, std::numeric_limits<int>::max());
    // The edit's own signal: a cleared spin box reports no change of its value.
    if (auto* edit = FSpin->findChild<QLineEdit*>())
        Hook(QObject::connect(edit, &QLineEdit::textChanged, FSpin, [this]() { Guard([this]() { StoreValue(); }); }));
    Adopt(FSpin);
}

void TSpinDecorativeElement::ShowValue()
{
    TEzPropertyValue* value = Element()->GetValue();
    if (!value)
        return;
    const QSignalBlocker blocker(FSpin);
    // Blocking the spin box does not silence its inner edit, which is a separate object and the
    // one the store handler listens to.
    const QSignalBlocker editBlocker(FSpin->findChild<QLineEdit*>());
    FSpin->setValue(value->Value().IsEmptyOrNull() ? 0 : value->Value().ToInt());
    ShowMark(FSpin, value);
}

void TSpinDecorativeElement::StoreOwnValue()
{
    TEzPropertyValue* value = Element()->GetValue();
    if (!value)
        return;
    // A cleared edit is stored as 0, whatever number the spin box held before. Unlike the money
    // control, this one stores zero as a number.
    value->SetValue(FSpin->cleanText().trimmed().isEmpty() ? 0 : FSpin->value());
    Element()->NotifyDependents(0);
}

// Date ----------------------------------------------------------------------

void TDateDecorativeElement::CreateControls()
{
    MakeFrame(true);
    FEdit = new lw::ui::DateEdit(Container());
    // Set before the handler is connected, so the starting date is not stored as if the user had
    // chosen it.
    FEdit->SetValue(lw::Today());
    Hook(QObject::connect(FEdit, &lw::ui::DateEdit::dateChanged, FEdit, [this]() { Guard([this]() { StoreValue(); }); }));
    Adopt(FEdit);
}

void TDateDecorativeElement::ShowValue()
{
    TEzPropertyValue* value = Element()->GetValue();
    if (!value)
        return;
    const QSignalBlocker blocker(FEdit);
    FEdit->SetValue(value->Value().IsEmptyOrNull() ? lw::TDateTime(0) : value->Value().ToDate());
    ShowMark(FEdit, value);
}

void TDateDecorativeElement::StoreOwnValue()
{
    TEzPropertyValue* value = Element()->GetValue();
    const lw::TDateTime date = FEdit->Value();
    // Zero stands for no date, which is also what ShowValue sets for an empty value. Storing then
    // leaves the element's value untouched instead of writing day zero.
    if (!value || date == 0)
        return;
    value->SetValue(Variant::FromDate(date));
    Element()->NotifyDependents(0);
}

// Object --------------------------------------------------------------------

void TObjectDecorativeElement::CreateControls()
{
    MakeFrame(false);
    FEdit = new TEZButtonEdit(Container());
    FEdit->SetOnObjSelect([this](TCustomEZButtonEdit*) {
        Guard([this]() {
            // Stored first, so FOnChosen finds the new object already in the element; if storing
            // throws, FOnChosen is not called.
            StoreValue();
            if (FOnChosen)
                FOnChosen();
        });
    });
    FEdit->SetOnBeforeDropDown([this](TCustomEZButtonEdit*, Variant&) { Guard([this]() { PrepareLookup(); }); });
    Adopt(FEdit);
}

// The edit's two callbacks are plain functions and not Qt connections, so the base Unhook does not
// reach them and they are emptied here.
void TObjectDecorativeElement::Unhook()
{
    if (FEdit) {
        FEdit->SetOnObjSelect(nullptr);
        FEdit->SetOnBeforeDropDown(nullptr);
    }
    FOnChosen = nullptr;
    TPropertyDecorativeElement::Unhook();
}

// Runs before each drop-down, so the list uses the property's source collection as it is at that
// moment.
void TObjectDecorativeElement::PrepareLookup()
{
    auto* property = static_cast<TDocumentObjectProperty*>(Element());
    FEdit->SetCollection(property->GetSourceCollection());
    FEdit->SetShowAsTree(property->HierarchicalObjectCollection());
}

void TObjectDecorativeElement::ShowValue()
{
    const QSignalBlocker blocker(FEdit);
    if (QLineEdit* edit = FEdit->lineEdit())
        edit->setReadOnly(true);
    TEzPropertyValue* value = Element()->GetValue();
    if (value) {
        FEdit->SetSelectedObject(value->GetAsObject());
        ShowMark(FEdit, value);
    }
    // Remembers the ID of what is now shown, for StoreOwnValue to compare with. It is taken from
    // the edit, so it is also right when there was no value to show.
    TEzAggregableObject* shown = FEdit->SelectedObject();
    FShownID = shown ? shown->GetObjectID() : Variant::Null();
}

void TObjectDecorativeElement::StoreOwnValue()
{
    if (!Element()->GetValue())
        return;
    TEzAggregableObject* selected = FEdit->SelectedObject();
    static_cast<TDocumentObjectProperty*>(Element())->SelectObject(selected);
    // Compared by ID and not by pointer, so another instance of the same object is no change. With
    // 5 shown, choosing 7 sets the flag; choosing 5 again does not clear it, which is left to
    // DisplayValue.
    if (!SameID(selected ? selected->GetObjectID() : Variant::Null(), FShownID))
        SetObjectChanged(true);
}

// Validator -------------------------------------------------------------------

void TValidatorDecorativeElement::CreateControls()
{
    // SetControl is not called for the balloon, so placing and aligning find no widget and do
    // nothing for this element.
    FBalloon = new lw::ui::BalloonHint(Container());
}

void TValidatorDecorativeElement::ShowValue()
{
    if (!FBalloon)
        return;
    auto* validator = static_cast<TDocumentValidatorElement*>(Element());
    // A kind of 0 means there is no message, and a balloon still showing from an earlier check is
    // then withdrawn.
    if (validator->MessageKind() != 0)
        FBalloon->ShowBalloon(validator->MessageKind(), validator->MessageTitle(), validator->MessageText(), 5000);
    else
        FBalloon->Cancel();
}
