/*
 * Turns the XML of a report layout into an immutable Layout, or raises EReportError.
 * ReadLayoutFile loads the bytes; ReadLayout screens them and runs a Reader, which walks the XML
 * once from front to back and then makes the checks that need the whole layout, such as group
 * names, band heights and names in expressions. The methods that read an element begin on its
 * start tag and consume it through its end tag, so that NextChild can go on with the next sibling.
 * Faults travel as two private exceptions, which ReadLayout turns into messages.
 */
#include "platform/report/LayoutReader.h"

#include "platform/report/ReportError.h"
#include "platform/script/Code.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <cmath>
#include <map>

namespace lw::report {

namespace {

constexpr double MaxLength = 14400;   // 200 inches: far beyond any paper
constexpr int MaxDecimals = 10;
const QString DefaultFamily = QStringLiteral("DejaVu Sans");

// A fault in a layout we recognised as ours.
struct LineError {
    // The line in the layout file, as the XML reader counts it; ReadLayout puts it into the
    // message.
    qint64 Line;
    QString What;
};

// Anything that is not our layout at all.
struct NotALayout {};

// Names that columns and totals may not take, since expressions use them for other things. Case
// does not matter, so "param" is refused like "Param".
bool IsReservedName(const QString& name)
{
    for (const char* n : {"PageNumber", "PageCount", "IsNull", "Param", "True", "False", "Null", "nil"})
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// "T<n>" with n a table position; 0 when the name is not of that form.
int TableRefNumber(const QString& name)
{
    if (name.size() < 2 || (name[0] != u'T' && name[0] != u't'))
        return 0;
    bool ok = false;
    const int n = name.mid(1).toInt(&ok);
    // Comparing with the number written back refuses other spellings: "T2" gives 2, while "T02"
    // parses as 2 but differs from "2" and gives 0, as does "Total", which does not parse.
    return ok && n > 0 && name.mid(1) == QString::number(n) ? n : 0;
}

class Reader {
public:
    Reader(const QByteArray& data, const QString& path) : FXml(data), FPath(path) {}

    // Finish must come after ReadRoot, as it checks references between sections. The layout is
    // moved out at the end, so a Reader serves for one run.
    std::shared_ptr<const Layout> Run()
    {
        ReadRoot();
        Finish();
        return std::make_shared<const Layout>(std::move(FLayout));
    }

private:
    // ---- the XML walk ----

    [[noreturn]] void Fail(const QString& what) { throw LineError{FXml.lineNumber(), what}; }
    // For faults found once the stream has moved past the element they belong to; the caller kept
    // the line.
    [[noreturn]] void FailAt(int line, const QString& what) { throw LineError{line, what}; }

    // The next start element of the current element's children, or false at its end.
    bool NextChild()
    {
        // Comments and white space between elements are passed over. An end tag of whatever depth
        // answers false, so a caller must consume a child through its own end tag before it calls
        // again.
        while (!FXml.atEnd()) {
            switch (FXml.readNext()) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::EndElement:
                return false;
            case QXmlStreamReader::Characters:
                if (!FXml.isWhitespace())
                    Fail(QStringLiteral("unexpected text \"%1\"").arg(FXml.text().trimmed().left(40)));
                break;
            case QXmlStreamReader::DTD:
            case QXmlStreamReader::EntityReference:
                Fail(QStringLiteral("document type declarations are not allowed"));
            default:
                break;
            }
        }
        // atEnd is also true after an XML error, so the parser's own message goes first; the
        // general one is for input that ends without an error.
        CheckXml();
        Fail(QStringLiteral("unexpected end of the layout"));
    }

    void CheckXml()
    {
        if (FXml.hasError())
            Fail(FXml.errorString());
    }

    QString Name() const { return FXml.name().toString(); }

    [[noreturn]] void UnknownElement() { Fail(QStringLiteral("unknown element <%1>").arg(Name())); }

    // Checks the element's attributes against the allowed ones.
    void Allow(std::initializer_list<const char*> names)
    {
        // Run this on the start tag, before NextChild moves the stream and its attributes are
        // gone. Names are compared with case and with their prefix, so "Width" is unknown where
        // "width" is allowed.
        for (const QXmlStreamAttribute& a : FXml.attributes()) {
            bool known = false;
            for (const char* n : names)
                known = known || a.qualifiedName() == QLatin1String(n);
            if (!known)
                Fail(QStringLiteral("unknown attribute \"%1\" of <%2>").arg(a.qualifiedName().toString(), Name()));
        }
    }

    bool Has(const char* name) const { return FXml.attributes().hasAttribute(QLatin1String(name)); }
    QString Text(const char* name) const { return FXml.attributes().value(QLatin1String(name)).toString(); }

    QString Required(const char* name)
    {
        // Only absence fails here. An attribute that is present but empty comes back as an empty
        // string, which the callers check where it matters.
        if (!Has(name))
            Fail(QStringLiteral("<%1> needs the attribute \"%2\"").arg(Name(), QLatin1String(name)));
        return Text(name);
    }

    [[noreturn]] void BadValue(const char* name)
    {
        // The value is cut to 40 characters to keep the message short.
        Fail(QStringLiteral("bad value \"%1\" for \"%2\"").arg(Text(name).left(40), QLatin1String(name)));
    }

    double Length(const char* name, double fallback, double min = 0)
    {
        // The fallback is returned without the range check, so a caller can pass a value below min
        // to learn that the attribute is missing, as ReadPage does with -1.
        if (!Has(name))
            return fallback;
        bool ok = false;
        const double v = Text(name).trimmed().toDouble(&ok);
        // isfinite is needed because a NaN compares false with both bounds and would pass the
        // range check.
        if (!ok || !std::isfinite(v) || v < min || v > MaxLength)
            BadValue(name);
        return v;
    }

    int Integer(const char* name, int fallback, int min, int max)
    {
        // As in Length, the fallback skips the range check; ReadNumbered relies on that with 0.
        if (!Has(name))
            return fallback;
        bool ok = false;
        const int v = Text(name).trimmed().toInt(&ok);
        if (!ok || v < min || v > max)
            BadValue(name);
        return v;
    }

    bool Flag(const char* name, bool fallback)
    {
        if (!Has(name))
            return fallback;
        const QString v = Text(name).trimmed();
        // Flags are matched in lower case only, unlike the words in Choice, so "True" is a bad
        // value.
        if (v == u"true" || v == u"1")
            return true;
        if (v == u"false" || v == u"0")
            return false;
        BadValue(name);
    }

    template <typename T>
    T Choice(const char* name, T fallback, std::initializer_list<std::pair<const char*, T>> choices)
    {
        if (!Has(name))
            return fallback;
        const QString v = Text(name).trimmed();
        for (const auto& [text, value] : choices)
            if (v.compare(QLatin1String(text), Qt::CaseInsensitive) == 0)
                return value;
        BadValue(name);
    }

    QColor Color(const char* name, QColor fallback)
    {
        // The fallback may be an invalid colour, which is how a box without "fill" ends up
        // unfilled.
        if (!Has(name))
            return fallback;
        const QString v = Text(name).trimmed();
        if (!QColor::isValidColor(v))
            BadValue(name);
        return QColor(v);
    }

    Expression Expr(const QString& text, int line)
    {
        Expression e;
        e.Text = text;
        try {
            // The script parser's exception becomes a layout fault at the given line, so a bad
            // expression is reported like any other mistake in the file.
            e.Program = lw::script::Parse(text);
        } catch (const lw::Exception& ex) {
            FailAt(line, QStringLiteral("bad expression \"%1\": %2").arg(text.left(60), ex.Message()));
        }
        // Names holds member names as well as plain ones, so Param.PageCount sets the flag too.
        for (const QString& n : e.Program.Compiled()->Names)
            e.UsesPageCount = e.UsesPageCount || n.compare(u"PageCount", Qt::CaseInsensitive) == 0;
        // The names cannot be judged yet, because the tables, parameters or totals they refer to
        // may stand later in the file. CheckNames goes through this list at the end.
        FExpressions.push_back({line, e.Program});
        return e;
    }

    Expression OptionalExpr(const char* name)
    {
        // A missing attribute gives an Expression whose IsEmpty is true. One that is present but
        // empty still goes to the parser.
        if (!Has(name))
            return {};
        return Expr(Text(name), int(FXml.lineNumber()));
    }

    Expression RequiredExpr(const char* name)
    {
        const QString text = Required(name);
        return Expr(text, int(FXml.lineNumber()));
    }

    // The caller keeps one flag for each element name that may occur once, and calls this while
    // the stream is on the start tag, so the message names the right element.
    void Once(bool& seen)
    {
        if (seen)
            Fail(QStringLiteral("<%1> appears twice").arg(Name()));
        seen = true;
    }

    // ---- the elements ----

    void ReadRoot()
    {
        // Until the root tells us it is ours, any fault means "not a layout".
        bool root = false;
        while (!root) {
            if (FXml.atEnd())
                throw NotALayout{};
            switch (FXml.readNext()) {
            case QXmlStreamReader::StartElement:
                root = true;
                break;
            case QXmlStreamReader::Invalid:
            case QXmlStreamReader::DTD:
            case QXmlStreamReader::EntityReference:
                throw NotALayout{};
            case QXmlStreamReader::Characters:
                if (!FXml.isWhitespace())
                    throw NotALayout{};
                break;
            default:
                break;
            }
        }
        // The format attribute is what marks the file as ours. From here on faults are reported
        // with their line instead of as "not a layout".
        if (FXml.name() != u"report" || FXml.attributes().value(QLatin1String("format")) != u"ledgerwick-report")
            throw NotALayout{};
        Allow({"format", "version", "title"});
        // A missing version fails in Required; a version other than 1 is refused before the rest
        // is read.
        if (Required("version").trimmed() != u"1")
            Fail(QStringLiteral("unsupported version \"%1\"").arg(Text("version").left(20)));
        FLayout.Title = Text("title");

        bool page = false, tables = false, params = false, totals = false, groups = false;
        bool rh = false, ph = false, detail = false, rf = false, pf = false;
        // The sections may come in any order and each at most once. References from one to
        // another, such as a total's group, therefore wait for Finish.
        while (NextChild()) {
            const QString n = Name();
            if (n == u"page") { Once(page); ReadPage(); }
            else if (n == u"tables") { Once(tables); ReadTables(); }
            else if (n == u"parameters") { Once(params); ReadParameters(); }
            else if (n == u"totals") { Once(totals); ReadTotals(); }
            else if (n == u"groups") { Once(groups); FGroupsLine = int(FXml.lineNumber()); ReadGroups(); }
            else if (n == u"reportHeader") { Once(rh); FLayout.ReportHeader = ReadBand(BandKind::ReportHeader); }
            else if (n == u"pageHeader") { Once(ph); FLayout.PageHeader = ReadBand(BandKind::PageHeader); }
            else if (n == u"detail") { Once(detail); FLayout.Detail = ReadBand(BandKind::Detail); }
            else if (n == u"reportFooter") { Once(rf); FLayout.ReportFooter = ReadBand(BandKind::ReportFooter); }
            else if (n == u"pageFooter") { Once(pf); FLayout.PageFooter = ReadBand(BandKind::PageFooter); }
            else UnknownElement();
        }
        // Nothing but comments may follow the root.
        while (!FXml.atEnd()) {
            // Broken markup after the root ends this loop without a failure of its own; CheckXml
            // below reports it.
            const auto t = FXml.readNext();
            if (t == QXmlStreamReader::StartElement || (t == QXmlStreamReader::Characters && !FXml.isWhitespace()))
                Fail(QStringLiteral("content after </report>"));
        }
        CheckXml();
    }

    void ReadPage()
    {
        Allow({"size", "width", "height", "orientation", "margin", "marginLeft", "marginTop", "marginRight", "marginBottom"});
        PageSetup& p = FLayout.Page;
        if (Has("width") || Has("height")) {
            if (Has("size"))
                Fail(QStringLiteral("<page> takes either \"size\" or \"width\" and \"height\""));
            // -1 lies below the minimum of 1, so it can only mean that the attribute is missing.
            const double w = Length("width", -1, 1);
            const double h = Length("height", -1, 1);
            if (w < 0 || h < 0)
                Fail(QStringLiteral("<page> needs both \"width\" and \"height\""));
            // ExactMatch keeps a custom size that is close to a standard one from being taken for
            // it.
            p.Size = QPageSize(QSizeF(w, h), QPageSize::Point, QString(), QPageSize::ExactMatch);
        } else {
            p.Size = QPageSize(Choice<QPageSize::PageSizeId>("size", QPageSize::Letter,
                {{"Letter", QPageSize::Letter}, {"Legal", QPageSize::Legal}, {"A4", QPageSize::A4}}));
        }
        p.Orientation = Choice<QPageLayout::Orientation>("orientation", QPageLayout::Portrait,
            {{"portrait", QPageLayout::Portrait}, {"landscape", QPageLayout::Landscape}});
        const QSizeF s = p.Size.size(QPageSize::Point);
        // Landscape swaps the sides: Letter, 612 by 792 points, becomes 792 by 612. A size given
        // by width and height is swapped in the same way.
        p.Extent = p.Orientation == QPageLayout::Landscape ? s.transposed() : s;
        // "margin" is the default for the four sides, and a side's own attribute overrides it:
        // margin="20" marginTop="50" gives 50 at the top and 20 elsewhere.
        const double m = Length("margin", 36);
        p.Margins = QMarginsF(Length("marginLeft", m), Length("marginTop", m), Length("marginRight", m), Length("marginBottom", m));
        // Equality fails too, since it would leave a body of zero width or height. CheckFit can
        // thus count on a body height above zero.
        if (p.Margins.left() + p.Margins.right() >= p.Extent.width() || p.Margins.top() + p.Margins.bottom() >= p.Extent.height())
            Fail(QStringLiteral("the margins leave no room on the page"));
        // <page> has no children; the call also consumes its end tag.
        if (NextChild())
            UnknownElement();
    }

    // Reads <name number="n" .../> children into position order; numbers 1..N without gaps.
    template <typename F>
    void ReadNumbered(const char* element, F readOne)
    {
        // Kept now, because after the loop the stream stands on the end tag and its line would
        // mislead.
        const int line = int(FXml.lineNumber());
        std::map<int, int> seen;
        int count = 0;
        while (NextChild()) {
            if (Name() != QLatin1String(element))
                UnknownElement();
            // 0 is outside the accepted range, so it stands for a missing attribute, and the call
            // to Required then raises the usual message.
            const int number = Integer("number", 0, 1, 10000);
            if (number == 0)
                Required("number");
            if (seen.count(number))
                Fail(QStringLiteral("%1 %2 appears twice").arg(QLatin1String(element)).arg(number));
            seen[number] = count++;
            // readOne must consume the child through its end tag, or the loop would take the
            // child's end for the end of the list.
            readOne(number);
        }
        // The numbers are distinct and start at 1 or above, so the highest equals the count
        // exactly when there is no gap: 2, 1 passes, while 1, 3 has highest 3 and count 2 and
        // fails.
        if (!seen.empty() && seen.rbegin()->first != count)
            FailAt(line, QStringLiteral("%1s must be numbered 1 to %2 without gaps").arg(QLatin1String(element)).arg(count));
    }

    void ReadTables()
    {
        // A map sorted by number, so table n lands at index n - 1 of FLayout.Tables, where
        // CheckNames looks up T<n>, whatever the order in the file.
        std::map<int, TableDef> tables;
        ReadNumbered("table", [&](int number) {
            Allow({"number", "name"});
            TableDef t;
            t.Name = Text("name");
            QSet<QString> names;
            while (NextChild()) {
                if (Name() != u"column")
                    UnknownElement();
                Allow({"name"});
                const QString c = Required("name").trimmed();
                if (c.isEmpty() || IsReservedName(c))
                    BadValue("name");
                // Lower-cased because names in expressions are matched without regard to case;
                // "Name" and "NAME" could not be told apart.
                if (names.contains(c.toLower()))
                    Fail(QStringLiteral("column \"%1\" appears twice").arg(c));
                names.insert(c.toLower());
                t.Columns.push_back(c);
                if (NextChild())
                    UnknownElement();
            }
            tables[number] = std::move(t);
        });
        for (auto& [n, t] : tables)
            FLayout.Tables.push_back(std::move(t));
    }

    void ReadParameters()
    {
        std::map<int, QString> params;
        QSet<QString> names;
        ReadNumbered("parameter", [&](int number) {
            Allow({"number", "name"});
            const QString name = Required("name").trimmed();
            // Reserved names are not refused here, since a parameter is reached as a member of
            // Param and not as a plain name.
            if (name.isEmpty())
                BadValue("name");
            if (names.contains(name.toLower()))
                Fail(QStringLiteral("parameter \"%1\" appears twice").arg(name));
            names.insert(name.toLower());
            params[number] = name;
            if (NextChild())
                UnknownElement();
        });
        for (auto& [n, p] : params)
            FLayout.Parameters.push_back(p);
    }

    void ReadTotals()
    {
        while (NextChild()) {
            if (Name() != u"total")
                UnknownElement();
            Allow({"name", "value", "when", "reset", "group"});
            Total t;
            t.Name = Required("name").trimmed();
            // A total is used as a plain name, so it may not look like a table reference: a total
            // called "T1" would be confused with table 1.
            if (t.Name.isEmpty() || IsReservedName(t.Name) || TableRefNumber(t.Name))
                BadValue("name");
            for (const Total& other : FLayout.Totals)
                if (other.Name.compare(t.Name, Qt::CaseInsensitive) == 0)
                    Fail(QStringLiteral("total \"%1\" appears twice").arg(t.Name));
            t.Value = RequiredExpr("value");
            t.When = OptionalExpr("when");
            t.Reset = Choice<Total::ResetAt>("reset", Total::ResetAt::Report,
                {{"report", Total::ResetAt::Report}, {"page", Total::ResetAt::Page}, {"group", Total::ResetAt::Group}});
            // Both sides are booleans, so this refuses a group reset without "group" as well as a
            // "group" on a total that resets elsewhere.
            if ((t.Reset == Total::ResetAt::Group) != Has("group"))
                Fail(QStringLiteral("a total names its \"group\" exactly when it resets at a group"));
            // Pushed for each total, with an empty name when it has no group, so that
            // FTotalGroups[i] belongs to Totals[i]. Finish depends on the two lists staying in
            // step.
            FTotalGroups.push_back({Text("group").trimmed(), int(FXml.lineNumber())});
            FLayout.Totals.push_back(std::move(t));
            if (NextChild())
                UnknownElement();
        }
    }

    void ReadGroups()
    {
        while (NextChild()) {
            if (Name() != u"group")
                UnknownElement();
            Allow({"name", "key", "newPage"});
            Group g;
            g.Name = Required("name").trimmed();
            if (g.Name.isEmpty())
                BadValue("name");
            // Group names must be unique without regard to case, because totals refer to them by
            // name.
            for (const Group& other : FLayout.Groups)
                if (other.Name.compare(g.Name, Qt::CaseInsensitive) == 0)
                    Fail(QStringLiteral("group \"%1\" appears twice").arg(g.Name));
            g.Key = RequiredExpr("key");
            g.NewPage = Flag("newPage", false);
            bool header = false, footer = false;
            while (NextChild()) {
                if (Name() == u"groupHeader") { Once(header); g.Header = ReadBand(BandKind::GroupHeader); }
                else if (Name() == u"groupFooter") { Once(footer); g.Footer = ReadBand(BandKind::GroupFooter); }
                else UnknownElement();
            }
            // Groups keep the order of the file, which makes the first one the outermost.
            FLayout.Groups.push_back(std::move(g));
        }
    }

    Band ReadBand(BandKind kind)
    {
        if (kind == BandKind::Detail)
            Allow({"height", "visible", "table"});
        else
            Allow({"height", "visible"});
        Band b;
        b.Kind = kind;
        // Taken before the items are read; CheckFit later reports a band that is too high at this
        // line.
        b.Line = int(FXml.lineNumber());
        // Length would quietly answer 0 for a missing height, so Required is called for its
        // failure.
        if (!Has("height"))
            Required("height");
        b.Height = Length("height", 0);
        b.Visible = OptionalExpr("visible");
        if (kind == BandKind::Detail) {
            FDetailTableLine = b.Line;
            // The file counts tables from 1 and the layout from 0: table="2" is stored as 1, and
            // no attribute as 0. Whether the table exists is checked in Finish, as <tables> may
            // come later.
            FLayout.DetailTable = Integer("table", 1, 1, 10000) - 1;
        }
        // All attributes of the band must have been read by now, since NextChild moves the stream
        // off the start tag.
        while (NextChild())
            b.Items.push_back(ReadItem());
        return b;
    }

    Item ReadItem()
    {
        Item it;
        it.Line = int(FXml.lineNumber());
        const QString n = Name();
        if (n == u"text") {
            it.Type = Item::Kind::Text;
            // Each kind has its own list, so an attribute that belongs to another kind, such as
            // "fill" on a text, is reported instead of ignored.
            Allow({"x", "y", "width", "height", "visible", "font", "size", "bold", "italic", "align", "wrap",
                   "format", "blankWhenZero", "color"});
        } else if (n == u"line") {
            it.Type = Item::Kind::Line;
            Allow({"x", "y", "width", "height", "visible", "lineWidth", "color"});
        } else if (n == u"box") {
            it.Type = Item::Kind::Box;
            Allow({"x", "y", "width", "height", "visible", "border", "color", "fill"});
        } else if (n == u"image") {
            it.Type = Item::Kind::Image;
            Allow({"x", "y", "width", "height", "visible", "value"});
        } else {
            UnknownElement();
        }
        // The minimum of 0 applies to the position as well, so an item cannot start above or to
        // the left of its band.
        it.Rect = QRectF(Length("x", 0), Length("y", 0), Length("width", 0), Length("height", 0));
        it.Visible = OptionalExpr("visible");
        // An image may not carry "color" and so gets black here; for the other kinds black is the
        // default.
        it.Color = Color("color", Qt::black);
        switch (it.Type) {
        case Item::Kind::Text: {
            FontSpec f;
            f.Family = Has("font") ? Text("font").trimmed() : DefaultFamily;
            if (f.Family.isEmpty() || f.Family.size() > 100)
                BadValue("font");
            f.Size = Length("size", 9, 1);
            // Length already refuses sizes below 1; this sets an upper limit for fonts far below
            // the general one.
            if (f.Size > 400)
                BadValue("size");
            f.Bold = Flag("bold", false);
            f.Italic = Flag("italic", false);
            // Items with equal fonts share one index, so Layout::Fonts holds each distinct font
            // once.
            it.Font = FontIndex(f);
            it.Align = Choice<Qt::Alignment>("align", Qt::AlignLeft,
                {{"left", Qt::AlignLeft}, {"center", Qt::AlignHCenter}, {"right", Qt::AlignRight}});
            it.Wrap = Flag("wrap", false);
            it.BlankWhenZero = Flag("blankWhenZero", false);
            ReadFormat(it);
            // The start of the item, used for faults in its text even when the text runs over
            // several lines.
            const int line = it.Line;
            // Reads through the end tag, which is why this case returns at once and must not reach
            // NextChild below. A child element inside the text makes the stream fail, and CheckXml
            // reports that.
            const QString content = FXml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            CheckXml();
            it.Parts = SplitText(content, line);
            return it;
        }
        case Item::Kind::Line:
            it.PenWidth = Length("lineWidth", 0.5);
            break;
        case Item::Kind::Box:
            it.PenWidth = Length("border", 0.5);
            it.Fill = Color("fill", QColor());
            break;
        case Item::Kind::Image:
            it.Value = RequiredExpr("value");
            break;
        }
        // Lines, boxes and images are empty elements; the call also consumes the end tag.
        if (NextChild())
            UnknownElement();
        return it;
    }

    void ReadFormat(Item& it)
    {
        // Without the attribute the item keeps ValueFormat::None.
        if (!Has("format"))
            return;
        const QString f = Text("format").trimmed();
        if (f == u"money") {
            it.Format = ValueFormat::Money;
        } else if (f == u"integer") {
            it.Format = ValueFormat::Integer;
        } else if (f == u"date") {
            it.Format = ValueFormat::Date;
        } else if (f.startsWith(u"number:")) {
            bool ok = false;
            // The digits follow the seven characters of "number:", so "number:2" gives 2. A bare
            // "number:" does not parse and is a bad value.
            it.Decimals = f.mid(7).toInt(&ok);
            if (!ok || it.Decimals < 0 || it.Decimals > MaxDecimals)
                BadValue("format");
            it.Format = ValueFormat::Number;
        } else {
            BadValue("format");
        }
    }

    int FontIndex(const FontSpec& f)
    {
        // Fonts are only appended, never reordered, so indexes already given to items stay valid.
        const int i = int(FLayout.Fonts.indexOf(f));
        if (i >= 0)
            return i;
        FLayout.Fonts.push_back(f);
        return int(FLayout.Fonts.size()) - 1;
    }

    // "Name: {NAME}, due {{soon}}" -> literal, insert, literal; "{{" and "}}" are braces.
    QVector<TextPart> SplitText(const QString& text, int line)
    {
        // The example above gives "Name: ", the insert NAME and ", due {soon}": doubled braces are
        // added to the running literal and do not end it.
        QVector<TextPart> parts;
        QString literal;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == u'}') {
                if (i + 1 < text.size() && text[i + 1] == u'}') {
                    literal += c;
                    // Steps over the second brace of the pair, which would otherwise be read as a
                    // brace of its own.
                    ++i;
                    continue;
                }
                FailAt(line, QStringLiteral("\"}\" without \"{\" in the text"));
            }
            if (c != u'{') {
                literal += c;
                continue;
            }
            if (i + 1 < text.size() && text[i + 1] == u'{') {
                literal += c;
                ++i;
                continue;
            }
            // Find the closing brace, skipping quoted strings.
            qsizetype j = i + 1;
            // A brace inside quotes does not close the insert, so {'}'} holds the string '}'. A
            // doubled quote flips the flag twice and leaves it as it was.
            bool quoted = false;
            for (; j < text.size(); ++j) {
                if (text[j] == u'\'')
                    quoted = !quoted;
                else if (!quoted && text[j] == u'}')
                    break;
            }
            if (j >= text.size())
                FailAt(line, QStringLiteral("\"{\" without \"}\" in the text"));
            // exchange hands over the literal and empties it for the text after the insert.
            if (!literal.isEmpty())
                parts.push_back({std::exchange(literal, QString()), {}});
            // For "{NAME}", i is 0 and j is 5, so mid(1, 4) takes "NAME". The line is that of the
            // text item.
            parts.push_back({QString(), Expr(text.mid(i + 1, j - i - 1), line)});
            // Continues at the closing brace, which the loop's own step then passes.
            i = j;
        }
        // Empty literals are never stored, so an empty text item has no parts at all.
        if (!literal.isEmpty())
            parts.push_back({literal, {}});
        return parts;
    }

