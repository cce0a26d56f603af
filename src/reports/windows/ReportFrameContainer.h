#pragma once

// An embeddable viewer container with the smaller protocol: no close, page, zoom,
// print or search handling, and a showing that reports its end at once.

#include "reports/builders/ReportContainer.h"

class TReportFrameContainer : public TReportContainer {
    Q_OBJECT
public:
    // Fills the owner (when there is one).
    explicit TReportFrameContainer(QWidget* owner);

    void Update(const TReportMessage& message) override;
    // Shows the report and reports rmDownloadFinished before it returns.
    bool ShowReport(TReportFactory& factory) override;
};
