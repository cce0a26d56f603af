/*
 * Keeps the display options of a combo box's collection consistent. Switching a flag on first
 * checks the property it rests on, and emptying that property switches the flag off. A caller
 * therefore sets the property before its flag, and filling the property again later does not bring
 * the flag back.
 */
#include "controls/combos/EZCollectionSettings.h"

#include "platform/core/Exception.h"

namespace {

// Throws when the condition is false; the setters call it before they write, so a refused flag
// keeps its old value.
void Require(bool present, const char* text)
{
    if (!present)
        throw lw::Exception(QString::fromUtf8(text));
}

}  // namespace

void TEZCollectionSettings::Assign(const TEZCollectionSettings& source)
{
    // The raw fields: the source is consistent, and the strings come with their flags.
    FDestroyCollection = source.FDestroyCollection;
    FShowAsTree = source.FShowAsTree;
    FSorted = source.FSorted;
    FSortDirection = source.FSortDirection;
    FFiltered = source.FFiltered;
    FFilterStr = source.FFilterStr;
    FSearchProperty = source.FSearchProperty;
    FSortProperty = source.FSortProperty;
    FTreeSelfRefLink = source.FTreeSelfRefLink;
    FTreeChildLink = source.FTreeChildLink;
    FExtraRoot = source.FExtraRoot;
    FOverrideRoot = source.FOverrideRoot;
    FAggregationPaths = source.FAggregationPaths;
    FDisplayProperties = source.FDisplayProperties;
}

void TEZCollectionSettings::SetTreeSelfRefLink(const QString& value)
{
    FTreeSelfRefLink = value;
    // The tree needs both links, so losing either one ends tree display.
    if (value.isEmpty())
        FShowAsTree = false;
}

void TEZCollectionSettings::SetTreeChildLink(const QString& value)
{
    FTreeChildLink = value;
    if (value.isEmpty())
        FShowAsTree = false;
}

void TEZCollectionSettings::SetSortProperty(const QString& value)
{
    FSortProperty = value;
    if (value.isEmpty())
        FSorted = false;
}

void TEZCollectionSettings::SetShowAsTree(bool value)
{
    // Both links are checked before the write; switching off needs neither.
    if (value) {
        Require(!FTreeSelfRefLink.isEmpty(), "At first fill the \"EZ_TreeSelfRef\" property.");
        Require(!FTreeChildLink.isEmpty(), "At first fill the \"EZ_TreeChildLinkName\" property.");
    }
    FShowAsTree = value;
}

void TEZCollectionSettings::SetFilterStr(const QString& value)
{
    FFilterStr = value;
    // An emptied filter stops filtering, while a new filter text leaves the flag as it was.
    if (value.isEmpty())
        FFiltered = false;
}

void TEZCollectionSettings::SetFiltered(bool value)
{
    if (value)
        Require(!FFilterStr.isEmpty(), "At first fill the \"FilterStr\" property.");
    FFiltered = value;
}

void TEZCollectionSettings::SetSorted(bool value)
{
    if (value)
        Require(!FSortProperty.isEmpty(), "At first define the \"EZProp_Sort\" property.");
    FSorted = value;
}

void TEZCollectionSettings::SetExtraRoot(const QString& value)
{
    FExtraRoot = value;
    if (value.isEmpty())
        FOverrideRoot = false;
}

void TEZCollectionSettings::SetOverrideRoot(bool value)
{
    if (value)
        Require(!FExtraRoot.isEmpty(), "At first define the \"ExtraRoot\" property.");
    FOverrideRoot = value;
}
