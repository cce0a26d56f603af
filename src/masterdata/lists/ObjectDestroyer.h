#pragma once

// Deleting a business object: the scan of what still depends on it, and the delete
// itself. Which links never block, which dependents the dependencies window may delete
// and the columns of each kind of dependent come from the built-in "TXT_FDELOBJ_XML".

#include "controls/manager/ManagedWindows.h"
#include "objmodel/lists/ObjectListColumn.h"
#include "platform/core/Variant.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TDOMEntity;
class TDOMObject;
class TEZDataProvider;
class TEzAggregableObject;
class TEzAggregableObjectCollection;

// The deletion-rules document, parsed once per destroyer. The readers raise
// "Root Object Definition Element not found." and "%s Object list provider data not
// found" for a document without those parts.
class TObjectDeleteDefinitions {
public:
    // The built-in resource; a test hands its own text.
    TObjectDeleteDefinitions();
    explicit TObjectDeleteDefinitions(const QString& xml);
    ~TObjectDeleteDefinitions();

    // The links of the class that never block deleting its objects.
    QStringList NonBlockingLinks(const QString& className) const;
    // The paths and columns of the list of that class; a class without a definition
    // gets the one default column.
    void ListDefinition(const QString& className, QStringList& paths, std::vector<TObjectListColumn>& columns) const;
    // Dependents of the class may be deleted from the window when their value at the
    // property path equals the value; both empty when no rule names the class.
    void DeleteRule(const QString& className, QString& property, QString& value) const;

private:
    std::unique_ptr<TDOMEntity> Root() const;
    std::unique_ptr<TDOMEntity> Provider(const QString& name) const;

    std::shared_ptr<const TDOMObject> FDocument;
};

// One blocking link that holds objects: the dependents it found, and how to list them.
class TDependenceInfo {
public:
    TDependenceInfo(const TObjectDeleteDefinitions& definitions, const QString& linkName, const QString& endClassName,
                    const QString& description, TEzAggregableObjectCollection* collection);

    const QString& LinkName() const { return FLinkName; }
    const QString& EndClassName() const { return FEndClassName; }
    const QString& Description() const { return FDescription; }
    // The text the window shows for the link.
    QString Caption() const;
    // Class of the first dependent object; empty when there is none.
    QString ItemClassName() const;
    // The dependents: the scanned object's property, not owned.
    TEzAggregableObjectCollection* Collection() const { return FCollection; }
    const QStringList& Paths() const { return FPaths; }
    const std::vector<TObjectListColumn>& Columns() const { return FColumns; }
    bool Blocking() const { return true; }
    int Count() const;
    // Reloads the dependents from the database with their objects along the paths.
    void Refresh();

private:
    void Aggregate();

    QString FLinkName;
    QString FEndClassName;
    QString FDescription;
    TEzAggregableObjectCollection* FCollection;
    QStringList FPaths;
    std::vector<TObjectListColumn> FColumns;
};

class TObjectDestroyer : public IObjectDestroyer {
public:
    // Copies the object from its row and scans what depends on it.
    TObjectDestroyer(TEzAggregableObject* object, bool releaseFirst, const QString& caption);
    ~TObjectDestroyer() override;

    bool CanDelete() override;
    // One transaction (the write lock taken at its start): "Release" when asked, a new
    // scan that finds nothing blocking, the delete, the commit. Any failure or a
    // dependent found rolls all of it back and answers false.
    bool Delete() override;

    TEzAggregableObject* ObjectToDel() const { return FObjToDel.get(); }
    const QString& Caption() const { return FCaption; }
    bool ReleaseFirst() const { return FReleaseFirst; }
    int DependencyCount() const { return int(FDependencies.size()); }
    TDependenceInfo* Dependency(int index) const { return FDependencies.at(size_t(index)).get(); }
    // Drops the dependencies whose collections are empty now.
    void DropEmptyDependencies();

    // The delete rule for dependents of the class (see TObjectDeleteDefinitions::DeleteRule).
    void ReadDeleteRule(const QString& className);
    const QString& DeleteRuleProperty() const { return FDeleteRuleProperty; }
    const QString& DeleteRuleValue() const { return FDeleteRuleValue; }

    const TObjectDeleteDefinitions& Definitions() const { return FDefinitions; }

private:
    struct TLinkRow {
        QString Name;
        QString Description;
        QString EndClassName;
        QString Containment;
    };
    struct TClassLinks {
        QVector<TLinkRow> Details;
        QVector<TLinkRow> Masters;
    };
    using TDependencies = std::vector<std::unique_ptr<TDependenceInfo>>;

    // The object that owns this one as its part ("V") and lists it back; nullptr when none.
    std::unique_ptr<TEzAggregableObject> OwnerOf(TEzAggregableObject& object);
    void Scan(TEzAggregableObject& object, QSet<QString>& visited, TDependencies& into);
    void Follow(TEzAggregableObject& object, const TLinkRow& link, QSet<QString>& visited, TDependencies& into);
    const TClassLinks& LinksOf(const QString& className);
    static void DropDeletedTogether(const QSet<QString>& visited, TDependencies& dependencies);

    TObjectDeleteDefinitions FDefinitions;
    std::unique_ptr<TEzAggregableObject> FObjToDel;
    TEZDataProvider* FProvider = nullptr;
    bool FReleaseFirst = false;
    QString FCaption;
    TDependencies FDependencies;
    QSet<QString> FVisited;
    QStringList FNonBlockingLinks;
    QString FDeleteRuleProperty;
    QString FDeleteRuleValue;
};
