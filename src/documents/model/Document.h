#pragma once

#include <QString>
#include <memory>
#include <vector>

class TCollectionProvider;
class TDOMEntity;
class TDocumentDetail;
class TDocumentElement;
class TDocumentEvaluator;
class TDocumentFooter;
class TDocumentHeader;
class TDocumentValidator;
class TDocumentValidatorFactory;
class TEZDataProvider;
class TEzAggregableObject;

// An invoice-like document built from a template: a header, details sections
// and a footer of elements, bound to a private WorkingCopy of a business object,
// recomputed along the elements' dependencies and validated before save.
class TDocument {
public:
    TDocument(TEZDataProvider* provider, TCollectionProvider* collectionProvider);
    ~TDocument();
    TDocument(const TDocument&) = delete;
    TDocument& operator=(const TDocument&) = delete;

    // Reads a template (once, on a fresh document). A template without "Document"
    // leaves the document empty; a missing required object or set, or elements
    // nested too deep, raise an error naming the template file and the entity.
    void LoadFromEntity(TDOMEntity& root);
    // Reads a template file; a file that does not parse raises naming the file.
    void LoadFromFile(const QString& path);
    // The template file name of a document class ("invoice.xml"); empty for others.
    static QString TemplateFileName(const QString& className);

    TDocumentDetail* AddDetail();
    int DetailCount() const { return int(FDetails.size()); }
    TDocumentDetail* GetDetail(int index) const { return FDetails.at(size_t(index)).get(); }

    // Binds to a copy of object (the object itself is not kept or changed). After
    // the dependencies are registered, a cycle among elements that pass changes
    // on fails binding with a template error naming the elements.
    void Bind(TEzAggregableObject* object);
    void BindElements();
    void Unbind();
    void UnbindObject();
    void Clear();
    // Saves the WorkingCopy in one transaction: its own, or the caller's when one
    // is open; any failure rolls back (the object model's journal restores the
    // objects, so a later save stores the whole document) and is raised again.
    void Save();
    // Result flags: 1 always, 2 errors, 4 warnings.
    int Validate();
    void ClearValidation();
    void ShowValidation();

    QString ResolveMasterClass(const QString& className, const QString& path) const;
    QString ResolveDetailClass(const QString& className, const QString& path) const;
    // Registers the dependencies of text for property: within its details
    // section, else in the header, each details section and the footer.
    void RegisterDependenciesOf(const QString& text, TDocumentElement* property);

    const QString& DocumentClassName() const { return FDocumentClassName; }
    const QString& DocumentName() const { return FDocumentName; }
    TDocumentHeader* Header() const { return FHeader.get(); }
    TDocumentFooter* Footer() const { return FFooter.get(); }
    TEzAggregableObject* WorkingCopy() const { return FWorkingCopy.get(); }
    TDocumentEvaluator* Evaluator() const { return FEvaluator.get(); }
    TDocumentValidatorFactory* ValidatorFactory() const { return FValidatorFactory.get(); }
    TDocumentValidator* CurrentValidator() const { return FCurrentValidator; }
    TEZDataProvider* Provider() const { return FProvider; }
    TCollectionProvider* CollectionProvider() const { return FCollectionProvider; }

private:
    // Writes every stored expression's value (those with a PropertyName) into the
    // header, the footer and each line of every details section.
    void StoreComputedValues();
    void ChangedAllSections(int kind);
    void CheckDependencyCycles() const;
    TEzAggregableObject* FindClassDispatch(const QString& className) const;

    TEZDataProvider* FProvider;
    TCollectionProvider* FCollectionProvider;
    std::unique_ptr<TDocumentEvaluator> FEvaluator;
    std::unique_ptr<TDocumentFooter> FFooter;
    std::unique_ptr<TDocumentHeader> FHeader;
    std::vector<std::unique_ptr<TDocumentDetail>> FDetails;
    std::unique_ptr<TDocumentValidatorFactory> FValidatorFactory;
    TDocumentValidator* FCurrentValidator = nullptr;
    std::unique_ptr<TEzAggregableObject> FWorkingCopy;
    QString FDocumentClassName;
    QString FDocumentName;
    QString FTemplateName;
};
