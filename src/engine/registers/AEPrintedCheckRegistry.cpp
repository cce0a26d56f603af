/*
 * Reads the printed checks of a check together with their stub lines, and writes both back through
 * stored procedures. Loading a check's row sets up and refreshes its own registry of lines, so
 * moving between checks also reloads the lines. Ids answered for newly added checks and lines are
 * kept in the check registry by row, because the open result set still reads 0 for them. A new
 * check must be added before its lines are saved, since the lines are stored under its ID.
 */
#include "engine/registers/AEPrintedCheckRegistry.h"

#include "codes/LedgerCodes.h"
#include "engine/operations/AEDataProvider.h"
#include "platform/core/Exception.h"

#include <QSet>

namespace {

// Runs a printed-check procedure; -1 is its failure.
int Run(TAEDataProvider* provider, const QString& proc, const QString& names, const QVector<Variant>& values, const QString& failure)
{
    Variant result;
    provider->ExecProc(proc, names, values, result);
    // An empty or Null answer counts as 0, which is no failure; only -1 throws. An add that
    // answers 57 returns 57 as the new id.
    const int answer = result.IsEmptyOrNull() ? 0 : result.ToInt();
    if (answer == -1)
        throw lw::Exception(failure);
    return answer;
}

}  // namespace

// ---- filters ----

const std::vector<TAEFilterRecord>& TAEPrintedCheckRegistryFilter::BuildParams()
{
    ClearRecords();
    AddRecord(QStringLiteral("check_id"), check_id);
    return Records();
}

void TAEPrintedCheckItemsRegistryFilter::SetPrintMode(int value)
{
    // The starting mode 0 matches the procedure name set by the items registry's constructor, so
    // an unchanged mode needs no new name.
    if (FPrintMode == value)
        return;
    FPrintMode = value;
    if (Register())
        Register()->SetProcedureName(value != 0 ? QStringLiteral("ae_print_check_items") : QStringLiteral("ae_printed_check_items"));
}

const std::vector<TAEFilterRecord>& TAEPrintedCheckItemsRegistryFilter::BuildParams()
{
    ClearRecords();
    AddRecord(QStringLiteral("printed_check_id"), printed_check_id);
    return Records();
}

// ---- stub lines ----

TAEPrintedCheckItemsRegistryRecord::TAEPrintedCheckItemsRegistryRecord(TAEPrintedCheckItemsRegistry* registry, bool loadAll)
    : TAERegestryRecord(registry, QStringLiteral("PCI"), QStringLiteral("PrintedCheckItemsRegistryRecord")), FLoadAll(loadAll)
{
}

TAEPrintedCheckItemsRegistry* TAEPrintedCheckItemsRegistryRecord::Items() const
{
    return static_cast<TAEPrintedCheckItemsRegistry*>(Register());
}

// ITEM_ID, IS_JOIN and Modified are left alone; LoadFromDataSet assigns the first two itself.
void TAEPrintedCheckItemsRegistryRecord::Clear()
{
    INVOICE_NUMBER.clear();
    INVOICE_DATE = 0;
    INVOICE_AMOUNT = AMOUNT_PAID = DISCOUNT_TAKEN = ADJUSTMENT_AMOUNT = Currency();
}

void TAEPrintedCheckItemsRegistryRecord::LoadFromDataSet(lw::db::RecordSet& set)
{
    // Has to come before Clear, or the values being edited would be wiped.
    if (Modified)
        return;
    Clear();
    ITEM_ID = Int(set, "ITEM_ID");
    // A line added since the result set was read still has 0 there, so its id is looked up by row.
    // If the line at row 2 was added as 57, reloading it gives 57 and the next SaveAll updates it.
    if (ITEM_ID == 0 && Items()->Owner())
        ITEM_ID = Items()->Owner()->AddedItemID(Items()->CurrentRow());
    IS_JOIN = Int(set, "IS_JOIN");
    INVOICE_NUMBER = Text(set, "INVOICE_NUMBER");
    INVOICE_DATE = Date(set, "INVOICE_DATE");
    // The registry creates its record with FLoadAll set, so amounts are read only for rows with
    // IS_JOIN 1; on other rows they keep the zeros from Clear.
    if (!FLoadAll || IS_JOIN == 1) {
        INVOICE_AMOUNT = Money(set, "INVOICE_AMOUNT");
        AMOUNT_PAID = Money(set, "AMOUNT_PAID");
        DISCOUNT_TAKEN = Money(set, "DISCOUNT_TAKEN");
        ADJUSTMENT_AMOUNT = Money(set, "ADJUSTMENT_AMOUNT");
    }
}

