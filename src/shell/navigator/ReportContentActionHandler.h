#pragma once

#include "shell/main/ClientActionHandler.h"

#include "controls/manager/Observer.h"

#include <QPointer>
#include <QStringList>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QWidget;
class TReportContentHandler;

// The report page's share of the main window's commands ("ReportActions"): paging,
// zoom, sorting, search, print, export and refresh of the report shown in the page,
// driven from the main window's report panel. Binds nothing while no report is linked.
class TReportContentActionHandler : public TClientActionHandler {
    Q_OBJECT
public:
    // Zoom sent for each item of the zoom box, by index.
    static constexpr int ZoomValues[] = {1, 2, 400, 300, 200, 150, 100, 75, 50, 25};

    TReportContentActionHandler(TClientActionManager* manager, TReportContentHandler* handler, QWidget* reportPanel);
    ~TReportContentActionHandler() override;

    void Initialize() override;
    // The first activation shows the panel, fills the page and sort boxes and sends the
    // zoom; later ones restore the panel from the state saved at Deactivate.
    void Activate() override;
    void Deactivate() override;
    void UpdateAction(lw::ui::Action* action) override;

    void Search(QObject* sender);
    void Print(QObject* sender);
    void Export(QObject* sender);
    void Refresh(QObject* sender);
    void Zoom(QObject* sender);
    void PageChange(QObject* sender);
    void SortAsc(QObject* sender);
    void SortDesc(QObject* sender);
    void FirstPage(QObject* sender);
    void LastPage(QObject* sender);
    void PrevPage(QObject* sender);
    void NextPage(QObject* sender);

    bool SetUpDone() const { return FSetUpDone; }
    const QStringList& Pages() const { return FPages; }
    const TSortFieldList& SortFields() const { return FSortFields; }
    const QString& PageLabel() const { return FPageLabel; }
    bool LastPageKnown() const { return FLastPageKnown; }
    int HighestPage() const { return FHighestPage; }
    // The find dialog once Search has shown it.
    QDialog* FindDialog() const;

private:
    QComboBox* Box(const char* name) const;
    QLabel* PageNumberLabel() const;
    void SetExportEnabled(bool enabled);
    void Send(int32_t code, TReportPayload payload = {});
    // The report's current page; 0 when nothing answered.
    int PageInfo();
    void SendZoom();
    void Sort(bool descending);
    // Next Page and Page Change: the page moved to and what it says of the page count.
    void PageBookkeeping(bool next);
    void FillPages(int count, bool plus);
    void SelectPage(int page);
    void SendSearch();

    TReportContentHandler* FHandler;
    QPointer<QWidget> FReportPanel;
    QPointer<QDialog> FFindDialog;
    QPointer<QLineEdit> FFindText;
    bool FSetUpDone = false;
    QStringList FPages;
    TSortFieldList FSortFields;
    QString FPageLabel;
    int FPageIndex = 0;
    int FSortIndex = 0;
    int FZoomIndex = 0;
    bool FLastPageKnown = false;
    int FHighestPage = 0;
};
