/*
 * Turns a layout and its rows into pages of elements to paint. RenderDocument makes a Renderer for
 * one Run: the constructor binds the names, then Run walks the detail rows, closes and opens
 * groups, adds totals and breaks pages. Expressions are evaluated against the renderer itself,
 * whose Resolve reads the current row, totals and page number, so these must be right before a
 * band is measured or placed. Items that use the page count wait until it is known. FormatValue
 * makes the text of inserted values.
 */
#include "platform/report/Renderer.h"

#include "platform/core/DateTime.h"
#include "platform/report/ReportError.h"
#include "platform/script/Program.h"

#include <QHash>
#include <cmath>

namespace lw::report {

namespace {

using lw::script::Arguments;

// Slack for the fit tests, so heights added up as doubles do not break a page over a rounding
// error.
constexpr double Epsilon = 1e-6;

// Inserts "," between thousands of the integer part of "-1234567.89".
QString GroupThousands(const QString& text)
{
    const qsizetype start = text.startsWith(u'-') ? 1 : 0;
    qsizetype end = text.indexOf(u'.');
    if (end < 0)
        end = text.size();
    QString out;
    out.reserve(text.size() + (end - start) / 3);
    out += QStringView(text).left(start);
    for (qsizetype i = start; i < end; ++i) {
        // In "-1234567.89" start is 1 and end is 8, so commas go before positions 2 and 5:
        // "-1,234,567.89".
        if (i > start && (end - i) % 3 == 0)
            out += u',';
        out += text[i];
    }
    out += QStringView(text).mid(end);
    return out;
}

// Judges the written text, after rounding: "-0.00" is zero, and so is an empty text.
bool ReadsAsZero(const QString& text)
{
    for (QChar c : text)
        if (c >= u'1' && c <= u'9')
            return false;
    return true;
}

// "-0.00" shows as "0.00".
QString DropNegativeZero(const QString& text)
{
    return text.startsWith(u'-') && ReadsAsZero(text) ? text.mid(1) : text;
}

// The bytes of an image value. A string gives one byte per character, or UTF-8 when some character
// is above 0xFF; an array gives the low 8 bits of each number and 0 for other items. Other types
// give nothing, so no image appears.
QByteArray BytesOf(const Variant& v)
{
    if (v.Type() == VarType::String) {
        const QString s = v.ToString();
        for (QChar c : s)
            if (c.unicode() > 0xFF)
                return s.toUtf8();
        return s.toLatin1();
    }
    if (v.Type() == VarType::Array) {
        QByteArray bytes;
        bytes.reserve(v.ArrayLength());
        for (const Variant& item : v.Items())
            bytes.append(char(item.IsNumeric() ? item.ToInt64() & 0xFF : 0));
        return bytes;
    }
    return {};
}

// The objects "T2" and "Param" stand for; their members are columns and parameters.
struct TableObject : VariantObject {
    int Index = 0;
};
struct ParamObject : VariantObject {};

enum class NameKind { Unknown, PageNumber, PageCount, IsNull, Param, Table, Total, Column };

struct Binding {
    NameKind Kind = NameKind::Unknown;
    int Index = 0;
};

// Case-insensitive name lookup that remembers each spelling it was asked for, so
// the common case is one hash of the text as written.
class NameTable {
public:
    // A later Add of the same name, in whatever case, replaces the earlier one. Adds must come
    // before the first Find, because answers kept in FExact, misses included, are not refreshed.
    void Add(const QString& name, Binding b) { FFolded.insert(name.toLower(), b); }
    Binding Find(const QString& name)
    {
        auto it = FExact.constFind(name);
        if (it != FExact.cend())
            return *it;
        const Binding b = FFolded.value(name.toLower());
        FExact.insert(name, b);
        return b;
    }

private:
    QHash<QString, Binding> FFolded;
    QHash<QString, Binding> FExact;
};

// Makes one pass over the data. Page number, totals and document build up in the fields, so each
// pass needs a new object. Layout and data are held by reference and must outlive it.
class Renderer : public lw::script::Resolver {
public:
    Renderer(const Layout& layout, const ReportData& data, const QString& name, int knownPageCount)
        : L(layout), D(data), FName(name), FPageCount(knownPageCount)
    {
        // Column names written without a table belong to this table.
        FCurrentTable = L.Detail ? L.DetailTable : 0;
        FTableObjects.resize(L.Tables.size());
        FColumns.resize(L.Tables.size());
        for (int t = 0; t < L.Tables.size(); ++t) {
            FTableObjects[t].Index = t;
            for (int c = 0; c < L.Tables[t].Columns.size(); ++c)
                FColumns[t].Add(L.Tables[t].Columns[c], {NameKind::Column, c});
            FNames.Add(QStringLiteral("T%1").arg(t + 1), {NameKind::Table, t});
        }
        for (int p = 0; p < L.Parameters.size(); ++p)
            FParams.Add(L.Parameters[p], {NameKind::Param, p});
        if (FCurrentTable < L.Tables.size())
            for (int c = 0; c < L.Tables[FCurrentTable].Columns.size(); ++c)
                FNames.Add(L.Tables[FCurrentTable].Columns[c], {NameKind::Column, c});
        // The order of the Adds sets precedence: a total hides a column of the same name, and the
        // built-in names below hide both. A hidden column can still be reached as a member of its
        // table.
        for (int t = 0; t < L.Totals.size(); ++t)
            FNames.Add(L.Totals[t].Name, {NameKind::Total, t});
        FNames.Add(QStringLiteral("PageNumber"), {NameKind::PageNumber, 0});
        FNames.Add(QStringLiteral("PageCount"), {NameKind::PageCount, 0});
        FNames.Add(QStringLiteral("IsNull"), {NameKind::IsNull, 0});
        FNames.Add(QStringLiteral("Param"), {NameKind::Param, 0});
        FTotals.assign(L.Totals.size(), Variant(0));
        FDoc = std::make_shared<Document>();
        FDoc->Title = L.Title;
        FDoc->Setup = L.Page;
        FDoc->Fonts = L.Fonts;
    }

