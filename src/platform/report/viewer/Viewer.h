#pragma once

#include "platform/report/Report.h"

#include <QWidget>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolBar;

namespace lw::report {

class PageView;

// The report viewer: shows the pages of its report source, moves between pages,
// zooms, searches, prints and exports. Runs no event loop of its own apart from
// the modal print and export dialogs.
class Viewer : public QWidget {
    Q_OBJECT
public:
    // The loading type the download events carry.
    static constexpr int LoadingPages = 1;
    // Zoom levels besides percentages.
    static constexpr int ZoomPageWidth = 1;
    static constexpr int ZoomWholePage = 2;

    explicit Viewer(QWidget* parent = nullptr);
    ~Viewer() override;

    void SetReportSource(ReportPtr report);
    ReportPtr ReportSource() const { return FSource; }

    // Starts showing the source and returns at once; exactly one DownloadFinished
    // follows through the event loop for each call, also without a source.
    void ViewReport();

    // The print dialog; a cancel prints nothing and raises nothing.
    void PrintReport();
    void ExportReport();

    // Case-insensitive, forward from the current match, wrapping once. Shows the
    // page of the match and highlights it; a miss shows a box. Answers whether found.
    bool SearchForText(const QString& text);

    // Page moves are immediate and stay within 1..PageCount().
    void ShowFirstPage();
    void ShowPreviousPage();
    void ShowNextPage();
    void ShowLastPage();
    void ShowNthPage(int page);
    int CurrentPageNumber() const { return FPage; }
    int PageCount() const;

    // 1: page width, 2: whole page, else a percentage.
    void Zoom(int level);
    int ZoomLevel() const { return FZoomLevel; }
    // Screen pixels per point at the current zoom.
    double Scale() const;

    void SetDisplayToolbar(bool show);
    bool DisplayToolbar() const;

    // The current match, in points on its page (null when there is none).
    QRectF HighlightRect() const { return FHighlight; }
    std::shared_ptr<const Document> ShownDocument() const { return FDocument; }

signals:
    void DownloadStarted(int loadingType);
    void DownloadFinished(int loadingType);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FinishView();
    void Load();
    void ShowPage(int page);
    void UpdateView();
    void ZoomChosen(int index);

    ReportPtr FSource;
    std::shared_ptr<const Document> FDocument;
    bool FLoadPending = false;
    int FPage = 0;
    int FZoomLevel = 100;
    // The current search match: page, element, character.
    int FMatchPage = -1;
    int FMatchElement = -1;
    int FMatchOffset = -1;
    QRectF FHighlight;

    QToolBar* FToolBar;
    QLabel* FPageLabel;
    QComboBox* FZoomBox;
    QLineEdit* FSearchText;
    QScrollArea* FScroll;
    PageView* FView;
};

}  // namespace lw::report
