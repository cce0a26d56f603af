#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;
class QHBoxLayout;
class QLineEdit;

namespace lw::report {

// The "file" edit with its "Browse..." button, which asks for a PDF file to write
// (the dialog titled title); the edit comes back in edit.
QHBoxLayout* NewPdfFileRow(QDialog* dialog, const QString& title, QLineEdit*& edit);
// OK and Cancel, accepting and rejecting the dialog.
QDialogButtonBox* NewOkCancel(QDialog* dialog);

}  // namespace lw::report