    // The order of steps for a row matters: footers of ended groups are placed while FTotals still
    // holds their sums, then the group totals are reset, the row is added, and only then are its
    // headers and detail measured and placed.
    std::shared_ptr<Document> Run()
    {
        const std::vector<QVector<Variant>>* rows = nullptr;
        if (L.Detail && L.DetailTable < int(D.Tables.size()))
            rows = &D.Tables[L.DetailTable].Rows;
        const int rowCount = rows ? int(rows->size()) : 0;
        FRows = rows;
        // Without a detail band no rows are walked, and the bands read the table's first row; -1
        // makes its columns Null.
        FRow = CurrentTableRows().empty() ? -1 : 0;

        OpenPage();
        const int levels = int(L.Groups.size());
        std::vector<Variant> previousKeys(levels), keys(levels);
        std::vector<Variant> contribution(L.Totals.size());
        for (int r = 0; r < rowCount; ++r) {
            FRow = r;
            for (int g = 0; g < levels; ++g)
                keys[g] = Eval(L.Groups[g].Key);
            int first = levels;   // the outermost group that starts at this row
            // A change at one level restarts the levels inside it: from keys (A, 1) to (A, 2)
            // first is 1, from (A, 2) to (B, 2) it is 0 and both groups restart.
            for (int g = 0; g < levels && first == levels; ++g)
                if (r == 0 || !SameKey(keys[g], previousKeys[g]))
                    first = g;
            if (r > 0 && first < levels) {
                FRow = r - 1;
                for (int g = levels - 1; g >= first; --g)
                    PlaceFlowing(L.Groups[g].Footer);
                FRow = r;
            }
            for (int t = 0; t < L.Totals.size(); ++t)
                if (L.Totals[t].Reset == Total::ResetAt::Group && L.Totals[t].Group >= first)
                    FTotals[t] = Variant(0);
            // Added before the headers are tested and placed, so a group header already sees its
            // first row in the totals.
            Accumulate(contribution);

            // The group headers that start here go with their first row.
            double chain = 0;
            bool newPage = false;
            // Tested once, so the height measured here and the bands placed below agree even when
            // a page break changes the page number.
            std::vector<bool> headerVisible(levels, false);
            for (int g = first; g < levels; ++g) {
                headerVisible[g] = IsVisible(L.Groups[g].Header);
                chain += headerVisible[g] ? L.Groups[g].Header->Height : 0;
                newPage = newPage || L.Groups[g].NewPage;
            }
            const bool detailVisible = IsVisible(L.Detail);
            chain += detailVisible ? L.Detail->Height : 0;
            // A section's totals stay with its last row: the footers that close after this
            // row go with it, unless they could not share a page with it at all.
            if (detailVisible) {
                const double closing = ClosingFooters(r, rowCount, keys);
                if (chain + closing <= BodyHeight() + Epsilon)
                    chain += closing;
            }
            // With FY at 700 and FBottom at 736, a 20 point header and a 14 point detail end at
            // 734 and fit; a closing footer of 18 makes it 752, and the break comes before the
            // header. A page with no body yet is not broken, which would leave it empty.
            if (FBodyPlaced && (newPage || FY + chain > FBottom + Epsilon)) {
                // Row r is already added but belongs to the next page. If a page total is 350 with
                // 50 from this row, the closing footer shows 300, OpenPage resets it to 0 and the
                // row then brings it to 50.
                for (int t = 0; t < L.Totals.size(); ++t)
                    if (L.Totals[t].Reset == Total::ResetAt::Page && !contribution[t].IsEmptyOrNull())
                        FTotals[t] = FTotals[t] - contribution[t];
                // The closing page's footer sees its last row, the new page's header this one.
                FRow = r - 1;
                ClosePage();
                FRow = r;
                OpenPage();
                for (int t = 0; t < L.Totals.size(); ++t)
                    if (L.Totals[t].Reset == Total::ResetAt::Page && !contribution[t].IsEmptyOrNull())
                        FTotals[t] = FTotals[t] + contribution[t];
            }
            for (int g = first; g < levels; ++g)
                if (headerVisible[g])
                    PlaceFitting(*L.Groups[g].Header);
            if (detailVisible)
                PlaceFitting(*L.Detail);
            previousKeys.swap(keys);
        }
        if (rowCount > 0) {
            FRow = rowCount - 1;
            for (int g = levels - 1; g >= 0; --g)
                PlaceFlowing(L.Groups[g].Footer);
        }
        PlaceFlowing(L.ReportFooter);
        ClosePage();

        if (FPageCount <= 0)
            FPageCount = FDoc->PageCount();
        // Each waiting item is made with the row, page number and totals it was placed with, and
        // goes into the slot kept for it, so the order of the elements is unchanged.
        for (Deferred& d : FDeferred) {
            FRow = d.Row;
            FPageNumber = d.PageNumber;
            FTotals = d.Totals;
            FDoc->Pages[d.Page].Elements[d.Element] = MakeElement(*d.Source, d.Origin);
        }
        return FDoc;
    }

