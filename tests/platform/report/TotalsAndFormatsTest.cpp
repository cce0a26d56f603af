/*
 * Checks the values a rendered report prints: totals with conditions and resets, number and date
 * formats, references to parameters and other tables, and images. Most tests put a small layout
 * body and a record set through Render and compare the page's elements with exact texts in drawing
 * order. FormatValue is also called directly with a table of cases. The last test loads report
 * layouts from the data folder and feeds them a row made up from their own column list.
 */
#include "ReportFixture.h"

#include "platform/core/DateTime.h"
#include "platform/report/Renderer.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QImage>
#include <gtest/gtest.h>

using namespace lw::report;
using namespace lw::report::test;
using lw::db::FieldType;

namespace {

const QString Tables = QStringLiteral(R"(<tables><table number="1"><column name="ID"/><column name="KIND"/><column name="AMOUNT"/></table></tables>)");

// Renders the body with the three standard columns in front. When no page is given, LayoutXml must
// be called without that argument, because passing an empty one would leave the layout without its
// page element instead of using the 200 x 200 default.
std::shared_ptr<const Document> Render(const QString& body, const lw::db::RecordSetPtr& set, const QString& page = {})
{
    auto report = page.isEmpty() ? MakeReport(LayoutXml(Tables + body)) : MakeReport(LayoutXml(Tables + body, page));
    report->Table(1).SetPrivateData(ReportTable::RecordSetData, set);
    report->ReadRecords();
    return report->Pages();
}

// Numbers the rows from 1 in the ID column, in the order given.
lw::db::RecordSetPtr Amounts(const QVector<QPair<QString, Currency>>& rows)
{
    auto set = MakeSet({"ID", "KIND", "AMOUNT"}, {}, {FieldType::Integer, FieldType::String, FieldType::Currency});
    int id = 0;
    for (const auto& [kind, amount] : rows)
        set->AppendRow({Variant(++id), Variant(kind), Variant(amount)});
    return set;
}

// Parses decimal text, so an amount such as 0.10 never passes through a binary fraction.
Currency Money(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

}  // namespace

TEST(Totals, TenDimesMakeExactlyOneDollar)
{
    QVector<QPair<QString, Currency>> rows(10, {QStringLiteral("A"), Money("0.10")});
    const auto doc = Render(QStringLiteral(
        "<totals><total name=\"Sum\" value=\"AMOUNT\"/></totals>"
        "<detail height=\"10\"/>"
        "<reportFooter height=\"10\"><text x=\"0\" y=\"0\" width=\"80\" height=\"10\" format=\"money\">{Sum}</text></reportFooter>"), Amounts(rows));
    // The detail band has no text of its own, so the footer's sum is the page's only text.
    EXPECT_EQ(Texts(*doc, 0), QStringList{"1.00"});
}

TEST(Totals, RunningBalanceWhenTotalAndResets)
{
    // 200 x 70 points: a page body of 30 holds three rows.
    const auto doc = Render(QStringLiteral(
        "<totals>"
        "<total name=\"Balance\" value=\"AMOUNT\"/>"
        "<total name=\"Charges\" value=\"AMOUNT\" when=\"KIND = 'C'\"/>"
        "<total name=\"PageSum\" value=\"AMOUNT\" reset=\"page\"/>"
        "<total name=\"KindSum\" value=\"AMOUNT\" reset=\"group\" group=\"Kind\"/>"
        "</totals>"
        "<groups><group name=\"Kind\" key=\"KIND\">"
        "<groupFooter height=\"0\"><text x=\"0\" y=\"0\" width=\"80\" height=\"10\" format=\"money\">{KIND} {KindSum}</text></groupFooter></group></groups>"
        "<detail height=\"10\"><text x=\"0\" y=\"0\" width=\"80\" height=\"10\" format=\"money\">{ID}: {Balance}</text></detail>"
        "<reportFooter height=\"10\"><text x=\"0\" y=\"0\" width=\"80\" height=\"10\" format=\"money\">charges {Charges}</text></reportFooter>"
        "<pageFooter height=\"20\"><text x=\"0\" y=\"0\" width=\"80\" height=\"10\" format=\"money\">page {PageSum}</text></pageFooter>"),
        Amounts({{"C", Money("100")}, {"C", Money("25.50")}, {"P", Money("-40")}, {"P", Money("-0.25")}, {"C", Money("1000")}}),
        QStringLiteral("<page width=\"200\" height=\"70\" margin=\"10\"/>"));
    // Height 70 less two margins of 10 and the footer of 20 leaves 30. The group footer has height
    // 0 and takes no room, so page 2 holds rows 4 and 5 and the report footer exactly.
    ASSERT_EQ(doc->PageCount(), 2);
    // The money format applies to each number in a text, so ID 1 prints as 1.00, while KIND stays
    // as it is. Balance runs 100, 125.50, 85.50; PageSum after three rows is the same 85.50.
    EXPECT_EQ(Texts(*doc, 0), (QStringList{"1.00: 100.00", "2.00: 125.50", "C 125.50", "3.00: 85.50", "page 85.50"}));
    // Balance carries on over the page break: 85.50 - 0.25 = 85.25. KindSum does too, so the P
    // group gives -40 - 0.25 = -40.25. Groups are runs of equal keys, so the last C row starts a
    // new sum at 1,000.00. Charges skips the P rows: 100 + 25.50 + 1000 = 1,125.50. PageSum starts
    // again: -0.25 + 1000 = 999.75.
    EXPECT_EQ(Texts(*doc, 1), (QStringList{"4.00: 85.25", "P -40.25", "5.00: 1,085.25", "C 1,000.00", "charges 1,125.50", "page 999.75"}));
}

TEST(Formats, EachFormatOfAValue)
{
    const lw::TDateTime may5 = lw::DateToSerial(QDate(2026, 5, 5));
    // Money prints two decimals even though these cases pass 0 for Decimals. Zero is judged after
    // rounding: 0.001 counts as zero and is blanked, 0.01 is not, and -0.004 prints without a
    // minus sign. Integer also rounds halves to even, so 2.5 gives 2 and 3.5 gives 4. Null and
    // unset values print as nothing in any format tried here, and text that is not a number passes
    // through unchanged.
    const struct {
        Variant Value;
        ValueFormat Format;
        int Decimals;
        bool BlankWhenZero;
        const char* Expected;
    } cases[] = {
        {Variant(Money("-1234.5")), ValueFormat::Money, 0, false, "-1,234.50"},
        {Variant(Money("1234567.891")), ValueFormat::Money, 0, false, "1,234,567.89"},
        {Variant(Money("0.125")), ValueFormat::Money, 0, false, "0.12"},    // half to even at cents
        {Variant(Money("0.135")), ValueFormat::Money, 0, false, "0.14"},
        {Variant(Money("-0.004")), ValueFormat::Money, 0, false, "0.00"},
        {Variant(12.5), ValueFormat::Money, 0, false, "12.50"},
        {Variant(Money("0")), ValueFormat::Money, 0, true, ""},
        {Variant(Money("0.001")), ValueFormat::Money, 0, true, ""},
        {Variant(Money("0.01")), ValueFormat::Money, 0, true, "0.01"},
        {Variant::Null(), ValueFormat::Money, 0, false, ""},
        {Variant(), ValueFormat::None, 0, false, ""},
        {Variant(1234.5678), ValueFormat::Number, 2, false, "1,234.57"},
        {Variant(-7), ValueFormat::Number, 1, false, "-7.0"},
        {Variant(3), ValueFormat::Number, 0, false, "3"},
        {Variant(2.5), ValueFormat::Integer, 0, false, "2"},
        {Variant(3.5), ValueFormat::Integer, 0, false, "4"},
        {Variant(0), ValueFormat::Integer, 0, true, ""},
        {Variant::FromDate(may5), ValueFormat::Date, 0, false, "05/05/2026"},
        {Variant::Null(), ValueFormat::Date, 0, false, ""},
        {Variant(QStringLiteral("n/a")), ValueFormat::Money, 0, false, "n/a"},
        {Variant(0), ValueFormat::None, 0, true, ""},
        {Variant(QStringLiteral("text")), ValueFormat::None, 0, true, "text"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatValue(c.Value, c.Format, c.Decimals, c.BlankWhenZero), QString::fromLatin1(c.Expected))
            << c.Value.DebugText().toStdString();
}

TEST(Formats, ParametersOtherTablesAndNull)
{
    auto report = MakeReport(LayoutXml(QStringLiteral(
        "<tables><table number=\"1\"><column name=\"NAME\"/></table><table number=\"2\"><column name=\"COMPANY\"/></table>"
        "<table number=\"3\"><column name=\"X\"/></table></tables>"
        "<parameters><parameter number=\"1\" name=\"DateFrom\"/><parameter number=\"2\" name=\"Posted\"/></parameters>"
        "<detail height=\"10\"><text x=\"0\" y=\"0\" width=\"80\" height=\"10\">[{NAME}] {T1.NAME} {T2.COMPANY} [{T3.X}] {Param.DateFrom} [{param.posted}] {IsNull(NAME)}</text></detail>")));
    report->Table(1).SetPrivateData(3, MakeSet({"NAME"}, {{Variant::Null()}, {"Bo"}}));
    // Two rows in a table that the detail band does not follow: both printed lines show Acme, the
    // value of its first row.
    report->Table(2).SetPrivateData(3, MakeSet({"COMPANY", "OTHER"}, {{"Acme", 1}, {"Second", 2}}));
    report->Table(3).SetPrivateData(3, nullptr);
    report->ParameterField(1).SetCurrentValue(Variant("01/31/2026"));
    report->ParameterField(2).SetCurrentValue(Variant::Null());
    report->ReadRecords();
    // The first line has two spaces before Acme because T1.NAME is null there. {param.posted}
    // finds the parameter named Posted, so letter case does not matter in a reference.
    EXPECT_EQ(Texts(*report->Pages(), 0), (QStringList{"[]  Acme [] 01/31/2026 [] True", "[Bo] Bo Acme [] 01/31/2026 [] False"}));
}

TEST(Images, DecodedBytesAreDrawnOthersAreNot)
{
    // BMP stores the pixels without loss, so the colour can be compared exactly afterwards.
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "BMP"));
    // Latin-1 maps each byte to one character and back, which lets a string field carry the
    // picture's raw bytes.
    auto set = MakeSet({"ID", "KIND", "AMOUNT"}, {{1, QString::fromLatin1(bmp), 0}, {2, "not a picture", 0}, {3, Variant::Null(), 0}});
    const auto doc = Render(QStringLiteral(
        "<detail height=\"20\"><image x=\"10\" y=\"0\" width=\"40\" height=\"40\" value=\"KIND\"/></detail>"), set);
    // Three rows but one element: text that does not decode and null add nothing to the page, and
    // raise no error.
    ASSERT_EQ(doc->Pages[0].Elements.size(), 1u);
    const Element& e = doc->Pages[0].Elements[0];
    EXPECT_EQ(e.Type, Element::Kind::Image);
    EXPECT_EQ(e.Image.size(), QSize(4, 2));
    EXPECT_EQ(e.Image.pixelColor(0, 0), QColor(Qt::red));
    // The element keeps the box of the layout, neither shrunk to the 4 x 2 picture nor cut at the
    // band's height of 20.
    EXPECT_EQ(e.Rect, QRectF(10, 0, 40, 40));
}

