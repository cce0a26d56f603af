#pragma once

#include "documents/elements/DecorativeElement.h"
#include "platform/core/Variant.h"
#include "platform/ui/widgets/BalloonHint.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class TDocumentDetailsDecorativeElement;
class TEZButtonEdit;
namespace lw::ui {
class CurrencyEdit;
class DateEdit;
}  // namespace lw::ui

// The decorative elements of the document's element kinds. Each is made by
// its constructor and CreateControls (see TDocumentDecorator::DecorateElement).

// A container: a flat clWindow panel.
class TDivDecorativeElement : public TDecorativeElement {
public:
    using TDecorativeElement::TDecorativeElement;
    void CreateControls() override;
};

class THeaderDecorativeElement : public TDivDecorativeElement {
public:
    using TDivDecorativeElement::TDivDecorativeElement;
};

class TFooterDecorativeElement : public TDivDecorativeElement {
public:
    using TDivDecorativeElement::TDivDecorativeElement;
};

// A fixed caption in its template colour and pixel height, "Verdana" bold.
class TStaticTextDecorativeElement : public TDecorativeElement {
public:
    using TDecorativeElement::TDecorativeElement;
    void CreateControls() override;
    void Realign() override;

protected:
    void ShowValue() override;
};

// A property control with the caption frame its parent asks for.
class TPropertyDecorativeElement : public TDecorativeElement {
public:
    using TDecorativeElement::TDecorativeElement;

protected:
    // Header frame under a header, footer frame under a footer (or anywhere but a header when always).
    void MakeFrame(bool always);
    // Places the control in the frame, or in the container without one.
    void Adopt(QWidget* control);
};

// Text: a line edit (a plain-text edit when multi-line), read-only for a
// computed value, which it shows but never stores. Over a number (a line's
// quantity) it edits a number: what is typed is stored as one, and a text that
// is no number is not stored but refused with a message when the edit is left.
class TTextDecorativeElement : public TPropertyDecorativeElement {
public:
    using TPropertyDecorativeElement::TPropertyDecorativeElement;
    void CreateControls() override;
    void SetColor(quint32 color) override;
    QString Text() const;

protected:
    void ShowValue() override;
    void StoreOwnValue() override;

private:
    bool IsExpression() const;
    void TextChanged();
    void RefuseText();
    QLineEdit* FEdit = nullptr;
    QPlainTextEdit* FMemo = nullptr;
    int FMaxLength = 0;
    bool FNumeric = false;   // the edited value was seen to be a number
    QString FRefused;        // typed, not a number, not stored
};

// Money: empty and Null show 0; 0 stores Null.
class TCurrencyDecorativeElement : public TPropertyDecorativeElement {
public:
    using TPropertyDecorativeElement::TPropertyDecorativeElement;
    void CreateControls() override;

protected:
    void ShowValue() override;
    void StoreOwnValue() override;

private:
    lw::ui::CurrencyEdit* FEdit = nullptr;
};

// A whole number from 0 to 2147483647; Null shows 0, an empty edit stores 0.
class TSpinDecorativeElement : public TPropertyDecorativeElement {
public:
    using TPropertyDecorativeElement::TPropertyDecorativeElement;
    void CreateControls() override;

protected:
    void ShowValue() override;
    void StoreOwnValue() override;

private:
    QSpinBox* FSpin = nullptr;
};

// A date; Null shows an empty edit, which stores nothing until a date is picked.
class TDateDecorativeElement : public TPropertyDecorativeElement {
public:
    using TPropertyDecorativeElement::TPropertyDecorativeElement;
    void CreateControls() override;

protected:
    void ShowValue() override;
    void StoreOwnValue() override;

private:
    lw::ui::DateEdit* FEdit = nullptr;
};

// A link chosen in the button edit's lookup of the element's source collection.
class TObjectDecorativeElement : public TPropertyDecorativeElement {
public:
    using TPropertyDecorativeElement::TPropertyDecorativeElement;
    void CreateControls() override;
    void Unhook() override;
    void PrepareLookup();
    TEZButtonEdit* Edit() const { return FEdit; }
    // Runs after an object chosen in the edit is stored.
    void SetOnChosen(std::function<void()> handler) { FOnChosen = std::move(handler); }

protected:
    void ShowValue() override;
    void StoreOwnValue() override;

private:
    TEZButtonEdit* FEdit = nullptr;
    Variant FShownID;
    std::function<void()> FOnChosen;
};

// The validation message of its property as a balloon over the property's control.
class TValidatorDecorativeElement : public TDecorativeElement {
public:
    using TDecorativeElement::TDecorativeElement;
    void CreateControls() override;
    lw::ui::BalloonHint* Balloon() const { return FBalloon; }

protected:
    void ShowValue() override;

private:
    QPointer<lw::ui::BalloonHint> FBalloon;
};
