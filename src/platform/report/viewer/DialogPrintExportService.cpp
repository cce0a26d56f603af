/*
 * Runs the print and export dialogs modally and hands the document to a printer or to a PDF file.
 * The overloads without a parent take the active window and forward to the static ones. The two
 * paths report differently: Print lets a cancel and a failure out as exceptions, while Export
 * returns quietly on a cancel and shows a box on a failure, so its caller learns neither.
 */
#include "platform/report/viewer/DialogPrintExportService.h"

#include "platform/report/ReportError.h"
#include "platform/report/viewer/ExportDialog.h"
#include "platform/report/viewer/PrintDialog.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/app/ModalRunner.h"

#include <QApplication>
#include <QPrinter>

namespace lw::report {

void DialogPrintExportService::Print(const Document& document)
{
    Print(document, QApplication::activeWindow());
}

void DialogPrintExportService::Export(const Document& document)
{
    Export(document, QApplication::activeWindow());
}

void DialogPrintExportService::Print(const Document& document, QWidget* parent)
{
    PrintDialog dialog(document.PageCount(), parent);
    // A cancel leaves as EAbort, which sets it apart from a finished print; Viewer::PrintReport
    // catches it and stays silent.
    if (lw::ui::ModalRunner::Exec(dialog) != QDialog::Accepted)
        throw EAbort();
    const PrintChoice choice = dialog.Choice();
    // An empty printer name is how the dialog marks the PDF file; only then does it fill in
    // FileName.
    if (choice.Printer.isEmpty()) {
        try {
            WritePdf(document, choice.FileName, choice.Range);
        } catch (const EReportError& e) {
            throw EReportError(QStringLiteral("Cannot print the report to \"%1\": %2").arg(choice.FileName, e.Message()));
        }
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(choice.Printer);
    printer.setDocName(document.Title);
    printer.setFullPage(true);
    printer.setPageLayout(DocumentPageLayout(document));
    // An invalid printer stops the test before PaintPages runs, and both cases end in the same
    // error.
    if (!printer.isValid() || !PaintPages(printer, document, choice.Range))
        throw EReportError(QStringLiteral("Cannot print the report on \"%1\".").arg(choice.Printer));
}

void DialogPrintExportService::Export(const Document& document, QWidget* parent)
{
    ExportDialog dialog(parent);
    if (lw::ui::ModalRunner::Exec(dialog) != QDialog::Accepted)
        return;
    const QString path = dialog.FileName();
    try {
        WritePdf(document, path);
    } catch (const lw::Exception& e) {
        lw::ui::MessageBox::Show(QApplication::applicationDisplayName(),
                                 QStringLiteral("Cannot export the report to \"%1\": %2").arg(path, e.Message()), mtError,
                                 mbOK, std::nullopt, parent);
    }
}

PrintExportService* InstallDialogPrintExportService()
{
    // The local static is built on the first call and lives until the program ends, so the
    // installed pointer stays valid.
    static DialogPrintExportService service;
    return SetPrintExportService(&service);
}

}  // namespace lw::report
