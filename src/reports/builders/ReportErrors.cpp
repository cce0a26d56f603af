/*
 * Turns a caught exception into an error box, testing its type first so an EAbort ends silently.
 */
#include "reports/builders/ReportErrors.h"

#include "platform/core/Exception.h"
#include "platform/ui/app/MessageBox.h"

void ShowReportError(const std::exception& e)
{
    if (dynamic_cast<const lw::EAbort*>(&e))
        return;
    lw::ui::MessageBox::Show(QStringLiteral("Error"), lw::ExceptionMessage(e), mtError, mbOK);
}
