#pragma once

#include "platform/core/Exception.h"
#include "platform/core/Variant.h"
#include "platform/db/RecordSet.h"

#include <QString>
#include <memory>

class TAEDataProvider;

// A sub-object field that is either owned (the object made it, or the caller handed
// it over) or borrowed (a reference to an object someone else keeps). Replacing or
// resetting it frees what it owned.
template <class T>
class TAEField {
public:
    T* Get() const { return FPtr; }
    bool Owns() const { return FOwned != nullptr; }
    void SetBorrowed(T* object)
    {
        FOwned.reset();
        FPtr = object;
    }
    void SetOwned(std::unique_ptr<T> object)
    {
        FOwned = std::move(object);
        FPtr = FOwned.get();
    }
    void Reset() { SetBorrowed(nullptr); }

private:
    std::unique_ptr<T> FOwned;
    T* FPtr = nullptr;
};

// The error of a kind that keeps an operation abstract.
[[noreturn]] void RaiseAbstractError();

// Base of the typed business objects: a kind (type code, display name, fill
// procedure) with its id on the business gateway (not owned).
class TAEObject {
public:
    explicit TAEObject(TAEDataProvider* provider);
    virtual ~TAEObject();
    TAEObject(const TAEObject&) = delete;
    TAEObject& operator=(const TAEObject&) = delete;

    TAEDataProvider* Provider() const { return FProvider; }
    const QString& FillProcedure() const { return FFillProcedure; }
    const QString& ObjectID() const { return FObjectID; }
    // Clears the object first (its loaded fields and the sub-objects it frees in Clear).
    void SetObjectID(const QString& id);
    bool Loaded() const { return FLoaded; }
    const QString& TypeCode() const { return FTypeCode; }
    const QString& DisplayName() const { return FDisplayName; }
    const QString& BranchID() const { return FBranchID; }
    void SetBranchID(const QString& id) { FBranchID = id; }

    // Fills the object from its fill procedure by ObjectID. An empty ObjectID reads
    // nothing; an id the procedure does not find raises.
    void Load();

    // Base: Clear, then ObjectID, TypeCode and Loaded of the other, whatever its kind.
    virtual void Assign(const TAEObject& other);
    virtual void Clear();
    // Reads the row the data set stands on (abstract here).
    virtual void LoadFromDataSet(const lw::db::RecordSet& dataSet);
    // A new object of the same kind on the same gateway, owned by the caller (abstract here).
    virtual std::unique_ptr<TAEObject> Clone() const;

protected:
    void SetKind(const QString& typeCode, const QString& displayName, const QString& fillProcedure);
    // Sets the id without clearing (an object that has just stored itself).
    void StoreObjectID(const QString& id) { FObjectID = id; }
    void SetLoaded(bool loaded) { FLoaded = loaded; }
    TAEDataProvider& Gateway() const;
    // Runs a procedure through the gateway and answers its return value.
    Variant Exec(const QString& procName, const QString& paramNames, const QVector<Variant>& values) const;
    // Exec that raises "<operation>: stored procedure '<procName>' error." ("stored procedure
    // '<procName>' error." without an operation, or the refusal text when given) when the
    // procedure answers Null or -1.
    Variant ExecOrRaise(const QString& operation, const QString& procName, const QString& paramNames,
                        const QVector<Variant>& values, const QString& refusal = QString()) const;
    lw::db::RecordSetPtr Open(const QString& procName, const QString& paramNames, const QVector<Variant>& values) const;
    // A column of the row as the kinds read it.
    static Variant Column(const lw::db::RecordSet& dataSet, const char* name);
    static QString ColumnText(const lw::db::RecordSet& dataSet, const char* name);

private:
    TAEDataProvider* FProvider;
    QString FFillProcedure;
    QString FObjectID;
    bool FLoaded = false;
    QString FTypeCode;
    QString FDisplayName;
    QString FBranchID;
};

// A source document of a journal entry; adds its number.
class TAESourceItem : public TAEObject {
public:
    explicit TAESourceItem(TAEDataProvider* provider) : TAEObject(provider) {}

    const QString& Number() const { return FNumber; }
    void SetNumber(const QString& number) { FNumber = number; }

    void Assign(const TAEObject& other) override;
    void Clear() override;
    // The id of the journal entry whose source this document is.
    void GetHeaderRecordID(Variant& id) const;

private:
    QString FNumber;
};
