#pragma once

#include "platform/report/Document.h"

#include <QString>

class QPagedPaintDevice;

namespace lw::report {

// Which pages go out and how often (pages 1-based; LastPage 0 = to the end).
struct PageRange {
    int FirstPage = 1;
    int LastPage = 0;
    int Copies = 1;
};

// The page layout of the document for a printer or PDF writer: its page size and
// orientation, no margins (the layout has its own).
QPageLayout DocumentPageLayout(const Document& document);

// Paints the range onto a paged device whose page layout is already set (a printer
// or a PDF writer). Answers false when the device cannot be painted on.
bool PaintPages(QPagedPaintDevice& device, const Document& document, const PageRange& range = {});

// Writes the document as a vector PDF with searchable text at the layout's page
// size. Raises EReportError with the system's reason when the file cannot be written.
void WritePdf(const Document& document, const QString& path, const PageRange& range = {});

}  // namespace lw::report
