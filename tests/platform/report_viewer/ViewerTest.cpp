/*
 * Drives the report viewer and the print and export dialogs as a user would, without anyone at the
 * screen. Tests find controls by object name, queue a script for the next dialog and then start
 * the action, which runs the script while the dialog is open. Written PDFs are read back with the
 * poppler tools, and message boxes are checked through Boxes(). One fixture works on a visible
 * viewer; the other calls the report's own PrintOut and Export with the dialog service installed.
 */
#include "platform/report/LayoutReader.h"
#include "platform/report/LayoutReport.h"
#include "platform/report/PrintExportService.h"
#include "platform/report/viewer/DialogPrintExportService.h"
#include "platform/report/viewer/Viewer.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace lw::report;
using lw::test::Boxes;
using lw::test::Dialogs;

namespace {

// Five pages of 16 rows ("Row 1" ... "Row 80"); "Needle" on rows 3 and 50 (pages 1 and 4).
ReportPtr FivePages()
{
    // Height 200 less a header and footer of 20 each leaves 160, or 16 rows of 10; 80 rows make 5
    // pages. Row 50 is the second row of page 4, as 3 * 16 = 48 rows come before it.
    const QString xml = QStringLiteral(
        "<report format=\"ledgerwick-report\" version=\"1\" title=\"Rows\"><page width=\"200\" height=\"200\" margin=\"0\"/>"
        "<tables><table number=\"1\"><column name=\"ID\"/><column name=\"NOTE\"/></table></tables>"
        "<pageHeader height=\"20\"><text x=\"0\" y=\"0\" width=\"200\" height=\"20\">Rows</text></pageHeader>"
        "<detail height=\"10\"><text x=\"0\" y=\"0\" width=\"60\" height=\"10\">Row {ID}</text>"
        "<text x=\"60\" y=\"0\" width=\"100\" height=\"10\">{NOTE}</text></detail>"
        "<pageFooter height=\"20\"><text x=\"0\" y=\"0\" width=\"200\" height=\"20\">Page {PageNumber} of {PageCount}</text></pageFooter>"
        "</report>");
    auto report = std::make_shared<LayoutReport>(ReadLayout(xml.toUtf8(), QStringLiteral("Rows.rpt")), QStringLiteral("Rows"));
    auto set = std::make_shared<lw::db::RecordSet>();
    set->AddField({QStringLiteral("ID"), lw::db::FieldType::Integer});
    set->AddField({QStringLiteral("NOTE"), lw::db::FieldType::String});
    for (int i = 1; i <= 80; ++i)
        set->AppendRow({Variant(i), Variant(i == 3 ? "a NEEDLE here" : i == 50 ? "needle again" : "")});
    report->Table(1).SetPrivateData(ReportTable::RecordSetData, set);
    report->ReadRecords();
    return report;
}

QString PdfTool(const QString& tool, const QStringList& args)
{
    QProcess process;
    process.start(tool, args);
    // A tool that is missing, hangs for 30 seconds or fails gives a text that no test expects, so
    // the calling check fails.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("(%1 failed)").arg(tool);
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PdfPages(const QString& path)
{
    for (const QString& line : PdfTool(QStringLiteral("pdfinfo"), {path}).split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

QString PdfText(const QString& path)
{
    return PdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

// The print dialog's user: the PDF file, copies and an optional page range.
lw::test::ScriptedDialogs::Script PrintToPdf(const QString& path, int copies = 1, int from = 0, int to = 0)
{
    // Captures by value, because the script runs later, when the dialog opens, and the arguments
    // of this function are gone by then.
    return [=](QDialog& dialog) {
        auto* printer = dialog.findChild<QComboBox*>(QStringLiteral("printer"));
        // The last entry of the printer list is the one that writes to a PDF file.
        printer->setCurrentIndex(printer->count() - 1);
        dialog.findChild<QLineEdit*>(QStringLiteral("file"))->setText(path);
        dialog.findChild<QSpinBox*>(QStringLiteral("copies"))->setValue(copies);
        // Page numbers start at 1, so 0 means no range: the dialog keeps its own choice, which
        // prints the whole report.
        if (from > 0) {
            dialog.findChild<QRadioButton*>(QStringLiteral("pageRange"))->setChecked(true);
            dialog.findChild<QSpinBox*>(QStringLiteral("fromPage"))->setValue(from);
            dialog.findChild<QSpinBox*>(QStringLiteral("toPage"))->setValue(to);
        }
        dialog.accept();
    };
}

lw::test::ScriptedDialogs::Script ExportTo(const QString& path)
{
    return [=](QDialog& dialog) {
        // The script does not pick a format; PDF must already be selected when the dialog opens.
        EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("format"))->currentText(), QStringLiteral("PDF"));
        dialog.findChild<QLineEdit*>(QStringLiteral("file"))->setText(path);
        dialog.accept();
    };
}

// Counts a viewer's DownloadFinished events.
struct FinishedCounter {
    explicit FinishedCounter(Viewer& viewer)
    {
        // Viewer and counter share a thread, so the slot runs at the moment of the signal. A count
        // that stays at 0 until events are processed therefore shows that the viewer itself delays
        // the signal.
        QObject::connect(&viewer, &Viewer::DownloadFinished, &viewer, [this](int type) { Types.push_back(type); });
    }
    int count() const { return int(Types.size()); }
    std::vector<int> Types;
};

class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Gives the viewer a real size and makes it visible; the zoom and tool bar tests depend on
        // both.
        FViewer.resize(600, 500);
        FViewer.show();
    }
    void ViewAndWait(ReportPtr report)
    {
        FViewer.SetReportSource(std::move(report));
        // Must be connected before ViewReport so that no signal is missed. The loop is bounded, so
        // a view that never finishes fails the test instead of hanging it.
        FinishedCounter finished(FViewer);
        FViewer.ViewReport();
        for (int i = 0; i < 100 && finished.count() == 0; ++i)
            QCoreApplication::processEvents();
        ASSERT_EQ(finished.count(), 1);
    }

    Viewer FViewer;
    QTemporaryDir FDir;
};

}  // namespace

