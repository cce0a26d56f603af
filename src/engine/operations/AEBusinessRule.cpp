/*
 * Finds an accounting rule by name among business objects and calls its methods to open and then
 * post an operation. AddOperation leaves the rule it found in FCurrentRule, and PostOperation
 * works on that rule, so the two must be called in this order. The pointer belongs to the FRules
 * collection and is valid no longer than it.
 */
#include "engine/operations/AEBusinessRule.h"

#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/EzPropertyValue.h"
#include "platform/core/Exception.h"

namespace {

// The employee's company: its "BranchID", or its "CompanyID" where the class has no "BranchID".
Variant BranchOf(TEzAggregableObject& user)
{
    // The exception is the test for which property the class has; when "CompanyID" fails as well,
    // that exception reaches the caller.
    try {
        return user.GetPropertyByName(QStringLiteral("BranchID"))->GetValue();
    } catch (const lw::Exception&) {
        return user.GetPropertyByName(QStringLiteral("CompanyID"))->GetValue();
    }
}

}  // namespace

// The collection is loaded here once, so rules added to the database later are not seen by this
// object.
TAEBusinessRule::TAEBusinessRule(TEZDataProvider* provider)
    : FRules(TEzAggregableObjectCollection::Create(provider, QStringLiteral("CAEBusinessRule")))
{
    FRules->Load();
}

TAEBusinessRule::~TAEBusinessRule() = default;

int TAEBusinessRule::AddOperation(const QString& operationName, const Variant& amount, const Variant& description,
                                  const Variant& sourceAccID, const Variant& destAccID, TEzAggregableObject* person,
                                  const Variant& sourceID, const Variant& sourceNumber, const Variant& subAccountType)
{
    // A failed search leaves no rule to post.
    FCurrentRule = nullptr;
    // The search stops at the first match, so among rules of the same name the earliest in the
    // collection is used.
    TEzAggregableObject* found = nullptr;
    for (int i = 0; i < FRules->GetCount() && !found; ++i) {
        TEzAggregableObject* rule = FRules->GetItem(i);
        if (rule->GetPropertyByName(QStringLiteral("OperationName"))->GetValue().ToString() == operationName)
            found = rule;
    }
    if (!found)
        throw lw::Exception(QStringLiteral("Cannot find bussiness rule '") + operationName + QLatin1Char('\''));
    FCurrentRule = found;
    // The person is optional; a missing person or an empty id is sent as Null.
    const Variant personID = person ? person->GetObjectID() : Variant::Null();
    TEzPropertyValue* result = found->CallMethod(
        QStringLiteral("OperationOpen"),
        QStringLiteral("OperationName; Amount; Description; SourceAccID; DestAccID; PersonID; SourceID; SourceNumber;SubAccountType"),
        {operationName, amount, description, sourceAccID, destAccID, personID.IsEmptyOrNull() ? Variant::Null() : personID,
         sourceID, sourceNumber, subAccountType});
    return result->GetValue().ToInt();
}

int TAEBusinessRule::PostOperation(TEzAggregableObject* user, lw::TDateTime entryDate)
{
    // Raises when no AddOperation has run or when the last one found no rule.
    if (!FCurrentRule)
        throw lw::Exception(QStringLiteral("TAEBusinessRule: PostOperation: business rule is not properly initialized."));
    // A date of 0 means now, so 0 can't be used as a real entry date.
    if (entryDate == 0)
        entryDate = lw::Now();
    // Without a user both company and login are sent as Null, and the posting still goes ahead.
    const Variant branchID = user ? BranchOf(*user) : Variant::Null();
    const Variant loginID = user ? user->GetObjectID() : Variant::Null();
    TEzPropertyValue* result = FCurrentRule->CallMethod(QStringLiteral("OperationPost"), QStringLiteral("EntryDate; BranchID; LoginID"),
                                                        {Variant::FromDate(entryDate), branchID, loginID});
    return result->GetValue().ToInt();
}
