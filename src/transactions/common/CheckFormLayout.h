#pragma once

// The frame the check editors share (Write Check, Receive Payments): a tightly spaced
// column whose information group is a grid of labelled fields, and a bottom row of
// "&Stay open", OK and Cancel.

#include <QString>

class QBoxLayout;
class QCheckBox;
class QDialog;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

struct TCheckFormGrid {
    // The dialog's column and its information group under that title (not yet in the column).
    TCheckFormGrid(QDialog* dialog, const QString& title);
    // A label for buddy in that cell of the group's grid.
    QLabel* Label(const QString& text, QWidget* buddy, int row, int column) const;

    QVBoxLayout* Layout = nullptr;
    QGroupBox* Group = nullptr;
    QGridLayout* Grid = nullptr;
};

struct TStayOpenButtons {
    QCheckBox* StayOpen = nullptr;
    QPushButton* Ok = nullptr;
    QPushButton* Cancel = nullptr;
};
// Adds the bottom row: "&Stay open" on the left, ok (the default) and cancel on the
// right, wired to accept and reject.
TStayOpenButtons AddStayOpenButtons(QDialog* dialog, QBoxLayout* layout, const QString& ok, const QString& cancel);
