#include "platform/report/PrintExportService.h"

namespace lw::report {

namespace {
PrintExportService* GService = nullptr;
}

PrintExportService* CurrentPrintExportService()
{
    return GService;
}

PrintExportService* SetPrintExportService(PrintExportService* service)
{
    PrintExportService* previous = GService;
    GService = service;
    return previous;
}

}  // namespace lw::report
