/*
 * Starts a message record; TObserverList::Notify sets the sender on its own copy.
 */
#include "controls/manager/Observer.h"

TReportMessage MakeReportMessage(int32_t code)
{
    TReportMessage message;
    message.Code = code;
    return message;
}