TEST_F(ViewerTest, OneQueuedDownloadFinishedPerView)
{
    FinishedCounter finished(FViewer);
    FViewer.ViewReport();   // no source: a blank view
    FViewer.ViewReport();
    EXPECT_EQ(finished.count(), 0);
    QCoreApplication::processEvents();
    // Two calls give two signals; they are not merged into one.
    EXPECT_EQ(finished.count(), 2);
    EXPECT_EQ(FViewer.PageCount(), 0);

    FViewer.SetReportSource(FivePages());
    FViewer.ViewReport();
    // With a source the signal is delayed in the same way: the count still stands at 2 right after
    // the call.
    EXPECT_EQ(finished.count(), 2);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(finished.count(), 3);
    EXPECT_EQ(finished.Types[2], Viewer::LoadingPages);
    EXPECT_EQ(FViewer.PageCount(), 5);
    EXPECT_EQ(FViewer.CurrentPageNumber(), 1);
}

TEST_F(ViewerTest, PageMovesStayWithinThePages)
{
    ViewAndWait(FivePages());
    FinishedCounter finished(FViewer);
    // Each move starts from the page the one before it left, so the order of the entries matters.
    // Targets beyond either end are clamped: 9 goes to page 5 and 0 to page 1. The last two
    // entries go through the tool bar's actions.
    const struct {
        std::function<void()> Move;
        int Page;
    } moves[] = {
        {[&] { FViewer.ShowNthPage(9); }, 5},
        {[&] { FViewer.ShowNextPage(); }, 5},
        {[&] { FViewer.ShowPreviousPage(); }, 4},
        {[&] { FViewer.ShowFirstPage(); }, 1},
        {[&] { FViewer.ShowPreviousPage(); }, 1},
        {[&] { FViewer.ShowNthPage(3); }, 3},
        {[&] { FViewer.ShowLastPage(); }, 5},
        {[&] { FViewer.ShowNthPage(0); }, 1},
        {[&] { FViewer.findChild<QAction*>(QStringLiteral("nextPage"))->trigger(); }, 2},
        {[&] { FViewer.findChild<QAction*>(QStringLiteral("lastPage"))->trigger(); }, 5},
    };
    for (const auto& m : moves) {
        m.Move();
        EXPECT_EQ(FViewer.CurrentPageNumber(), m.Page);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 0);   // page moves send no download event
    EXPECT_EQ(FViewer.findChild<QLabel*>(QStringLiteral("pageLabel"))->text(), QStringLiteral("5 of 5"));
}

