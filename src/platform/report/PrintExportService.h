#pragma once

#include "platform/report/Document.h"

namespace lw::report {

// What printing and exporting ask of the screen: the print dialog (printer, copies,
// pages; a PDF file among the printers) and the export dialog (format, destination).
// The viewer library implements it with dialogs; the program installs that at start.
class PrintExportService {
public:
    virtual ~PrintExportService() = default;
    // Asks and prints; raises EAbort when the user cancels.
    virtual void Print(const Document& document) = 0;
    // Asks and exports; a cancel does nothing; a failure is shown to the user.
    virtual void Export(const Document& document) = 0;
};

// The installed service (nullptr: none). Not owned.
PrintExportService* CurrentPrintExportService();
// Installs a service (nullptr: none) and answers the previous one.
PrintExportService* SetPrintExportService(PrintExportService* service);

}  // namespace lw::report
