/*
 * Builds a customer list report in memory, writes it to PDF files in a temporary folder and reads
 * those files back with the poppler tools. The checks cover page size, page count, page ranges,
 * copies and extractable text. pdfinfo and pdftotext must be installed: a failed run yields a
 * short failure text in place of the output, so the page count becomes -1 and the expected texts
 * are missing. The last test covers targets that cannot be written.
 */
#include "ReportFixture.h"

#include "platform/report/PdfExport.h"
#include "platform/report/ReportError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lw::report;
using namespace lw::report::test;

namespace {

// Binds a set of generated rows to table 1 and returns the finished pages. The fixed bands take 30
// + 20 points and each row 20, so the page element passed in alone decides how many rows fit. Row
// i has a balance of i * 1000, so row 80 prints as 80,000.00.
std::shared_ptr<const Document> Customers(int rows, const QString& page)
{
    auto report = MakeReport(LayoutXml(QStringLiteral(
        "<tables><table number=\"1\"><column name=\"NAME\"/><column name=\"BALANCE\"/></table></tables>"
        "<pageHeader height=\"30\"><text x=\"0\" y=\"0\" width=\"300\" height=\"20\" size=\"14\" bold=\"true\">Customer List</text>"
        "<line x=\"0\" y=\"25\" width=\"500\" height=\"0\"/></pageHeader>"
        "<detail height=\"20\"><text x=\"0\" y=\"0\" width=\"200\" height=\"20\">{NAME}</text>"
        "<text x=\"200\" y=\"0\" width=\"100\" height=\"20\" align=\"right\" format=\"money\">{BALANCE}</text>"
        "<box x=\"310\" y=\"4\" width=\"12\" height=\"12\" fill=\"#c0c0c0\"/></detail>"
        "<pageFooter height=\"20\"><text x=\"0\" y=\"0\" width=\"300\" height=\"20\">Page {PageNumber} of {PageCount}</text></pageFooter>"), page));
    auto set = MakeSet({"NAME", "BALANCE"}, {}, {lw::db::FieldType::String, lw::db::FieldType::Currency});
    for (int i = 1; i <= rows; ++i)
        set->AppendRow({QStringLiteral("Customer %1").arg(i), Currency::FromInt(i * 1000)});
    report->Table(1).SetPrivateData(ReportTable::RecordSetData, set);
    report->ReadRecords();
    return report->Pages();
}

}  // namespace

TEST(PdfExport, VectorPdfWithSearchableTextAtThePageSize)
{
    QTemporaryDir dir;
    const auto doc = Customers(80, QStringLiteral("<page size=\"Letter\" orientation=\"landscape\" margin=\"36\"/>"));
    ASSERT_EQ(doc->PageCount(), 4);   // (612 - 72 - 30 - 20) / 20 = 24 rows a page
    const QString path = dir.filePath(QStringLiteral("customers.pdf"));
    WritePdf(*doc, path);
    EXPECT_EQ(PdfPageCount(path), 4);
    // Letter is 612 x 792 upright; landscape must swap the sides in the file itself.
    EXPECT_TRUE(PdfTool(QStringLiteral("pdfinfo"), {path}).contains(QStringLiteral("792 x 612 pts")));
    const QString text = PdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Customer List"))) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Customer 80")));
    EXPECT_TRUE(text.contains(QStringLiteral("80,000.00")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 3 of 4")));
}

TEST(PdfExport, PageRangeAndCopies)
{
    QTemporaryDir dir;
    const auto doc = Customers(80, QStringLiteral("<page size=\"A4\"/>"));   // 36 rows a page
    const QString path = dir.filePath(QStringLiteral("part.pdf"));
    // First page 2, last page 3, two copies: 2 pages * 2 = 4 in the file.
    WritePdf(*doc, path, {2, 3, 2});
    EXPECT_EQ(PdfPageCount(path), 4);
    const QString text = PdfText(path);
    // Empty output would pass this check too; the count on the next line rules that out.
    EXPECT_FALSE(text.contains(QStringLiteral("Page 1 of")));
    EXPECT_EQ(text.count(QStringLiteral("Page 2 of")), 2);
    EXPECT_TRUE(PdfTool(QStringLiteral("pdfinfo"), {path}).contains(QStringLiteral("(A4)")));
}

TEST(PdfExport, AnUnwritablePlaceRaisesItsReasonAndLeavesNoFile)
{
    QTemporaryDir dir;
    // A folder that is a file: unwritable even for root.
    const QString locked = dir.filePath(QStringLiteral("locked"));
    QFile file(locked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const auto doc = Customers(3, QStringLiteral("<page/>"));
    // The first path has a plain file as its parent, the second a parent that does not exist.
    for (const QString& path : {locked + QStringLiteral("/x.pdf"), dir.filePath(QStringLiteral("missing/x.pdf"))}) {
        try {
            WritePdf(*doc, path);
            ADD_FAILURE() << "written to " << path.toStdString();
        } catch (const EReportError& e) {
            EXPECT_FALSE(e.Message().isEmpty());
        }
        EXPECT_FALSE(QFile::exists(path));
    }
}
