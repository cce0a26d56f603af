/*
 * Qt's message handler is a plain function without an object, so the capture to fill is found
 * through a file-wide pointer, set on construction and put back on destruction.
 */
#include "support/core/CapturedLog.h"

namespace lw::test {

namespace {
CapturedLog* GCurrent = nullptr;
}

CapturedLog::CapturedLog() : FPrevious(qInstallMessageHandler(Handler)), FOuter(GCurrent)
{
    GCurrent = this;
}

CapturedLog::~CapturedLog()
{
    GCurrent = FOuter;
    qInstallMessageHandler(FPrevious);
}

void CapturedLog::Handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    CapturedLog* log = GCurrent;
    if (!log)
        return;
    if (type != QtDebugMsg && type != QtInfoMsg)
        log->FMessages.append(message);
    if (log->FPrevious)
        log->FPrevious(type, context, message);
}

}  // namespace lw::test
