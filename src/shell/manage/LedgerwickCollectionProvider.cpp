/*
 * Turns a collection name into a filled collection of objects for the caller. GetCollection
 * chooses a builder by name; most builders read rows through an object set, filter them with a
 * RowFilter and add them to a collection from NewResult, while AllOf without the active flag loads
 * a whole class directly. Stored procedures supply either the ids to keep, through CopiesListedBy,
 * or balances and statuses that are laid over the finished rows as computed values. The company
 * comes from the gateway for some reads and from the current employee for others. FReadingClass
 * and FReadFields are shared state that narrows a whole-class load while GetCollectionReading
 * runs, and FLogoOwners keeps alive the objects behind the logo lists.
 */
#include "shell/manage/LedgerwickCollectionProvider.h"

#include "shell/manage/Manage.h"

#include "engine/operations/AEDataProvider.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/core/EZField.h"
#include "objmodel/core/EZObject.h"
#include "objmodel/collections/EZObjectSet.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "platform/core/Currency.h"
#include "platform/core/Exception.h"

#include <QHash>
#include <QScopedValueRollback>
#include <QSet>

#include <functional>

namespace {

using RowFilter = std::function<bool(const TEZObject&)>;

// "Active" rows: "Status" 1 where the class keeps a status, else the "Active" flag.
bool IsActiveRow(const TEZObject& row)
{
    // A filled status decides alone: with Status 0 and Active true the row is not active. An
    // absent, empty or null status hands the decision to the flag.
    const TEZField* status = row.Fields().FindField(QStringLiteral("Status"));
    if (status && !status->Value().IsEmptyOrNull())
        return status->Value().Equals(Variant(1));
    // A row with no flag, or with an empty one, counts as active, so a class that has neither
    // field passes the filter whole.
    const TEZField* active = row.Fields().FindField(QStringLiteral("Active"));
    return !active || active->Value().IsEmptyOrNull() || active->Value().ToBool();
}

// Ids are compared as text throughout, so a numeric key 7 from an object and the text "7" from a
// procedure's field meet in the same hash or set. A null id becomes an empty text instead of
// whatever ToString would give for it.
QString IdText(const Variant& id)
{
    return id.IsEmptyOrNull() ? QString() : id.ToString();
}

// Throws both when the property is absent and when it is no collection, so callers use the pointer
// without a null test. The collection belongs to the object passed in and must not be used after
// that object is gone.
TEzAggregableObjectCollection* Detail(TEzAggregableObject& object, const QString& property)
{
    TEzPropertyValue* value = object.GetPropertyByName(property);
    TEzAggregableObjectCollection* collection = value ? value->GetAsCollection() : nullptr;
    if (!collection)
        throw lw::Exception(QStringLiteral("Collection property '%1' not found").arg(property));
    return collection;
}

// Assign fills a new item that the result holds itself, so the source may be destroyed afterwards.
// That matters where the source hangs on a local company object.
void AddCopy(TEzAggregableObjectCollection& result, TEzAggregableObject& source)
{
    result.AddNew()->Assign(source);
}

// Each row of one read becomes an item of the result: one object per row kept, no
// object loaded only to be copied.
void AddRows(TEzAggregableObjectCollection& result, TEZObjectSet& set, const RowFilter& keep = {})
{
    // The loop dereferences the row for the filter and for AddRecord, so a set without a row
    // object adds nothing. An empty filter keeps every row; the test for it must come first,
    // because calling an empty std::function throws.
    if (!set.Row())
        return;
    for (set.First(); !set.Eof(); set.Next())
        if (!keep || keep(*set.Row()))
            result.AddRecord(*set.Row());
}

}  // namespace

TLedgerwickCollectionProvider::TLedgerwickCollectionProvider(TEZDataProvider* provider) : TCollectionProvider(provider) {}

TLedgerwickCollectionProvider::~TLedgerwickCollectionProvider() = default;

