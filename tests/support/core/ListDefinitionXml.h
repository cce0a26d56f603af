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
    QString Name;   // the entity's name; the class name when empty
    QString ClassName, FormCaption, ClassDescription;
    bool Editable = false;
    QVector<std::pair<QString, QString>> Values;   // further simple values, after the standard ones
    QStringList Aggregations;                      // the paths loaded with the list
    QVector<ListColumn> Columns;
};

inline QString SimpleXml(const QString& name, const QString& value)
{
    return QStringLiteral("<ENTITY Type=\"Simple\" Name=\"%1\" Value=\"%2\"/>").arg(name, value);
}

// One object representation (a "CObjectRepresentation" entity): the class, its format and
// the property paths the format takes.
struct Representation {
    QString ClassName, FmtStr;
    QStringList Properties;
};

// The "ObjectRepresentation" set of those representations.
inline QString RepresentationsXml(const QVector<Representation>& representations)
{
    QString xml = QStringLiteral("<ENTITYSET Type=\"ObjectSet\" Name=\"ObjectRepresentation\" ClassName=\"CObjectRepresentation\">");
    for (const Representation& representation : representations) {
        xml += QStringLiteral("<ENTITY Type=\"Object\" ClassName=\"CObjectRepresentation\">")
               + SimpleXml(QStringLiteral("ClassName"), representation.ClassName)
               + SimpleXml(QStringLiteral("FmtStr"), representation.FmtStr);
        if (!representation.Properties.isEmpty()) {
            xml += QStringLiteral("<ENTITYSET Type=\"ObjectSet\" Name=\"PropertiesInfo\" ClassName=\"CPropertiesInfo\">");
            for (const QString& path : representation.Properties)
                xml += QStringLiteral("<ENTITY Type=\"Object\" ClassName=\"CPropertiesInfo\">") + SimpleXml(QStringLiteral("PrmStr"), path)
                       + QStringLiteral("</ENTITY>");
            xml += QStringLiteral("</ENTITYSET>");
        }
        xml += QStringLiteral("</ENTITY>");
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
    if (!list.Aggregations.isEmpty()) {
        xml += QStringLiteral("<ENTITYSET Type=\"ObjectSet\" Name=\"AggregationInfos\" ClassName=\"CAggregationInfo\">");
        for (const QString& path : list.Aggregations)
            xml += QStringLiteral("<ENTITY Type=\"Object\" ClassName=\"CAggregationInfo\">") + SimpleXml(QStringLiteral("Path"), path)
                   + QStringLiteral("</ENTITY>");
        xml += QStringLiteral("</ENTITYSET>");
    }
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
