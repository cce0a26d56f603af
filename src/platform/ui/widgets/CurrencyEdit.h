#pragma once

#include "platform/core/Currency.h"

#include <QLineEdit>

#include <optional>

namespace lw::ui {

// A money edit: keeps the value with four decimals and shows it with two
// (all four while it has the focus, so nothing typed is lost).
class CurrencyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CurrencyEdit(QWidget* parent = nullptr);

    // The value typed so far, also before the edit is left (when it takes the text).
    Currency Value() const;
    void SetValue(Currency value);

signals:
    void ValueChanged(lw::Currency value);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The value of a text typed and not taken yet; none while the text is the one shown
    // or no number.
    std::optional<Currency> TypedValue() const;
    void TakeText();
    void ShowValue();
    Currency FValue;
    QString FShownText;
};

}  // namespace lw::ui
