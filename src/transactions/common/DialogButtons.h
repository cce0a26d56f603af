#pragma once

// The bottom row of the transaction dialogs: OK and Cancel on the right.

#include <QString>

class QBoxLayout;
class QDialog;
class QPushButton;
class QWidget;

struct TDialogButtons {
    QPushButton* Ok = nullptr;
    QPushButton* Cancel = nullptr;
};
// Adds the row to the layout: leading (when given) on the left, then ok ("btnOK", the
// default when asked) and cancel ("btnCancel") on the right, wired to accept and reject.
TDialogButtons AddDialogButtons(QDialog* dialog, QBoxLayout* layout, bool okIsDefault = true, QWidget* leading = nullptr,
                                const QString& ok = QStringLiteral("OK"), const QString& cancel = QStringLiteral("Cancel"));
