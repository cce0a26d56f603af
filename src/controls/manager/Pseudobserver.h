#pragma once

#include "controls/manager/ObserverList.h"

// Lets a part outside the report engine join the message exchange: it keeps the
// observers attached to it and only ever handles rmDetach. Its creator frees it.
class TPseudobserver : public TUncountedObserver {
public:
    TPseudobserver() : TUncountedObserver(QStringLiteral("Pseudobserver")) {}
    void Update(const TReportMessage& message) override;
};
