/*
 * Decides whether a business object can be deleted, and deletes it. The constructor copies the
 * object, replaces the copy by its owner where one is found, and walks the links marked "V" from
 * there. Other detail links that hold objects become dependencies, unless the rules XML names them
 * as non-blocking or the walk visited everything they list. CanDelete answers from these kept
 * dependencies, whose collections Refresh can reload, while Delete repeats the walk on a fresh
 * copy inside its transaction. The links of each class are cached with the provider; paths,
 * columns and delete rules come from the XML document.
 */
#include "masterdata/lists/ObjectDestroyer.h"

#include "objmodel/dom/DOMEntitySet.h"
#include "objmodel/dom/DOMObject.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/core/EZObject.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/collections/EzObjectAggregator.h"
#include "objmodel/core/ScopedTransaction.h"
#include "platform/core/Exception.h"
#include "platform/core/ScreenServices.h"

#include <QFile>
#include <algorithm>

namespace {

const QString ResourcePath = QStringLiteral(":/ledgerwick/masterdata/TXT_FDELOBJ_XML");

// A resource that cannot be opened gives an empty text and raises nothing here.
QString ReadResource()
{
    QFile file(ResourcePath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The set of that name, whatever class it declares (the document's sets of paths and
// columns carry classes of their own).
std::unique_ptr<TDOMEntitySet> SetNamed(const TDOMEntity& entity, const char* name)
{
    // Walks only the direct ENTITYSET children and takes the first whose Name matches exactly,
    // case included. Callers must expect nullptr when no set has the name.
    for (pugi::xml_node child = entity.Element().child("ENTITYSET"); child; child = child.next_sibling("ENTITYSET"))
        if (QString::fromUtf8(child.attribute("Name").value()) == QLatin1String(name))
            return std::make_unique<TDOMEntitySet>(entity.DomObject(), entity.Element(), child);
    return nullptr;
}

// A missing value and an empty one both come back as an empty string, so the readers below need no
// null checks.
QString Text(const TDOMEntity& entity, const char* name)
{
    const Variant value = entity.GetValue(QString::fromLatin1(name));
    return value.IsEmptyOrNull() ? QString() : value.ToString();
}

// Text that is empty or not a number gives 0, so a column without Width gets width 0 and one
// without AutoSize does not size itself.
int Integer(const TDOMEntity& entity, const char* name)
{
    return Text(entity, name).trimmed().toInt();
}

QString ValueText(TEzAggregableObject& object, const char* name)
{
    TEzPropertyValue* value = object.GetPropertyByName(QString::fromLatin1(name));
    return value ? value->GetValue().ToString() : QString();
}

// An id counts only when it is neither null nor blank text. Follow uses this to pass over links
// that lead to no stored object.
bool HasID(const TEzAggregableObject& object)
{
    const Variant id = object.GetObjectID();
    return !id.IsEmptyOrNull() && !id.ToString().isEmpty();
}

}  // namespace

// ---------------------------------------------------------------- the rules document

namespace {

std::shared_ptr<const TDOMObject> Parse(const QString& xml)
{
    auto document = std::make_shared<TDOMObject>();
    document->LoadXML(xml);
    return document;
}

}  // namespace

// The built-in rules never change: parsed once, read by every scan.
TObjectDeleteDefinitions::TObjectDeleteDefinitions()
{
    // A function-local static is initialised once, even with several threads. The document is
    // shared as const, so all default-built definitions can read the same one.
    static const std::shared_ptr<const TDOMObject> builtIn = Parse(ReadResource());
    FDocument = builtIn;
}

TObjectDeleteDefinitions::TObjectDeleteDefinitions(const QString& xml) : FDocument(Parse(xml)) {}

TObjectDeleteDefinitions::~TObjectDeleteDefinitions() = default;

std::unique_ptr<TDOMEntity> TObjectDeleteDefinitions::Root() const
{
    std::unique_ptr<TDOMEntity> root;
    if (FDocument->Root())
        root = FDocument->Root()->GetObject(QStringLiteral("ObjectListDefinition"), QString(), false);
    if (!root)
        throw lw::Exception(QStringLiteral("Root Object Definition Element not found."));
    return root;
}

std::unique_ptr<TDOMEntity> TObjectDeleteDefinitions::Provider(const QString& name) const
{
    std::unique_ptr<TDOMEntity> provider = Root()->GetObject(name, QString(), false);
    if (!provider)
        throw lw::Exception(QStringLiteral("%1 Object list provider data not found").arg(name));
    return provider;
}

// A class without a set under "Dependencies" gets an empty list, so none of its links is exempt. A
// document without the "Dependencies" part itself raises through Provider.
QStringList TObjectDeleteDefinitions::NonBlockingLinks(const QString& className) const
{
    QStringList names;
    const std::unique_ptr<TDOMEntity> dependencies = Provider(QStringLiteral("Dependencies"));
    const std::unique_ptr<TDOMEntitySet> set = SetNamed(*dependencies, className.toUtf8().constData());
    for (int i = 0; set && i < set->GetCount(); ++i)
        names << Text(*set->GetItem(i), "Name");
    return names;
}

void TObjectDeleteDefinitions::ListDefinition(const QString& className, QStringList& paths,
                                              std::vector<TObjectListColumn>& columns) const
{
    paths.clear();
    columns.clear();
    const std::unique_ptr<TDOMEntity> definition = Root()->GetObject(className, QString(), false);
    // Without a definition the list still works: one column shows the ObjectID and its caption
    // names the class whose rules are absent. No paths are returned then.
    if (!definition) {
        TObjectListColumn column;
        column.SetCaption(QStringLiteral("[-=%1=-].ObjectID   -=Update your XML-resource for columns=-").arg(className));
        column.SetObjectProperty(QStringLiteral("ObjectID"));
        column.SetWidth(300);
        column.SetAutoSize(true);
        columns.push_back(column);
        return;
    }
    if (const std::unique_ptr<TDOMEntitySet> infos = SetNamed(*definition, "AggregationInfos"))
        for (int i = 0; i < infos->GetCount(); ++i)
            paths << Text(*infos->GetItem(i), "Path");
    if (const std::unique_ptr<TDOMEntitySet> set = SetNamed(*definition, "Columns"))
        for (int i = 0; i < set->GetCount(); ++i) {
            const std::unique_ptr<TDOMEntity> item = set->GetItem(i);
            TObjectListColumn column;
            column.SetCaption(Text(*item, "Caption"));
            column.SetObjectProperty(Text(*item, "ObjectProperty"));
            column.SetWidth(Integer(*item, "Width"));
            column.SetAutoSize(Integer(*item, "AutoSize") == 1);
            // The index follows the position in the "Columns" set, so the order in the XML is the
            // order of the columns.
            column.SetIndex(i);
            columns.push_back(column);
        }
}

void TObjectDeleteDefinitions::DeleteRule(const QString& className, QString& property, QString& value) const
{
    // Cleared first, so a class that no member names leaves both empty instead of keeping the rule
    // read for an earlier class.
    property.clear();
    value.clear();
    const std::unique_ptr<TDOMEntity> classes = Provider(QStringLiteral("Classes"));
    const std::unique_ptr<TDOMEntitySet> set = SetNamed(*classes, "Classes");
    // The last member naming the class wins.
    for (int i = 0; set && i < set->GetCount(); ++i) {
        const std::unique_ptr<TDOMEntity> member = set->GetItem(i);
        if (Text(*member, "ClassName") != className)
            continue;
        property = Text(*member, "Property");
        value = Text(*member, "Value");
    }
}

// ---------------------------------------------------------------- one blocking link

TDependenceInfo::TDependenceInfo(const TObjectDeleteDefinitions& definitions, const QString& linkName,
                                 const QString& endClassName, const QString& description,
                                 TEzAggregableObjectCollection* collection)
    : FLinkName(linkName), FEndClassName(endClassName), FDescription(description), FCollection(collection)
{
    // Must come before Aggregate, which loads along the paths filled in here.
    definitions.ListDefinition(endClassName, FPaths, FColumns);
    // The scan has just loaded the collection.
    Aggregate();
}

QString TDependenceInfo::Caption() const
{
    if (FDescription.trimmed().isEmpty())
        return QStringLiteral("-=No link description=- [%1]").arg(FLinkName);
    return FDescription;
}

QString TDependenceInfo::ItemClassName() const
{
    // The class is taken from the first object's row, not from the link's declared end class. An
    // empty collection or an object without a row gives an empty name.
    if (!FCollection || FCollection->GetCount() == 0)
        return QString();
    TEzAggregableObject* first = FCollection->GetItem(0);
    return first->Row() ? first->Row()->ClassName() : QString();
}

int TDependenceInfo::Count() const
{
    return FCollection ? FCollection->GetCount() : 0;
}

void TDependenceInfo::Refresh()
{
    if (!FCollection)
        return;
    // Load fetches the dependents anew, so the objects along the paths have to be aggregated again
    // afterwards.
    FCollection->Load();
    Aggregate();
}

void TDependenceInfo::Aggregate()
{
    TEzObjectAggregator aggregator(FCollection, FCollection->Provider());
    for (const QString& path : FPaths)
        if (!path.isEmpty())   // an empty path loads nothing beyond the objects themselves
            aggregator.Aggregate(path, false);
}

// ---------------------------------------------------------------- the destroyer

TObjectDestroyer::TObjectDestroyer(TEzAggregableObject* object, bool releaseFirst, const QString& caption)
    : FReleaseFirst(releaseFirst), FCaption(caption)
{
    if (!object || !object->Row())
        throw lw::Exception(QStringLiteral("There is no object to delete."));
    // The destroyer works on its own copy, so the caller's object is neither marked deleted nor
    // scanned.
    FObjToDel = TEzAggregableObject::CreateFromRow(*object->Row());
    // Set before OwnerOf and Scan, since both reach LinksOf, which reads the metadata through
    // FProvider.
    FProvider = FObjToDel->Provider();
    // From here on the owner is what gets scanned and deleted. The lookup goes up one step only
    // and is not repeated for the owner found.
    if (std::unique_ptr<TEzAggregableObject> owner = OwnerOf(*FObjToDel))
        FObjToDel = std::move(owner);
    // Read after the possible switch to the owner and before the scan, because Scan tests links
    // against this list. The list of the top object's class also applies to the links of every
    // part the scan enters.
    FNonBlockingLinks = FDefinitions.NonBlockingLinks(FObjToDel->Row()->ClassName());
    Scan(*FObjToDel, FVisited, FDependencies);
    // Has to wait for the whole scan: a link recorded early may list an object that is visited
    // only later.
    DropDeletedTogether(FVisited, FDependencies);
}

TObjectDestroyer::~TObjectDestroyer()
{
    // The dependencies point into the object's collections: they go first.
    FDependencies.clear();
}

// Adds up the current counts instead of testing for an empty list, because a dependency emptied by
// Refresh stays listed until DropEmptyDependencies. Counts of 0 and 0 allow the delete, 0 and 3 do
// not.
bool TObjectDestroyer::CanDelete()
{
    int count = 0;
    for (const auto& dependency : FDependencies)
        count += dependency->Count();
    return count == 0;
}

bool TObjectDestroyer::Delete()
{
    try {
        // The outer level takes the write lock at once: nobody adds a dependent between
        // the check below and the commit.
        ScopedTransaction transaction(*FProvider);
        // Runs inside the transaction and before the new scan, so a refusal further down also
        // undoes the release.
        if (FReleaseFirst)
            FObjToDel->CallMethod(QStringLiteral("Release"), QString(), {});
        // A fresh copy, so the lists the window shows keep their objects.
        const std::unique_ptr<TEzAggregableObject> current = TEzAggregableObject::CreateFromRow(*FObjToDel->Row());
        QSet<QString> visited;
        // Declared after the fresh copy and so destroyed before it: the entries point into that
        // copy's collections.
        TDependencies found;
        Scan(*current, visited, found);
        DropDeletedTogether(visited, found);
        // Leaving without Commit rolls back everything done so far, "Release" included.
        if (!found.empty())
            return false;
        // Marking alone stores nothing; the Save that follows carries out the deletion, and Commit
        // makes it final.
        FObjToDel->MarkDeleted();
        FObjToDel->Save(0);
        transaction.Commit();
        return true;
    } catch (const lw::EAbort&) {
        // An abort answers false without a log line, unlike the errors handled below.
        return false;
    } catch (const std::exception& e) {
        // The caller only learns that it failed; the log keeps why.
        qWarning("lw.masterdata: the delete was rolled back: %s", qPrintable(lw::ExceptionMessage(e)));
        return false;
    }
}

void TObjectDestroyer::DropDeletedTogether(const QSet<QString>& visited, TDependencies& dependencies)
{
    // A link that lists only the object itself or its own parts (a document's common
    // record lists the document) holds nothing that would be left behind.
    std::erase_if(dependencies, [&visited](const std::unique_ptr<TDependenceInfo>& d) {
        // One item outside the visited set keeps the whole link: with three items of which two
        // were visited, the dependency stays and still counts 3. An empty collection passes the
        // loop and is dropped.
        for (int i = 0; i < d->Count(); ++i) {
            TEzAggregableObject* item = d->Collection()->GetItem(i);
            // The key must be built exactly as in Scan, class name followed by id, or no item
            // would ever match.
            if (!visited.contains(item->Row()->ClassName() + item->GetObjectID().ToString()))
                return false;
        }
        return true;
    });
}

// Destroys the entries it removes and moves the later ones up, so pointers and indexes taken from
// Dependency before this call must be fetched again.
void TObjectDestroyer::DropEmptyDependencies()
{
    std::erase_if(FDependencies, [](const std::unique_ptr<TDependenceInfo>& d) { return d->Count() == 0; });
}

void TObjectDestroyer::ReadDeleteRule(const QString& className)
{
    FDefinitions.DeleteRule(className, FDeleteRuleProperty, FDeleteRuleValue);
}

// Returns a reference into the shared hash, which a later insert may invalidate. Callers that go
// on to read other classes' links must copy the result.
const TObjectDestroyer::TClassLinks& TObjectDestroyer::LinksOf(const QString& className)
{
    // The links are the classes' metadata: read once per provider, for every later scan.
    QHash<QString, TClassLinks>& cache = FProvider->SharedMetadata<QHash<QString, TClassLinks>>(QStringLiteral("lw.masterdata.class-links"));
    auto found = cache.constFind(className);
    if (found != cache.constEnd())
        return *found;
    std::unique_ptr<TEzAggregableObject> dispatch = TEzAggregableObject::Create(FProvider, QStringLiteral("CAEClassDispatch"));
    dispatch->SetObjectID(FProvider->GetClassID(className));
    TClassLinks links;
    const auto read = [&dispatch](const char* name, QVector<TLinkRow>& rows) {
        TEzAggregableObjectCollection* collection = dispatch->GetPropertyByName(QString::fromLatin1(name))->GetAsCollection();
        if (!collection)
            return;
        // Sorting by Description here also sets the order in which Scan meets the links and so
        // lists the dependencies.
        collection->Sort(QStringLiteral("Description"), false);
        for (int i = 0; i < collection->GetCount(); ++i) {
            TEzAggregableObject& link = *collection->GetItem(i);
            rows.append({ValueText(link, "LinkName"), ValueText(link, "Description"), ValueText(link, "EndClassName"),
                         ValueText(link, "Containment")});
        }
    };
    read("DetailLinks", links.Details);
    read("MasterLinks", links.Masters);
    return *cache.insert(className, links);
}

std::unique_ptr<TEzAggregableObject> TObjectDestroyer::OwnerOf(TEzAggregableObject& object)
{
    // A document's common record lists its typed document, which holds the record as its
    // own part ("V"): deleting the record alone would leave the document without it.
    const QString className = object.Row()->ClassName();
    // A copy, because the loop calls LinksOf again for the end classes and that may grow the
    // cache.
    const TClassLinks links = LinksOf(className);
    for (const TLinkRow& link : links.Details) {
        if (link.Containment.toUpper() == QLatin1String("V"))
            continue;
        // Only a link listing exactly one object can point to an owner; with none or several it is
        // passed over.
        TEzAggregableObjectCollection* collection = object.GetPropertyByName(link.Name)->GetAsCollection();
        if (!collection || collection->GetCount() != 1)
            continue;
        const TClassLinks end = LinksOf(link.EndClassName);
        // The end class must hold this class as a part through one of its own master links marked
        // "V". Otherwise the listed object is an ordinary dependent.
        const bool owns = std::any_of(end.Masters.begin(), end.Masters.end(), [&](const TLinkRow& m) {
            return m.EndClassName == className && m.Containment.toUpper() == QLatin1String("V");
        });
        if (owns)
            return TEzAggregableObject::CreateFromRow(*collection->GetItem(0)->Row());
    }
    return nullptr;
}

void TObjectDestroyer::Scan(TEzAggregableObject& object, QSet<QString>& visited, TDependencies& into)
{
    const QString className = object.Row()->ClassName();
    const QString key = className + object.GetObjectID().ToString();
    if (visited.contains(key))
        return;
    // Recorded before any link is followed, so parts that refer back to each other end the
    // recursion instead of looping.
    visited.insert(key);
    // Copied: scanning a contained object may read another class's links into the cache.
    const TClassLinks links = LinksOf(className);
    for (const TLinkRow& link : links.Details) {
        // Contained objects go with the delete, so they are scanned for dependents of their own
        // and never reported as blocking. This test comes first, so the non-blocking list has no
        // effect on "V" links.
        if (link.Containment.toUpper() == QLatin1String("V")) {
            Follow(object, link, visited, into);
            continue;
        }
        if (FNonBlockingLinks.contains(link.Name))
            continue;
        TEzAggregableObjectCollection* collection = object.GetPropertyByName(link.Name)->GetAsCollection();
        if (collection && collection->GetCount() > 0)
            into.push_back(std::make_unique<TDependenceInfo>(FDefinitions, link.Name, link.EndClassName, link.Description,
                                                             collection));
    }
    // Master links without "V" are ignored: what the object merely refers to does not depend on
    // it.
    for (const TLinkRow& link : links.Masters)
        if (link.Containment.toUpper() == QLatin1String("V"))
            Follow(object, link, visited, into);
}

void TObjectDestroyer::Follow(TEzAggregableObject& object, const TLinkRow& link, QSet<QString>& visited,
                              TDependencies& into)
{
    TEzPropertyValue* property = object.GetPropertyByName(link.Name);
    // A link property holds either a collection or a single object, and each part with an id is
    // scanned with the same visited set and result list.
    if (TEzAggregableObjectCollection* collection = property->GetAsCollection()) {
        for (int i = 0; i < collection->GetCount(); ++i)
            if (TEzAggregableObject* item = collection->GetItem(i); item && HasID(*item))
                Scan(*item, visited, into);
        return;
    }
    if (TEzAggregableObject* linked = property->GetAsObject(); linked && HasID(*linked))
        Scan(*linked, visited, into);
}
