#pragma once

#include "objmodel/collections/CollectionProvider.h"
#include "platform/db/RecordSet.h"

#include <QString>
#include <functional>
#include <memory>

class TEZObject;
class TEzAggregableObject;

// The program's collections by name: "collections.<name>" (the fixed table),
// "classes.<class>", and the class names with builders of their own; anything else is
// every object of the class of that name. Each call builds a new collection of copies,
// restricted to the current company and completed from stored procedures; the caller
// owns it (except "CDECompanyLogo", which belongs to its company object).
class TLedgerwickCollectionProvider : public TCollectionProvider {
public:
    explicit TLedgerwickCollectionProvider(TEZDataProvider* provider);
    ~TLedgerwickCollectionProvider() override;

    TEzAggregableObjectCollection* GetCollection(const QString& name) override;
    // A class read whole reads only the fields named; the other builders read every field.
    TEzAggregableObjectCollection* GetCollectionReading(const QString& name, const QStringList& fields) override;
    // Every collection but the company's logos, which belong to the company object.
    bool HandsOver(const QString& name) const override { return name != QLatin1String("CDECompanyLogo"); }

    std::unique_ptr<TEzAggregableObjectCollection> GetCustomers(bool active);
    std::unique_ptr<TEzAggregableObjectCollection> GetVendors(bool active);
    std::unique_ptr<TEzAggregableObjectCollection> GetPayees();
    std::unique_ptr<TEzAggregableObjectCollection> GetChartOfAccounts(bool active);
    std::unique_ptr<TEzAggregableObjectCollection> GetBillAccounts();
    std::unique_ptr<TEzAggregableObjectCollection> GetDocuments();
    std::unique_ptr<TEzAggregableObjectCollection> GetPersons(bool active);
    std::unique_ptr<TEzAggregableObjectCollection> GetContacts();
    std::unique_ptr<TEzAggregableObjectCollection> GetPersonsWithDocuments();
    std::unique_ptr<TEzAggregableObjectCollection> GetDocumentsOfClass(const QString& className);
    std::unique_ptr<TEzAggregableObjectCollection> GetValidBills();
    std::unique_ptr<TEzAggregableObjectCollection> GetValidJournalEntries();
    std::unique_ptr<TEzAggregableObjectCollection> GetCompanyList(const QString& className, const QString& property,
                                                                  bool active);
    std::unique_ptr<TEzAggregableObjectCollection> GetApprovedInventory();
    std::unique_ptr<TEzAggregableObjectCollection> GetBranchInventory();
    std::unique_ptr<TEzAggregableObjectCollection> GetItemInfos(bool active);
    std::unique_ptr<TEzAggregableObjectCollection> GetActiveItems();
    std::unique_ptr<TEzAggregableObjectCollection> GetInventoryControlJournal();
    TEzAggregableObjectCollection* GetCompanyLogos();   // kept alive by this provider
    // The company's logo list (logos) and the company object that owns it.
    std::unique_ptr<TEzAggregableObject> CompanyLogos(TEzAggregableObjectCollection*& logos);

private:
    std::unique_ptr<TEzAggregableObject> CompanyObject();
    Variant EmployeeCompanyId() const;
    Variant CompanyKey() const;
    QString BranchID() const;
    std::unique_ptr<TEzAggregableObjectCollection> NewResult(const QString& className);
    std::unique_ptr<TEzAggregableObjectCollection> AllOf(const QString& className, bool active = false);
    lw::db::RecordSetPtr OpenProc(const QString& procName, const QString& paramNames, const QVector<Variant>& values);
    using RowFilter = std::function<bool(const TEZObject&)>;
    // The company's persons of one kind, read in one go.
    std::unique_ptr<TEzAggregableObjectCollection> PersonsOfKind(const QString& className, bool active);
    // The rows of the company's detail list of that property that the filter keeps.
    std::unique_ptr<TEzAggregableObjectCollection> CompanyRows(const QString& className, const QString& property,
                                                               const RowFilter& keep);
    std::unique_ptr<TEzAggregableObjectCollection> AccountsWithBalances(const RowFilter& keep);
    void SetBalances(TEzAggregableObjectCollection& result, lw::db::RecordSet& set, const QString& idColumn);
    std::unique_ptr<TEzAggregableObjectCollection> CopiesListedBy(const QString& className, lw::db::RecordSet& set,
                                                                  const QString& idColumn);
    void SetClassDescriptions(TEzAggregableObjectCollection& result, const QString& property);

    // The company objects that own the logo collections handed out.
    std::vector<std::unique_ptr<TEzAggregableObject>> FLogoOwners;
    // While GetCollectionReading runs: the class asked for and the fields its caller reads.
    QString FReadingClass;
    QStringList FReadFields;
};
