#pragma once

#include "objmodel/EZNamedList.h"

class TEZObject;
class TEZLinkList;

// A master link (to one related object) or a detail link (to the detail rows).
class TEZLink : public TEZNamedListItem {
public:
    TEZLinkList* OwnerLinkList() const { return FOwnerLinkList; }
    void SetOwnerLinkList(TEZLinkList* list) { FOwnerLinkList = list; }
    const QString& DetailClassName() const { return FDetailClassName; }
    void SetDetailClassName(const QString& v) { FDetailClassName = v; }
    const QString& DetailClassFieldName() const { return FDetailClassFieldName; }
    void SetDetailClassFieldName(const QString& v) { FDetailClassFieldName = v; }
    const QString& MasterClassFieldName() const { return FMasterClassFieldName; }
    void SetMasterClassFieldName(const QString& v) { FMasterClassFieldName = v; }
    const QString& DetailFieldDbName() const { return FDetailFieldDbName; }
    void SetDetailFieldDbName(const QString& v) { FDetailFieldDbName = v; }
    const QString& DetailFieldName() const { return FDetailFieldName; }
    void SetDetailFieldName(const QString& v) { FDetailFieldName = v; }
    const QString& MasterFieldDbName() const { return FMasterFieldDbName; }
    void SetMasterFieldDbName(const QString& v) { FMasterFieldDbName = v; }
    const QString& MasterFieldName() const { return FMasterFieldName; }
    void SetMasterFieldName(const QString& v) { FMasterFieldName = v; }
    const QString& ReverseLinkName() const { return FReverseLinkName; }
    void SetReverseLinkName(const QString& v) { FReverseLinkName = v; }

    void CopyFrom(const TEZNamedListItem& other) override;

private:
    TEZLinkList* FOwnerLinkList = nullptr;
    QString FDetailClassName;
    QString FDetailClassFieldName;
    QString FMasterClassFieldName;
    QString FDetailFieldDbName;
    QString FDetailFieldName;
    QString FMasterFieldDbName;
    QString FMasterFieldName;
    QString FReverseLinkName;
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