    // ---- whole-layout checks ----

    void Finish()
    {
        Layout& l = FLayout;
        const int tableCount = int(l.Tables.size());
        // DetailTable counts from 0, so it must be below the number of tables; the message adds 1
        // to show the number used in the file.
        if (l.Detail && l.DetailTable >= tableCount)
            FailAt(FDetailTableLine, QStringLiteral("the detail band reads table %1, which the layout does not declare").arg(l.DetailTable + 1));
        if (!l.Groups.isEmpty() && !l.Detail)
            FailAt(FGroupsLine, QStringLiteral("groups need a detail band"));
        for (int i = 0; i < l.Totals.size(); ++i) {
            Total& t = l.Totals[i];
            if (t.Reset != Total::ResetAt::Group)
                continue;
            // Group names are unique, so at most one matches. Until then t.Group is -1, which the
            // test below takes as not found.
            for (int g = 0; g < l.Groups.size(); ++g)
                if (l.Groups[g].Name.compare(FTotalGroups[i].first, Qt::CaseInsensitive) == 0)
                    t.Group = g;
            if (t.Group < 0)
                FailAt(FTotalGroups[i].second, QStringLiteral("total \"%1\" resets at an unknown group \"%2\"").arg(t.Name, FTotalGroups[i].first));
        }
        CheckFit();
        CheckNames();
    }

