#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

#include <QString>
#include <memory>

class TEZDataProvider;
class TEzAggregableObject;
class TEzAggregableObjectCollection;

// Opens and posts accounting operations whose rules live in the database as the
// business objects of the class "CAEBusinessRule" (loaded once, when made). The
// rule's class methods "OperationOpen" and "OperationPost" do the work; AddOperation
// and PostOperation are called as a pair.
class TAEBusinessRule {
public:
    explicit TAEBusinessRule(TEZDataProvider* provider);
    ~TAEBusinessRule();
    TAEBusinessRule(const TAEBusinessRule&) = delete;
    TAEBusinessRule& operator=(const TAEBusinessRule&) = delete;

    // Opens an operation of the rule with that "OperationName" (compared exactly) and
    // answers its method's result; no such rule raises "Cannot find bussiness rule '<name>'".
    int AddOperation(const QString& operationName, const Variant& amount, const Variant& description,
                     const Variant& sourceAccID, const Variant& destAccID, TEzAggregableObject* person,
                     const Variant& sourceID, const Variant& sourceNumber, const Variant& subAccountType);
    // Posts the operation the last AddOperation opened, for the logged-in employee, at the
    // date (0: now); answers the posted operation's id, below 0 when nothing was posted.
    int PostOperation(TEzAggregableObject* user, lw::TDateTime entryDate);

    TEzAggregableObjectCollection* Rules() const { return FRules.get(); }
    TEzAggregableObject* CurrentRule() const { return FCurrentRule; }

private:
    std::unique_ptr<TEzAggregableObjectCollection> FRules;
    TEzAggregableObject* FCurrentRule = nullptr;
};
