#pragma once

#include "platform/report/PdfExport.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QSpinBox;
class QRadioButton;
class QDialogButtonBox;

namespace lw::report {

// What the user chose to print to.
struct PrintChoice {
    QString Printer;      // empty: the PDF file
    QString FileName;     // for the PDF file
    PageRange Range;
};

// The print dialog of the report runtime: printer (the PDF file among them),
// copies and pages. Its widgets carry object names ("printer", "file", "copies",
// "allPages", "pageRange", "fromPage", "toPage") for the tests' scripts.
class PrintDialog : public QDialog {
    Q_OBJECT
public:
    PrintDialog(int pageCount, QWidget* parent = nullptr);

    PrintChoice Choice() const;
    static QString PdfTarget() { return tr("PDF file"); }

private:
    void UpdateState();

    QComboBox* FPrinter;
    QLineEdit* FFile;
    QSpinBox* FCopies;
    QRadioButton* FAllPages;
    QRadioButton* FPageRange;
    QSpinBox* FFrom;
    QSpinBox* FTo;
    QDialogButtonBox* FButtons;
};

}  // namespace lw::report
