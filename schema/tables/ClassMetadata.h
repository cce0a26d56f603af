#pragma once

#include <QString>
#include <QVector>
#include <utility>

namespace lw::db {
class Connection;
}

namespace lw::schema {

// One class of the object model as the class-metadata tables hold it.
struct FieldSpec {
    FieldSpec(QString name, QString dbName, QString type = QString(), bool system = false)
        : Name(std::move(name)), DbName(std::move(dbName)), Type(std::move(type)), System(system)
    {
    }
    FieldSpec(const char* name, const char* dbName, const char* type = "", bool system = false)
        : FieldSpec(QString::fromLatin1(name), QString::fromLatin1(dbName), QString::fromLatin1(type), system)
    {
    }

    QString Name;          // the object model's name
    QString DbName;        // the column
    QString Type;          // "T": never written by the generated SQL
    bool System = false;   // not copied by a deep copy
};

struct LinkSpec {
    QString Name;
    QString TargetClass;   // master link: the linked class; detail link: the detail rows' class
    QString MasterField;   // field of the master holding (master link) or giving (detail link) the key
    QString DetailField;   // field of the linked / detail class holding the key
    QString ReverseLink;   // name under which the linked object points back
    QString Containment;   // "V": belongs to the master (deleted and copied with it); "R": shared
    QString ClassField;    // field naming the master's class, for details shared by several classes
};

struct ClassSpec {
    QString Name;
    QString DbName;        // table, or a view over the class's and its parent's tables; empty: none
    QString Description;
    QString Type;
    QString Parent;
    QVector<FieldSpec> Fields;
    QVector<LinkSpec> MasterLinks;
    QVector<LinkSpec> DetailLinks;
};

// The classes the program knows, in one place (ClassCatalogue.cpp).
const QVector<ClassSpec>& ClassCatalogue();

// Creates the class-metadata tables (AE_BS_CLASSES, AE_BS_FIELDS, AE_BS_LINKS,
// AE_BS_METHODS, AE_BS_PARAMS), the tables of the catalogued classes, and
// fills the metadata from the catalogue.
void CreateClassMetadata(lw::db::Connection& connection);
// Adds classes to the metadata tables (their tables must exist).
void InsertClasses(lw::db::Connection& connection, const QVector<ClassSpec>& classes);
// Gives every REFERENCES column of a class's table a detail link on the referenced
// class listing the referring rows ("<detail class>By<field>"), unless a link already
// lists them or the referring row owns ("V") the row it refers to: so deleting an
// object finds every row that still holds its key. Run once every table and class exists.
void AddReferenceLinks(lw::db::Connection& connection);

}  // namespace lw::schema
