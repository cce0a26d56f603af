/*
 * Links two journal entries by an amount through a stored procedure, and removes such a link by
 * its id. Adjust is static and needs just the two entries, while UnApply works on an object whose
 * ObjectID is set. Both turn the procedure's failure answer into an exception.
 */
#include "engine/operations/AEAdjustment.h"

#include "engine/operations/AEDataProvider.h"
#include "engine/operations/AEOperation.h"

void TAEAdjustment::Adjust(TAEOperation* source, TAEOperation* destination, Currency amount, int adjustmentType, lw::TDateTime entryDate)
{
    // Both pointers are checked before either is used, so a caller's missing entry raises here and
    // nothing is written.
    if (!source)
        throw lw::Exception(QStringLiteral("TAEAdjustment: Adjust: SourceItem not initialized."));
    if (!destination)
        throw lw::Exception(QStringLiteral("TAEAdjustment: Adjust: DestinationItem not initialized."));
    // Loaded, so that the documents behind both entries are known.
    for (TAEOperation* entry : {source, destination})
        if (!entry->Loaded())
            entry->Load();
    // An entry without a stored document behind it (a source item with no id) has none.
    auto hasItem = [](const TAEOperation* entry) { return entry->Source() && !entry->Source()->ObjectID().isEmpty(); };
    // Id and type follow the same test, so the procedure gets both or two Nulls, and a type is not
    // sent without its document id.
    auto itemId = [&](const TAEOperation* entry) { return hasItem(entry) ? Variant(entry->Source()->ObjectID()) : Variant::Null(); };
    auto itemType = [&](const TAEOperation* entry) { return hasItem(entry) ? Variant(entry->Source()->TypeCode()) : Variant::Null(); };
    // The source's provider runs the call and supplies the branch and login.
    TAEDataProvider& gateway = *source->Provider();
    Variant result;
    // The values stand in the order of the names; a change to one list needs the same change in
    // the other.
    gateway.ExecProc(QStringLiteral("ae_adjustment_add"),
                     QStringLiteral("BRANCH_ID; ADJUSTMENT_TYPE; AMOUNT; SOURCE_ENTRY_ID; DEST_ENTRY_ID; SOURCE_ID; SOURCE_TYPE; DEST_ID; "
                                    "DEST_TYPE; ENTRY_DATE;STATUS; LOGIN_ID; PROC_NAME;"),
                     {gateway.BranchID(), adjustmentType, amount, source->ObjectID(), destination->ObjectID(), itemId(source),
                      itemType(source), itemId(destination), itemType(destination), Variant::FromDate(entryDate), 1, gateway.LoginID(),
                      QStringLiteral("ae_adjustment_add")},
                     result);
    // Only -1 is a failure here; a Null or empty answer passes.
    if (!result.IsEmptyOrNull() && result.ToInt() == -1)
        throw lw::Exception(QStringLiteral("TAEAdjustment: Adjust: stored procedure 'ae_adjustment_add' error."));
}

void TAEAdjustment::UnApply()
{
    if (ObjectID().isEmpty())
        throw lw::Exception(QStringLiteral("TAEAdjustment: UnApply: ObjectID not initialized."));
    Variant result;
    Provider()->ExecProc(QStringLiteral("ae_adjustment_unapply"), QStringLiteral("adjustment_id"), {ObjectID()}, result);
    // The test differs from Adjust's: Null, empty and 0 all mean that the adjustment was not
    // removed.
    if (result.IsEmptyOrNull() || result.ToInt() == 0)
        throw lw::Exception(QStringLiteral("TAEAdjustment: UnApply: stored procedure 'ae_adjustment_unapply' error."));
}
