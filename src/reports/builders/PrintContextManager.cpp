/*
 * Finds the report that belongs to a print context and opens it. The "CRPTDefinition" objects are
 * loaded once, in the constructor, and both CanPrint and FindReport search them in collection
 * order by their constraint. Print turns the context into a package and report name, reads the
 * query into parameters and passes all of it to the report manager, which receives the caller's
 * result to fill.
 */
#include "reports/builders/PrintContextManager.h"

#include "controls/manager/IManage.h"
#include "controls/manager/IReportManager.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "platform/core/DelimitedText.h"
#include "platform/core/Strings.h"

namespace {

QString TextOf(TEzAggregableObject& object, const QString& name)
{
    const Variant value = object.GetPropertyByName(name)->GetValue();
    return value.IsEmptyOrNull() ? QString() : value.ToString();
}

// An empty constraint names no list and matches nothing.
bool ConstraintIs(TEzAggregableObject& definition, const QString& context)
{
    QString constraint = TextOf(definition, QStringLiteral("Constraint"));
    // The list name is kept with its extension, the context comes without: "Orders.lst" matches
    // "Orders".
    constraint.remove(QStringLiteral(".lst"));
    return !constraint.isEmpty() && constraint == context;
}

}  // namespace

TConstraintPrintContextManager::TConstraintPrintContextManager(TEZDataProvider* provider)
    : TPrintContextManager(provider),
      FDefinitions(TEzAggregableObjectCollection::Create(provider, QStringLiteral("CRPTDefinition")))
{
    FDefinitions->Load();
}

TConstraintPrintContextManager::~TConstraintPrintContextManager() = default;

bool TConstraintPrintContextManager::CanPrint(const QString& context)
{
    for (int i = 0; i < FDefinitions->GetCount(); ++i)
        if (ConstraintIs(*FDefinitions->GetItem(i), context))
            return true;
    return false;
}

// The context goes in as the constraint to look for and comes out as the report's name; when
// nothing is found both arguments stay as they were.
bool TConstraintPrintContextManager::FindReport(QString& package, QString& context)
{
    for (int i = 0; i < FDefinitions->GetCount(); ++i) {
        TEzAggregableObject& definition = *FDefinitions->GetItem(i);
        if (!ConstraintIs(definition, context))
            continue;
        TEzAggregableObjectCollection* packages = definition.GetPropertyByName(QStringLiteral("Packages"))->GetAsCollection();
        // A definition without packages does not end the search: a later one with the same
        // constraint may still answer.
        if (!packages || packages->GetCount() == 0)
            continue;
        TEzAggregableObject* linked = packages->GetItem(0)->GetPropertyByName(QStringLiteral("Package"))->GetAsObject();
        package = linked ? TextOf(*linked, QStringLiteral("Name")) : QString();
        context = TextOf(definition, QStringLiteral("Name"));
        return true;
    }
    return false;
}

std::shared_ptr<TReportParameters> TConstraintPrintContextManager::ParseQuery(const QString& query)
{
    auto parameters = std::make_shared<TReportParameters>();
    for (const QString& pair : lw::SplitDelimited(query, QLatin1Char('&'))) {
        const QString name = lw::DelimitedName(pair);
        // Skips the name and the one character after it: in "ObjectID=42" the name has 8
        // characters, so the value starts at 9 and is "42".
        const QString value = pair.mid(name.size() + 1);
        if (name == QLatin1String("DateTo"))
            parameters->SetDateTo(lw::ParseMDY(value));
        else if (name == QLatin1String("DateFrom"))
            parameters->SetDateFrom(lw::ParseMDY(value));
        else if (name == QLatin1String("ObjectID"))
            parameters->SetObjectID(value);
        else if (name == QLatin1String("PersonID"))
            parameters->SetPersonID(value);
        else if (name == QLatin1String("ShowPosted"))
            parameters->SetShowPosted(lw::StrToBool(value));
        else
            return nullptr;
    }
    return parameters;
}

void TConstraintPrintContextManager::Print(const QString& context, const QString& query, TObserverPtr& result,
                                           const Variant&)
{
    // Cleared first, so each early return leaves the caller with an empty result.
    result = TObserverPtr();
    QString package;
    QString report = context;
    if (!FindReport(package, report))
        return;
    // An empty query and one with an unknown name both give null parameters; the report is shown
    // all the same.
    const std::shared_ptr<TReportParameters> parameters = query.isEmpty() ? nullptr : ParseQuery(query);
    IReportManager* reports = Manage() ? Manage()->ReportManager() : nullptr;
    if (!reports)
        return;
    // Kept whatever the query: a document report reopened on another document must
    // fill its parameters again.
    reports->ShowReport(package, report, result, parameters, true, FOwner);
}