// The caller takes over the released collection, except for CDECompanyLogo, whose collection stays
// with a company object held in FLogoOwners. An unlisted name under "collections." throws, whereas
// an unlisted bare name is taken as a class name and loaded by AllOf.
TEzAggregableObjectCollection* TLedgerwickCollectionProvider::GetCollection(const QString& name)
{
    // Only the first dot splits, and only the prefix is lowered: "Collections.ActivVendors" gives
    // "collections" and "ActivVendors", but "collections.activvendors" is unknown. Without a dot
    // both parts stay empty. A name with any other prefix is compared whole further down.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QString prefix = dot < 0 ? QString() : name.left(dot).toLower();
    const QString rest = dot < 0 ? QString() : name.mid(dot + 1);
    std::unique_ptr<TEzAggregableObjectCollection> result;

    if (prefix == QLatin1String("collections")) {
        // The spelling of the name carries the active flag: "ActivCustomers" starts with "Activ"
        // and gives true, "Customers" gives false. CDEPerson here is the plain company list; the
        // bare name CDEPerson goes through GetPersons, which also sets the class descriptions.
        if (rest == QLatin1String("ApprovedInventory"))
            result = GetApprovedInventory();
        else if (rest == QLatin1String("BranchInventory"))
            result = GetBranchInventory();
        else if (rest == QLatin1String("Customers") || rest == QLatin1String("ActivCustomers"))
            result = GetCustomers(rest.startsWith(QLatin1String("Activ")));
        else if (rest == QLatin1String("Vendors") || rest == QLatin1String("ActivVendors"))
            result = GetVendors(rest.startsWith(QLatin1String("Activ")));
        else if (rest == QLatin1String("ActivPersons"))
            result = GetPersons(true);
        else if (rest == QLatin1String("ActivItems"))
            result = GetActiveItems();
        else if (rest == QLatin1String("ChartOfAccounts") || rest == QLatin1String("ActiveChartOfAccounts"))
            result = GetChartOfAccounts(rest.startsWith(QLatin1String("Active")));
        else if (rest == QLatin1String("ActivPersonsWithDocuments"))
            result = GetPersonsWithDocuments();
        else if (rest == QLatin1String("Contacts"))
            result = GetContacts();
        else if (rest == QLatin1String("CDETerms"))
            result = GetCompanyList(rest, QStringLiteral("Terms"), false);
        else if (rest == QLatin1String("CDEShipVia"))
            result = GetCompanyList(rest, QStringLiteral("ShipVias"), false);
        else if (rest == QLatin1String("CDEPerson"))
            result = GetCompanyList(rest, QStringLiteral("Persons"), false);
        else if (rest == QLatin1String("CDETaxJurisdiction"))
            result = GetCompanyList(rest, QStringLiteral("TaxJurisdictions"), false);
        else if (rest == QLatin1String("ActiveTaxJurisdictions"))
            result = GetCompanyList(QStringLiteral("CDETaxJurisdiction"), QStringLiteral("TaxJurisdictions"), true);
        else if (rest == QLatin1String("CDETaxCode"))
            result = GetCompanyList(rest, QStringLiteral("TaxCodes"), false);
        else if (rest == QLatin1String("BillAccounts"))
            result = GetBillAccounts();
        else
            throw lw::Exception(QStringLiteral("Unknown collection name: %1").arg(name));
        return result.release();
    }
    if (prefix == QLatin1String("classes")) {
        // BranchInventoryDocuments is the one special name under this prefix and gives only active
        // item infos. Anything else after the dot is used as the class name itself.
        result = rest == QLatin1String("BranchInventoryDocuments") ? GetItemInfos(true) : AllOf(rest);
        return result.release();
    }

    // Maps a class to the company's detail property that lists it. The property name is handed to
    // CompanyRows, which looks for a detail link of that name on the company class, so it must
    // match the schema and not the class name.
    static const QHash<QString, QString> CompanyLists = {
        {QStringLiteral("CDEShipVia"), QStringLiteral("ShipVias")},
        {QStringLiteral("CDETerms"), QStringLiteral("Terms")},
        {QStringLiteral("CDECustomerClass"), QStringLiteral("CustomerClasses")},
        {QStringLiteral("CDETaxCode"), QStringLiteral("TaxCodes")},
        {QStringLiteral("CDETaxJurisdiction"), QStringLiteral("TaxJurisdictions")},
        {QStringLiteral("CDEUom"), QStringLiteral("Uoms")},
    };
    // These classes share one procedure that takes the class name as a parameter. A class added
    // here is limited to the ids that procedure lists; left out, it would fall through to AllOf
    // and be loaded whole.
    static const QStringList DocumentClasses = {
        QStringLiteral("CDEInvoice"),   QStringLiteral("CDEPO"),          QStringLiteral("CDESO"),
        QStringLiteral("CDEPOReceipt"), QStringLiteral("CDEReturnPO"),    QStringLiteral("CDEReturnPOReceipt"),
        QStringLiteral("CDEReturnSO"),  QStringLiteral("CDECreditMemo")};

    if (name == QLatin1String("CAEAccount"))
        result = GetChartOfAccounts(false);
    else if (name == QLatin1String("CDEDocument"))
        result = GetDocuments();
    else if (name == QLatin1String("CDEPerson") || name == QLatin1String("ActivPersons"))
        result = GetPersons(name == QLatin1String("ActivPersons"));
    else if (name == QLatin1String("CDEPayee"))
        result = GetPayees();
    else if (CompanyLists.contains(name))
        result = GetCompanyList(name, CompanyLists.value(name), false);
    else if (name == QLatin1String("CDEInventoryControlJournal"))
        result = GetInventoryControlJournal();
    else if (name == QLatin1String("CDECompanyLogo"))
        return GetCompanyLogos();
    else if (DocumentClasses.contains(name))
        result = GetDocumentsOfClass(name);
    else if (name == QLatin1String("CDEJournalEntry"))
        result = GetValidJournalEntries();
    else if (name == QLatin1String("CDEBill"))
        result = GetValidBills();
    else
        result = AllOf(name);
    return result.release();
}