TEST(Formats, TheAgingSummariesShowARowTotalOfZero)
{
    // A person whose unapplied payment settles its charges owes 0.00: the row says so,
    // while its empty buckets stay blank.
    for (const char* name : {"de_ar_aging_summary", "de_ap_aging_summary", "de_ar_aging_summary_by_sales_person"}) {
        SCOPED_TRACE(name);
        QFile file(QStringLiteral(LW_DATA_DIR "/Reports/%1.rpt").arg(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray xml = file.readAll();
        auto report = std::make_shared<LayoutReport>(ReadLayout(xml, QString::fromLatin1(name)), QStringLiteral("Aging"));
        // Names and values are appended together, so each value has the same index as its column.
        QStringList columns;
        QVector<Variant> row;
        // Takes the columns from the layout text, so the set has the fields that each layout
        // declares. Only names of capitals, digits and underscores match.
        static const QRegularExpression column(QStringLiteral("<column name=\"([A-Z0-9_]+)\""));
        for (auto m = column.globalMatch(QString::fromUtf8(xml)); m.hasNext();) {
            const QString field = m.next().captured(1);
            columns << field;
            // The 0-30 charge and the unapplied payment are both 100.00 and cancel out; the other
            // ARREARS columns are zero.
            if (field == QLatin1String("P0_30_ARREARS") || field == QLatin1String("UNAPPLIED_PAYMENTS"))
                row << Variant(Money("100.00"));
            else if (field.endsWith(QLatin1String("ARREARS")))
                row << Variant(Money("0"));
            else
                row << Variant(field == QLatin1String("PERSON_CODE") ? QStringLiteral("P-ZERO") : QStringLiteral("x"));
        }
        auto set = std::make_shared<lw::db::RecordSet>();
        // The field types must follow the same name rules as the values above: an amount goes into
        // a Currency field, other columns hold text.
        for (const QString& field : columns)
            set->AddField({field, field.endsWith(QLatin1String("ARREARS")) || field == QLatin1String("UNAPPLIED_PAYMENTS")
                                      ? FieldType::Currency : FieldType::String});
        set->AppendRow(row);
        report->Table(1).SetPrivateData(ReportTable::RecordSetData, set);
        report->ReadRecords();
        const auto doc = report->Pages();
        const double top = TopOf(*doc, 0, QStringLiteral("P-ZERO"));
        // TopOf gives -1 when the person's row is missing from the first page.
        ASSERT_GE(top, 0);
        QStringList line;
        // Texts of one printed row share the same top, so this gathers the row from left to right
        // as drawn and drops the blank buckets.
        for (const Element& e : doc->Pages.at(0).Elements)
            if (e.Type == Element::Kind::Text && e.Rect.top() == top && !e.Text.isEmpty())
                line << e.Text;
        // Code, name column, the two amounts of 100.00 and the total 100.00 - 100.00 = 0.00. A
        // total blanked as zero would be missing from the end.
        EXPECT_EQ(line, (QStringList{"P-ZERO", "x", "100.00", "100.00", "0.00"}));
    }
}
