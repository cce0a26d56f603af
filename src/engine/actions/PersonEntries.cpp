/*
 * Writes the two-line entries of a payment and hands out operations by id. WritePersonEntry books
 * one amount as a debit on one account and a credit on the other, each line naming the opposite
 * account as its effecting account, and returns the written operation so that the caller can
 * adjust against it.
 */
#include "engine/actions/PersonEntries.h"

#include "engine/operations/AEAccount.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/operations/AEOperation.h"
#include "engine/operations/AEPerson.h"

TEntriesByID::TEntriesByID(TAEDataProvider* gateway) : FGateway(gateway) {}

// Defined here, where TAEOperation is complete, because the map's unique_ptr must be able to
// delete it.
TEntriesByID::~TEntriesByID() = default;

TAEOperation* TEntriesByID::Of(int id)
{
    // The map inserts an empty pointer for a new id, filled below with an operation that is given
    // only its id. The map keeps ownership.
    std::unique_ptr<TAEOperation>& found = FEntries[id];
    if (!found) {
        found = std::make_unique<TAEOperation>(FGateway);
        found->SetObjectID(QString::number(id));
    }
    return found.get();
}

std::unique_ptr<TAEOperation> WritePersonEntry(TAEDataProvider* gateway, TAEPerson& person, const TPersonEntry& entry)
{
    auto operation = std::make_unique<TAEOperation>(gateway);
    operation->SetEntryDate(entry.Date);
    operation->SetDescription(entry.Description);
    operation->SetSubaccount(&person);
    operation->SetOperationType(QString::fromLatin1(entry.Type));
    const QString personAccount = person.Account() ? person.Account()->ObjectID() : QString();
    const auto line = [&](bool ofPerson) {
        const bool debit = ofPerson == entry.PersonDebited;
        TAETransaction* t = operation->Transactions().Add();
        if (ofPerson)
            t->SetSubaccount(&person);
        t->Account()->SetObjectID(ofPerson ? personAccount : entry.Other.ToString());
        auto effecting = std::make_unique<TAEAccount>(gateway);
        effecting->SetObjectID(ofPerson ? entry.Other.ToString() : personAccount);
        t->SetEffectingAccount(std::move(effecting));
        t->SetDebit(debit ? Variant(entry.Amount) : Variant::Null());
        t->SetCredit(debit ? Variant::Null() : Variant(entry.Amount));
        t->SetDescription(entry.LineDescription);
    };
    // With OtherLineFirst unset the debit line leads: the person's if debited, else the other
    // account's. When it is set, the other account's line leads on whichever side it stands.
    const bool personFirst = !entry.OtherLineFirst && entry.PersonDebited;
    line(personFirst);
    line(!personFirst);
    operation->WriteOperation();
    return operation;
}