    // Answers the names in an expression. A table's column takes two steps: the table name gives
    // an object, then the member is looked up with that object in args. False means that the name
    // or its number of arguments does not match.
    bool Resolve(const QString& name, const Arguments& args, Variant& value) override
    {
        if (args.IsMember()) {
            VariantObject* object = args.Object->Type() == VarType::Object ? args.Object->ToObject() : nullptr;
            if (auto* table = dynamic_cast<TableObject*>(object)) {
                const Binding b = FColumns[table->Index].Find(name);
                if (b.Kind != NameKind::Column || args.Count() != 0)
                    return false;
                const QVector<Variant>* row = RowOf(table->Index);
                // A missing row, or one shorter than the layout's columns, reads as Null.
                value = row && b.Index < row->size() ? (*row)[b.Index] : Variant::Null();
                return true;
            }
            if (dynamic_cast<ParamObject*>(object)) {
                const Binding b = FParams.Find(name);
                if (b.Kind != NameKind::Param || args.Count() != 0)
                    return false;
                value = b.Index < D.Parameters.size() ? Variant(D.Parameters[b.Index]) : Variant(QString());
                return true;
            }
            return false;
        }
        const Binding b = FNames.Find(name);
        if (b.Kind == NameKind::IsNull) {
            if (args.Count() != 1)
                return false;
            value = args.Values[0].IsEmptyOrNull();
            return true;
        }
        if (args.Count() != 0)
            return false;
        switch (b.Kind) {
        case NameKind::PageNumber: value = FPageNumber; return true;
        case NameKind::PageCount: value = FPageCount; return true;
        case NameKind::Param: value = Variant::FromObject(&FParamObject); return true;
        case NameKind::Table: value = Variant::FromObject(&FTableObjects[b.Index]); return true;
        case NameKind::Total: value = FTotals[b.Index]; return true;
        case NameKind::Column: {
            const QVector<Variant>* row = RowOf(FCurrentTable);
            value = row && b.Index < row->size() ? (*row)[b.Index] : Variant::Null();
            return true;
        }
        default:
            return false;
        }
    }

private:
    // An item that needs the page count, with the state to evaluate it in. Page and Element are
    // indexes because the vectors may still grow; Source points into the layout.
    struct Deferred {
        int Page;
        int Element;
        const lw::report::Item* Source;
        QPointF Origin;
        int Row;
        int PageNumber;
        std::vector<Variant> Totals;
    };