// The order must follow the parameter names in Add and Update. These seven values come after the
// leading id, which makes the eight that both procedures are given.
QVector<Variant> TAEPrintedCheckItemsRegistryRecord::LineValues() const
{
    return {INVOICE_NUMBER, INVOICE_AMOUNT, Variant::FromDate(INVOICE_DATE), AMOUNT_PAID, DISCOUNT_TAKEN, ADJUSTMENT_AMOUNT,
            Provider()->LoginID()};
}

int TAEPrintedCheckItemsRegistryRecord::Add(int printedCheckId)
{
    if (printedCheckId == 0 && Items()->Owner())
        printedCheckId = Items()->Owner()->ID;
    ITEM_ID = Run(Provider(), QStringLiteral("ae_printed_check_item_add"),
                  QStringLiteral("printed_check_id; invoice_number; invoice_amount; invoice_date;amount_paid; discount_taken; "
                                 "adjustment_amount; login_id"),
                  QVector<Variant>{printedCheckId} + LineValues(),
                  QStringLiteral("Add Printed Check Item: stored procedure 'ae_printed_check_item_add' error."));
    // Kept by row so that a later load of this line finds the id. A failed add throws in Run and
    // never gets here.
    if (Items()->Owner())
        Items()->Owner()->KeepAddedItemID(Items()->CurrentRow(), ITEM_ID);
    return ITEM_ID;
}

void TAEPrintedCheckItemsRegistryRecord::Update()
{
    Run(Provider(), QStringLiteral("ae_printed_check_item_update"),
        QStringLiteral("item_id; invoice_number; invoice_amount; invoice_date;amount_paid; discount_taken; adjustment_amount; login_id"),
        QVector<Variant>{ITEM_ID} + LineValues(),
        QStringLiteral("Update Printed Check Item: stored procedure 'ae_printed_check_item_update' error."));
}

void TAEPrintedCheckItemsRegistryRecord::Delete()
{
    Run(Provider(), QStringLiteral("ae_printed_check_item_delete"), QStringLiteral("item_id; login_id"), {ITEM_ID, Provider()->LoginID()},
        QStringLiteral("Delete Printed Check Item: stored procedure 'ae_printed_check_item_delete' error."));
    // Storing 0 forgets an id kept by Add, so a reload of the row cannot pick up the deleted
    // line's id.
    if (Items()->Owner())
        Items()->Owner()->KeepAddedItemID(Items()->CurrentRow(), 0);
}

// The owner is a plain back pointer: the printed check record owns this registry, not the other
// way round.
TAEPrintedCheckItemsRegistry::TAEPrintedCheckItemsRegistry(TAEDataProvider* provider, TAEPrintedCheckRegistryRecord* owner)
    : TAERegestry(provider), FOwner(owner), FFilter(std::make_unique<TAEPrintedCheckItemsRegistryFilter>()),
      FRecord(std::make_unique<TAEPrintedCheckItemsRegistryRecord>(this, true))
{
    SetProcedureName(QStringLiteral("ae_printed_check_items"));
    SetFilter(FFilter.get());
    SetRecord(FRecord.get());
}

TAEPrintedCheckItemsRegistry::~TAEPrintedCheckItemsRegistry()
{
    Close();
}

void TAEPrintedCheckItemsRegistry::ForEachLine(const std::function<void(TAEPrintedCheckItemsRegistryRecord&)>& action)
{
    if (!IsOpen())
        return;
    // The cursor moves with the walk and stays on the last line. One record object serves all
    // rows, so an action must not hold on to its reference.
    for (int i = 0, count = GetRecordCount(); i < count; ++i) {
        GoTo(i);
        action(*GetCurrentRecord());
    }
}