// The field list takes effect only where AllOf loads a class whose name equals the requested one.
// For "CDEItem" the names match and the fields apply; for "classes.CDEItem" AllOf sees "CDEItem",
// the names differ and the list is ignored. Filtered and procedure-based builders ignore it too.
TEzAggregableObjectCollection* TLedgerwickCollectionProvider::GetCollectionReading(const QString& name,
                                                                                  const QStringList& fields)
{
    // Both values return to their previous state on leaving, also when GetCollection throws, so a
    // later plain GetCollection does not inherit the narrowed fields.
    const QScopedValueRollback<QString> reading(FReadingClass, name);
    const QScopedValueRollback<QStringList> read(FReadFields, fields);
    return GetCollection(name);
}

std::unique_ptr<TEzAggregableObject> TLedgerwickCollectionProvider::CompanyObject()
{
    auto company = TEzAggregableObject::Create(Provider(), TManage::CompanyClass);
    company->SetObjectID(BranchID());
    return company;
}

// Falls back to "1" when there is no manager or no gateway, so the readers that depend on it still
// have a company to ask for.
QString TLedgerwickCollectionProvider::BranchID() const
{
    TManage* manage = TManage::Instance();
    return manage && manage->Gateway() ? manage->Gateway()->BranchID() : QStringLiteral("1");
}

// The gateway's company id as the key the company's rows hold.
Variant TLedgerwickCollectionProvider::CompanyKey() const
{
    // The id "12" becomes the number 12, while "A1" does not parse and stays text. CompanyRows and
    // the CompanyID filters use this key; CompanyObject sets the text form.
    const QString text = BranchID();
    bool isNumber = false;
    const qlonglong number = text.toLongLong(&isNumber);
    return isNumber ? Variant(number) : Variant(text);
}

