/*
 * Detaches the sender on rmDetach; a nil sender matches no entry.
 */
#include "controls/manager/Pseudobserver.h"

void TPseudobserver::Update(const TReportMessage& message)
{
    if (message.Code == rmDetach)
        Detach(message.Sender.Get());
}
