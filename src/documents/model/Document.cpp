/*
 * Builds a document from a template, ties its sections to a private copy of a business object, and
 * computes, validates and saves that copy. Loading fills the header, the details sections and the
 * footer; Bind then copies the object, binds the sections in that order and checks the
 * dependencies between elements for cycles. Validate picks a validator by class name and has the
 * sections collect its messages, while Save stores the computed values before it writes. Loading
 * therefore comes before binding, and binding before validating or saving.
 */
#include "documents/model/Document.h"

#include "documents/model/DocumentDetail.h"
#include "documents/elements/DocumentFooter.h"
#include "documents/elements/DocumentHeader.h"
#include "documents/validators/DocumentValidator.h"
#include "documents/validators/DocumentValidatorFactory.h"
#include "documents/model/TemplateReading.h"
#include "objmodel/collections/CollectionProvider.h"
#include "objmodel/dom/DOMEntity.h"
#include "objmodel/dom/DOMEntitySet.h"
#include "objmodel/dom/DOMObject.h"
#include "objmodel/evaluator/DocumentEvaluator.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/core/EZObject.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/ScopedTransaction.h"
#include "platform/core/Exception.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringList>

TDocument::TDocument(TEZDataProvider* provider, TCollectionProvider* collectionProvider)
    : FProvider(provider),
      FCollectionProvider(collectionProvider),
      FEvaluator(std::make_unique<TDocumentEvaluator>(nullptr, provider)),
      FFooter(std::make_unique<TDocumentFooter>(this)),
      FHeader(std::make_unique<TDocumentHeader>(this)),
      FValidatorFactory(std::make_unique<TDocumentValidatorFactory>(provider))
{
    // Every line, cell and total of one loaded document is taxed at the rates read once.
    FEvaluator->SetKeepTaxRules(true);
}

TDocument::~TDocument()
{
    // Elements are released first, while the evaluator and the working copy they may use still
    // exist. Left to member order, the working copy would be destroyed before the sections,
    // because it is declared after them.
    Clear();
    FEvaluator.reset();
    FWorkingCopy.reset();
}

QString TDocument::TemplateFileName(const QString& className)
{
    static const QHash<QString, QString> files = {
        {"CDEPO", "po.xml"},
        {"CDESO", "so.xml"},
        {"CDEInvoice", "invoice.xml"},
        {"CDEPOReceipt", "receipt.xml"},
        {"CDEJournalEntry", "je.xml"},
        {"CDEReturnPO", "ReturnPO.xml"},
        {"CDEReturnPOReceipt", "ReturnPOReceipt.xml"},
        {"CDEReturnSO", "ReturnSO.xml"},
        {"CDEBill", "Bill.xml"},
        {"CDECreditMemo", "CreditMemo.xml"},
    };
    return files.value(className);
}

namespace {

// A template file as parsed, shared by every document loaded from it until the
// file changes: each window of a class reads the same file.
struct TParsedTemplate {
    QDateTime Modified;
    qint64 Size = -1;
    std::shared_ptr<const TDOMObject> Dom;
};

std::shared_ptr<const TDOMObject> ParseTemplate(const QString& path)
{
    static QHash<QString, TParsedTemplate> parsed;
    const QFileInfo file(path);
    const auto found = parsed.constFind(path);
    // An entry is reused only while both the time and the size of the file match, so an edited
    // template is parsed again on the next load.
    if (found != parsed.cend() && file.exists() && found->Modified == file.lastModified() && found->Size == file.size())
        return found->Dom;
    auto dom = std::make_shared<TDOMObject>();
    dom->LoadFromFile(path);
    // A file that failed to parse is not kept, so the next load tries again; its DOM is still
    // returned because the caller takes the error text from it.
    if (dom->Root() && dom->Root()->HasElement())
        parsed.insert(path, {file.lastModified(), file.size(), dom});
    else
        parsed.remove(path);
    return dom;
}

}  // namespace

