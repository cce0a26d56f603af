#pragma once

#include "objmodel/core/ObjRepresEntry.h"
#include "platform/core/Variant.h"

#include <QString>
#include <QVector>
#include <memory>
#include <vector>

class TEzAggregableObject;

// The display text of business objects: per class a format and property
// paths from the "ObjectRepresentation" definitions of the list definitions.
// Texts are computed on every call; nothing is cached.
class TObjectRepresentator {
public:
    TObjectRepresentator();
    ~TObjectRepresentator();

    // Appends one entry per item of the definitions set of the entity-XML text;
    // raises "Root Object Definition Element not found." without that set.
    void Load(const QString& xml);
    // The first entry for the class (matched exactly), or none.
    TObjRepresEntry* FindEntry(const QString& className) const;
    void GetRepresentation(TEzAggregableObject* object, QString& text);
    QString Representation(TEzAggregableObject* object);

    int EntryCount() const { return int(FEntries.size()); }
    TObjRepresEntry* Entry(int index) const { return FEntries.at(size_t(index)).get(); }

    // Fills the format with the values found along the paths through the
    // checked Format: a 32-bit integer goes as an integer, Double and Currency
    // as numbers, a Boolean as a Boolean, other values as their text. Beyond
    // that, Null and Unassigned show as empty text under any directive, and
    // Byte and 64-bit integers stay numbers under a numeric directive.
    static QString FormatValues(const QString& format, const QVector<Variant>& values);

private:
    void Represent(TEzAggregableObject* object, QString& text, std::vector<std::pair<QString, QString>>& chain);

    std::vector<std::unique_ptr<TObjRepresEntry>> FEntries;
};
