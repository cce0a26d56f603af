/*
 * Builds a report's parameters, sources and sort fields from definition objects. LoadDefinition
 * finds the package by name, then the report among its entries, and passes the report's lists to
 * LoadParams and LoadSources; LoadSources in turn loads the parameters and fields of each source.
 * The items made here point at objects that live in FPackages, so that collection has to outlast
 * them. Parameters are shared by name between the report and its sources, which look them up
 * through FindParamByName when names and values are collected.
 */
#include "reports/builders/EzRDCReportFactory.h"

#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/EZObject.h"

#include <algorithm>

namespace {

const QString ReportParamClass = QStringLiteral("CRPTReportParam");

Variant ValueOf(TEzAggregableObject* object, const QString& name)
{
    return object->GetPropertyByName(name)->GetValue();
}

TEzAggregableObject* LinkOf(TEzAggregableObject* object, const QString& name)
{
    return object->GetPropertyByName(name)->GetAsObject();
}

TEzAggregableObjectCollection* DetailOf(TEzAggregableObject* object, const QString& name)
{
    return object->GetPropertyByName(name)->GetAsCollection();
}

// A missing number counts as 0, so in LoadFields an unnumbered field comes before one numbered 1.
int IntOf(const Variant& value)
{
    return value.IsEmptyOrNull() ? 0 : value.ToInt();
}

// The collection filter's "=" of a property and a text: no value equals only the empty text.
bool FilterEquals(const Variant& value, const QString& text)
{
    if (value.IsEmptyOrNull())
        return text.isEmpty();
    return value.Compare(Variant(text)) == 0;
}

}  // namespace

TEzRDCReportFactory::TEzRDCReportFactory(QObject* owner, TEZDataProvider* provider)
    : TRDCDataSetReportFactory(owner, provider)
{
}

// The definition objects the items point at go with the packages, after the items.
TEzRDCReportFactory::~TEzRDCReportFactory()
{
    // Cleared here because FPackages, a member of this class, is destroyed before the base class
    // and whatever it still holds.
    ClearParams();
    ClearSources();
    ClearSortFields();
}

std::unique_ptr<TEzAggregableObjectCollection> TEzRDCReportFactory::NewCollection(const QString& className) const
{
    // LoadDefinition gets its packages through this virtual call, so a derived class can supply
    // another collection; the caller owns the result.
    return TEzAggregableObjectCollection::Create(Provider(), className);
}

void TEzRDCReportFactory::LoadDefinition(const QString& package, const QString& report)
{
    FPackageItem.Name = package;
    FPackageItem.Definition = nullptr;
    FPackages = NewCollection(QStringLiteral("CRPTPackage"));
    FPackages->Load();
    // Chosen here rather than through a filter text, which a quote in the name would break.
    for (int i = 0; i < FPackages->GetCount() && !FPackageItem.Definition; ++i)
        if (FilterEquals(ValueOf(FPackages->GetItem(i), QStringLiteral("Name")), package))
            FPackageItem.Definition = FPackages->GetItem(i);
    if (!FPackageItem.Definition)
        return;

    TEzAggregableObjectCollection* entries = DetailOf(FPackageItem.Definition, QStringLiteral("Reports"));
    TEzAggregableObject* found = nullptr;
    for (int i = 0; i < entries->GetCount() && !found; ++i) {
        // An entry is only a link: the report itself hangs on its "Report" property, and an entry
        // without one is passed over.
        TEzAggregableObject* definition = LinkOf(entries->GetItem(i), QStringLiteral("Report"));
        if (definition && ValueOf(definition, QStringLiteral("Name")).ToString() == report)
            found = definition;
    }
    if (!found)
        return;
    FCaption = ValueOf(found, QStringLiteral("Caption")).ToString();
    FReportName = ValueOf(found, QStringLiteral("Name")).ToString();
    FFileName = report;
    // The report's own parameters go first, because the first item of a name wins. If the report
    // lists "DateFrom" with number 2 and a source lists it again, the source's item is skipped and
    // the number stays 2.
    LoadParams(DetailOf(found, QStringLiteral("Params")));
    LoadSources(DetailOf(found, QStringLiteral("Sources")));
}