// Yields null when there is no manager, no current employee or no company on the employee. The
// callers pass that null on as it is, to a procedure parameter or to a new logo's CompanyID.
Variant TLedgerwickCollectionProvider::EmployeeCompanyId() const
{
    TManage* manage = TManage::Instance();
    if (!manage || !manage->CurrentEmployee())
        return Variant::Null();
    TEzAggregableObject* company = manage->CurrentEmployee()->GetPropertyByName(QStringLiteral("Company"))->GetAsObject();
    return company ? company->GetObjectID() : Variant::Null();
}

std::unique_ptr<TEzAggregableObjectCollection> TLedgerwickCollectionProvider::NewResult(const QString& className)
{
    auto result = TEzAggregableObjectCollection::Create(Provider(), className);
    result->SetReloadable(false);   // built here: a reload by class would lose what this provider chose
    return result;
}

// Without the active flag the collection loads itself and is not marked unreloadable, since
// reading the class again gives the same choice of rows. With the flag the rows are filtered here,
// so the result comes from NewResult.
std::unique_ptr<TEzAggregableObjectCollection> TLedgerwickCollectionProvider::AllOf(const QString& className, bool active)
{
    if (!active) {
        auto all = TEzAggregableObjectCollection::Create(Provider(), className);
        // The read fields have to be set before Load, which is the read they are meant to narrow.
        if (className == FReadingClass)
            all->SetReadFields(FReadFields);
        all->Load();
        return all;
    }
    auto result = NewResult(className);
    auto set = TEZObjectSet::Create(Provider(), className);
    AddRows(*result, *set, IsActiveRow);
    return result;
}

// Throws only when the provider hands back no record set at all. A set that is open but empty is
// returned, and the callers' loops then simply do not run. The extra variant is required by the
// provider's call and is dropped.
lw::db::RecordSetPtr TLedgerwickCollectionProvider::OpenProc(const QString& procName, const QString& paramNames,
                                                             const QVector<Variant>& values)
{
    lw::db::RecordSetPtr set;
    Variant ignored;
    Provider()->OpenProc(set, procName, paramNames, values, ignored);
    if (!set)
        throw lw::Exception(QStringLiteral("Stored procedure '%1' returned no rows").arg(procName));
    return set;
}

// The company's persons of one kind with every column of the kind, in one read in the
// persons' order. A customer, vendor or payee is a person of its own (one set of
// persons), so the person and the kind's object are the same row.
std::unique_ptr<TEzAggregableObjectCollection> TLedgerwickCollectionProvider::PersonsOfKind(const QString& className,
                                                                                           bool active)
{
    // The company restriction is part of the read, while the active test runs here on each row,
    // because it has to choose between two fields that a class may or may not have.
    auto set = TEZObjectSet::CreateWhere(Provider(), className, QStringLiteral("CompanyID"), CompanyKey());
    auto result = NewResult(className);
    AddRows(*result, *set, active ? RowFilter(IsActiveRow) : RowFilter());
    return result;
}

// Lays a Balance over each item by matching the item's key with the procedure's id column. An item
// that the procedure does not list gets zero, as does one whose balance is null, so every item
// ends with a value.
void TLedgerwickCollectionProvider::SetBalances(TEzAggregableObjectCollection& result, lw::db::RecordSet& set,
                                                const QString& idColumn)
{
    QHash<QString, Currency> balances;
    // The field references are taken once and follow the cursor, so each pass reads the current
    // row. The first row for an id wins: with 7 at 10.00 and then 7 at 5.00, item 7 shows 10.00.
    lw::db::Field& id = set.FieldByName(idColumn);
    lw::db::Field& balance = set.FieldByName(QStringLiteral("BALANCE"));
    balances.reserve(set.RecordCount());
    for (set.First(); !set.Eof(); set.Next())
        if (!balances.contains(id.AsString()))
            balances.insert(id.AsString(), balance.IsNull() ? Currency() : balance.AsCurrency());
    for (int i = 0; i < result.GetCount(); ++i)
        result.SetComputed(i, QStringLiteral("Balance"), balances.value(IdText(result.ItemKey(i)), Currency()));
}