    // Bands never split, so each one must fit on a page between the page header and footer.
    void CheckFit()
    {
        const Layout& l = FLayout;
        // The height between the margins: Letter with the default margins of 36 has 792 - 36 - 36
        // = 720 points.
        const double body = l.Page.Extent.height() - l.Page.Margins.top() - l.Page.Margins.bottom();
        auto h = [](const std::optional<Band>& b) { return b ? b->Height : 0.0; };
        // What the page header and footer take from each page. With 40 and 30 points of a
        // 720-point body, another band may be up to 650 high.
        const double frame = h(l.PageHeader) + h(l.PageFooter);
        auto check = [&](const std::optional<Band>& b, double extra) {
            // The small tolerance keeps rounding in the sums from refusing a band that fits
            // exactly.
            if (b && b->Height + extra > body + 1e-9)
                FailAt(b->Line, QStringLiteral("the band is %1 points high; the page has room for %2").arg(b->Height).arg(std::max(0.0, body - extra)));
        };
        // The page header and footer are checked against each other, since frame already contains
        // the height of both.
        check(l.PageHeader, h(l.PageFooter));
        check(l.PageFooter, h(l.PageHeader));
        check(l.ReportHeader, frame);
        check(l.Detail, frame);
        check(l.ReportFooter, frame);
        for (const Group& g : l.Groups) {
            check(g.Header, frame);
            check(g.Footer, frame);
        }
    }

