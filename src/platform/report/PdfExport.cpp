/*
 * Sends a range of a document's pages to a paged device, either one handed in or a PDF writer made
 * here. WritePdf must set the page layout before PaintPages begins painting. One painter in points
 * and one PagePainter then serve the sheets of all copies.
 */
#include "platform/report/PdfExport.h"

#include "platform/report/PagePainter.h"
#include "platform/report/ReportError.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace lw::report {

QPageLayout DocumentPageLayout(const Document& document)
{
    return QPageLayout(document.Setup.Size, document.Setup.Orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

bool PaintPages(QPagedPaintDevice& device, const Document& document, const PageRange& range)
{
    const int count = document.PageCount();
    // With 5 pages, a range of 0 to 9 becomes 1 to 5.
    const int first = std::max(1, range.FirstPage);
    const int last = range.LastPage <= 0 ? count : std::min(range.LastPage, count);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    PagePainter::SetPointTransform(painter);
    PagePainter pages(painter, document);
    // A begun device already has its first page, so newPage comes only before later sheets, also
    // between copies.
    bool firstSheet = true;
    for (int copy = 0; copy < std::max(1, range.Copies); ++copy) {
        for (int p = first; p <= last; ++p) {
            if (!firstSheet)
                device.newPage();
            firstSheet = false;
            pages.Paint(p - 1);
        }
    }
    return painter.end();
}

void WritePdf(const Document& document, const QString& path, const PageRange& range)
{
    // Written aside and moved into place, so a failure leaves no half file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EReportError(file.errorString());
    {
        // The writer's life ends with this block, before the file under it is committed.
        QPdfWriter writer(&file);
        writer.setTitle(document.Title);
        writer.setCreator(QStringLiteral("Ledgerwick"));
        writer.setPageLayout(DocumentPageLayout(document));
        if (!PaintPages(writer, document, range))
            throw EReportError(QStringLiteral("The PDF could not be written."));
    }
    if (!file.commit())
        throw EReportError(file.errorString());
}

}  // namespace lw::report