void TAEPrintedCheckItemsRegistry::SaveAll()
{
    ForEachLine([](TAEPrintedCheckItemsRegistryRecord& line) {
        // ITEM_ID may come from the result set or from the ids kept after an earlier save. Add(0)
        // takes the owner's ID, so the printed check itself has to be stored by then.
        if (line.ITEM_ID != 0)
            line.Update();
        else
            line.Add(0);
    });
}

void TAEPrintedCheckItemsRegistry::DeleteAll()
{
    ForEachLine([](TAEPrintedCheckItemsRegistryRecord& line) {
        // A line with ITEM_ID 0 has nothing stored to delete.
        if (line.ITEM_ID != 0)
            line.Delete();
    });
}

void TAEPrintedCheckItemsRegistry::DeleteMissing(lw::db::RecordSet& table)
{
    if (!IsOpen())
        return;
    // The table's ids in one walk; its cursor comes back to where it was.
    QSet<int> kept;
    const lw::db::Bookmark current = table.GetBookmark();
    for (table.First(); !table.Eof(); table.Next())
        kept.insert(table.FieldByName(QStringLiteral("ITEM_ID")).AsInteger());
    if (!current.IsNull() && table.BookmarkValid(current))
        table.GotoBookmark(current);
    ForEachLine([&kept](TAEPrintedCheckItemsRegistryRecord& line) {
        if (line.ITEM_ID != 0 && !kept.contains(line.ITEM_ID))
            line.Delete();
    });
}

// ---- printed checks ----

TAEPrintedCheckRegistryRecord::TAEPrintedCheckRegistryRecord(TAEPrintedCheckRegistry* registry)
    : TAERegestryRecord(registry, QStringLiteral("PCK"), QStringLiteral("PrintedCheckRegistryRecord")),
      FItems(std::make_unique<TAEPrintedCheckItemsRegistry>(registry ? registry->Provider() : nullptr, this))
{
    FItems->Filter()->SetEnabled(true);
}

TAEPrintedCheckRegistryRecord::~TAEPrintedCheckRegistryRecord() = default;

TAEPrintedCheckRegistry* TAEPrintedCheckRegistryRecord::Checks() const
{
    return static_cast<TAEPrintedCheckRegistry*>(Register());
}

// Leaves ID, PRINTED_STATUS and Modified as they are, and does not touch the stub lines.
void TAEPrintedCheckRegistryRecord::Clear()
{
    PRINTED_NUMBER.clear();
    PRINTED_DATE = 0;
}

void TAEPrintedCheckRegistryRecord::LoadFromDataSet(lw::db::RecordSet& set)
{
    if (Modified)
        return;
    Clear();
    // Must be set before the ID lookup below and before the lines are refreshed, since both find
    // added ids through this row.
    FLoadedRow = Checks() ? Checks()->CurrentRow() : -1;
    ID = Int(set, "ID");
    if (ID == 0 && Checks())
        ID = Checks()->AddedID(FLoadedRow, -1);
    PRINTED_NUMBER = Text(set, "PRINTED_NUMBER");
    PRINTED_DATE = Date(set, "PRINTED_DATE");
    PRINTED_STATUS = Int(set, "PRINTED_STATUS");
    if (PRINTED_STATUS == lw::codes::ComingPrint) {
        // The first row to be printed that is loaded becomes the current one; later ones leave it
        // alone once it is non-zero.
        if (Checks() && Checks()->CurrentPrintingID() == 0)
            Checks()->SetCurrentPrintingID(ID);
        NotStatusOne = false;
    } else {
        NotStatusOne = true;
    }
    // The mode picks the procedure and the next line its key, so both must be in place before
    // Refresh runs it. A check still to be printed has its lines computed from CHECK_ID, a stored
    // one reads them by its own ID.
    FItems->Filter()->SetPrintMode(PRINTED_STATUS);
    FItems->Filter()->printed_check_id = PRINTED_STATUS == lw::codes::ComingPrint ? Int(set, "CHECK_ID") : ID;
    FItems->Refresh();
}