    // Every plain name must be one the runtime answers, so a layout cannot fail later
    // while it is drawn.
    void CheckNames()
    {
        const Layout& l = FLayout;
        // Names an expression may use alone, kept in lower case for comparison: the built-in ones,
        // the totals and the columns of one table.
        QSet<QString> plain;
        for (const char* n : {"PageNumber", "PageCount", "IsNull", "Param"})
            plain.insert(QString::fromLatin1(n).toLower());
        for (const Total& t : l.Totals)
            plain.insert(t.Name.toLower());
        // Plain column names belong to the detail band's table, or to the first table when there
        // is no detail band. The bound check below covers a layout with no tables.
        const int current = l.Detail ? l.DetailTable : 0;
        if (current < l.Tables.size())
            for (const QString& c : l.Tables[current].Columns)
                plain.insert(c.toLower());
        QSet<QString> params;
        for (const QString& p : l.Parameters)
            params.insert(p.toLower());
        for (const auto& [line, program] : FExpressions) {
            const lw::script::Code* code = program.Compiled();
            for (int i = 0; i < code->Instructions.size(); ++i) {
                const lw::script::Instruction& ins = code->Instructions[i];
                // Member names have their own instruction and are looked at together with the name
                // before them, so they are not judged as plain names.
                if (ins.Op != lw::script::OpCode::Name)
                    continue;
                const QString& name = code->Names[ins.Operand];
                const int table = TableRefNumber(name);
                const bool isParam = name.compare(u"Param", Qt::CaseInsensitive) == 0;
                // A plain name wins over the table reading, so a column called "T2" stays a
                // column. A number beyond the last table, such as T3 with two tables, falls
                // through to the unknown name check.
                if (table > 0 && table <= l.Tables.size() && !plain.contains(name.toLower())) {
                    // Tn.COLUMN
                    if (i + 1 < code->Instructions.size() && code->Instructions[i + 1].Op == lw::script::OpCode::Member) {
                        // The operand of a Member instruction is an index into Names, just as that
                        // of a Name instruction.
                        const QString& column = code->Names[code->Instructions[i + 1].Operand];
                        if (!l.Tables[table - 1].Columns.contains(column, Qt::CaseInsensitive))
                            FailAt(line, QStringLiteral("table %1 has no column \"%2\"").arg(table).arg(column));
                    }
                    continue;
                }
                if (isParam) {
                    // A member directly after Param is the parameter's name and must be declared
                    // in <parameters>.
                    if (i + 1 < code->Instructions.size() && code->Instructions[i + 1].Op == lw::script::OpCode::Member) {
                        const QString& param = code->Names[code->Instructions[i + 1].Operand];
                        if (!params.contains(param.toLower()))
                            FailAt(line, QStringLiteral("unknown parameter \"%1\"").arg(param));
                    }
                    continue;
                }
                if (!plain.contains(name.toLower()))
                    FailAt(line, QStringLiteral("unknown name \"%1\"").arg(name));
            }
        }
    }