std::unique_ptr<TEzAggregableObjectCollection> TLedgerwickCollectionProvider::GetCustomers(bool active)
{
    // The class name given to the procedure must be the kind just read. Balances whose person is
    // not in the result, such as an inactive customer's, are looked up by nobody and have no
    // effect.
    auto result = PersonsOfKind(QStringLiteral("CDECustomer"), active);
    auto set = OpenProc(QStringLiteral("de_person_balance"), QStringLiteral("PersonClassName"), {QStringLiteral("CDECustomer")});
    SetBalances(*result, *set, QStringLiteral("PERSON_ID"));
    return result;
}

std::unique_ptr<TEzAggregableObjectCollection> TLedgerwickCollectionProvider::GetVendors(bool active)
{
    auto result = PersonsOfKind(QStringLiteral("CDEVendor"), active);
    auto set = OpenProc(QStringLiteral("de_person_balance"), QStringLiteral("PersonClassName"), {QStringLiteral("CDEVendor")});
    SetBalances(*result, *set, QStringLiteral("PERSON_ID"));
    return result;
}

// The company's active items a document line can name: its tree roots are no items.
std::unique_ptr<TEzAggregableObjectCollection> TLedgerwickCollectionProvider::GetActiveItems()
{
    auto set = TEZObjectSet::CreateWhere(Provider(), QStringLiteral("CDEItem"), QStringLiteral("CompanyID"), CompanyKey());
    auto result = NewResult(QStringLiteral("CDEItem"));
    AddRows(*result, *set, [](const TEZObject& row) {
        // The row's own class tells a tree root from an item. A row without that field is kept if
        // it is active.
        const TEZField* kind = row.Fields().FindField(QStringLiteral("$ClassName"));
        return IsActiveRow(row) && !(kind && kind->Value().ToString() == QLatin1String("CDEBranchItem"));
    });
    return result;
}

std::unique_ptr<TEzAggregableObjectCollection> TLedgerwickCollectionProvider::GetPayees()
{
    return PersonsOfKind(QStringLiteral("CDEPayee"), false);
}

std::unique_ptr<TEzAggregableObjectCollection> TLedgerwickCollectionProvider::GetChartOfAccounts(bool active)
{
    return AccountsWithBalances(active ? RowFilter(IsActiveRow) : RowFilter());
}

// The balances are asked for without parameters and matched afterwards, so the filter decides
// which accounts appear and the procedure only supplies their amounts.
std::unique_ptr<TEzAggregableObjectCollection> TLedgerwickCollectionProvider::AccountsWithBalances(const RowFilter& keep)
{
    auto result = CompanyRows(QStringLiteral("CAEAccount"), QStringLiteral("ChartOfAccounts"), keep);
    auto set = OpenProc(QStringLiteral("ae_br_chart_of_accounts"), QString(), {});
    SetBalances(*result, *set, QStringLiteral("ACCOUNT_ID"));
    return result;
}

std::unique_ptr<TEzAggregableObjectCollection> TLedgerwickCollectionProvider::GetBillAccounts()
{
    // The active accounts without the payable and receivable ones.
    return AccountsWithBalances([](const TEZObject& row) {
        // An account without a type field reads as empty text, which is neither "P" nor "R", so it
        // stays in the list.
        const TEZField* type = row.Fields().FindField(QStringLiteral("AccountType"));
        const QString text = type ? type->Value().ToString() : QString();
        return IsActiveRow(row) && text != QLatin1String("P") && text != QLatin1String("R");
    });
}

