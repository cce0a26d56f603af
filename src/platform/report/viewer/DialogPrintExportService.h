#pragma once

#include "platform/report/PrintExportService.h"

class QWidget;

namespace lw::report {

// Printing and exporting with our dialogs, run through the modal runner. The
// program installs it at start (InstallDialogPrintExportService).
class DialogPrintExportService : public PrintExportService {
public:
    void Print(const Document& document) override;
    void Export(const Document& document) override;

    // The same with the dialogs' parent window.
    static void Print(const Document& document, QWidget* parent);
    static void Export(const Document& document, QWidget* parent);
};

// Installs one service for the life of the program; answers the previous one.
PrintExportService* InstallDialogPrintExportService();

}  // namespace lw::report
