/*
 * Keeps one program-wide pointer to the installed service; setting it hands back the previous one
 * for later restoring.
 */
#include "platform/report/PrintExportService.h"

#include <utility>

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
    return std::exchange(GService, service);
}

}  // namespace lw::report
