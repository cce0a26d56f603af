/*
 * Holds one process-wide set of callbacks for the object list, filled on first use with versions
 * that write to the log.
 */
#include "shell/ObjectListManageCalls.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcObjectList, "lw.objectlist")

}  // namespace

TObjectListManageCalls& ObjectListManageCalls()
{
    // Callers get a reference to this one object, so a callback assigned through it stays in force
    // for later calls.
    static TObjectListManageCalls calls{
        [](TEzAggregableObject*, const QString& description, int) {
            qCInfo(lcObjectList).noquote() << "delete" << description << "- not available yet";
            return false;
        },
        [](TEzAggregableObject*, const QString& description) {
            qCInfo(lcObjectList).noquote() << "show dependencies of" << description << "- not available yet";
        },
        [] { qCInfo(lcObjectList).noquote() << "advanced search - not available yet"; },
    };
    return calls;
}
