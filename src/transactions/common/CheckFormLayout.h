#pragma once

// The frame the check editors share (Write Check, Receive Payments): a tightly spaced
// column whose information group is a grid of labelled fields.

#include <QString>

class QDialog;
class QGridLayout;
class QGroupBox;
class QLabel;
class QVBoxLayout;
class QWidget;

struct TCheckFormGrid {
    // The dialog's column and its information group under that title (not yet in the column).
    TCheckFormGrid(QDialog* dialog, const QString& title);
    // A label for buddy in that cell of the group's grid.
    QLabel* Label(const QString& text, QWidget* buddy, int row, int column) const;
    // The field named name in that cell (and the ones it spans), labelled in the cell on its left.
    QLabel* Field(QWidget* field, const char* name, const QString& label, int row, int column, int rowSpan = 1, int columnSpan = 1) const;

    QVBoxLayout* Layout = nullptr;
    QGroupBox* Group = nullptr;
    QGridLayout* Grid = nullptr;
};

