#pragma once

// Object list definitions written as ListDefinition.xml holds them, for the tests and
// benches that bring lists of their own classes.
#include <QString>
#include <QStringList>
#include <QVector>
#include <utility>

namespace lw::test {

// One column of a list: its caption, the object property it shows and its width.
struct ListColumn {
    const char* Caption;
    const char* Property;
    int Width;
};

// One list (a "COLProviderData" entity) of a class.
struct ListEntity {
    QString Name{}; // the entity's name; the class name when empty
    QString ClassName{}, FormCaption{}, ClassDescription{};
    bool Editable = false;
    QVector<std::pair<QString, QString>> Values{}; // further simple values, after the standard ones
    QStringList Aggregations{};                    // the paths loaded with the list
    QVector<ListColumn> Columns{};
};

inline QString SimpleXml(const QString& name, const QString& value)
{
    return QStringLiteral("<ENTITY Type=\"Simple\" Name=\"%1\" Value=\"%2\"/>").arg(name, value);
}

// A set of objects of the class, each holding one of the values under that name; nothing
// when there are no values.
inline QString OneValueSetXml(const QString& set, const QString& className, const QString& name, const QStringList& values)
{
    if (values.isEmpty())
        return {};
    QString xml = QStringLiteral("<ENTITYSET Type=\"ObjectSet\" Name=\"%1\" ClassName=\"%2\">").arg(set, className);
    for (const QString& value : values)
        xml += QStringLiteral("<ENTITY Type=\"Object\" ClassName=\"%1\">").arg(className) + SimpleXml(name, value) + QStringLiteral("</ENTITY>");
    return xml + QStringLiteral("</ENTITYSET>");
}

// One object representation (a "CObjectRepresentation" entity): the class, its format and
// the property paths the format takes.
struct Representation {
    QString ClassName{}, FmtStr{};
    QStringList Properties{};
};

// The "ObjectRepresentation" set of those representations.
inline QString RepresentationsXml(const QVector<Representation>& representations)
{
    QString xml = QStringLiteral("<ENTITYSET Type=\"ObjectSet\" Name=\"ObjectRepresentation\" ClassName=\"CObjectRepresentation\">");
    for (const Representation& representation : representations) {
        xml += QStringLiteral("<ENTITY Type=\"Object\" ClassName=\"CObjectRepresentation\">")
               + SimpleXml(QStringLiteral("ClassName"), representation.ClassName)
               + SimpleXml(QStringLiteral("FmtStr"), representation.FmtStr);
        xml += OneValueSetXml(QStringLiteral("PropertiesInfo"), QStringLiteral("CPropertiesInfo"), QStringLiteral("PrmStr"),
                              representation.Properties)
               + QStringLiteral("</ENTITY>");
    }
    return xml + QStringLiteral("</ENTITYSET>\n");
}

inline QString ListEntityXml(const ListEntity& list)
{
    QString xml = QStringLiteral("<ENTITY Type=\"Object\" Name=\"%1\" ClassName=\"COLProviderData\">")
                      .arg(list.Name.isEmpty() ? list.ClassName : list.Name);
    xml += SimpleXml(QStringLiteral("ClassName"), list.ClassName) + SimpleXml(QStringLiteral("FormCaption"), list.FormCaption)
           + SimpleXml(QStringLiteral("ClassDescription"), list.ClassDescription)
           + SimpleXml(QStringLiteral("EditableList"), list.Editable ? QStringLiteral("1") : QStringLiteral("0"))
           + SimpleXml(QStringLiteral("MayBeInactives"), QStringLiteral("0"))
           + SimpleXml(QStringLiteral("ReleaseBeforeDelete"), QStringLiteral("0"));
    for (const auto& [name, value] : list.Values)
        xml += SimpleXml(name, value);
    xml += OneValueSetXml(QStringLiteral("AggregationInfos"), QStringLiteral("CAggregationInfo"), QStringLiteral("Path"), list.Aggregations);
    xml += QStringLiteral("<ENTITYSET Type=\"ObjectSet\" Name=\"Columns\" ClassName=\"CColumnDefinition\">");
    for (const ListColumn& column : list.Columns)
        xml += QStringLiteral("<ENTITY Type=\"Object\" ClassName=\"CColumnDefinition\">")
               + SimpleXml(QStringLiteral("Caption"), QString::fromLatin1(column.Caption))
               + SimpleXml(QStringLiteral("ObjectProperty"), QString::fromLatin1(column.Property))
               + SimpleXml(QStringLiteral("Width"), QString::number(column.Width)) + SimpleXml(QStringLiteral("AutoSize"), QStringLiteral("0"))
               + QStringLiteral("</ENTITY>");
    return xml + QStringLiteral("</ENTITYSET></ENTITY>\n");
}

}  // namespace lw::test