int TAEPrintedCheckRegistryRecord::Add()
{
    ID = Run(Provider(), QStringLiteral("ae_printed_check_add"), QStringLiteral("check_id; printed_number; printed_date; login_id"),
             {Checks()->Filter()->check_id, PRINTED_NUMBER, Variant::FromDate(PRINTED_DATE), Provider()->LoginID()},
             QStringLiteral("Add Printed Check: stored procedure 'ae_printed_check_add' error."));
    // Remembered for the loaded row, so that reloading it before the result set is read again
    // gives this ID and not 0.
    Checks()->KeepAddedID(FLoadedRow, -1, ID);
    return ID;
}

void TAEPrintedCheckRegistryRecord::Update()
{
    const int answer = Run(Provider(), QStringLiteral("ae_printed_check_update"),
                           QStringLiteral("printed_check_id; check_id; printed_number; printed_date; login_id"),
                           {ID, Checks()->Filter()->check_id, PRINTED_NUMBER, Variant::FromDate(PRINTED_DATE), Provider()->LoginID()},
                           QStringLiteral("Update Printed Check: stored procedure 'ae_printed_check_update' error."));
    // A success answered as 0 must not turn the stored check into a new one (the next save would add it again).
    if (answer > 0)
        ID = answer;
}

void TAEPrintedCheckRegistryRecord::Delete()
{
    Run(Provider(), QStringLiteral("ae_printed_check_delete"), QStringLiteral("printed_check_id; login_id"), {ID, Provider()->LoginID()},
        QStringLiteral("Delete Printed Check:  stored procedure 'ae_printed_check_delete' error."));
    // Also drops the ids kept for this check's lines, because the item row is -1. The ID field
    // keeps its value.
    Checks()->KeepAddedID(FLoadedRow, -1, 0);
}

// The ids live in the check registry because the line registry is refreshed with each check
// loaded.
int TAEPrintedCheckRegistryRecord::AddedItemID(int itemRow) const
{
    return Checks() ? Checks()->AddedID(FLoadedRow, itemRow) : 0;
}

void TAEPrintedCheckRegistryRecord::KeepAddedItemID(int itemRow, int id)
{
    if (Checks())
        Checks()->KeepAddedID(FLoadedRow, itemRow, id);
}

TAEPrintedCheckRegistry::TAEPrintedCheckRegistry(TAEDataProvider* provider)
    : TAERegestry(provider), FFilter(std::make_unique<TAEPrintedCheckRegistryFilter>()),
      FRecord(std::make_unique<TAEPrintedCheckRegistryRecord>(this))
{
    SetProcedureName(QStringLiteral("ae_printed_check"));
    SetFilter(FFilter.get());
    SetRecord(FRecord.get());
}

TAEPrintedCheckRegistry::~TAEPrintedCheckRegistry()
{
    Close();
}

int TAEPrintedCheckRegistry::AddedID(int checkRow, int itemRow) const
{
    // Ids from another generation are ignored, as the same row number may now mean a different
    // check. A negative row means that no row was loaded.
    if (checkRow < 0 || FAddedGeneration != Generation())
        return 0;
    return FAddedIDs.value({checkRow, itemRow}, 0);
}

void TAEPrintedCheckRegistry::KeepAddedID(int checkRow, int itemRow, int id)
{
    // Rows count only within the result set they were read from.
    if (FAddedGeneration != Generation()) {
        // Done before the row is looked at, so even a call that only forgets an id discards those
        // of an older result set.
        FAddedIDs.clear();
        FAddedGeneration = Generation();
    }
    if (checkRow < 0)
        return;
    if (id != 0) {
        FAddedIDs.insert({checkRow, itemRow}, id);
        return;
    }
    FAddedIDs.remove({checkRow, itemRow});
    // With ids at (3,-1), (3,0), (3,1) and (4,0), forgetting (3,-1) leaves only (4,0), while
    // forgetting (3,1) removes just that one. erase already answers the next position, so the
    // iterator is advanced only for entries that stay.
    if (itemRow < 0)
        for (auto it = FAddedIDs.begin(); it != FAddedIDs.end();)
            it = it.key().first == checkRow ? FAddedIDs.erase(it) : std::next(it);
}
