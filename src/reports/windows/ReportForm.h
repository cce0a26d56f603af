#pragma once

// The window every catalogue report is shown in: an MDI child of the main window
// or embedded in a navigator pane. It answers the navigator's page, zoom, print
// and search messages and closes through its factory.

#include "reports/builders/ReportContainer.h"

#include <QPointer>

class TReportForm : public TReportContainer {
    Q_OBJECT
public:
    // Hidden and empty until its builder places it; owner: where it goes.
    explicit TReportForm(QWidget* owner);

    QWidget* Owner() const { return FOwner; }

    void Update(const TReportMessage& message) override;
    bool ShowReport(TReportFactory& factory) override;

    bool CloseAllowed() const { return FCloseAllowed; }
    // Closes the window the form lives in (its MDI frame, or itself).
    void CloseWindow();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Unless allowed, asks the factory, which answers rmCloseViewer; answers whether to close.
    bool FormCloseQuery();
    void FormClose(QCloseEvent* event);
    void CRViewerDownloadFinished();

    QPointer<QWidget> FOwner;
    bool FCloseAllowed = false;
    bool FAnsweringCloseQuery = false;
};