    QXmlStreamReader FXml;
    QString FPath;
    Layout FLayout;
    // Each parsed expression with its line, collected by Expr for CheckNames.
    std::vector<std::pair<int, lw::script::Program>> FExpressions;
    // The group name and line of each total, by the total's index.
    std::vector<std::pair<QString, int>> FTotalGroups;
    // This line and the next are kept for Finish, which runs when the stream is already at the
    // end.
    int FGroupsLine = 0;
    int FDetailTableLine = 0;
};

// A quick screen before the parser runs: after an optional byte order mark and white space, the
// first character must be "<". Empty data answers false.
bool LooksLikeXml(const QByteArray& data)
{
    qsizetype i = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return i < data.size() && data[i] == '<';
}

}  // namespace

std::shared_ptr<const Layout> ReadLayout(const QByteArray& data, const QString& path)
{
    if (!LooksLikeXml(data))
        throw EReportError(QStringLiteral("\"%1\" is not a report layout.").arg(path));
    try {
        // Both private exceptions end here; callers see EReportError, with a line number once the
        // root was recognised.
        return Reader(data, path).Run();
    } catch (const NotALayout&) {
        throw EReportError(QStringLiteral("\"%1\" is not a report layout.").arg(path));
    } catch (const LineError& e) {
        throw EReportError(QStringLiteral("Report layout \"%1\", line %2: %3").arg(path).arg(e.Line).arg(e.What));
    }
}

std::shared_ptr<const Layout> ReadLayoutFile(const QString& path)
{
    QFile file(path);
    // A folder, or a file that cannot be opened, gets the same message as a missing one.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw EReportError(QStringLiteral("Report file \"%1\" not found.").arg(path));
    return ReadLayout(file.readAll(), path);
}

}  // namespace lw::report
