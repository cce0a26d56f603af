#pragma once

#include "platform/script/Program.h"

#include <QColor>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace lw::report {

// A parsed layout expression; Program is empty when the layout gave none.
struct Expression {
    QString Text;
    lw::script::Program Program;
    bool UsesPageCount = false;

    bool IsEmpty() const { return Program.IsEmpty(); }
};

// One piece of a text item: literal text, or an {expression} insert.
struct TextPart {
    QString Literal;
    Expression Insert;
};

enum class ValueFormat { None, Money, Number, Integer, Date };

struct FontSpec {
    QString Family;
    double Size = 9;
    bool Bold = false;
    bool Italic = false;

    bool operator==(const FontSpec&) const = default;
};

struct Item {
    enum class Kind { Text, Line, Box, Image };
    Kind Type = Kind::Text;
    QRectF Rect;              // points, relative to the band's top left
    Expression Visible;
    int Line = 0;             // where the layout declared it, for messages

    // text
    QVector<TextPart> Parts;
    int Font = 0;             // index into Layout::Fonts
    Qt::Alignment Align = Qt::AlignLeft;
    bool Wrap = false;
    ValueFormat Format = ValueFormat::None;
    int Decimals = 0;         // number:N
    bool BlankWhenZero = false;

    // line and box
    double PenWidth = 0.5;
    QColor Color = Qt::black;
    QColor Fill;              // invalid: no fill
    // image
    Expression Value;

    bool UsesPageCount() const;
};

enum class BandKind { ReportHeader, PageHeader, GroupHeader, GroupFooter, Detail, ReportFooter, PageFooter };

struct Band {
    BandKind Kind = BandKind::Detail;
    double Height = 0;
    Expression Visible;
    QVector<Item> Items;
    int Line = 0;
};

struct Group {
    QString Name;
    Expression Key;
    bool NewPage = false;
    std::optional<Band> Header;
    std::optional<Band> Footer;
};

struct Total {
    enum class ResetAt { Report, Page, Group };
    QString Name;
    Expression Value;
    Expression When;
    ResetAt Reset = ResetAt::Report;
    int Group = -1;           // index into Layout::Groups when Reset is Group
};

struct TableDef {
    QString Name;
    QStringList Columns;
};

struct PageSetup {
    QPageSize Size{QPageSize::Letter};
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    QSizeF Extent{612, 792};  // oriented page size in points
    QMarginsF Margins{36, 36, 36, 36};
};

// A report layout as read from its file; immutable once read.
struct Layout {
    QString Title;
    PageSetup Page;
    QVector<TableDef> Tables;       // position 1..N
    QStringList Parameters;         // position 1..N
    QVector<Total> Totals;
    QVector<Group> Groups;          // outer first
    std::optional<Band> ReportHeader;
    std::optional<Band> PageHeader;
    std::optional<Band> Detail;
    int DetailTable = 0;            // 0-based table of the detail band
    std::optional<Band> ReportFooter;
    std::optional<Band> PageFooter;
    QVector<FontSpec> Fonts;

    // True when some band's visibility depends on the page count.
    bool BandsUsePageCount() const;
};

}  // namespace lw::report
