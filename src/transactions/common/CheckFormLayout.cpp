/*
 * Lays out a dialog as a column with a titled grid of labelled fields, all owned by the dialog
 * through Qt parents.
 */
#include "transactions/common/CheckFormLayout.h"

#include <QBoxLayout>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

TCheckFormGrid::TCheckFormGrid(QDialog* dialog, const QString& title)
{
    // The fixed heights of the editors leave little room: tight margins.
    Layout = new QVBoxLayout(dialog);
    Layout->setContentsMargins(6, 4, 6, 6);
    Layout->setSpacing(4);
    Group = new QGroupBox(title, dialog);
    Grid = new QGridLayout(Group);
    Grid->setContentsMargins(6, 4, 6, 4);
    Grid->setVerticalSpacing(3);
}

QLabel* TCheckFormGrid::Label(const QString& text, QWidget* buddy, int row, int column) const
{
    auto* l = new QLabel(text, Group);
    // The buddy lets the label's & shortcut move the focus to its field; a null buddy leaves a
    // plain caption.
    l->setBuddy(buddy);
    Grid->addWidget(l, row, column);
    return l;
}

QLabel* TCheckFormGrid::Field(QWidget* field, const char* name, const QString& label, int row, int column, int rowSpan, int columnSpan) const
{
    field->setObjectName(QLatin1String(name));
    // The label takes the cell to the left, so column must be at least 1.
    QLabel* l = Label(label, field, row, column - 1);
    Grid->addWidget(field, row, column, rowSpan, columnSpan);
    return l;
}
