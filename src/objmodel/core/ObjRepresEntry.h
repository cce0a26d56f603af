#pragma once

#include <QString>
#include <QStringList>

class TDOMEntity;
class TObjectRepresentator;

// How one class is shown as a line of text: a format and the property paths
// that give its arguments, in order.
class TObjRepresEntry {
public:
    // Reads "ClassName", "FmtStr" and the "PrmStr" of every item of the set
    // "PropertiesInfo" (missing values read as empty text, a missing set as no paths).
    TObjRepresEntry(TDOMEntity& entity, TObjectRepresentator* representator);

    const QString& FmtStr() const { return FFmtStr; }
    const QStringList& PropertyPaths() const { return FPropertyPaths; }
    const QString& ClassName() const { return FClassName; }
    TObjectRepresentator* Representator() const { return FRepresentator; }

private:
    QString FFmtStr;
    QStringList FPropertyPaths;
    QString FClassName;
    TObjectRepresentator* FRepresentator;
};