// Looks up each item's actual class, which can differ from item to item in a mixed list, and sets
// the description under the given property name. Without a class list, or for a class not found in
// it, the property is not set at all. The first description wins when a class name repeats.
void TLedgerwickCollectionProvider::SetClassDescriptions(TEzAggregableObjectCollection& result, const QString& property)
{
    QHash<QString, QString> descriptions;
    if (TEzAggregableObjectCollection* classes = ClassDispatch()) {
        for (int i = 0; i < classes->GetCount(); ++i) {
            TEzAggregableObject* c = classes->GetItem(i);
            const QString className = c->GetPropertyByName(QStringLiteral("Name"))->GetAsString();
            if (!descriptions.contains(className))
                descriptions.insert(className, c->GetPropertyByName(QStringLiteral("Description"))->GetAsString());
        }
    }
    for (int i = 0; i < result.GetCount(); ++i) {
        TEzAggregableObject* item = result.GetItem(i);
        const QString className = item->GetPropertyByName(QStringLiteral("$ClassName"))->GetAsString();
        const auto found = descriptions.constFind(className);
        if (found != descriptions.constEnd())
            item->SetComputed(property, *found);
    }
}

std::unique_ptr<TEzAggregableObjectCollection> TLedgerwickCollectionProvider::GetDocuments()
{
    auto result = GetCompanyList(QStringLiteral("CDEDocument"), QStringLiteral("Documents"), false);
    SetClassDescriptions(*result, QStringLiteral("DocumentClassDescription"));
    return result;
}

// Uses the procedure's set only as a list of ids and takes the contents from the class's own rows.
// The result therefore follows the order of the rows, an id listed twice gives one item, and a
// listed id without a row gives none. The set is left at its end, so a caller that reads it again
// must rewind it.
std::unique_ptr<TEzAggregableObjectCollection> TLedgerwickCollectionProvider::CopiesListedBy(
    const QString& className, lw::db::RecordSet& set, const QString& idColumn)
{
    QSet<QString> ids;
    lw::db::Field& id = set.FieldByName(idColumn);
    for (set.First(); !set.Eof(); set.Next())
        ids.insert(id.AsString());
    // Persons are the company's; the other classes are read whole and kept by the list.
    auto rows = className == QLatin1String("CDEPerson")
                    ? TEZObjectSet::CreateWhere(Provider(), className, QStringLiteral("CompanyID"), CompanyKey())
                    : TEZObjectSet::Create(Provider(), className);
    // The lambda holds the ids by reference, which is sound because AddRows finishes with the
    // filter before this method returns.
    auto result = NewResult(className);
    AddRows(*result, *rows, [&ids](const TEZObject& row) { return ids.contains(IdText(row.ObjectID())); });
    return result;
}

// Both branches add the class description, but they choose differently: all persons come through
// the company's detail list, active ones through the procedure's ids. Contacts are served by the
// active branch as well.
std::unique_ptr<TEzAggregableObjectCollection> TLedgerwickCollectionProvider::GetPersons(bool active)
{
    std::unique_ptr<TEzAggregableObjectCollection> result;
    if (!active) {
        result = GetCompanyList(QStringLiteral("CDEPerson"), QStringLiteral("Persons"), false);
        SetClassDescriptions(*result, QStringLiteral("PersonClassDescription"));
        return result;
    }
    auto set = OpenProc(QStringLiteral("de_activ_persons"), QStringLiteral("company_id"), {EmployeeCompanyId()});
    result = CopiesListedBy(QStringLiteral("CDEPerson"), *set, QStringLiteral("PERSON_ID"));
    SetClassDescriptions(*result, QStringLiteral("PersonClassDescription"));
    // Persons carry their active flag as "Active"; the lists filter on "Status".
    QHash<QString, Variant> status;
    // CopiesListedBy has already run this set to its end, hence the second walk from First. The
    // first status for an id counts, and a person whose key is not found gets no computed status.
    lw::db::Field& id = set->FieldByName(QStringLiteral("ID"));
    lw::db::Field& statusField = set->FieldByName(QStringLiteral("STATUS"));
    for (set->First(); !set->Eof(); set->Next())
        if (!status.contains(id.AsString()))
            status.insert(id.AsString(), statusField.Value());
    for (int i = 0; i < result->GetCount(); ++i) {
        const auto found = status.constFind(IdText(result->ItemKey(i)));
        if (found != status.constEnd())
            result->SetComputed(i, QStringLiteral("Status"), *found);
    }
    return result;
}

