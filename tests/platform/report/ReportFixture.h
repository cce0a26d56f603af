#pragma once

#include "platform/db/RecordSet.h"
#include "platform/report/Document.h"
#include "platform/report/LayoutReader.h"
#include "platform/report/LayoutReport.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>

namespace lw::report::test {

// A layout text with the usual root around the given body.
inline QString LayoutXml(const QString& body, const QString& page = QStringLiteral("<page width=\"200\" height=\"200\" margin=\"0\"/>"))
{
    return QStringLiteral("<?xml version=\"1.0\"?>\n<report format=\"ledgerwick-report\" version=\"1\" title=\"Test\">\n")
        + page + u'\n' + body + QStringLiteral("\n</report>\n");
}

inline std::shared_ptr<LayoutReport> MakeReport(const QString& xml)
{
    return std::make_shared<LayoutReport>(ReadLayout(xml.toUtf8(), QStringLiteral("test.rpt")), QStringLiteral("Test"));
}

// A record set with string-typed names and the given rows.
inline lw::db::RecordSetPtr MakeSet(const QStringList& names, std::initializer_list<QVector<Variant>> rows,
                                    QVector<lw::db::FieldType> types = {})
{
    auto set = std::make_shared<lw::db::RecordSet>();
    for (int i = 0; i < names.size(); ++i)
        set->AddField({names[i], i < types.size() ? types[i] : lw::db::FieldType::String});
    for (const auto& r : rows)
        set->AppendRow(r);
    return set;
}

// The texts of one page, in drawing order.
inline QStringList Texts(const Document& doc, int page)
{
    QStringList out;
    for (const Element& e : doc.Pages.at(size_t(page)).Elements)
        if (e.Type == Element::Kind::Text)
            out << e.Text;
    return out;
}

inline QStringList AllTexts(const Document& doc)
{
    QStringList out;
    for (int p = 0; p < doc.PageCount(); ++p)
        out << Texts(doc, p);
    return out;
}

// The top of the first text element with this text on a page (-1 when absent).
inline double TopOf(const Document& doc, int page, const QString& text)
{
    for (const Element& e : doc.Pages.at(size_t(page)).Elements)
        if (e.Type == Element::Kind::Text && e.Text == text)
            return e.Rect.top();
    return -1;
}

}  // namespace lw::report::test

#include <QProcess>

namespace lw::report::test {

// The output of a poppler tool (pdfinfo, pdftotext) run on a file.
inline QString PdfTool(const QString& tool, const QStringList& args)
{
    QProcess process;
    process.start(tool, args);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("(%1 failed: %2)").arg(tool, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int PdfPageCount(const QString& path)
{
    const QString info = PdfTool(QStringLiteral("pdfinfo"), {path});
    for (const QString& line : info.split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

inline QString PdfText(const QString& path)
{
    return PdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

}  // namespace lw::report::test