void TDocument::LoadFromFile(const QString& path)
{
    const std::shared_ptr<const TDOMObject> dom = ParseTemplate(path);
    if (!dom->Root() || !dom->Root()->HasElement())
        throw lw::Exception(QStringLiteral("Document template %1 cannot be read: %2").arg(path, dom->LoadError()));
    // The parsed tree is shared with later loads of the same file, so code that loads from it must
    // not change it.
    LoadFromEntity(*dom->Root());
}

void TDocument::LoadFromEntity(TDOMEntity& root)
{
    if (!root.HasChild(QStringLiteral("Document")))
        return;
    std::unique_ptr<TDOMEntity> document = root.GetObject(QStringLiteral("Document"), QString(), false);
    FTemplateName = TemplateName(root);
    FDocumentClassName = RequiredValue(*document, "ClassName").ToString();
    FDocumentName = RequiredValue(*document, "DocumentName").ToString();
    FHeader->LoadFromEntity(*document);
    std::unique_ptr<TDOMEntitySet> details = RequiredSet(*document, "Details", "TDetail");
    for (int i = 0; i < details->GetCount(); ++i) {
        std::unique_ptr<TDOMEntity> item = details->GetItem(i);
        AddDetail()->LoadFromEntity(*item);
    }
    FFooter->LoadFromEntity(*document);
}

TDocumentDetail* TDocument::AddDetail()
{
    FDetails.push_back(std::make_unique<TDocumentDetail>(this));
    return FDetails.back().get();
}

void TDocument::Bind(TEzAggregableObject* object)
{
    // The old copy is destroyed here, so object must not be the document's own working copy.
    UnbindObject();
    FWorkingCopy = TEzAggregableObject::Create(FProvider, object->Row()->ClassName());
    FWorkingCopy->Assign(*object);
    BindElements();
}

void TDocument::BindElements()
{
    FHeader->Bind();
    FHeader->AfterBind();
    for (const auto& detail : FDetails) {
        detail->Bind();
        detail->AfterBind();
    }
    FFooter->Bind();
    // The check needs the dependencies of all sections, so it comes after the last of them is
    // bound.
    CheckDependencyCycles();
}

void TDocument::Unbind()
{
    FHeader->ResetValue();
    FHeader->Unbind();
    for (const auto& detail : FDetails) {
        detail->ResetValue();
        detail->Unbind();
    }
    FFooter->ResetValue();
    FFooter->Unbind();
}

void TDocument::UnbindObject()
{
    Unbind();
    FWorkingCopy.reset();
}

void TDocument::Clear()
{
    FDetails.clear();
    FFooter->Clear();
    FHeader->Clear();
}

void TDocument::Save()
{
    if (!FWorkingCopy)
        return;
    StoreComputedValues();
    ScopedTransaction transaction(*FProvider);
    FWorkingCopy->Save(0);
    transaction.Commit();
}

namespace {

// Each stored expression of the section computes its value on what it is bound to.
void ComputeStoredExpressions(TDocumentElement* section)
{
    for (int i = 0; i < section->SubElementCount(); ++i) {
        TDocumentElement* element = section->GetSubElement(i);
        // Only the direct children of the section are looked at. An expression without a
        // PropertyName has no place to store its value and is skipped; the result of GetValue is
        // dropped because the call is made for what it stores.
        if (element->ClassName() == QLatin1String("TDocumentExpressionProperty") && !element->PropertyName().isEmpty())
            element->GetValue();
    }
}

}  // namespace