std::unique_ptr<TEzAggregableObjectCollection> TLedgerwickCollectionProvider::GetContacts()
{
    return GetPersons(true);
}

std::unique_ptr<TEzAggregableObjectCollection> TLedgerwickCollectionProvider::GetPersonsWithDocuments()
{
    auto set = OpenProc(QStringLiteral("de_person_with_documents"), QStringLiteral("company_id"), {EmployeeCompanyId()});
    return CopiesListedBy(QStringLiteral("CDEPerson"), *set, QStringLiteral("PERSON_ID"));
}

std::unique_ptr<TEzAggregableObjectCollection> TLedgerwickCollectionProvider::GetDocumentsOfClass(const QString& className)
{
    // Parameter names are joined by a semicolon and matched by position with the values, so both
    // lists must keep the same order.
    auto set = OpenProc(QStringLiteral("de_list_documents_by_class"), QStringLiteral("company_id;className"),
                        {EmployeeCompanyId(), className});
    return CopiesListedBy(className, *set, QStringLiteral("ID"));
}

std::unique_ptr<TEzAggregableObjectCollection> TLedgerwickCollectionProvider::GetValidBills()
{
    // The company here is the gateway's id as text, as for the journal entries, and not the
    // employee's company that the other id lists use.
    auto set = OpenProc(QStringLiteral("de_valid_bill_list"), QStringLiteral("company_id"), {BranchID()});
    return CopiesListedBy(QStringLiteral("CDEBill"), *set, QStringLiteral("ID"));
}

std::unique_ptr<TEzAggregableObjectCollection> TLedgerwickCollectionProvider::GetValidJournalEntries()
{
    auto set = OpenProc(QStringLiteral("de_valid_journal_entry_list"), QStringLiteral("company_id"), {BranchID()});
    return CopiesListedBy(QStringLiteral("CDEJournalEntry"), *set, QStringLiteral("ID"));
}

std::unique_ptr<TEzAggregableObjectCollection> TLedgerwickCollectionProvider::GetCompanyList(const QString& className,
                                                                                            const QString& property,
                                                                                            bool active)
{
    return CompanyRows(className, property, active ? RowFilter(IsActiveRow) : RowFilter());
}

std::unique_ptr<TEzAggregableObjectCollection> TLedgerwickCollectionProvider::CompanyRows(const QString& className,
                                                                                         const QString& property,
                                                                                         const RowFilter& keep)
{
    // The company object serves only to reach its detail rows, so its id must be set before the
    // detail set is created. Where the company class has no such link, the whole class is read
    // instead, and the filter applies in both cases.
    auto company = TEZObject::Create(Provider(), TManage::CompanyClass);
    company->SetObjectID(CompanyKey());
    auto result = NewResult(className);
    std::unique_ptr<TEZObjectSet> rows = company->FindDetailLink(property)
                                             ? company->CreateDetailSet(property)
                                             // lists the schema keeps for every company alike
                                             : TEZObjectSet::Create(Provider(), className);
    AddRows(*result, *rows, keep);
    return result;
}

