#pragma once

#include "platform/core/Variant.h"
#include "platform/db/RecordSet.h"

#include <QString>
#include <QStringList>
#include <memory>

class TEZDataProvider;
class TEZObject;
namespace lw::db {
class RowSink;
}

// Walks all rows of a class, or the detail rows of one master row, with one row
// object positioned on the current row. Rows are read from the set's own data
// set, never one call per row.
class TEZObjectSet {
public:
    // With a sink, the rows go to the sink when it takes them, and the set is empty.
    // With fields named, the read answers those fields' columns and the key only.
    static std::unique_ptr<TEZObjectSet> Create(TEZDataProvider* provider, const QString& className,
                                                lw::db::RowSink* sink = nullptr, const QStringList& fields = {});
    static std::unique_ptr<TEZObjectSet> CreateDetail(TEZObject* master, const QString& detailLinkName);
    // The rows of a class whose field holds the value (say, one company's customers),
    // in key order, for lists that need them without a master object.
    static std::unique_ptr<TEZObjectSet> CreateWhere(TEZDataProvider* provider, const QString& className,
                                                     const QString& fieldName, const Variant& value);
    ~TEZObjectSet();
    TEZObjectSet(const TEZObjectSet&) = delete;
    TEZObjectSet& operator=(const TEZObjectSet&) = delete;

    void First();
    void Next();
    bool Eof() const;
    // Moves to the row whose field has the value and answers whether it was
    // there; when it is not, the row object is left without a row.
    bool Locate(const QString& fieldName, const Variant& value);
    void Position();
    // The data set's column of the rows' key (raises when the set has none).
    int KeyColumn();
    void Close();

    TEZDataProvider* Provider() const { return FProvider; }
    lw::db::RecordSet* DataSet() const { return FDataSet.get(); }
    TEZObject* Row() const { return FRow.get(); }
    TEZObject* Master() const { return FMaster; }

private:
    TEZObjectSet() = default;
    void PositionFirst();
    // Opens the rows of the class whose field holds the value.
    void OpenWhere(const QString& className, const QString& fieldName, const Variant& value);

    TEZDataProvider* FProvider = nullptr;
    lw::db::RecordSetPtr FDataSet;
    std::unique_ptr<TEZObject> FRow;
    TEZObject* FMaster = nullptr;
    bool FOpen = false;
    int FKeyColumn = -2;   // column of the key in the data set; -2 until looked up
};