    const std::vector<QVector<Variant>>& CurrentTableRows() const
    {
        static const std::vector<QVector<Variant>> none;
        return FCurrentTable < int(D.Tables.size()) ? D.Tables[FCurrentTable].Rows : none;
    }

    // Table t's row for expressions: the current row of the detail table, else the first row.
    const QVector<Variant>* RowOf(int t) const
    {
        if (t >= int(D.Tables.size()) || D.Tables[t].Rows.empty())
            return nullptr;
        const auto& rows = D.Tables[t].Rows;
        if (t == FCurrentTable)
            return FRow >= 0 && FRow < int(rows.size()) ? &rows[FRow] : nullptr;
        return &rows.front();
    }

    Variant Eval(const Expression& e)
    {
        try {
            return lw::script::Evaluate(e.Program, *this);
        } catch (const lw::Exception& ex) {
            throw EReportError(QStringLiteral("Report \"%1\": %2 (in \"%3\")").arg(FName, ex.Message(), e.Text));
        }
    }

    bool IsTrue(const Expression& e)
    {
        const Variant v = Eval(e);
        if (v.IsEmptyOrNull())
            return false;
        try {
            return v.ToBool();
        } catch (const lw::Exception& ex) {
            throw EReportError(QStringLiteral("Report \"%1\": %2 (in \"%3\")").arg(FName, ex.Message(), e.Text));
        }
    }

    // An absent band is not visible, so a true answer also means that the band can be
    // dereferenced.
    bool IsVisible(const std::optional<Band>& band)
    {
        return band && (band->Visible.IsEmpty() || IsTrue(band->Visible));
    }

    // Empty and Null are the same key, so neighbouring rows without a value share a group; neither
    // matches a real value.
    static bool SameKey(const Variant& a, const Variant& b)
    {
        if (a.IsEmptyOrNull() || b.IsEmptyOrNull())
            return a.IsEmptyOrNull() && b.IsEmptyOrNull();
        return a.Equals(b);
    }

    // Adds the current row to the totals and keeps what it added, so that Run can move it from one
    // page's totals to the next. A total whose condition is false or whose value is Null gets an
    // empty contribution.
    void Accumulate(std::vector<Variant>& contribution)
    {
        for (int t = 0; t < L.Totals.size(); ++t) {
            const Total& total = L.Totals[t];
            contribution[t] = Variant();
            if (!total.When.IsEmpty() && !IsTrue(total.When))
                continue;
            Variant v = Eval(total.Value);
            if (v.IsEmptyOrNull())
                continue;
            try {
                FTotals[t] = FTotals[t] + v;
            } catch (const lw::Exception& ex) {
                throw EReportError(QStringLiteral("Report \"%1\": %2 (in \"%3\")").arg(FName, ex.Message(), total.Value.Text));
            }
            contribution[t] = std::move(v);
        }
    }

    // The height of the visible footers placed right after row r: those of the groups
    // that end there and, after the last row, the report footer.
    double ClosingFooters(int r, int rowCount, const std::vector<Variant>& keys)
    {
        const int levels = int(L.Groups.size());
        int closes = 0;   // the outermost group that ends at this row
        if (r + 1 < rowCount) {
            // Looks ahead at the next row's keys. FRow must be back at r before the footers'
            // conditions are tested. With two levels, a change of the inner key alone gives closes
            // 1, so only the inner footer counts.
            FRow = r + 1;
            closes = levels;
            for (int g = 0; g < levels && closes == levels; ++g)
                if (!SameKey(Eval(L.Groups[g].Key), keys[g]))
                    closes = g;
            FRow = r;
        }
        double height = 0;
        for (int g = closes; g < levels; ++g)
            height += IsVisible(L.Groups[g].Footer) ? L.Groups[g].Footer->Height : 0;
        if (r + 1 == rowCount)
            height += IsVisible(L.ReportFooter) ? L.ReportFooter->Height : 0;
        return height;
    }

