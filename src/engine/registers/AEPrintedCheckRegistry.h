#pragma once

#include "engine/registers/AEDataFilter.h"
#include "engine/registers/AERegestry.h"
#include "engine/registers/AERegestryRecord.h"

#include <QHash>
#include <QPair>
#include <functional>
#include <memory>

class TAEPrintedCheckRegistry;
class TAEPrintedCheckRegistryRecord;
class TAEPrintedCheckItemsRegistry;

class TAEPrintedCheckRegistryFilter : public TAEDataFilter {
public:
    int check_id = 0;
    const std::vector<TAEFilterRecord>& BuildParams() override;
};

class TAEPrintedCheckItemsRegistryFilter : public TAEDataFilter {
public:
    int printed_check_id = 0;

    int PrintMode() const { return FPrintMode; }
    // Non-zero: the stub lines computed for a check ("ae_print_check_items");
    // 0: the lines stored with a printed check ("ae_printed_check_items").
    void SetPrintMode(int value);

    const std::vector<TAEFilterRecord>& BuildParams() override;

private:
    int FPrintMode = 0;
};

// One line of a check's stub. Writes itself back through the printed-check procedures.
class TAEPrintedCheckItemsRegistryRecord : public TAERegestryRecord {
public:
    TAEPrintedCheckItemsRegistryRecord(TAEPrintedCheckItemsRegistry* registry, bool loadAll);

    bool LoadAll() const { return FLoadAll; }
    int ITEM_ID = 0;   // 0 = not stored yet
    QString INVOICE_NUMBER;
    TDateTime INVOICE_DATE = 0;
    Currency INVOICE_AMOUNT, AMOUNT_PAID, DISCOUNT_TAKEN, ADJUSTMENT_AMOUNT;
    bool Modified = false;   // while set (the user edits the line), loading a row changes nothing
    int IS_JOIN = 0;

    // printedCheckId 0 = the owning printed check's ID. Answers the new ITEM_ID.
    int Add(int printedCheckId);
    void Update();
    void Delete();

    void Clear() override;
    void LoadFromDataSet(lw::db::RecordSet& dataSet) override;

private:
    QVector<Variant> LineValues() const;
    TAEPrintedCheckItemsRegistry* Items() const;
    bool FLoadAll;
};

// The stub lines of one printed check.
class TAEPrintedCheckItemsRegistry : public TAERegestry {
public:
    TAEPrintedCheckItemsRegistry(TAEDataProvider* provider, TAEPrintedCheckRegistryRecord* owner);
    ~TAEPrintedCheckItemsRegistry() override;

    TAEPrintedCheckRegistryRecord* Owner() const { return FOwner; }
    TAEPrintedCheckItemsRegistryFilter* Filter() const { return FFilter.get(); }
    TAEPrintedCheckItemsRegistryRecord* GetCurrentRecord()
    {
        return static_cast<TAEPrintedCheckItemsRegistryRecord*>(TAERegestry::GetCurrentRecord());
    }

    // Stored lines are updated, new ones (ITEM_ID 0) added under the owner's ID.
    void SaveAll();
    void DeleteAll();
    // Deletes every stored line whose ITEM_ID the window's table (column "ITEM_ID") no longer has.
    void DeleteMissing(lw::db::RecordSet& table);

private:
    // Runs action on each line held, in order; nothing while the registry is closed.
    void ForEachLine(const std::function<void(TAEPrintedCheckItemsRegistryRecord&)>& action);

    TAEPrintedCheckRegistryRecord* FOwner;
    std::unique_ptr<TAEPrintedCheckItemsRegistryFilter> FFilter;
    std::unique_ptr<TAEPrintedCheckItemsRegistryRecord> FRecord;
};

class TAEPrintedCheckRegistryRecord : public TAERegestryRecord {
public:
    explicit TAEPrintedCheckRegistryRecord(TAEPrintedCheckRegistry* registry);
    ~TAEPrintedCheckRegistryRecord() override;

    int ID = 0;   // 0 for a printed check not stored yet
    QString PRINTED_NUMBER;
    TDateTime PRINTED_DATE = 0;
    int PRINTED_STATUS = 0;   // 0 stored, 1 to be printed
    bool NotStatusOne = true;
    bool Modified = false;    // while set (the user edits the row), loading a row changes nothing

    TAEPrintedCheckItemsRegistry* Items() const { return FItems.get(); }

    int Add();      // answers the new ID
    void Update();  // keeps ID unless the procedure answers a new positive one
    void Delete();

    void Clear() override;
    void LoadFromDataSet(lw::db::RecordSet& dataSet) override;

    // The id added for the line at that row of the lines loaded with this record; 0 = none.
    int AddedItemID(int itemRow) const;
    void KeepAddedItemID(int itemRow, int id);

private:
    TAEPrintedCheckRegistry* Checks() const;
    std::unique_ptr<TAEPrintedCheckItemsRegistry> FItems;
    int FLoadedRow = -1;   // the register's row this record and its lines were loaded from
};

// The printed checks of one check.
class TAEPrintedCheckRegistry : public TAERegestry {
public:
    explicit TAEPrintedCheckRegistry(TAEDataProvider* provider);
    ~TAEPrintedCheckRegistry() override;

    TAEPrintedCheckRegistryFilter* Filter() const { return FFilter.get(); }
    TAEPrintedCheckRegistryRecord* GetCurrentRecord() { return static_cast<TAEPrintedCheckRegistryRecord*>(TAERegestry::GetCurrentRecord()); }

    // The printed check chosen for the current printing; 0 = none.
    int CurrentPrintingID() const { return FCurrentPrintingID; }
    void SetCurrentPrintingID(int id) { FCurrentPrintingID = id; }

    // The ids answered when a printed check (itemRow -1) or a line of the check at
    // checkRow was added: the result set still reads 0 for them until it is read
    // again, and a second save must update them, not add them again. 0 = none.
    int AddedID(int checkRow, int itemRow) const;
    // id 0 forgets the row's id; itemRow -1 forgets its lines' ids too.
    void KeepAddedID(int checkRow, int itemRow, int id);

private:
    QHash<QPair<int, int>, int> FAddedIDs;
    uint64_t FAddedGeneration = 0;
    std::unique_ptr<TAEPrintedCheckRegistryFilter> FFilter;
    std::unique_ptr<TAEPrintedCheckRegistryRecord> FRecord;
    int FCurrentPrintingID = 0;
};