TEST_F(ViewerTest, ThreeKindsOfZoom)
{
    ViewAndWait(FivePages());
    auto* area = FViewer.findChild<QScrollArea*>(QStringLiteral("pageArea"));
    // The viewport's size as if no scroll bars were shown, so the limits below do not depend on
    // the current zoom.
    const QSize room = area->maximumViewportSize();
    FViewer.Zoom(Viewer::ZoomWholePage);
    const QSize whole = area->widget()->size();
    EXPECT_LE(whole.width(), room.width());
    EXPECT_LE(whole.height(), room.height());
    // The page is square, so the shorter side of the room limits it; the check allows up to 30
    // pixels of unused space.
    EXPECT_GE(std::max(whole.width(), whole.height()), std::min(room.width(), room.height()) - 30);
    FViewer.Zoom(Viewer::ZoomPageWidth);
    const QSize width = area->widget()->size();
    EXPECT_LE(width.width(), room.width());
    EXPECT_GE(width.width(), room.width() - 40);
    FViewer.Zoom(150);
    // The scale is in pixels per point, with 72 points to the inch. At 96 dpi, 150% gives 1.5 * 96
    // / 72 = 2, and the page of 200 points is 400 pixels wide.
    EXPECT_DOUBLE_EQ(FViewer.Scale(), 1.5 * FViewer.logicalDpiX() / 72.0);
    EXPECT_EQ(area->widget()->width(), qRound(200 * FViewer.Scale()));
    EXPECT_EQ(FViewer.findChild<QComboBox*>(QStringLiteral("zoom"))->currentText(), QStringLiteral("150%"));
}

TEST_F(ViewerTest, SearchFindsEachMatchInTurnAndWraps)
{
    ViewAndWait(FivePages());
    EXPECT_TRUE(FViewer.SearchForText(QStringLiteral("needle")));
    EXPECT_EQ(FViewer.CurrentPageNumber(), 1);
    // In page points: the header of 20 plus two rows of 10 puts row 3 at 40. The rectangle covers
    // the whole text element, not just the word found.
    EXPECT_EQ(FViewer.HighlightRect(), QRectF(60, 40, 100, 10));
    EXPECT_TRUE(FViewer.SearchForText(QStringLiteral("needle")));
    EXPECT_EQ(FViewer.CurrentPageNumber(), 4);   // row 50: the second on page 4
    EXPECT_EQ(FViewer.HighlightRect(), QRectF(60, 30, 100, 10));
    // Letter case is ignored. After the last match the search returns to page 1 without a message
    // box.
    EXPECT_TRUE(FViewer.SearchForText(QStringLiteral("NEEDLE")));
    EXPECT_EQ(FViewer.CurrentPageNumber(), 1);
    EXPECT_TRUE(Boxes().Shown().empty());

    EXPECT_FALSE(FViewer.SearchForText(QStringLiteral("haystack")));
    ASSERT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_EQ(Boxes().Last().Text, QStringLiteral("Text \"haystack\" not found."));
    EXPECT_EQ(Boxes().Last().Icon, mtInformation);
}

TEST_F(ViewerTest, PrintToAPdfFileWithCopiesAndPages)
{
    ViewAndWait(FivePages());
    const QString path = FDir.filePath(QStringLiteral("printed.pdf"));
    Dialogs().Queue(PrintToPdf(path, 2, 2, 3));
    FViewer.PrintReport();
    // Pages 2 and 3, twice each, make 4. The footers still say "of 5", since the count is that of
    // the report and not of the printed part.
    EXPECT_EQ(PdfPages(path), 4);
    const QString text = PdfText(path);
    EXPECT_EQ(text.count(QStringLiteral("Page 2 of 5")), 2);
    EXPECT_EQ(text.count(QStringLiteral("Page 3 of 5")), 2);
    EXPECT_FALSE(text.contains(QStringLiteral("Page 1 of 5")));
    // Row 17 is the first row of page 2.
    EXPECT_TRUE(text.contains(QStringLiteral("Row 17")));
}

TEST_F(ViewerTest, ACancelledPrintFromTheViewerDoesNothing)
{
    ViewAndWait(FivePages());
    Dialogs().QueueResult(QDialog::Rejected);
    FViewer.PrintReport();
    // The viewer handles the cancel itself: no exception leaves PrintReport and no box appears.
    // The report's own PrintOut raises EAbort instead.
    EXPECT_TRUE(Boxes().Shown().empty());
}