void TDocument::StoreComputedValues()
{
    // A line is computed only while the grid shows it: lines copied from a source
    // document, or never visited, would be stored without their amounts.
    for (const auto& detail : FDetails) {
        TEzAggregableObjectCollection* lines = detail->Value() ? detail->Value()->GetAsCollection() : nullptr;
        if (!lines)
            continue;
        // Binding to each line moves the section away from the line it was on, so that one is
        // remembered and bound again afterwards.
        TEzAggregableObject* shown = detail->BoundObject();
        for (int i = 0; i < lines->GetCount(); ++i) {
            detail->BindToLine(lines->GetItem(i));
            ComputeStoredExpressions(detail.get());
        }
        detail->BindToLine(shown == detail->LinePrototype() ? nullptr : shown);
    }
    // The sections with lines go first, so a header or footer expression that reads line amounts
    // finds them stored.
    ComputeStoredExpressions(FHeader.get());
    ComputeStoredExpressions(FFooter.get());
}

void TDocument::ChangedAllSections(int kind)
{
    FHeader->ChangedAll(kind);
    for (const auto& detail : FDetails)
        detail->ChangedAll(kind);
    FFooter->ChangedAll(kind);
}

void TDocument::ClearValidation()
{
    ChangedAllSections(dckClearValidation);
}

void TDocument::ShowValidation()
{
    // Two full passes: the messages are collected in all sections before the first view is
    // refreshed.
    ChangedAllSections(dckCollectValidation);
    ChangedAllSections(dckShowValidation);
}

int TDocument::Validate()
{
    ClearValidation();
    FCurrentValidator = FValidatorFactory->FindValidator(FDocumentClassName);
    // A class without a validator counts as done, with no errors. Messages are shown for errors
    // only: a result with warnings alone leaves the elements as the clearing step above left them.
    const int flags = FCurrentValidator ? FCurrentValidator->Validate(FWorkingCopy.get()) : TDocumentValidator::vfDone;
    if (flags & TDocumentValidator::vfErrors)
        ShowValidation();
    return flags;
}

void TDocument::RegisterDependenciesOf(const QString& text, TDocumentElement* property)
{
    TDocumentElement* parent = property->Parent();
    if (parent && parent->IsPropertyElement()) {
        FEvaluator->RegisterDependencies(text, property, parent);
        return;
    }
    FEvaluator->RegisterDependencies(text, property, FHeader.get());
    for (const auto& detail : FDetails)
        FEvaluator->RegisterDependencies(text, property, detail.get());
    FEvaluator->RegisterDependencies(text, property, FFooter.get());
}

namespace {

// The row of the link named name among a class dispatch row's links (its "MasterLinks" or
// "DetailLinks"): the first such row, or the last where last is set; nullptr when none (or
// no dispatch row).
TEzAggregableObject* LinkNamed(TEzAggregableObject* dispatch, const char* links, const QString& name, bool last)
{
    if (!dispatch)
        return nullptr;
    TEzAggregableObjectCollection* rows = dispatch->GetPropertyByName(QLatin1String(links))->GetAsCollection();
    TEzAggregableObject* found = nullptr;
    for (int i = 0; rows && i < rows->GetCount(); ++i) {
        TEzAggregableObject* link = rows->GetItem(i);
        if (link->Value("LinkName").ToString() != name)
            continue;
        found = link;
        if (!last)
            break;
    }
    return found;
}

QString EndClass(TEzAggregableObject* link)
{
    return link->Value("EndClassName").ToString();
}

}  // namespace

TEzAggregableObject* TDocument::FindClassDispatch(const QString& className) const
{
    // Without a provider or a dispatch table the result is nullptr, the same as for an unknown
    // class; LinkNamed accepts that, and the resolvers return an empty name.
    TEzAggregableObjectCollection* classes = FCollectionProvider ? FCollectionProvider->ClassDispatch() : nullptr;
    for (int i = 0; classes && i < classes->GetCount(); ++i) {
        TEzAggregableObject* c = classes->GetItem(i);
        if (c->GetPropertyByName(QStringLiteral("ClassName"))->GetValue().ToString() == className)
            return c;
    }
    return nullptr;
}

