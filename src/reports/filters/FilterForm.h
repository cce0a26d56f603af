#pragma once

// What the filter dialogs are built from: a group of captioned rows above the filter
// buttons, the restored state and filled lookups, and the chosen person's kind.

#include "platform/core/Currency.h"
#include "platform/core/Variant.h"

#include <QLatin1String>
#include <QString>
#include <optional>

class QCheckBox;
class QDialog;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;
class TEZComboBoxEx;
namespace lw::ui {
class CurrencyEdit;
}

// The button row: "&Set Filter" (default), "&Remove Filter" and the cancel button, which
// rejects the dialog.
QHBoxLayout* MakeFilterButtons(QDialog* dialog, const QString& cancelCaption, QPushButton*& setFilter, QPushButton*& removeFilter,
                               QPushButton*& cancel);

// The amount an amount edit holds for "no amount condition".
lw::Currency NoAmountCondition();

// A filter dialog's titled group of rows, each a control under its caption.
class TFilterForm {
public:
    // Names and captions the dialog (a title bar with only its close button) and makes
    // the group.
    TFilterForm(QDialog* dialog, const char* name, const QString& caption, const QString& title);

    // A new control named name, in a row of its own with caption as its buddy label.
    template <class T>
    T* Field(const char* name, const QString& caption)
    {
        T* field = new T(Group());
        field->setObjectName(QLatin1String(name));
        AddRow(caption, field);
        return field;
    }
    // The debit and credit amount rows (the debit at most 10 characters), both starting
    // at no amount condition.
    void AmountFields(const QString& debitCaption, const QString& creditCaption, lw::ui::CurrencyEdit*& debit,
                      lw::ui::CurrencyEdit*& credit);
    // A check box in a row of its own, under the fields.
    QCheckBox* Check(const char* name, const QString& caption);
    // The caption's label of a field.
    QLabel* LabelOf(QWidget* field) const;
    // The dialog's layout: the group above the button row (Cancel captioned "Cancel").
    void Finish(QPushButton*& setFilter, QPushButton*& removeFilter, QPushButton*& cancel);

private:
    QWidget* Group() const;
    void AddRow(const QString& caption, QWidget* field);

    QDialog* FDialog;
    QGroupBox* FGroup = nullptr;
    QFormLayout* FForm = nullptr;
};

// Restores the dialog's stored state, then gives the account, person and source lookups
// (each with a blank first item) their collections.
void PrepareFilterLookups(QDialog* dialog, TEZComboBoxEx* account, TEZComboBoxEx* person, TEZComboBoxEx* source);

// The kind of the person chosen in combo ("V", "C", "E", "O" or Null); nothing when no
// person object with a class name is chosen.
std::optional<Variant> ChosenPersonType(const TEZComboBoxEx* combo);
