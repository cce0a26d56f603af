#pragma once

#include "objmodel/core/EZClassDefinition.h"
#include "objmodel/core/EZNamedList.h"
#include "objmodel/core/EZSharedDefinition.h"

class TEZObject;
class TEZLinkList;

// A master link (to one related object) or a detail link (to the detail rows). Its
// metadata is the class's definition shared by every row; a setter copies it first.
class TEZLink : public TEZNamedListItem {
public:
    TEZLinkList* OwnerLinkList() const { return FOwnerLinkList; }
    void SetOwnerLinkList(TEZLinkList* list) { FOwnerLinkList = list; }
    const QString& DetailClassName() const { return FDef.Get().DetailClassName; }
    void SetDetailClassName(const QString& v) { FDef.Own().DetailClassName = v; }
    const QString& DetailClassFieldName() const { return FDef.Get().DetailClassFieldName; }
    void SetDetailClassFieldName(const QString& v) { FDef.Own().DetailClassFieldName = v; }
    const QString& MasterClassFieldName() const { return FDef.Get().MasterClassFieldName; }
    void SetMasterClassFieldName(const QString& v) { FDef.Own().MasterClassFieldName = v; }
    const QString& DetailFieldDbName() const { return FDef.Get().DetailFieldDbName; }
    void SetDetailFieldDbName(const QString& v) { FDef.Own().DetailFieldDbName = v; }
    const QString& DetailFieldName() const { return FDef.Get().DetailFieldName; }
    void SetDetailFieldName(const QString& v) { FDef.Own().DetailFieldName = v; }
    const QString& MasterFieldDbName() const { return FDef.Get().MasterFieldDbName; }
    void SetMasterFieldDbName(const QString& v) { FDef.Own().MasterFieldDbName = v; }
    const QString& MasterFieldName() const { return FDef.Get().MasterFieldName; }
    void SetMasterFieldName(const QString& v) { FDef.Own().MasterFieldName = v; }
    const QString& ReverseLinkName() const { return FDef.Get().ReverseLinkName; }
    void SetReverseLinkName(const QString& v) { FDef.Own().ReverseLinkName = v; }

    // Takes its name and metadata from a class's definition (kept by the provider).
    void ShareDefinition(const TEZLinkDefinition* definition);
    void CopyFrom(const TEZNamedListItem& other) override;
    // CopyFrom for a link known to be one (a whole list copied at once).
    void CopyLink(const TEZLink& link);

private:
    TEZLinkList* FOwnerLinkList = nullptr;
    TEZSharedDefinition<TEZLinkDefinition> FDef;
};

// The master or detail links of one row object.
class TEZLinkList : public TEZNamedList {
public:
    explicit TEZLinkList(TEZObject* owner) : FOwnerObject(owner) {}

    TEZObject* OwnerObject() const { return FOwnerObject; }
    TEZLink* AddNew();
    TEZLink* Link(int index) const { return static_cast<TEZLink*>(Item(index)); }
    TEZLink* FindLink(const QString& name) const { return static_cast<TEZLink*>(FindByName(name)); }
    void Assign(const TEZLinkList& other);

private:
    TEZObject* FOwnerObject;
};