    // The room for bands on a page after its page header (the report header aside).
    double BodyHeight() const
    {
        const double header = L.PageHeader ? L.PageHeader->Height : 0;
        return FBottom - L.Page.Margins.top() - header;
    }

    void OpenPage()
    {
        FDoc->Pages.emplace_back();
        ++FPageNumber;
        for (int t = 0; t < L.Totals.size(); ++t)
            if (L.Totals[t].Reset == Total::ResetAt::Page)
                FTotals[t] = Variant(0);
        const PageSetup& p = L.Page;
        FY = p.Margins.top();
        FBodyPlaced = false;
        // Decided once per page, so the room kept free here matches what ClosePage draws.
        FPageFooterVisible = IsVisible(L.PageFooter);
        // An extent of 792 less a bottom margin of 36 and a 20 point footer gives 736.
        FBottom = p.Extent.height() - p.Margins.bottom() - (FPageFooterVisible ? L.PageFooter->Height : 0);
        if (FPageNumber == 1 && IsVisible(L.ReportHeader)) {
            Place(*L.ReportHeader);
            // A report header with height counts as body, so a first group with NewPage starts on
            // page 2.
            FBodyPlaced = L.ReportHeader->Height > 0;
        }
        // The page header is not body. It goes through Place, because PlaceFitting could break the
        // page from within OpenPage.
        if (IsVisible(L.PageHeader))
            Place(*L.PageHeader);
    }

    void ClosePage()
    {
        if (FPageFooterVisible) {
            // The footer stands at the foot however full the page is. FY is then past the body, so
            // OpenPage must come before any further band.
            FY = L.Page.Extent.height() - L.Page.Margins.bottom() - L.PageFooter->Height;
            Place(*L.PageFooter);
        }
    }

    void BreakPage()
    {
        ClosePage();
        OpenPage();
    }

    // A band that starts a new page when it does not fit (never on a page with no body yet).
    void PlaceFlowing(const std::optional<Band>& band)
    {
        if (IsVisible(band))
            PlaceFitting(*band);
    }

    void PlaceFitting(const Band& band)
    {
        // A band taller than a page is placed on a fresh page all the same; breaking again would
        // only leave an empty one.
        if (FBodyPlaced && FY + band.Height > FBottom + Epsilon)
            BreakPage();
        Place(band);
        FBodyPlaced = true;
    }

    void Place(const Band& band)
    {
        const QPointF origin(L.Page.Margins.left(), FY);
        Page& page = FDoc->Pages.back();
        for (const Item& item : band.Items) {
            if (FPageCount <= 0 && item.UsesPageCount()) {
                page.Elements.emplace_back();
                // The totals are copied because they go on changing with later rows.
                FDeferred.push_back({FDoc->PageCount() - 1, int(page.Elements.size()) - 1, &item, origin, FRow, FPageNumber, FTotals});
                continue;
            }
            Element e = MakeElement(item, origin);
            if (e.Type != Element::Kind::None)
                page.Elements.push_back(std::move(e));
        }
        FY += band.Height;
    }

    // A hidden item, an empty text or an image that does not decode comes back without a type, and
    // Place leaves it out.
    Element MakeElement(const Item& item, QPointF origin)
    {
        Element e;
        if (!item.Visible.IsEmpty() && !IsTrue(item.Visible))
            return e;
        e.Rect = item.Rect.translated(origin);
        e.Color = item.Color;
        switch (item.Type) {
        case Item::Kind::Text: {
            QString text;
            for (const TextPart& part : item.Parts) {
                QString piece = part.Insert.IsEmpty() ? part.Literal : FormatValue(Eval(part.Insert), item.Format, item.Decimals, item.BlankWhenZero);
                if (text.isEmpty())
                    text = std::move(piece);   // most texts are one insert: no copy
                else
                    text += piece;
            }
            if (text.isEmpty())
                return e;
            e.Type = Element::Kind::Text;
            e.Text = std::move(text);
            e.Font = item.Font;
            e.Flags = int(item.Align) | (item.Wrap ? int(Qt::AlignTop | Qt::TextWordWrap) : int(Qt::AlignVCenter));
            break;
        }
        case Item::Kind::Line:
            e.Type = Element::Kind::Line;
            e.PenWidth = item.PenWidth;
            break;
        case Item::Kind::Box:
            e.Type = Element::Kind::Box;
            e.PenWidth = item.PenWidth;
            e.Fill = item.Fill;
            break;
        case Item::Kind::Image: {
            const QByteArray bytes = BytesOf(Eval(item.Value));
            if (bytes.isEmpty())
                return e;
            // Keyed by the bytes, so a picture repeated on many pages is decoded once; a failed
            // decoding is kept as a null image and not tried again.
            auto it = FImages.constFind(bytes);
            if (it == FImages.cend())
                it = FImages.insert(bytes, QImage::fromData(bytes));
            if (it->isNull())
                return e;
            e.Type = Element::Kind::Image;
            e.Image = *it;
            break;
        }
        }
        return e;
    }

