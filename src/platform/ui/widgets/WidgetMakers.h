#pragma once

// Small makers for the named controls windows lay out: tests and the error report
// find each control by its objectName.

#include <QAnyStringView>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace lw::ui {

// The widget, named; for chaining: Named(new QTabWidget(this), "pcSettings").
template <class T>
T* Named(T* widget, QAnyStringView name)
{
    widget->setObjectName(name);
    return widget;
}

inline QLineEdit* NewEdit(QWidget* parent, QAnyStringView name)
{
    return Named(new QLineEdit(parent), name);
}

inline QLineEdit* NewEdit(QWidget* parent, QAnyStringView name, int maxLength)
{
    QLineEdit* edit = NewEdit(parent, name);
    edit->setMaxLength(maxLength);
    return edit;
}

// Adds the control as a row of the form under its caption, and answers it.
template <class T>
T* AddRow(QFormLayout* form, const QString& caption, T* control)
{
    form->addRow(caption, control);
    return control;
}

inline QLabel* NewLabel(QWidget* parent, QAnyStringView name, const QString& text)
{
    return Named(new QLabel(text, parent), name);
}

}  // namespace lw::ui
