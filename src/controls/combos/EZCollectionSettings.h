#pragma once

#include <QString>
#include <QStringList>

// How a combo box shows its collection: the columns, the key, filter, sort,
// tree display over a self-referencing link, colouring and the tree's root.
// The setters keep the flags consistent: a flag cannot be set without the
// property it needs, and clearing that property clears the flag. None of them
// rebuilds the items.
class TEZCollectionSettings {
public:
    enum TSortDirection { sd_ASCENDING, sd_DESCENDING };

    // Copies what a window's stored form sets: the flags, filter, sort, key, tree
    // links, root text, aggregation paths and display properties (not the colour,
    // refresh, root-filter, indent and group settings).
    void Assign(const TEZCollectionSettings& source);

    const QString& TreeSelfRefLink() const { return FTreeSelfRefLink; }
    void SetTreeSelfRefLink(const QString& value);
    const QString& TreeChildLink() const { return FTreeChildLink; }
    void SetTreeChildLink(const QString& value);
    const QStringList& AggregationPaths() const { return FAggregationPaths; }
    void SetAggregationPaths(const QStringList& value) { FAggregationPaths = value; }
    const QStringList& DisplayProperties() const { return FDisplayProperties; }
    void SetDisplayProperties(const QStringList& value) { FDisplayProperties = value; }
    const QString& SearchProperty() const { return FSearchProperty; }
    void SetSearchProperty(const QString& value) { FSearchProperty = value; }
    const QString& SortProperty() const { return FSortProperty; }
    void SetSortProperty(const QString& value);
    // Raises "At first fill the "EZ_TreeSelfRef" property." or the same for
    // "EZ_TreeChildLinkName" when a link is missing.
    bool ShowAsTree() const { return FShowAsTree; }
    void SetShowAsTree(bool value);
    const QString& FilterStr() const { return FFilterStr; }
    void SetFilterStr(const QString& value);
    // Raises "At first fill the "FilterStr" property." without a filter.
    bool Filtered() const { return FFiltered; }
    void SetFiltered(bool value);
    TSortDirection SortDirection() const { return FSortDirection; }
    void SetSortDirection(TSortDirection value) { FSortDirection = value; }
    // Raises "At first define the "EZProp_Sort" property." without a sort property.
    bool Sorted() const { return FSorted; }
    void SetSorted(bool value);
    bool DestroyCollection() const { return FDestroyCollection; }
    void SetDestroyCollection(bool value) { FDestroyCollection = value; }
    const QString& ColorProperty() const { return FColorProperty; }
    void SetColorProperty(const QString& value) { FColorProperty = value; }
    bool FullDataRefresh() const { return FFullDataRefresh; }
    void SetFullDataRefresh(bool value) { FFullDataRefresh = value; }
    bool FilterRoot() const { return FFilterRoot; }
    void SetFilterRoot(bool value) { FFilterRoot = value; }
    const QString& ExtraRoot() const { return FExtraRoot; }
    void SetExtraRoot(const QString& value);
    // Raises "At first define the "ExtraRoot" property." without a root text.
    bool OverrideRoot() const { return FOverrideRoot; }
    void SetOverrideRoot(bool value);
    int TreeLevelShift() const { return FTreeLevelShift; }
    void SetTreeLevelShift(int value) { FTreeLevelShift = value < 0 ? 0 : value; }
    bool CanSelectGroup() const { return FCanSelectGroup; }
    void SetCanSelectGroup(bool value) { FCanSelectGroup = value; }

private:
    QString FTreeSelfRefLink;
    QString FTreeChildLink;
    QStringList FAggregationPaths;
    QStringList FDisplayProperties;
    QString FSearchProperty;
    QString FSortProperty;
    bool FShowAsTree = false;
    QString FFilterStr;
    bool FFiltered = false;
    TSortDirection FSortDirection = sd_ASCENDING;
    bool FSorted = false;
    bool FDestroyCollection = false;
    QString FColorProperty;
    bool FFullDataRefresh = true;
    bool FFilterRoot = true;
    QString FExtraRoot;
    bool FOverrideRoot = false;
    int FTreeLevelShift = 8;
    bool FCanSelectGroup = true;
};