TEST_F(ViewerTest, ExportFromTheToolBar)
{
    ViewAndWait(FivePages());
    const QString path = FDir.filePath(QStringLiteral("export.pdf"));
    Dialogs().Queue(ExportTo(path));
    FViewer.findChild<QAction*>(QStringLiteral("export"))->trigger();
    EXPECT_EQ(PdfPages(path), 5);
    EXPECT_TRUE(PdfText(path).contains(QStringLiteral("Row 80")));
}

TEST_F(ViewerTest, TheHostShowsOrHidesTheToolBar)
{
    EXPECT_TRUE(FViewer.DisplayToolbar());
    FViewer.SetDisplayToolbar(false);
    EXPECT_FALSE(FViewer.DisplayToolbar());
    // A widget counts as visible only when its window is shown too, which SetUp has taken care of.
    EXPECT_FALSE(FViewer.findChild<QToolBar*>()->isVisible());
    FViewer.SetDisplayToolbar(true);
    EXPECT_TRUE(FViewer.findChild<QToolBar*>()->isVisible());
}

// The report's own PrintOut and Export go through the installed dialogs.
class ReportPrintExport : public ::testing::Test {
protected:
    // Installing returns the service that was active before; TearDown puts it back so that other
    // tests in the process are not affected.
    void SetUp() override { FPrevious = InstallDialogPrintExportService(); }
    void TearDown() override { SetPrintExportService(FPrevious); }

    PrintExportService* FPrevious = nullptr;
    QTemporaryDir FDir;
};

TEST_F(ReportPrintExport, PrintOutAndExportWritePdfs)
{
    ReportPtr report = FivePages();
    const QString printed = FDir.filePath(QStringLiteral("p.pdf"));
    const QString exported = FDir.filePath(QStringLiteral("e.pdf"));
    // Each script is queued just before its call, since the dialog opens and closes within
    // PrintOut or Export and the file is complete on return.
    Dialogs().Queue(PrintToPdf(printed));
    report->PrintOut();
    Dialogs().Queue(ExportTo(exported));
    report->Export(true);
    EXPECT_EQ(PdfPages(printed), 5);
    EXPECT_EQ(PdfPages(exported), 5);
    EXPECT_TRUE(PdfText(exported).contains(QStringLiteral("Page 4 of 5")));
    EXPECT_EQ(Dialogs().Shown().size(), 2u);
}

TEST_F(ReportPrintExport, ACancelledPrintRaisesAbortAndWritesNothing)
{
    ReportPtr report = FivePages();
    // Enters a file name before rejecting, so the check below shows that a chosen target is left
    // alone as well.
    Dialogs().Queue([&](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("file"))->setText(FDir.filePath(QStringLiteral("never.pdf")));
        dialog.reject();
    });
    EXPECT_THROW(report->PrintOut(), EAbort);
    EXPECT_FALSE(QFile::exists(FDir.filePath(QStringLiteral("never.pdf"))));
    EXPECT_TRUE(Boxes().Shown().empty());
}

TEST_F(ReportPrintExport, ACancelledExportDoesNothing)
{
    ReportPtr report = FivePages();
    Dialogs().QueueResult(QDialog::Rejected);
    // Unlike PrintOut, a cancelled Export returns normally.
    report->Export(true);
    EXPECT_TRUE(Boxes().Shown().empty());
    EXPECT_TRUE(QDir(FDir.path()).isEmpty());
}

TEST_F(ReportPrintExport, AFailedExportShowsItsBox)
{
    ReportPtr report = FivePages();
    QFile blocker(FDir.filePath(QStringLiteral("folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));   // a file where the folder should be
    blocker.close();
    const QString path = FDir.filePath(QStringLiteral("folder/report.pdf"));
    Dialogs().Queue(ExportTo(path));
    // The failure is reported in a box that names the path and the reason; no exception reaches
    // the caller.
    report->Export(true);
    ASSERT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_TRUE(Boxes().Last().Text.startsWith(QStringLiteral("Cannot export the report to \"%1\": ").arg(path)))
        << Boxes().Last().Text.toStdString();
    EXPECT_EQ(Boxes().Last().Icon, mtError);
}
