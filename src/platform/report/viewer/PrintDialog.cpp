/*
 * Asks for a printer or a PDF file, the copies and the pages, and answers them as a PrintChoice.
 * The PDF file is the last entry of the printer list, and both Choice and UpdateState know it by
 * that place, so no entry may be added after it. UpdateState runs on changes of the printer, the
 * file name and the page mode, and keeps OK disabled while the PDF file has no name.
 */
#include "platform/report/viewer/PrintDialog.h"

#include "platform/report/viewer/PdfFileRow.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace lw::report {

PrintDialog::PrintDialog(int pageCount, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Print"));
    FPrinter = new QComboBox(this);
    FPrinter->setObjectName(QStringLiteral("printer"));
    const QString defaultPrinter = QPrinterInfo::defaultPrinterName();
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        FPrinter->addItem(name);
    FPrinter->addItem(PdfTarget());
    // Without a default printer the PDF entry is preselected: two printers give a count of 3 and
    // index 2. A default that is not in the list makes findText answer -1, which becomes the first
    // entry.
    FPrinter->setCurrentIndex(defaultPrinter.isEmpty() ? FPrinter->count() - 1 : std::max(0, FPrinter->findText(defaultPrinter)));

    QHBoxLayout* fileRow = NewPdfFileRow(this, tr("Print to File"), FFile);

    FCopies = new QSpinBox(this);
    FCopies->setObjectName(QStringLiteral("copies"));
    FCopies->setRange(1, 999);

    // A document without pages still offers the range 1 to 1.
    const int pages = std::max(1, pageCount);
    FAllPages = new QRadioButton(tr("All"), this);
    FAllPages->setObjectName(QStringLiteral("allPages"));
    FAllPages->setChecked(true);
    FPageRange = new QRadioButton(tr("Pages"), this);
    FPageRange->setObjectName(QStringLiteral("pageRange"));
    FFrom = new QSpinBox(this);
    FFrom->setObjectName(QStringLiteral("fromPage"));
    FFrom->setRange(1, pages);
    FTo = new QSpinBox(this);
    FTo->setObjectName(QStringLiteral("toPage"));
    FTo->setRange(1, pages);
    FTo->setValue(pages);
    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(FAllPages);
    rangeRow->addWidget(FPageRange);
    rangeRow->addWidget(FFrom);
    rangeRow->addWidget(FTo);

    FButtons = NewOkCancel(this);
    auto* form = new QFormLayout(this);
    form->addRow(tr("Printer:"), FPrinter);
    form->addRow(tr("File:"), fileRow);
    form->addRow(tr("Copies:"), FCopies);
    form->addRow(tr("Print range:"), rangeRow);
    form->addRow(FButtons);

    connect(FPrinter, &QComboBox::currentIndexChanged, this, &PrintDialog::UpdateState);
    connect(FFile, &QLineEdit::textChanged, this, &PrintDialog::UpdateState);
    // The two radio buttons exclude each other through their common parent, so watching one covers
    // both.
    connect(FPageRange, &QRadioButton::toggled, this, &PrintDialog::UpdateState);
    // Each end pulls the other along, which keeps first <= last: with 2 to 5, raising the first to
    // 7 moves the last to 7. The handlers cannot chase each other, as the ends are then equal and
    // neither condition holds.
    connect(FFrom, &QSpinBox::valueChanged, this, [this](int v) { if (FTo->value() < v) FTo->setValue(v); });
    connect(FTo, &QSpinBox::valueChanged, this, [this](int v) { if (FFrom->value() > v) FFrom->setValue(v); });
    UpdateState();
}

PrintChoice PrintDialog::Choice() const
{
    PrintChoice c;
    // Comparing the index rather than the text keeps a printer that happens to be named like the
    // PDF entry apart from it.
    const bool pdf = FPrinter->currentIndex() == FPrinter->count() - 1;
    if (!pdf)
        c.Printer = FPrinter->currentText();
    c.FileName = pdf ? FFile->text().trimmed() : QString();
    c.Range.Copies = FCopies->value();
    // With all pages chosen, FirstPage and LastPage keep the defaults of PageRange.
    if (FPageRange->isChecked()) {
        c.Range.FirstPage = FFrom->value();
        c.Range.LastPage = FTo->value();
    }
    return c;
}

void PrintDialog::UpdateState()
{
    const bool pdf = FPrinter->currentIndex() == FPrinter->count() - 1;
    FFile->setEnabled(pdf);
    FFrom->setEnabled(FPageRange->isChecked());
    FTo->setEnabled(FPageRange->isChecked());
    FButtons->button(QDialogButtonBox::Ok)->setEnabled(!pdf || !FFile->text().trimmed().isEmpty());
}

}  // namespace lw::report
