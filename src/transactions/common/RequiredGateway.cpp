/*
 * Turns a missing manager or gateway into an exception naming the window, so callers get a
 * non-null pointer.
 */
#include "transactions/common/RequiredGateway.h"

#include "controls/manager/IManage.h"
#include "platform/core/Exception.h"

TAEDataProvider* RequiredGateway(const QString& window)
{
    TAEDataProvider* gateway = Manage() ? Manage()->Gateway() : nullptr;
    if (!gateway)
        throw lw::Exception(window + QStringLiteral(": no database connection."));
    return gateway;
}