std::unique_ptr<TEzAggregableObjectCollection> TLedgerwickCollectionProvider::GetApprovedInventory()
{
    // The items and their parents hang on this local company object, which is destroyed on return;
    // that is why the parents are copied into the result rather than referred to.
    auto company = CompanyObject();
    TEzAggregableObjectCollection* items = Detail(*company, QStringLiteral("BranchItems"));
    auto result = NewResult(QStringLiteral("CDEItem"));
    for (int i = 0; i < items->GetCount(); ++i) {
        TEzAggregableObject* info = items->GetItem(i);
        // Infos marked as branch inventory are left out, and an info without a parent adds
        // nothing. A parent is copied once for each remaining info that names it, so two such
        // infos give two items.
        if (info->GetPropertyByName(QStringLiteral("IsBranchInv"))->GetValue().ToBool())
            continue;
        if (TEzAggregableObject* parent = info->GetPropertyByName(QStringLiteral("$Parent"))->GetAsObject())
            AddCopy(*result, *parent);
    }
    return result;
}

// Reads the whole class with no active filter; GetItemInfos(true) is the filtered form of the same
// class.
std::unique_ptr<TEzAggregableObjectCollection> TLedgerwickCollectionProvider::GetBranchInventory()
{
    return AllOf(QStringLiteral("CDEItemInfo"));
}

std::unique_ptr<TEzAggregableObjectCollection> TLedgerwickCollectionProvider::GetItemInfos(bool active)
{
    return AllOf(QStringLiteral("CDEItemInfo"), active);
}

// The items are of the Info class and not of the class the caller asked for by name.
std::unique_ptr<TEzAggregableObjectCollection> TLedgerwickCollectionProvider::GetInventoryControlJournal()
{
    return AllOf(QStringLiteral("CDEInventoryControlJournalInfo"));
}

TEzAggregableObjectCollection* TLedgerwickCollectionProvider::GetCompanyLogos()
{
    TEzAggregableObjectCollection* logos = nullptr;
    // The returned pointer leads into the company object, so that object is stored before
    // returning. Growth of the container moves only the owning pointers, and lists handed out
    // earlier stay where they are.
    FLogoOwners.push_back(CompanyLogos(logos));
    return logos;
}

// Gives the company's logos, completed with an entry for each logotype report that has none yet.
// The out parameter points into the returned company object and is valid only while the caller
// holds that object.
std::unique_ptr<TEzAggregableObject> TLedgerwickCollectionProvider::CompanyLogos(TEzAggregableObjectCollection*& logos)
{
    auto company = CompanyObject();
    logos = Detail(*company, QStringLiteral("CompanyLogotypes"));
    auto reports = AllOf(QStringLiteral("CRPTDefinition"));
    reports->SetFilter(QStringLiteral("IsLogotype=1"));
    QSet<QString> shown;
    // Gathers the reports that already have a logo. With logotype reports 3, 5 and 8 and one logo
    // for 5, the loop below adds entries for 3 and 8.
    for (int i = 0; i < logos->GetCount(); ++i)
        if (TEzAggregableObject* report = logos->GetItem(i)->GetPropertyByName(QStringLiteral("Report"))->GetAsObject())
            shown.insert(IdText(report->GetObjectID()));
    for (int i = 0; i < reports->GetCount(); ++i) {
        const Variant reportId = reports->GetItem(i)->GetObjectID();
        if (shown.contains(IdText(reportId)))
            continue;
        auto logo = TEzAggregableObject::Create(Provider(), QStringLiteral("CDECompanyLogo"));
        logo->GetPropertyByName(QStringLiteral("ReportID"))->SetValue(reportId);
        logo->GetPropertyByName(QStringLiteral("CompanyID"))->SetValue(EmployeeCompanyId());
        // An added entry starts as not shown, so completing the list does not by itself turn a
        // logo on.
        logo->GetPropertyByName(QStringLiteral("IsShowed"))->SetValue(0);
        AddCopy(*logos, *logo);
        // Recording the id at once keeps a report that occurs twice from getting two entries.
        shown.insert(IdText(reportId));
    }
    return company;
}
