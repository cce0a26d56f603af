#pragma once

#include "platform/core/Variant.h"
#include "platform/report/Document.h"
#include "platform/report/Layout.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace lw::report {

// The rows a report read: per layout table, its rows with one value per layout
// column, in layout column order.
struct TableRows {
    std::vector<QVector<Variant>> Rows;
};

struct ReportData {
    std::vector<TableRows> Tables;   // one per layout table
    QStringList Parameters;          // one per layout parameter
};

// Lays the rows out on pages: bands of fixed height, groups, totals, formats.
// Deterministic from the layout and the rows. An expression that fails while the
// pages are made raises EReportError naming the report.
std::shared_ptr<const Document> RenderDocument(const Layout& layout, const ReportData& data, const QString& reportName);

// The text a value shows in a text item with this format (exposed for the tests of
// the format table).
QString FormatValue(const Variant& value, ValueFormat format, int decimals, bool blankWhenZero);

}  // namespace lw::report
