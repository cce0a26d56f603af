#pragma once

#include "DocumentsFixture.h"

#include "documents/validators/DocumentValidator.h"
#include "objmodel/collections/EzAggregableObject.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

// A database with the document family, persons, items and stock, open periods,
// and one valid document of each of the ten kinds made along its source chain.
class ValidatorTest : public DocumentsTest {
protected:
    void SetUp() override;

    // Ids of the fixture's rows by name ("Vendor", "ItemA", "SO", "SOLine1", ...).
    QMap<QString, Variant> Ids;

    // A fresh business object of the stored document of that kind.
    std::unique_ptr<TEzAggregableObject> Load(const QString& documentClass, const QString& idName);

    // Inserts one row; answers its key (the largest value of the key column).
    Variant Insert(const QString& table, const QStringList& columns, const QVector<Variant>& values,
                   const QString& key = QStringLiteral("ID"));
    // A document: its common record, its header row with the given columns; answers the header id.
    Variant AddDocument(const QString& name, const QString& documentClass, const QString& number, const Variant& person,
                        const QString& table, const QStringList& columns = {}, const QVector<Variant>& values = {});
    // Makes the document `name` refer to `source` (its source relation).
    void Relate(const QString& name, const QString& source);

    // One message as text: kind | path | title | text | line index (-1: none).
    static QString Describe(const TValidationMessage* message, TEzAggregableObject* document, const QString& linesPath);
    static QStringList Messages(const TDocumentValidator& validator, TEzAggregableObject* document,
                                const QString& linesPath);
    static int Marked(TEzAggregableObject* object, const QString& path);
};

lw::Currency Money(double value);
