#pragma once

#include "objmodel/core/EZNamedList.h"
#include "platform/core/Variant.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <memory>

// What binding a row object to a class reads from the class-metadata cache,
// kept by the provider per class so that binding many rows filters the cached
// sets once per class.
struct TEZFieldDefinition {
    QString Name;
    QString DbName;
    QString Description;
    QString FieldType;
    bool System = false;
};

struct TEZLinkDefinition {
    QString Name;
    QString DetailClassName;
    QString DetailClassFieldName;
    QString MasterClassFieldName;
    QString DetailFieldDbName;
    QString DetailFieldName;
    QString MasterFieldDbName;
    QString MasterFieldName;
    QString ReverseLinkName;
};

struct TEZClassDefinition {
    QString ClassName;
    QString ClassID;                 // "ID" as text
    QString TableName;
    QString Description;
    QString ClassType;
    Variant ParentClassID;           // Null/Unassigned: no parent class
    QString ParentClassName;         // empty when the parent id names no class
    Variant ParentTableName;
    QVector<TEZFieldDefinition> Fields;
    QVector<TEZLinkDefinition> MasterLinks;
    QVector<TEZLinkDefinition> DetailLinks;
    // Rows of the class share these definitions (fields and links point into them),
    // and the name indexes of their whole lists (the parent class's items included),
    // made by the first row bound.
    mutable std::shared_ptr<const TEZNamedList::TNameIndex> FieldIndex;
    mutable std::shared_ptr<const TEZNamedList::TNameIndex> MasterLinkIndex;
    mutable std::shared_ptr<const TEZNamedList::TNameIndex> DetailLinkIndex;
};