void TEzRDCReportFactory::LoadParams(TEzAggregableObjectCollection* items)
{
    for (int i = 0; items && i < items->GetCount(); ++i) {
        TEzAggregableObject* item = items->GetItem(i);
        TEzAggregableObject* definition = LinkOf(item, QStringLiteral("Param"));
        if (!definition)
            continue;
        const QString name = ValueOf(definition, QStringLiteral("Name")).ToString();
        if (FindParamByName(name))
            continue;
        auto param = std::make_unique<TReportParam>();
        param->Name = name;
        param->Caption = ValueOf(definition, QStringLiteral("Caption")).ToString();
        param->Definition = definition;
        // "Number" is read only from an item whose row is of this class; for other items the
        // property is not asked for.
        if (item->Row() && item->Row()->ClassName() == ReportParamClass)
            param->Number = IntOf(ValueOf(item, QStringLiteral("Number")));
        InsertParam(std::move(param));
    }
}

void TEzRDCReportFactory::LoadSources(TEzAggregableObjectCollection* items)
{
    for (int i = 0; items && i < items->GetCount(); ++i) {
        TEzAggregableObject* item = items->GetItem(i);
        TEzAggregableObject* definition = LinkOf(item, QStringLiteral("Source"));
        if (!definition)
            continue;
        auto source = std::make_unique<TEzRDCReportSource>();
        source->Name = ValueOf(definition, QStringLiteral("Name")).ToString();
        source->Number = IntOf(ValueOf(item, QStringLiteral("Number")));
        source->Definition = definition;
        // The source reaches parameters by name through this factory, so the finder must not be
        // called once the factory is gone. Looking them up late also lets the source be inserted
        // before its parameters are loaded.
        source->ParamFinder = [this](const QString& name) { return FindParamByName(name); };
        // Taken before the move, which leaves the unique_ptr empty; LoadFields needs the pointer
        // for each field's Source.
        TEzRDCReportSource* added = source.get();
        InsertSource(std::move(source));
        LoadParams(DetailOf(definition, QStringLiteral("Params")));
        LoadFields(added, DetailOf(definition, QStringLiteral("Fields")));
    }
}

void TEzRDCReportFactory::LoadFields(TReportSource* source, TEzAggregableObjectCollection* items)
{
    std::vector<TEzAggregableObject*> ordered;
    for (int i = 0; items && i < items->GetCount(); ++i)
        ordered.push_back(items->GetItem(i));
    // Stable, so fields with equal numbers keep their collection order: numbers 2, none, 1 come
    // out as none, 1, 2.
    std::stable_sort(ordered.begin(), ordered.end(), [](TEzAggregableObject* a, TEzAggregableObject* b) {
        return IntOf(ValueOf(a, QStringLiteral("Number"))) < IntOf(ValueOf(b, QStringLiteral("Number")));
    });
    for (TEzAggregableObject* item : ordered) {
        TEzAggregableObject* definition = LinkOf(item, QStringLiteral("Field"));
        if (!definition)
            continue;
        auto field = std::make_shared<TReportField>();
        field->Name = ValueOf(definition, QStringLiteral("Name")).ToString();
        field->Caption = ValueOf(definition, QStringLiteral("Caption")).ToString();
        const Variant orderUsed = ValueOf(definition, QStringLiteral("IsOrderUsed"));
        field->IsOrderUsed = !orderUsed.IsEmptyOrNull() && orderUsed.ToBool();
        field->Source = source;
        field->Definition = definition;
        AppendSortField(std::move(field));
    }
}

QString TEzRDCReportFactory::GetSourceParamNames(const TReportSource& source) const
{
    const auto* ez = dynamic_cast<const TEzRDCReportSource*>(&source);
    QString names;
    // Each name is closed by a semicolon, the last one too: "DateFrom" and "DateTo" give
    // "DateFrom;DateTo;". A source of another type gives an empty text.
    for (int i = 0; ez && i < ez->ParamCount(); ++i)
        names += ez->ParamName(i) + QLatin1Char(';');
    return names;
}

QVector<Variant> TEzRDCReportFactory::GetSourceParamValues(const TReportSource& source) const
{
    const auto* ez = dynamic_cast<const TEzRDCReportSource*>(&source);
    QVector<Variant> values;
    for (int i = 0; ez && i < ez->ParamCount(); ++i) {
        const TReportParam* param = ez->Param(i);
        // A parameter that is not found still adds an empty value, so that values and names stay
        // matched by position.
        values << (param ? param->Value : Variant());
    }
    return values;
}