    const Layout& L;
    const ReportData& D;
    QString FName;
    std::shared_ptr<Document> FDoc;
    int FCurrentTable = 0;
    const std::vector<QVector<Variant>>* FRows = nullptr;
    int FRow = -1;
    int FPageNumber = 0;
    int FPageCount = 0;
    std::vector<Variant> FTotals;
    double FY = 0;
    double FBottom = 0;
    // False until a band other than the page header takes its place; no page is broken before
    // that.
    bool FBodyPlaced = false;
    bool FPageFooterVisible = false;
    std::vector<Deferred> FDeferred;
    std::vector<TableObject> FTableObjects;
    ParamObject FParamObject;
    NameTable FNames;
    NameTable FParams;
    std::vector<NameTable> FColumns;
    QHash<QByteArray, QImage> FImages;
};

}  // namespace

QString FormatValue(const Variant& value, ValueFormat format, int decimals, bool blankWhenZero)
{
    if (value.IsEmptyOrNull())
        return {};
    try {
        QString text;
        switch (format) {
        case ValueFormat::None:
            if (blankWhenZero && value.IsNumeric() && value.ToDouble() == 0)
                return {};
            return value.ToString();
        case ValueFormat::Money:
            // 1234.5 becomes "1,234.50", and -0.001 shows as "0.00".
            text = GroupThousands(DropNegativeZero(value.ToCurrency().RoundTo(2).ToFixed(2)));
            break;
        case ValueFormat::Number:
            // Currency and integers avoid double, which cannot hold every 64-bit integer exactly.
            // An Int64 of 1200 with two decimals is written as "1200" plus ".00", then grouped to
            // "1,200.00".
            if (value.Type() == VarType::Currency && decimals <= 4)
                text = value.ToCurrency().RoundTo(decimals).ToFixed(decimals);
            else if (value.Type() == VarType::Int32 || value.Type() == VarType::Int64 || value.Type() == VarType::Byte)
                text = QString::number(value.ToInt64()) + (decimals > 0 ? u'.' + QString(decimals, u'0') : QString());
            else
                text = QString::number(value.ToDouble(), 'f', decimals);
            text = GroupThousands(DropNegativeZero(text));
            break;
        case ValueFormat::Integer:
            text = QString::number(value.ToInt64());
            break;
        case ValueFormat::Date: {
            const TDateTime serial = value.ToDate();
            if (blankWhenZero && serial == 0)
                return {};
            return FormatMDY(serial);
        }
        }
        // Judged on the rounded text: 0.004 with two decimals reads "0.00" and is blanked.
        return blankWhenZero && ReadsAsZero(text) ? QString() : text;
    } catch (const lw::Exception&) {
        // A value the format cannot take shows as it is rather than failing the report.
        try {
            return value.ToString();
        } catch (const lw::Exception&) {
            return {};
        }
    }
}

// When the bands themselves depend on the page count, a first pass finds it and the second lays
// out with it known, so no item has to wait. Otherwise one pass is enough, and 0 tells the
// renderer to hold back the items that use the count.
std::shared_ptr<const Document> RenderDocument(const Layout& layout, const ReportData& data, const QString& reportName)
{
    int pageCount = 0;
    if (layout.BandsUsePageCount())
        pageCount = Renderer(layout, data, reportName, -1).Run()->PageCount();
    return Renderer(layout, data, reportName, pageCount).Run();
}

}  // namespace lw::report
