#pragma once

#include "objmodel/evaluator/BusinessMethods.h"
#include "objmodel/evaluator/NothingStub.h"
#include "platform/core/Variant.h"
#include "platform/script/Resolver.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

class TCollectionProvider;
class TDependencyScope;
class TEZDataProvider;
class TEzAggregableObject;
class TEzAggregableObjectCollection;
class TEzPropertyValue;

namespace lw::script {
class Interpreter;
}

// Computes the expressions of document templates and list columns against one
// business object, answering every name of the expression: properties of the
// current object, members of objects, the named collections ("Classes.",
// "Collections.") and the business functions. Its dependency mode runs a text
// only to tell the document which elements it names.
//
// Texts are parsed once and kept by their rewritten text (a cache with no
// effect on results); every run still resolves every name anew.
class TDocumentEvaluator : private lw::script::Resolver {
public:
    TDocumentEvaluator(TEzAggregableObject* currentObject, TEZDataProvider* provider);
    ~TDocumentEvaluator() override;
    TDocumentEvaluator(const TDocumentEvaluator&) = delete;
    TDocumentEvaluator& operator=(const TDocumentEvaluator&) = delete;

    // Never raises. The result is an object of the object model (a business
    // object, a collection, a reference's target), returned unchanged and not
    // owned, or the evaluator's result value holding the plain result, valid
    // until the next run; any failure gives a result value holding Unassigned.
    TEzPropertyValue* Evaluate(const QString& text);
    // Runs text in dependency mode against scope; never raises.
    void RegisterDependencies(const QString& text, TDependencyScope* dependent, TDependencyScope* scope);
    // The same on a temporary evaluator for the same provider.
    void RegisterDependenciesIn(const QString& text, TDependencyScope* dependent, TDependencyScope* element);

    // Keeps the tax rules read for the evaluator's lifetime instead of one run: the
    // evaluator of an open document reads each tax code once, not once per cell painted
    // or total computed. Off by default (lists and single evaluations read anew).
    void SetKeepTaxRules(bool keep) { FKeepTaxRules = keep; }

    TEzAggregableObject* CurrentObject() const { return FCurrentObject; }
    void SetCurrentObject(TEzAggregableObject* object) { FCurrentObject = object; }
    TEZDataProvider* Provider() const { return FProvider; }
    const QString& Namespace() const { return FNamespace; }
    bool DependencyMode() const { return FDependencyMode; }
    TNothingStub* NothingStub() const { return FNothingStub.get(); }
    // The data-layer error (a failing procedure or load) that made the last run
    // fail; empty when it did not fail or failed for missing data, an unknown
    // name or a syntax error. Only such a failure is a real one to show.
    const QString& DataError() const { return FDataError; }

    // Evaluations run by every evaluator of the process (a diagnostic count).
    static int64_t EvaluationCount();

private:
    struct TBox;
    // The rules by tax code id, and the one used last (lines mostly share one code).
    struct TTaxRules {
        QHash<QString, TBusinessMethods::TTaxRule> ById;
        Variant LastID;
        TBusinessMethods::TTaxRule Last;
        void clear()
        {
            ById.clear();
            LastID = Variant();
        }
    };
    // An evaluator inside another's run (Sum, RegisterDependenciesIn): it shares
    // the parse cache and the tax rules read during the outer run.
    TDocumentEvaluator(TEZDataProvider* provider, std::shared_ptr<lw::script::Interpreter> interpreter,
                       std::shared_ptr<TTaxRules> taxRules);
    void CalcTax(TEzAggregableObject* taxCode, Currency amount, Currency& tax, QString& viewText);

    bool Resolve(const QString& name, const lw::script::Arguments& args, Variant& value) override;
    bool ResolveFunction(const QString& id, const lw::script::Arguments& args, Variant& value);
    bool ResolveGuarded(QString id, const lw::script::Arguments& args, Variant& value);
    bool ResolveDependency(const QString& id, const lw::script::Arguments& args, Variant& value);
    bool CallBusinessMethod(const QString& id, const lw::script::Arguments& args, Variant& value);
    void BeginRun(bool dependencyMode);
    void NoteDataError(const QString& message);

    Variant Box(TEzPropertyValue* value);
    Variant Box(TDependencyScope* element);
    Variant Box(TCollectionProvider* provider);
    static const TBox* BoxOf(const Variant& value);
    static TEzAggregableObject* ObjectOf(const Variant& value);
    static TEzAggregableObjectCollection* CollectionOf(const Variant& value);

    Variant Sum(TEzAggregableObjectCollection* collection, const QString& text);
    static TEzAggregableObject* GetTaxCode(TEzAggregableObject* object);
    static Variant IsTaxable(TEzAggregableObject* object);
    static Variant CheckDocStatus(TEzAggregableObject* document, const QString& status);
    static Variant Percent(const Variant& value);
    static TEzAggregableObjectCollection* UnionDocumentDetail(TEzAggregableObject* object, const QString& kind,
                                                             const QString& path);
    static TEzAggregableObject* ItemUom(TEzAggregableObject* item, const QString& kind);

    TEzAggregableObject* FCurrentObject = nullptr;
    TEZDataProvider* FProvider = nullptr;
    std::shared_ptr<lw::script::Interpreter> FInterpreter;
    // Tax rules read in the current outermost run: one procedure call per tax
    // code per run instead of one per line (a rule cannot change within a run).
    std::shared_ptr<TTaxRules> FTaxRules;
    bool FInner = false;
    bool FKeepTaxRules = false;
    std::unique_ptr<TNothingStub> FNothingStub;
    std::unique_ptr<TEzPropertyValue> FResultValue;
    QString FSourceText;
    QString FNamespace;
    bool FDependencyMode = false;
    TDependencyScope* FDependencyProperty = nullptr;
    TDependencyScope* FDependencyScope = nullptr;
    QString FDependencyPath;
    QString FDataError;
    // The objects of the current run as the interpreter sees them, one box per object.
    std::vector<std::unique_ptr<TBox>> FBoxes;
    QHash<const void*, TBox*> FBoxIndex;
    std::unique_ptr<TBox> FSelfBox;
    std::unique_ptr<TBox> FNothingBox;
};

// Makes the object-list providers compute their expression columns with a
// document evaluator (a start-up step; answers nothing).
void InstallDocumentListEvaluator();
