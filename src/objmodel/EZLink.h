#pragma once

#include "objmodel/EZClassDefinition.h"
#include "objmodel/EZNamedList.h"

class TEZObject;
class TEZLinkList;

// A master link (to one related object) or a detail link (to the detail rows). Its
// metadata is the class's definition shared by every row; a setter copies it first.
class TEZLink : public TEZNamedListItem {
public:
    TEZLink();
    ~TEZLink() override;

    TEZLinkList* OwnerLinkList() const { return FOwnerLinkList; }
    void SetOwnerLinkList(TEZLinkList* list) { FOwnerLinkList = list; }
    const QString& DetailClassName() const { return FDef->DetailClassName; }
    void SetDetailClassName(const QString& v) { OwnDefinition().DetailClassName = v; }
    const QString& DetailClassFieldName() const { return FDef->DetailClassFieldName; }
    void SetDetailClassFieldName(const QString& v) { OwnDefinition().DetailClassFieldName = v; }
    const QString& MasterClassFieldName() const { return FDef->MasterClassFieldName; }
    void SetMasterClassFieldName(const QString& v) { OwnDefinition().MasterClassFieldName = v; }
    const QString& DetailFieldDbName() const { return FDef->DetailFieldDbName; }
    void SetDetailFieldDbName(const QString& v) { OwnDefinition().DetailFieldDbName = v; }
    const QString& DetailFieldName() const { return FDef->DetailFieldName; }
    void SetDetailFieldName(const QString& v) { OwnDefinition().DetailFieldName = v; }
    const QString& MasterFieldDbName() const { return FDef->MasterFieldDbName; }
    void SetMasterFieldDbName(const QString& v) { OwnDefinition().MasterFieldDbName = v; }
    const QString& MasterFieldName() const { return FDef->MasterFieldName; }
    void SetMasterFieldName(const QString& v) { OwnDefinition().MasterFieldName = v; }
    const QString& ReverseLinkName() const { return FDef->ReverseLinkName; }
    void SetReverseLinkName(const QString& v) { OwnDefinition().ReverseLinkName = v; }

    // Takes its name and metadata from a class's definition (kept by the provider).
    void ShareDefinition(const TEZLinkDefinition* definition);
    void CopyFrom(const TEZNamedListItem& other) override;
    // CopyFrom for a link known to be one (a whole list copied at once).
    void CopyLink(const TEZLink& link);

private:
    TEZLinkDefinition& OwnDefinition();

    TEZLinkList* FOwnerLinkList = nullptr;
    const TEZLinkDefinition* FDef;
    std::unique_ptr<TEZLinkDefinition> FOwnDef;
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
