/*
 * Opens report layouts by reading the file into a LayoutReport, and works out the folder they are
 * kept in.
 */
#include "platform/report/Application.h"

#include "platform/core/ProgramInfo.h"
#include "platform/report/LayoutReader.h"
#include "platform/report/LayoutReport.h"

#include <QFileInfo>

namespace lw::report {

namespace {

class LayoutApplication : public Application {
public:
    ReportPtr OpenReport(const QString& path) override
    {
        // completeBaseName drops only the last suffix: "Sales.old.rpt" gives "Sales.old".
        return std::make_shared<LayoutReport>(ReadLayoutFile(path), QFileInfo(path).completeBaseName());
    }
};

}  // namespace

ApplicationPtr CreateApplication()
{
    return std::make_shared<LayoutApplication>();
}

QString ReportFolder()
{
    QString dir = lw::ProgramDir();
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir + QStringLiteral("Reports/");
}

}  // namespace lw::report
