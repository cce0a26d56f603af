#include "platform/ui/widgets/CurrencyEdit.h"

#include "platform/core/Format.h"

#include <QRegularExpressionValidator>

namespace lw::ui {

CurrencyEdit::CurrencyEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9,]*(\\.[0-9]{0,4})?")), this));
    connect(this, &QLineEdit::editingFinished, this, &CurrencyEdit::TakeText);
    ShowValue();
}

Currency CurrencyEdit::Value() const
{
    // Typed and not taken yet (that is when the edit is left): a save reads it before.
    return TypedValue().value_or(FValue);
}

std::optional<Currency> CurrencyEdit::TypedValue() const
{
    const QString text = this->text().trimmed();
    if (text == FShownText)
        return std::nullopt;   // what we show (maybe rounded to cents) is no new value
    if (text.isEmpty() || text == QLatin1String("-"))
        return Currency();
    // Read as every money text is, so "9,5" typed in a German locale is 9.50, not dropped.
    return ParseMoney(text);
}

void CurrencyEdit::SetValue(Currency value)
{
    const bool changed = value != FValue;
    FValue = value;
    ShowValue();
    if (changed)
        emit ValueChanged(value);
}

void CurrencyEdit::TakeText()
{
    if (this->text().trimmed() == FShownText)
        return;
    if (const std::optional<Currency> value = TypedValue())
        SetValue(*value);
    else
        ShowValue();   // not a number: the previous value stays
}

void CurrencyEdit::ShowValue()
{
    FShownText = hasFocus() ? FValue.ToString() : FValue.ToFixed(2);
    // A text selected whole stays selected in its new form: typing still replaces it.
    const bool whole = hasSelectedText() && selectedText() == text();
    setText(FShownText);
    if (whole)
        selectAll();
}

void CurrencyEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    ShowValue();
}

void CurrencyEdit::focusOutEvent(QFocusEvent* event)
{
    TakeText();
    QLineEdit::focusOutEvent(event);
    ShowValue();
}

}  // namespace lw::ui