// Follows a dotted path one master link at a time. For "Customer.Country" it finds the link
// Customer of className, then looks for Country among the master links of Customer's end class and
// returns the end class found there. A link missing on the way gives an empty string.
QString TDocument::ResolveMasterClass(const QString& className, const QString& path) const
{
    // Where two links share the name, the last one answers.
    TEzAggregableObject* link = LinkNamed(FindClassDispatch(className), "MasterLinks", path.section(QLatin1Char('.'), 0, 0), true);
    if (!link)
        return QString();
    const QString rest = path.section(QLatin1Char('.'), 1);
    return rest.isEmpty() ? EndClass(link) : ResolveMasterClass(EndClass(link), rest);
}

// Steps through master links as long as the first part of the path names one, then compares all
// that is left with the detail links. For "Order.Lines" it moves to the end class of Order and
// looks for Lines there. A master link wins over a detail link of the same name, and where names
// repeat the first row counts, unlike in ResolveMasterClass.
QString TDocument::ResolveDetailClass(const QString& className, const QString& path) const
{
    TEzAggregableObject* c = FindClassDispatch(className);
    if (TEzAggregableObject* master = LinkNamed(c, "MasterLinks", path.section(QLatin1Char('.'), 0, 0), false))
        return ResolveDetailClass(EndClass(master), path.section(QLatin1Char('.'), 1));
    TEzAggregableObject* detail = LinkNamed(c, "DetailLinks", path, false);
    return detail ? EndClass(detail) : QString();
}

namespace {

QString ElementLabel(const TDocumentElement* element)
{
    return element->PropertyName().isEmpty() ? element->ClassName() : QStringLiteral("\"%1\"").arg(element->PropertyName());
}

void CollectElements(TDocumentElement* element, std::vector<TDocumentElement*>& all)
{
    all.push_back(element);
    for (int i = 0; i < element->SubElementCount(); ++i)
        CollectElements(element->GetSubElement(i), all);
}

}  // namespace

void TDocument::CheckDependencyCycles() const
{
    // A change travels from an element to its dependents as long as Changed passes
    // it on; a cycle among such elements would recurse without end on the first edit.
    std::vector<TDocumentElement*> all;
    CollectElements(FHeader.get(), all);
    for (const auto& detail : FDetails)
        CollectElements(detail.get(), all);
    CollectElements(FFooter.get(), all);

    // White is not yet seen, Grey is on the current path and Black is finished. Meeting a Grey
    // dependent means the path has closed on itself; a Black one was already followed without
    // finding a cycle.
    enum { White, Grey, Black };
    QHash<const TDocumentElement*, int> colour;
    for (TDocumentElement* start : all) {
        if (colour.value(start, White) != White)
            continue;
        // An iterative depth-first walk: the path so far and, per node, the next dependent to visit.
        std::vector<std::pair<TDocumentElement*, int>> path{{start, 0}};
        colour[start] = Grey;
        while (!path.empty()) {
            auto& [node, next] = path.back();
            // An element that does not pass changes on ends the walk here, so a loop through it is
            // allowed.
            if (!node->PassesChanges() || next >= node->DependentCount()) {
                colour[node] = Black;
                path.pop_back();
                continue;
            }
            TDocumentElement* dependent = node->Dependent(next++);
            const int c = colour.value(dependent, White);
            if (c == Grey) {
                QStringList names;
                bool inCycle = false;
                // The path may begin before the cycle, so names are taken from the repeated
                // element on: for the path A, B, C with B met again, the message lists B, C, B.
                for (const auto& step : path) {
                    inCycle = inCycle || step.first == dependent;
                    if (inCycle)
                        names << ElementLabel(step.first);
                }
                names << ElementLabel(dependent);
                throw lw::Exception(QStringLiteral("Document template %1: the elements %2 depend on each other in a cycle")
                                        .arg(FTemplateName.isEmpty() ? FDocumentClassName : FTemplateName,
                                             names.join(QStringLiteral(" -> "))));
            }
            if (c == White) {
                colour[dependent] = Grey;
                // This push can move the vector's contents, so node and next must not be used
                // after it.
                path.push_back({dependent, 0});
            }
        }
    }
}
