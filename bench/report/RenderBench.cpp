// Laying out and painting a three-column report of N rows to PDF through the
// runtime, against painting the same texts at precomputed positions with QPainter
// into the same PDF writer. The target is within 3x.
#include "platform/report/LayoutReader.h"
#include "platform/report/LayoutReport.h"
#include "platform/report/PdfExport.h"
#include "platform/report/Renderer.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <benchmark/benchmark.h>

namespace {

using namespace lw::report;

// Both benchmarks call this first, so either can run alone. The application is created once and
// kept until the process ends.
void EnsureApplication()
{
    static QGuiApplication* app = [] {
        // A platform already chosen in the environment is kept; otherwise the offscreen one lets
        // the benchmark run without a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // QGuiApplication keeps references to argc and argv, so they must live as long as it does
        // and cannot be plain locals.
        static int argc = 1;
        static char name[] = "report_bench";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

// The column names must match the fields that Rows adds. BM_PaintRaw repeats this geometry as
// fixed numbers: with the margin of 36 the columns start at 36, 96 and 396, so a change here has
// to be made there too.
const char* const ThreeColumns = R"XML(<report format="ledgerwick-report" version="1" title="Bench">
  <page size="Letter" margin="36"/>
  <tables><table number="1"><column name="ID"/><column name="NAME"/><column name="AMOUNT"/></table></tables>
  <detail height="12">
    <text x="0" y="0" width="60" height="12">{ID}</text>
    <text x="60" y="0" width="300" height="12">{NAME}</text>
    <text x="360" y="0" width="100" height="12" format="money" align="right">{AMOUNT}</text>
  </detail>
</report>)XML";

lw::db::RecordSetPtr Rows(int count)
{
    auto set = std::make_shared<lw::db::RecordSet>();
    set->AddField({QStringLiteral("ID"), lw::db::FieldType::Integer});
    set->AddField({QStringLiteral("NAME"), lw::db::FieldType::String});
    set->AddField({QStringLiteral("AMOUNT"), lw::db::FieldType::Currency});
    // BM_PaintRaw builds its texts from the same formulas; both must stay alike for the two to
    // paint the same content.
    for (int i = 1; i <= count; ++i)
        set->AppendRow({Variant(i), Variant(QStringLiteral("Customer number %1").arg(i)), Variant(Currency::FromRaw(i * 12345LL))});
    return set;
}

void BM_RenderReport(benchmark::State& state)
{
    EnsureApplication();
    const auto layout = ReadLayout(QByteArray(ThreeColumns), QStringLiteral("bench.rpt"));
    const auto rows = Rows(int(state.range(0)));
    qint64 bytes = 0;
    for (auto _ : state) {
        LayoutReport report(layout, QStringLiteral("bench"));
        // Table 1 is the one numbered 1 in the layout. Its rows must be set before ReadRecords,
        // and the pages are asked for after that. Layout and rows are prepared outside the loop,
        // so they are not timed.
        report.Table(1).SetPrivateData(ReportTable::RecordSetData, rows);
        report.ReadRecords();
        const auto doc = report.Pages();
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QPdfWriter writer(&out);
        // The page size has to be set before painting begins for the first page to have it.
        writer.setPageLayout(DocumentPageLayout(*doc));
        PaintPages(writer, *doc);
        bytes = out.size();
    }
    state.counters["pdf_bytes"] = double(bytes);
}
BENCHMARK(BM_RenderReport)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same texts at the same positions and page breaks, worked out beforehand:
// each line's baseline centred in its 12 point row, the amount right-aligned in its box.
void BM_PaintRaw(benchmark::State& state)
{
    EnsureApplication();
    const int count = int(state.range(0));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setHintingPreference(QFont::PreferNoHinting);   // as the runtime paints
    // Nothing is drawn on this writer; it only supplies the resolution that the font metrics are
    // measured at.
    QBuffer probe;
    probe.open(QIODevice::WriteOnly);
    const QPdfWriter device(&probe);
    // The painter below is scaled from points to device units, and the font size is multiplied by
    // that scale as well. Dividing by it here cancels the doubling: at 1200 dpi the size is 0.54
    // points, which is 9 units before scaling.
    font.setPointSizeF(9 * 72.0 / device.logicalDpiY());
    const QFontMetricsF metrics(font, &device);
    // Half the free height goes above the text, cut down to a 64th of a point. An ascent of 8.3
    // and a descent of 2.1 leave 0.8, cut to 51/64, so the baseline lies about 9.097 below the
    // row's top.
    const double baseline = int((12 - metrics.ascent() - metrics.descent()) / 2 * 64) / 64.0 + metrics.ascent();
    struct Line {
        QString Id, Name, Amount;
        double Y, AmountX;
        bool NewPage;
    };
    std::vector<Line> lines;
    // A Letter page is 792 points high; less two margins of 36 that leaves 720, or 60 rows of 12.
    const int perPage = int((792 - 72) / 12);
    for (int i = 1; i <= count; ++i) {
        // Slots run from 0 to 59, so row 61 is back at slot 0 and opens a new page. Row 1 also has
        // slot 0 but must not, since the writer starts with a page.
        const int slot = (i - 1) % perPage;
        QString amount = FormatValue(Variant(Currency::FromRaw(i * 12345LL)), ValueFormat::Money, 0, false);
        // The box starts at 396 and is 100 wide, so a text 45 wide starts at 451. The width is
        // measured here because the amount is moved away in the next statement.
        const double x = 396 + (100 - metrics.horizontalAdvance(amount));
        lines.push_back({QString::number(i), QStringLiteral("Customer number %1").arg(i), std::move(amount), 36 + slot * 12.0 + baseline, x,
                         slot == 0 && i > 1});
    }
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QPdfWriter writer(&out);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        painter.scale(writer.logicalDpiX() / 72.0, writer.logicalDpiY() / 72.0);
        painter.setFont(font);
        for (const Line& l : lines) {
            if (l.NewPage)
                writer.newPage();
            painter.drawText(QPointF(36, l.Y), l.Id);
            painter.drawText(QPointF(96, l.Y), l.Name);
            painter.drawText(QPointF(l.AmountX, l.Y), l.Amount);
        }
        // Ending the painter completes the PDF, so the size is read only afterwards.
        painter.end();
        bytes = out.size();
    }
    state.counters["pdf_bytes"] = double(bytes);
}
BENCHMARK(BM_PaintRaw)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
